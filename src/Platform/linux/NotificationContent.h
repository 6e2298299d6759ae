#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <string>
#include <string_view>

namespace bramlo::DesktopNotification {

inline constexpr const char* serverService = "org.freedesktop.Notifications";
inline constexpr const char* serverPath = "/org/freedesktop/Notifications";
inline constexpr const char* doneAction = "BRAMLO_DONE";
inline constexpr const char* snoozeAction = "BRAMLO_SNOOZE_15";

// What one desktop notification of a reminder shows.
struct Content {
    std::string title;
    std::string body;
    std::string reminderID; // upper-case text
    bool passive = false;
};

// The text as the user typed it, safe for a server that reads markup.
QString escapeMarkup(const QString& text);

// The arguments of Notify for this content. The body is escaped when the
// server reads markup in it; `replacesID` 0 makes a new notification.
QVariantList notifyArguments(const Content& content, bool serverReadsMarkup, uint replacesID);

// A server's capabilities say whether it reads markup in the body.
bool readsMarkup(const QStringList& capabilities);

} // namespace bramlo::DesktopNotification
