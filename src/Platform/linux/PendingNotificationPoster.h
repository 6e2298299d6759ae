#pragma once

#include "Platform/linux/SafetyNetTimers.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>
#include <string>

class QDBusMessage;

namespace bramlo {

// What bramlo-notify does when a pending notification's timer fires: posts
// the notification, then waits (at most `answerWait`) for the user's answer
// to it and records the answer for Bramlo, which may not be running. The
// wait ends with the answer, with the notification closing, when the
// notification server goes away, or with SIGTERM (Bramlo withdrawing the
// notification by stopping the service), which closes the notification first.
class PendingNotificationPoster : public QObject {
    Q_OBJECT
public:
    enum class Outcome { answered, closed, withdrawn, serverGone, timedOut, noWait, recordFailed };

    PendingNotificationPoster(PendingRequest request, std::chrono::milliseconds answerWait);

    // False when no notification server took it (see `error`).
    bool post();
    // Runs the thread's event loop until the wait ends (needs a QCoreApplication).
    Outcome waitForAnswer();
    // What went wrong, after a failure.
    const std::string& error() const { return error_; }

    // Long enough for a critical notification that stays until the user is back at the screen.
    static constexpr std::chrono::hours defaultAnswerWait{12};

private slots:
    void onActionInvoked(const QDBusMessage& signal);
    void onNotificationClosed(const QDBusMessage& signal);
    void onServerGone();
    void onTerminate();

private:
    bool fromOurNotification(const QDBusMessage& signal) const;
    void finish(Outcome outcome);

    PendingRequest request_;
    std::chrono::milliseconds answerWait_;
    QDBusConnection bus_;
    QString server_; // the unique name that took the notification
    std::optional<uint> notificationID_;
    std::optional<Outcome> outcome_;
    std::string error_;
};

} // namespace bramlo
