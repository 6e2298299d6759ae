/*
 * Posts reminders as desktop notifications over the session bus and keeps a safety net of pending
 * ones. Each request goes to SafetyNetTimers and, when those refuse, to an in-process alarm.
 * requests_ holds the request last given for each identifier and scheduled_ the identifiers of the
 * latest plan, so replacePending touches only what changed; posted_ maps identifiers to the
 * server's notification numbers so they can be replaced and closed. Answers reach onResponse from
 * the server's ActionInvoked signal or from files in the answer folder. Those files are read at
 * start, on folder changes and after unknown signals.
 */
#include "Platform/linux/NotificationService.h"

#include "Platform/linux/InProcessSafetyNet.h"
#include "Platform/linux/NotificationAnswers.h"
#include "Platform/linux/NotificationContent.h"
#include "Platform/linux/PlatformLog.h"
#include "Platform/linux/SafetyNetTimers.h"
#include "Persistence/StoreLocation.h"
#include "Support/PosixFileSystem.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace bramlo {

namespace {

constexpr int callTimeoutMs = 2000;

// Only builds the message; every caller here sends it with asyncCall.
QDBusMessage serverCall(const QString& member, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(DesktopNotification::serverService,
                                                          DesktopNotification::serverPath,
                                                          DesktopNotification::serverService, member);
    message.setArguments(arguments);
    return message;
}

// bramlo-notify records an answer a moment after the server announces it.
constexpr std::chrono::milliseconds answerRecordingGrace{1000};

// Request files hold reminders' titles. Without a runtime folder they go to
// the user's data folder, never to a shared one such as /tmp, where another
// user could make the folder first; SafetyNetTimers checks the folder anyway.
std::string defaultRequestFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute XDG_RUNTIME_DIR is used; a relative or empty value falls through to the
    // data folder.
    if (runtime != nullptr && *runtime == '/') return std::string(runtime) + "/bramlo-safety-net";
    try {
        return (StoreLocation::dataHome(XdgEnvironment::current()) / StoreLocation::folderName / "SafetyNet").string();
    } catch (const std::exception&) {
        return {}; // refused when used, and said so in the log
    }
}

} // namespace

NotificationService::NotificationService(Options options) : options_(std::move(options)) {
    // A disabled service makes no folders, timers or bus connections, and inProcess_ and timers_
    // stay null, which is why every other method checks enabled first.
    if (!options_.enabled) return;
    if (options_.requestFolder.empty()) options_.requestFolder = defaultRequestFolder();
    if (options_.answerFolder.empty()) {
        if (const auto folder = DesktopNotification::AnswerBox::defaultFolder())
            options_.answerFolder = folder->string();
    }
    // watchAnswers runs before the timers are made because it decides whether answers_ exists;
    // only then is the answer folder passed on, and otherwise an empty path is.
    watchAnswers();
    timers_ = std::make_unique<SafetyNetTimers>(options_.notifyProgram, options_.requestFolder,
                                                answers_ ? options_.answerFolder : std::string());
    // A request the in-process alarm fires is posted the same way a live notify is, under the
    // request's own identifier, so a later post for it replaces that notification.
    inProcess_ = std::make_unique<InProcessSafetyNet>([this](const SafetyNetRequest& request) {
        post(request.identifier, request.title, request.body, request.reminderID, request.isPassive);
    });
    timers_->onRefused = [this](const std::string& identifier) {
        // The manager said no after the fact: this process keeps the request instead.
        const auto wanted = requests_.find(identifier);
        // Only a request still wanted is moved; one cancelled or replaced meanwhile is no longer
        // in requests_.
        if (wanted != requests_.end()) scheduleInProcess(wanted->second);
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(DesktopNotification::serverService, DesktopNotification::serverPath, DesktopNotification::serverService,
                "ActionInvoked", this, SLOT(onActionInvoked(QDBusMessage)));
    bus.connect(DesktopNotification::serverService, DesktopNotification::serverPath, DesktopNotification::serverService,
                "NotificationClosed", this, SLOT(onNotificationClosed(QDBusMessage)));
    // Every launch starts with an empty safety net, which the engine's first plan refills.
    removeAllPending();
    // Answers given while Bramlo wasn't running, once the owner has set onResponse.
    QTimer::singleShot(0, this, &NotificationService::deliverRecordedAnswers);
}

NotificationService::~NotificationService() = default;

void NotificationService::refreshAuthorization(std::function<void()> done) {
    if (!options_.enabled) {
        if (done) done();
        return;
    }
    // Unlike post, this asks on every call and sets authorization_ from whether the server
    // answered at all; the markup answer it brings is kept for later posts.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(serverCall("GetCapabilities"),
                                                                                        callTimeoutMs),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done = std::move(done)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<QStringList> reply = *call;
                authorization_ = reply.isError() ? Authorization::denied : Authorization::authorized;
                if (!reply.isError()) readsMarkup_ = DesktopNotification::readsMarkup(reply.value());
                if (done) done();
            });
}

// The server's capabilities decide how the text is written; until they are
// known, posts wait for one asynchronous question instead of blocking on it.
void NotificationService::post(const std::string& identifier, const std::string& title, const std::string& body,
                               const Uuid& reminderID, bool passive) {
    // Each post is queued first, so posts made while the capabilities question is out all go out,
    // in order, once it returns.
    waitingPosts_.push_back({identifier, title, body, reminderID, passive});
    if (readsMarkup_) return postWaiting(*readsMarkup_);
    // Only one question is out at a time; later posts just join the queue.
    if (askingCapabilities_) return;
    askingCapabilities_ = true;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(serverCall("GetCapabilities"),
                                                                                        callTimeoutMs),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        askingCapabilities_ = false;
        QDBusPendingReply<QStringList> reply = *call;
        if (!reply.isError()) readsMarkup_ = DesktopNotification::readsMarkup(reply.value());
        // After an error readsMarkup_ stays empty, so the next post asks again, while the waiting
        // ones go out escaped.
        postWaiting(readsMarkup_.value_or(true)); // escaped text is the safe guess
    });
}

void NotificationService::postWaiting(bool readsMarkup) {
    // The queue is swapped out before the loop, so it is empty again whatever send does.
    for (const WaitingPost& waiting : std::exchange(waitingPosts_, {})) send(waiting, readsMarkup);
}

void NotificationService::send(const WaitingPost& waiting, bool readsMarkup) {
    const std::string& identifier = waiting.identifier;
    const Uuid reminderID = waiting.reminderID;
    const auto earlier = posted_.find(identifier);
    // A notification still known under this identifier is replaced in place by passing its server
    // number; 0 asks for a new one.
    const uint replaces = earlier == posted_.end() ? 0 : earlier->second.serverID;
    const DesktopNotification::Content content{waiting.title, waiting.body, reminderID.string(), waiting.passive};
    QDBusMessage notify = serverCall("Notify", DesktopNotification::notifyArguments(content, readsMarkup, replaces));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier, reminderID](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    PlatformLog::logOnce(Log::reminders(), "notify",
                                         "no notification server took a reminder: " +
                                             reply.error().message().toStdString());
                    return;
                }
                // The bus name of the server that answered is remembered, so the signal handlers
                // below take signals only from it.
                serverName_ = reply.reply().service();
                posted_[identifier] = Posted{reply.value(), reminderID};
            });
}

void NotificationService::notify(const Reminder& reminder, bool passive) {
    if (!options_.enabled) return;
    Log::reminders().info("System notification (passive: %{bool}d)", passive);
    const std::string identifier = SafetyNetPlan::identifier(reminder.id);
    // A missing or empty note falls back to the plan's default body.
    const std::string body = reminder.note && !reminder.note->empty() ? *reminder.note
                                                                      : std::string(SafetyNetPlan::defaultBody);
    // The notification takes the place of its pending request, as one with the same identifier.
    requests_.erase(identifier);
    // Cancelling before posting keeps the pending request with the same identifier from showing a
    // second notification later.
    cancel(identifier);
    post(identifier, reminder.title, body, reminder.id, passive);
}

// Only what changed reaches the timers: a request already pending with the
// same date and text stays as it is. Re-adding it would replace it with an
// equal one, at the price of a timer and a file per request on every change.
void NotificationService::replacePending(const std::vector<SafetyNetRequest>& requests) {
    if (!options_.enabled) return;
    std::set<std::string> fresh;
    for (const SafetyNetRequest& request : requests) fresh.insert(request.identifier);
    // Identifiers from the previous plan that the new one lacks are forgotten and cancelled.
    for (const std::string& stale : scheduled_) {
        if (fresh.count(stale)) continue;
        requests_.erase(stale);
        cancel(stale);
    }
    scheduled_ = fresh;
    const Date now = Date::now();
    for (const SafetyNetRequest& request : requests) {
        const auto earlier = requests_.find(request.identifier);
        // An unchanged request is skipped only while its date is still ahead; one that is equal
        // but already due is handed to schedule again.
        if (earlier != requests_.end() && earlier->second == request && request.date > now) continue;
        requests_[request.identifier] = request;
        schedule(request);
    }
}

void NotificationService::removePending(const std::vector<std::string>& identifiers) {
    if (!options_.enabled || identifiers.empty()) return;
    for (const std::string& identifier : identifiers) {
        scheduled_.erase(identifier);
        requests_.erase(identifier);
        cancel(identifier);
    }
}

void NotificationService::removeAllPending() {
    if (!options_.enabled) return;
    scheduled_.clear();
    requests_.clear();
    // Both keepers are cleared whatever each held, since a refused request may have moved from the
    // timers to this process.
    inProcess_->cancelAll();
    timers_->cancelAll();
}

void NotificationService::removeDelivered(const std::vector<std::string>& identifiers) {
    if (!options_.enabled || identifiers.empty()) return;
    // Ones the safety net posted, maybe while Bramlo wasn't running.
    timers_->withdrawDelivered(identifiers);
    for (const std::string& identifier : identifiers) {
        const auto posted = posted_.find(identifier);
        if (posted == posted_.end()) continue;
        // The close is sent without waiting for a reply, and the entry is dropped whether or not
        // the server still shows the notification.
        QDBusConnection::sessionBus().asyncCall(serverCall("CloseNotification", {posted->second.serverID}));
        posted_.erase(posted);
    }
}

// Zero when the service is disabled and no in-process keeper was made.
std::size_t NotificationService::inProcessPendingCount() const { return inProcess_ ? inProcess_->size() : 0; }

void NotificationService::schedule(const SafetyNetRequest& request) {
    const DesktopNotification::Content content{request.title, request.body, request.reminderID.string(),
                                               request.isPassive};
    // The timers come first; only when they refuse at once does this process keep the request.
    if (timers_->schedule(request.identifier, request.date, content)) return;
    scheduleInProcess(request);
}

// No user manager: this process keeps the request while it runs.
void NotificationService::scheduleInProcess(const SafetyNetRequest& request) {
    PlatformLog::logOnce(Log::reminders(), "safety-net",
                         "no systemd user manager; pending notifications last only while Bramlo runs");
    // A false return means no realtime alarm could be made, so the request is kept nowhere.
    if (!inProcess_->schedule(request))
        PlatformLog::logOnce(Log::reminders(), "safety-net-timer", "no realtime timer; pending notifications are lost");
}

void NotificationService::cancel(const std::string& identifier) {
    // Cancelled in both places because nothing records which one holds a request.
    inProcess_->cancel(identifier);
    timers_->cancel(identifier);
}

void NotificationService::watchAnswers() {
    // An empty folder means defaultFolder found no data home; answers_ then stays null and
    // deliverRecordedAnswers does nothing.
    if (options_.answerFolder.empty()) {
        PlatformLog::logOnce(Log::reminders(), "answers",
                             "no data folder; answers to notifications shown while Bramlo isn't running are lost");
        return;
    }
    try {
        // The folder is made first so the watcher has a folder to watch.
        PosixFileSystem::shared()->createFolders(options_.answerFolder);
    } catch (const std::exception& failure) {
        PlatformLog::logOnce(Log::reminders(), "answers",
                             std::string("answers to notifications shown while Bramlo isn't running are lost: ") +
                                 failure.what());
        return;
    }
    answers_ = std::make_unique<DesktopNotification::AnswerBox>(options_.answerFolder);
    answerWatch_ = new QFileSystemWatcher(this);
    // Without a watch, an unknown notification's answer still makes the service look.
    if (answerWatch_->addPath(QString::fromStdString(options_.answerFolder)))
        connect(answerWatch_, &QFileSystemWatcher::directoryChanged, this,
                &NotificationService::deliverRecordedAnswers);
}

void NotificationService::deliverRecordedAnswers() {
    // Without onResponse nothing is taken, so answers stay on disk until an owner can receive
    // them; this is why the constructor defers its first call.
    if (!answers_ || !onResponse) return;
    const DesktopNotification::AnswerBox::Taken taken = answers_->takeAll();
    for (const auto& aside : taken.setAside)
        Log::reminders().error("A damaged notification answer was set aside as %{public}s", aside.filename().string());
    for (const DesktopNotification::Answer& recorded : taken.answers)
        answer(recorded.reminderID, QString::fromStdString(recorded.actionKey));
}

void NotificationService::answer(const Uuid& reminderID, const QString& actionKey) {
    std::optional<Action> action;
    // Any other key, the default click among them, reaches onResponse with no action.
    if (actionKey == DesktopNotification::doneAction) action = Action::done;
    else if (actionKey == DesktopNotification::snoozeAction) action = Action::snooze;
    if (onResponse) onResponse(reminderID, action);
}

void NotificationService::onActionInvoked(const QDBusMessage& signal) {
    // ActionInvoked carries the server's notification number and the action key.
    if (signal.arguments().size() != 2) return;
    const uint serverID = signal.arguments()[0].toUInt();
    const auto posted = std::find_if(posted_.begin(), posted_.end(),
                                     [&](const auto& entry) { return entry.second.serverID == serverID; });
    // Other programs' notifications share the signal; only our server's count.
    if (posted == posted_.end() || signal.service() != serverName_) {
        // Maybe one bramlo-notify posted, which records the answer a moment later.
        deliverRecordedAnswers();
        // Looking both now and after the grace period covers an answer recorded either before or
        // after the signal arrives.
        QTimer::singleShot(answerRecordingGrace, this, &NotificationService::deliverRecordedAnswers);
        return;
    }
    answer(posted->second.reminderID, signal.arguments()[1].toString());
}

void NotificationService::onNotificationClosed(const QDBusMessage& signal) {
    if (signal.service() != serverName_ || signal.arguments().size() != 2) return;
    const uint serverID = signal.arguments()[0].toUInt();
    // Every entry with that number goes, so a closed notification is no longer replaced or closed
    // by its identifier.
    std::erase_if(posted_, [&](const auto& entry) { return entry.second.serverID == serverID; });
}

} // namespace bramlo
