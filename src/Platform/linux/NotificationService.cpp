#include "Platform/linux/NotificationService.h"

#include "Platform/linux/NotificationContent.h"
#include "Platform/linux/PlatformLog.h"
#include "Platform/linux/SafetyNetTimers.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace bramlo {

namespace {

constexpr int callTimeoutMs = 2000;

QDBusMessage serverCall(const QString& member, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(notification::serverService, notification::serverPath,
                                                          notification::serverService, member);
    message.setArguments(arguments);
    return message;
}

std::string defaultRequestFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return std::string(runtime && *runtime ? runtime : "/tmp") + "/bramlo-safety-net";
}

} // namespace

NotificationService::NotificationService(Options options) : options_(std::move(options)) {
    if (!options_.enabled) return;
    if (options_.requestFolder.empty()) options_.requestFolder = defaultRequestFolder();
    timers_ = std::make_unique<SafetyNetTimers>(options_.notifyProgram, options_.requestFolder);
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(notification::serverService, notification::serverPath, notification::serverService, "ActionInvoked",
                this, SLOT(onActionInvoked(QDBusMessage)));
    bus.connect(notification::serverService, notification::serverPath, notification::serverService,
                "NotificationClosed", this, SLOT(onNotificationClosed(QDBusMessage)));
    // Every launch starts with an empty safety net, which the engine's first plan refills.
    removeAllPending();
}

NotificationService::~NotificationService() = default;

void NotificationService::refreshAuthorization() {
    if (!options_.enabled) return;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(serverCall("GetCapabilities"),
                                                                                     callTimeoutMs),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        QDBusPendingReply<QStringList> reply = *call;
        authorization_ = reply.isError() ? Authorization::denied : Authorization::authorized;
        if (!reply.isError()) readsMarkup_ = notification::readsMarkup(reply.value());
    });
}

bool NotificationService::serverReadsMarkup() {
    if (!readsMarkup_) {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(serverCall("GetCapabilities"), QDBus::Block,
                                                                      callTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) return true; // escaped text is the safe guess
        readsMarkup_ = notification::readsMarkup(reply.arguments().value(0).toStringList());
    }
    return *readsMarkup_;
}

void NotificationService::post(const std::string& identifier, const std::string& title, const std::string& body,
                               const Uuid& reminderID, bool passive) {
    const auto earlier = posted_.find(identifier);
    const uint replaces = earlier == posted_.end() ? 0 : earlier->second.serverID;
    const notification::Content content{title, body, reminderID.string(), passive};
    QDBusMessage notify = serverCall("Notify", notification::notifyArguments(content, serverReadsMarkup(), replaces));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier, reminderID](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        QDBusPendingReply<uint> reply = *call;
        if (reply.isError()) {
            platform::logOnce("notify", "no notification server took a reminder: " + reply.error().message().toStdString());
            return;
        }
        serverName_ = reply.reply().service();
        posted_[identifier] = Posted{reply.value(), reminderID};
    });
}

void NotificationService::notify(const Reminder& reminder, bool passive) {
    if (!options_.enabled) return;
    const std::string identifier = SafetyNetPlan::identifier(reminder.id);
    const std::string body = reminder.note && !reminder.note->empty() ? *reminder.note
                                                                      : std::string(SafetyNetPlan::defaultBody);
    // The notification takes the place of its pending request, as one with the same identifier.
    cancel(identifier);
    post(identifier, reminder.title, body, reminder.id, passive);
}

void NotificationService::replacePending(const std::vector<SafetyNetRequest>& requests) {
    if (!options_.enabled) return;
    std::set<std::string> fresh;
    for (const SafetyNetRequest& request : requests) fresh.insert(request.identifier);
    for (const std::string& stale : scheduled_)
        if (!fresh.count(stale)) cancel(stale);
    scheduled_ = fresh;
    for (const SafetyNetRequest& request : requests) schedule(request);
}

void NotificationService::removePending(const std::vector<std::string>& identifiers) {
    if (!options_.enabled || identifiers.empty()) return;
    for (const std::string& identifier : identifiers) {
        scheduled_.erase(identifier);
        cancel(identifier);
    }
}

void NotificationService::removeAllPending() {
    if (!options_.enabled) return;
    scheduled_.clear();
    for (auto& [identifier, timer] : inProcess_) delete timer;
    inProcess_.clear();
    timers_->cancelAll();
}

void NotificationService::removeDelivered(const std::vector<std::string>& identifiers) {
    if (!options_.enabled || identifiers.empty()) return;
    for (const std::string& identifier : identifiers) {
        const auto posted = posted_.find(identifier);
        if (posted == posted_.end()) continue;
        QDBusConnection::sessionBus().asyncCall(serverCall("CloseNotification", {posted->second.serverID}));
        posted_.erase(posted);
    }
}

void NotificationService::schedule(const SafetyNetRequest& request) {
    const notification::Content content{request.title, request.body, request.reminderID.string(), request.isPassive};
    if (timers_->schedule(request.identifier, request.date, content)) return;
    // No user manager: this process keeps the request while it runs.
    platform::logOnce("safety-net", "no systemd user manager; pending notifications last only while Bramlo runs");
    delete inProcess_[request.identifier];
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    const double delay = std::max(0.0, request.date - Date::now());
    timer->setInterval(std::chrono::milliseconds(static_cast<long long>(std::min(delay, 2.0e6) * 1000.0)));
    connect(timer, &QTimer::timeout, this, [this, request] {
        inProcess_.erase(request.identifier);
        post(request.identifier, request.title, request.body, request.reminderID, request.isPassive);
    });
    inProcess_[request.identifier] = timer;
    timer->start();
}

void NotificationService::cancel(const std::string& identifier) {
    if (const auto timer = inProcess_.find(identifier); timer != inProcess_.end()) {
        delete timer->second;
        inProcess_.erase(timer);
    }
    timers_->cancel(identifier);
}

void NotificationService::onActionInvoked(const QDBusMessage& signal) {
    // Other programs' notifications share the signal; only our server's count.
    if (signal.service() != serverName_ || signal.arguments().size() != 2) return;
    const uint serverID = signal.arguments()[0].toUInt();
    const QString key = signal.arguments()[1].toString();
    const auto posted = std::find_if(posted_.begin(), posted_.end(),
                                     [&](const auto& entry) { return entry.second.serverID == serverID; });
    if (posted == posted_.end()) return;
    std::optional<Action> action;
    if (key == notification::doneAction) action = Action::done;
    else if (key == notification::snoozeAction) action = Action::snooze;
    const Uuid reminderID = posted->second.reminderID;
    if (onResponse) onResponse(reminderID, action);
}

void NotificationService::onNotificationClosed(const QDBusMessage& signal) {
    if (signal.service() != serverName_ || signal.arguments().size() != 2) return;
    const uint serverID = signal.arguments()[0].toUInt();
    std::erase_if(posted_, [&](const auto& entry) { return entry.second.serverID == serverID; });
}

} // namespace bramlo
