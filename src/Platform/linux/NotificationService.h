#pragma once

#include "AppCore/SystemNotifying.h"
#include "Reminders/SafetyNetScheduling.h"

#include <QDBusMessage>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QFileSystemWatcher;

namespace bramlo {

class InProcessSafetyNet;
class SafetyNetTimers;
namespace DesktopNotification {
class AnswerBox;
}

// Desktop notifications of reminders over org.freedesktop.Notifications, and
// the safety net of pending ones (systemd user timers, else timers of this
// process). A pending notification posted while Bramlo wasn't running is
// answered to bramlo-notify, which records the answer in a folder; the
// service hands such answers to `onResponse` on the first turn of the event
// loop after it is made, and whenever one is recorded while it runs. A
// disabled service does nothing at all.
class NotificationService : public QObject, public SafetyNetScheduling, public SystemNotifying {
    Q_OBJECT
public:
    enum class Action { done, snooze };
    enum class Authorization { notDetermined, denied, authorized };
    static constexpr const char* categoryID = "BRAMLO_REMINDER";

    struct Options {
        bool enabled = true;
        std::string notifyProgram; // our program that posts a pending request
        // empty: $XDG_RUNTIME_DIR/bramlo-safety-net, else $XDG_DATA_HOME/Bramlo/SafetyNet
        std::string requestFolder;
        std::string answerFolder; // empty: $XDG_DATA_HOME/Bramlo/NotificationAnswers
    };

    explicit NotificationService(Options options);
    ~NotificationService() override;

    std::function<void(const Uuid&, std::optional<Action>)> onResponse;

    Authorization authorization() const { return authorization_; }
    // Authorized when a notification server answers on the session bus; asks
    // again each time, since a server may start or stop while Bramlo runs.
    // `done` is called on the main thread once the answer is in (at once when
    // the service is disabled).
    void refreshAuthorization(std::function<void()> done = {});
    // Servers grant notifications without asking the user: asking is looking.
    void requestAuthorization(std::function<void()> done = {}) { refreshAuthorization(std::move(done)); }

    void replacePending(const std::vector<SafetyNetRequest>& requests) override;
    void removePending(const std::vector<std::string>& identifiers) override;
    void removeAllPending() override;
    void removeDelivered(const std::vector<std::string>& identifiers) override;
    void notify(const Reminder& reminder, bool passive) override;

    const std::set<std::string>& scheduled() const { return scheduled_; }
    // The pending requests run by this process because no user manager answered.
    std::size_t inProcessPendingCount() const;
    // Notifications the server has taken and given an id; answers to others
    // can't be matched yet.
    std::size_t postedCount() const { return posted_.size(); }
    // Hands the recorded answers to `onResponse`, oldest first; they wait
    // while `onResponse` is unset.
    void deliverRecordedAnswers();

private slots:
    void onActionInvoked(const QDBusMessage& signal);
    void onNotificationClosed(const QDBusMessage& signal);

private:
    struct Posted {
        uint serverID;
        Uuid reminderID;
    };
    struct WaitingPost {
        std::string identifier, title, body;
        Uuid reminderID;
        bool passive;
    };
    void post(const std::string& identifier, const std::string& title, const std::string& body, const Uuid& reminderID,
              bool passive);
    void postWaiting(bool readsMarkup);
    void send(const WaitingPost& post, bool readsMarkup);
    void schedule(const SafetyNetRequest& request);
    void scheduleInProcess(const SafetyNetRequest& request);
    void cancel(const std::string& identifier);
    void watchAnswers();
    void answer(const Uuid& reminderID, const QString& actionKey);

    Options options_;
    Authorization authorization_ = Authorization::notDetermined;
    std::set<std::string> scheduled_;
    std::map<std::string, SafetyNetRequest> requests_; // what each scheduled identifier was scheduled as
    std::optional<bool> readsMarkup_;
    bool askingCapabilities_ = false;
    std::vector<WaitingPost> waitingPosts_; // in order, until the capabilities are known
    QString serverName_;                   // the unique name of the server that took our notifications
    std::map<std::string, Posted> posted_; // by request identifier
    std::unique_ptr<SafetyNetTimers> timers_;
    std::unique_ptr<InProcessSafetyNet> inProcess_;
    std::unique_ptr<DesktopNotification::AnswerBox> answers_;
    QFileSystemWatcher* answerWatch_ = nullptr;
};

} // namespace bramlo
