// bramlo-notify --notify FILE: posts the pending reminder notification kept in
// FILE and removes the file. A systemd user timer runs it at the reminder's
// time, so the reminder is announced even when Bramlo isn't running.

#include "Platform/linux/NotificationContent.h"
#include "Platform/linux/SafetyNetTimers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--notify") != 0) {
        std::fprintf(stderr, "usage: bramlo-notify --notify FILE\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const auto content = bramlo::readRequestFile(argv[2]);
    if (!content) {
        std::fprintf(stderr, "bramlo-notify: no readable request in %s\n", argv[2]);
        return 1;
    }
    namespace n = bramlo::notification;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage capabilities = QDBusMessage::createMethodCall(n::serverService, n::serverPath, n::serverService,
                                                               "GetCapabilities");
    const QDBusMessage capabilityReply = bus.call(capabilities, QDBus::Block, 5000);
    const bool markup = capabilityReply.type() != QDBusMessage::ReplyMessage ||
                        n::readsMarkup(capabilityReply.arguments().value(0).toStringList());
    QDBusMessage notify = QDBusMessage::createMethodCall(n::serverService, n::serverPath, n::serverService, "Notify");
    notify.setArguments(n::notifyArguments(*content, markup, 0));
    const QDBusMessage reply = bus.call(notify, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "bramlo-notify: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    ::unlink(argv[2]);
    return 0;
}
