#include "Platform/linux/NotificationContent.h"

#include <QDBusVariant>

namespace bramlo::DesktopNotification {

QString escapeMarkup(const QString& text) { return text.toHtmlEscaped(); }

bool readsMarkup(const QStringList& capabilities) { return capabilities.contains("body-markup"); }

QVariantList notifyArguments(const Content& content, bool serverReadsMarkup, uint replacesID) {
    const QString body = QString::fromStdString(content.body);
    // A passive notification is quiet and low; a time-sensitive one is critical,
    // the level that still shows while the desktop holds notifications back.
    QVariantMap hints{
        {"urgency", QVariant::fromValue<uchar>(content.passive ? 0 : 2)},
        {"desktop-entry", QStringLiteral("bramlo")},
    };
    if (content.passive) hints.insert("suppress-sound", true);
    else hints.insert("sound-name", QStringLiteral("message-new-instant"));
    const QStringList actions{"default", "Open", doneAction, "Done", snoozeAction, "Snooze 15 min"};
    return {
        QStringLiteral("Bramlo"),
        replacesID,
        QStringLiteral("bramlo"),
        QString::fromStdString(content.title),
        serverReadsMarkup ? escapeMarkup(body) : body,
        actions,
        hints,
        -1,
    };
}

} // namespace bramlo::DesktopNotification
