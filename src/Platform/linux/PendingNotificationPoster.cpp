/*
 * Posts one notification on the session bus, then runs a local event loop until an outcome is set.
 * post() installs the SIGTERM pipe, subscribes to the server's signals, asks for capabilities and
 * calls Notify, keeping the replying unique name and the id. waitForAnswer() then watches that
 * name, the pipe and a timer. Every slot checks outcome_ first, so the first event to arrive
 * decides, and finish() only records it for the loop to see.
 */
#include "Platform/linux/PendingNotificationPoster.h"

#include "Platform/linux/NotificationAnswers.h"
#include "Platform/linux/NotificationContent.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace bramlo {

namespace {
constexpr int callTimeoutMs = 5000;

// SIGTERM reaches the event loop through a pipe: a signal handler may only write.
int terminatePipe[2] = {-1, -1};

void onTerminateSignal(int) {
    const char byte = 1;
    // The result is ignored; the pipe is non-blocking, so a full pipe means a byte is already
    // waiting to wake the loop.
    [[maybe_unused]] const ssize_t ignored = ::write(terminatePipe[1], &byte, 1);
}

// The service name is also used as the interface name, as DesktopNotification defines them.
QDBusMessage serverCall(const QString& member, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(DesktopNotification::serverService,
                                                          DesktopNotification::serverPath,
                                                          DesktopNotification::serverService, member);
    message.setArguments(arguments);
    return message;
}
} // namespace

PendingNotificationPoster::PendingNotificationPoster(PendingRequest request, std::chrono::milliseconds answerWait)
    : request_(std::move(request)), answerWait_(answerWait), bus_(QDBusConnection::sessionBus()) {}

bool PendingNotificationPoster::post() {
    // From the start, so a stop that comes while posting still withdraws the notification.
    if (terminatePipe[0] >= 0 || ::pipe2(terminatePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction action {};
        action.sa_handler = onTerminateSignal;
        ::sigaction(SIGTERM, &action, nullptr);
    }
    // Listening before posting, so an answer given at once can't slip by.
    if (!request_.answerFolder.empty()) {
        bus_.connect(DesktopNotification::serverService, DesktopNotification::serverPath,
                     DesktopNotification::serverService, "ActionInvoked", this, SLOT(onActionInvoked(QDBusMessage)));
        bus_.connect(DesktopNotification::serverService, DesktopNotification::serverPath,
                     DesktopNotification::serverService, "NotificationClosed", this,
                     SLOT(onNotificationClosed(QDBusMessage)));
    }
    const QDBusMessage capabilities = bus_.call(serverCall("GetCapabilities"), QDBus::Block, callTimeoutMs);
    // Escaped text is the safe guess when the server doesn't say.
    const bool markup = capabilities.type() != QDBusMessage::ReplyMessage ||
                        DesktopNotification::readsMarkup(capabilities.arguments().value(0).toStringList());
    const QDBusMessage reply = bus_.call(serverCall("Notify",
                                                    DesktopNotification::notifyArguments(request_.content, markup, 0)),
                                         QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error_ = reply.errorMessage().toStdString();
        return false;
    }
    // The reply's sender is the server's unique name, later used to filter signals and to watch
    // for the server's exit.
    server_ = reply.service();
    notificationID_ = reply.arguments().value(0).toUInt();
    return true;
}

PendingNotificationPoster::Outcome PendingNotificationPoster::waitForAnswer() {
    // There is no wait without an answer folder, where the answer would be recorded, or when
    // post() got no id.
    if (request_.answerFolder.empty() || !notificationID_) return Outcome::noWait;

    QDBusServiceWatcher serverWatch(server_, bus_, QDBusServiceWatcher::WatchForUnregistration);
    connect(&serverWatch, &QDBusServiceWatcher::serviceUnregistered, this, &PendingNotificationPoster::onServerGone);
    std::unique_ptr<QSocketNotifier> terminate;
    if (terminatePipe[0] >= 0) {
        terminate = std::make_unique<QSocketNotifier>(terminatePipe[0], QSocketNotifier::Read);
        connect(terminate.get(), &QSocketNotifier::activated, this, &PendingNotificationPoster::onTerminate);
    }
    QTimer limit;
    limit.setSingleShot(true);
    // answerWait_ counts from here, not from posting.
    connect(&limit, &QTimer::timeout, this, [this] { finish(Outcome::timedOut); });
    limit.start(answerWait_);
    QEventLoop loop;
    while (!outcome_) loop.processEvents(QEventLoop::WaitForMoreEvents);
    return *outcome_;
}

bool PendingNotificationPoster::fromOurNotification(const QDBusMessage& signal) const {
    // Every program's notifications share these signals; only our server's word on our id counts.
    return notificationID_ && signal.service() == server_ && signal.arguments().size() == 2 &&
           signal.arguments()[0].toUInt() == *notificationID_;
}

void PendingNotificationPoster::onActionInvoked(const QDBusMessage& signal) {
    if (outcome_ || !fromOurNotification(signal)) return;
    // The request holds the reminder id as text; if it doesn't parse, nothing can be recorded and
    // the wait ends with recordFailed.
    const auto reminderID = Uuid::parse(request_.content.reminderID);
    if (!reminderID) {
        error_ = "the request names no reminder";
        finish(Outcome::recordFailed);
        return;
    }
    // The server's action key is mapped by recordedActionKey, and the answer is stamped with the
    // current time.
    const DesktopNotification::Answer answer{*reminderID,
                                             DesktopNotification::recordedActionKey(
                                                 signal.arguments()[1].toString().toStdString()),
                                             Date::now()};
    try {
        // A fresh AnswerBox on the folder writes the answer; any exception becomes recordFailed,
        // with its message kept for error().
        DesktopNotification::AnswerBox(request_.answerFolder).record(answer);
        finish(Outcome::answered);
    } catch (const std::exception& failure) {
        error_ = failure.what();
        finish(Outcome::recordFailed);
    }
}

void PendingNotificationPoster::onNotificationClosed(const QDBusMessage& signal) {
    if (!outcome_ && fromOurNotification(signal)) finish(Outcome::closed);
}

void PendingNotificationPoster::onServerGone() {
    if (!outcome_) finish(Outcome::serverGone);
}

void PendingNotificationPoster::onTerminate() {
    if (outcome_) return;
    // Withdrawn: the notification goes too, so nobody answers a reminder that moved on.
    bus_.call(serverCall("CloseNotification", {*notificationID_}), QDBus::Block, callTimeoutMs);
    finish(Outcome::withdrawn);
}

// Only sets the value; the loop in waitForAnswer sees it once the current event has been handled.
void PendingNotificationPoster::finish(Outcome outcome) { outcome_ = outcome; }

} // namespace bramlo
