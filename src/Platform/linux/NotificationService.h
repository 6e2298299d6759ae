#pragma once

#include "BramloApp/core/SystemNotifying.h"
#include "Reminders/SafetyNetScheduling.h"

#include <QDBusMessage>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QTimer;

namespace bramlo {

class SafetyNetTimers;

// Desktop notifications of reminders over org.freedesktop.Notifications, and
// the safety net of pending ones (systemd user timers, else timers of this
// process). A disabled service does nothing at all.
class NotificationService : public QObject, public SafetyNetScheduling, public SystemNotifying {
    Q_OBJECT
public:
    enum class Action { done, snooze };
    enum class Authorization { notDetermined, denied, authorized };
    static constexpr const char* categoryID = "BRAMLO_REMINDER";

    struct Options {
        bool enabled = true;
        std::string notifyProgram;  // our program that posts a pending request
        std::string requestFolder;  // empty: $XDG_RUNTIME_DIR/bramlo-safety-net
    };

    explicit NotificationService(Options options);
    ~NotificationService() override;

    std::function<void(const Uuid&, std::optional<Action>)> onResponse;

    Authorization authorization() const { return authorization_; }
    // Authorized when a notification server answers on the session bus.
    void refreshAuthorization();
    void requestAuthorization() { refreshAuthorization(); }

    void replacePending(const std::vector<SafetyNetRequest>& requests) override;
    void removePending(const std::vector<std::string>& identifiers) override;
    void removeAllPending() override;
    void removeDelivered(const std::vector<std::string>& identifiers) override;
    void notify(const Reminder& reminder, bool passive) override;

    const std::set<std::string>& scheduled() const { return scheduled_; }
    // The pending requests run by this process because no user manager answered.
    std::size_t inProcessPendingCount() const { return inProcess_.size(); }

private slots:
    void onActionInvoked(const QDBusMessage& signal);
    void onNotificationClosed(const QDBusMessage& signal);

private:
    struct Posted {
        uint serverID;
        Uuid reminderID;
    };
    void post(const std::string& identifier, const std::string& title, const std::string& body,
              const Uuid& reminderID, bool passive);
    bool serverReadsMarkup();
    void schedule(const SafetyNetRequest& request);
    void cancel(const std::string& identifier);

    Options options_;
    Authorization authorization_ = Authorization::notDetermined;
    std::set<std::string> scheduled_;
    std::optional<bool> readsMarkup_;
    QString serverName_; // the unique name of the server that took our notifications
    std::map<std::string, Posted> posted_; // by request identifier
    std::unique_ptr<SafetyNetTimers> timers_;
    std::map<std::string, QTimer*> inProcess_;
};

} // namespace bramlo
