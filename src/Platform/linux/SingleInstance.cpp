#include "Platform/linux/SingleInstance.h"

#include "AppCore/Log.h"
#include "Persistence/StoreLocation.h"
#include "Platform/linux/LockHolder.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

namespace bramlo {
namespace {

constexpr int activateTimeoutMs = 5000;
static_assert(SingleInstance::requestLifetimeMs < activateTimeoutMs);

QString pathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

qint64 bootClockMs() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

QDBusMessage activateCall(const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(SingleInstance::serviceName),
                                                       QString::fromLatin1(SingleInstance::objectPath),
                                                       QString::fromLatin1(SingleInstance::interfaceName),
                                                       QStringLiteral("Activate"));
    call.setArguments(arguments);
    return call;
}

// What to tell the person whose start found the data folder held by a copy
// it can't reach, by what holds it: their own copy in another session (its
// own session bus), another user's, or, without a bus here, any copy; the
// holder unknown where the kernel doesn't show it (another container).
QString heldElsewhere(const std::optional<LockHolder>& holder, bool withBus, const std::filesystem::path& folder) {
    const bool known = holder && holder->user;
    if (known && *holder->user != ::geteuid()) {
        return QStringLiteral("Bramlo can't start: its data folder \"%1\" is in use by another user's Bramlo (%2, "
                              "process %3). One copy at a time can use a data folder; start Bramlo again once that "
                              "one has ended.")
            .arg(pathText(folder), QString::fromStdString(userName(*holder->user)))
            .arg(holder->process);
    }
    const QString process = known ? QStringLiteral(" (process %1)").arg(holder->process) : QString();
    if (!withBus) {
        return QStringLiteral("Bramlo is already running%1, but without a session bus this start can't ask it to open "
                              "its panel. If it runs on this desktop, its icon is in the tray; otherwise end it and "
                              "start Bramlo again.")
            .arg(process);
    }
    if (known) {
        return QStringLiteral("Bramlo is already running in another session%1, so it can't open its panel here. Use "
                              "it there, or end it and start Bramlo again.")
            .arg(process);
    }
    return QStringLiteral("Bramlo is already running in another session or for another user, so it can't open its "
                          "panel here: its data folder \"%1\" is in use. Start Bramlo again once that copy has ended.")
        .arg(pathText(folder));
}

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, std::filesystem::path lockFile, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), lockFile_(std::move(lockFile)),
      folderLock_(lockFile_.empty() ? std::filesystem::path() : lockFile_.parent_path()) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    QObject::connect(&settle_, &QTimer::timeout, this, [this] {
        confirmHeld();
        if (onChanged) onChanged();
    });
}

SingleInstance::~SingleInstance() {
    if (exported_) bus_.unregisterObject(QString::fromLatin1(objectPath));
    releaseLock();
}

std::optional<std::filesystem::path> SingleInstance::standardLockFile() {
    // Beside the data file, never in a per-session place such as the runtime
    // folder: two sessions of one user (a second login, a copy started from a
    // shell without the session's variables) share the data folder and must
    // meet at its lock.
    try {
        return StoreLocation::dataHome(XdgEnvironment::current()) / StoreLocation::folderName / lockFileName;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

SingleInstance::Claim SingleInstance::claim(int nameWaitMs) {
    Claim claim = decide(nameWaitMs);
    if (claim.role == Role::first) followDataFolder();
    return claim;
}

SingleInstance::Claim SingleInstance::decide(int nameWaitMs) {
    const LockResult lock = takeLock();
    if (lock == LockResult::heldByAnother) return askFirst(nameWaitMs);

    if (!bus_.isConnected()) {
        if (lock == LockResult::taken) return {};
        return {Role::cannotTell,
                QStringLiteral("Bramlo can't start: without a session bus it needs to lock its data folder or its "
                               "lock file %1, and neither could be used (%2). Two copies could otherwise write one "
                               "data file.")
                    .arg(pathText(lockFile_), lockError_)};
    }
    // Exported before the name is taken, so a copy that sees the name can call at once.
    exported_ = bus_.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
    if (ownName()) return {};
    // A copy with another data folder holds the name: it runs on this bus, so
    // it is the one this start hands over to.
    if (exported_) bus_.unregisterObject(QString::fromLatin1(objectPath));
    exported_ = false;
    releaseLock();
    return askFirst(nameWaitMs);
}

void SingleInstance::Activate(qlonglong askedAt) {
    const qint64 waited = bootClockMs() - askedAt;
    // A request from the future comes from a process with a clock of its own
    // (another time namespace): its age can't be told, so it counts as fresh.
    if (waited > requestLifetimeMs) {
        Log::app().info("A request to open the panel waited %{public}lld ms and is dropped: it came too late",
                        static_cast<long long>(waited));
        return;
    }
    Activate();
}

void SingleInstance::Activate() {
    if (onActivate) onActivate();
}

SingleInstance::LockResult SingleInstance::takeLock() {
    const DataFolderLock::Outcome folder = folderLock_.take();
    if (folder == DataFolderLock::Outcome::heldByAnother) return LockResult::heldByAnother;
    // Also with the folder locked: a copy of an earlier version holds only the file.
    const LockResult file = takeLockFile();
    if (file == LockResult::heldByAnother) {
        folderLock_.release();
        return LockResult::heldByAnother;
    }
    if (folder == DataFolderLock::Outcome::taken) {
        if (file == LockResult::failed) {
            Log::app().error("The lock file %{public}s can't be used (%{public}s); the lock on its folder keeps "
                             "other copies out",
                             lockFile_.string(), lockError_.toStdString());
        }
        return LockResult::taken;
    }
    const QString folderError = QString::fromStdString(folderLock_.error());
    if (file == LockResult::taken) {
        Log::app().error(
            "The data folder %{public}s can't be locked (%{public}s); the lock file keeps other copies out",
            folderLock_.folder().string(), folderError.toStdString());
        return LockResult::taken;
    }
    lockError_ = QStringLiteral("%1; nor could its folder be locked: %2").arg(lockError_, folderError);
    Log::app().error("Neither the lock file %{public}s nor its folder can be used: %{public}s", lockFile_.string(),
                     lockError_.toStdString());
    return LockResult::failed;
}

SingleInstance::LockResult SingleInstance::takeLockFile() {
    if (lockFile_.empty()) {
        lockError_ = QStringLiteral("no folder for it was found");
        return LockResult::failed;
    }
    // Close-on-exec: a program we start (a browser, a notification helper) would
    // otherwise share the lock and keep it after we end.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    const int descriptor = ::open(lockFile_.c_str(), flags, 0600);
    if (descriptor < 0) {
        lockError_ = QString::fromLocal8Bit(std::strerror(errno));
        return LockResult::failed;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) return LockResult::heldByAnother;
        lockError_ = QString::fromLocal8Bit(std::strerror(error));
        return LockResult::failed;
    }
    lockDescriptor_ = descriptor;
    // The holder's process id, for a person who wonders who holds it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(descriptor, pid.data(), pid.size());
    }
    return LockResult::taken;
}

// Changes in and around the data folder are looked at once they rest (see
// settleMs); then the folder is made again and locked if it is gone, and the
// program looks at its data file.
void SingleInstance::followDataFolder() {
    folderWatch_.reset();
    const int changes = folderLock_.folderChanges();
    if (changes < 0) return;
    folderWatch_ = std::make_unique<QSocketNotifier>(changes, QSocketNotifier::Read);
    QObject::connect(folderWatch_.get(), &QSocketNotifier::activated, this, [this] {
        folderLock_.drainChanges();
        settle_.start();
    });
}

std::optional<std::string> SingleInstance::confirmHeld() {
    if (lost_) return lost_;
    const std::optional<DataFolderLock::Outcome> outcome = folderLock_.followFolder();
    if (!outcome) return std::nullopt;
    const std::string folder = folderLock_.folder().string();
    // The descriptor watched is closed: no more events from it.
    if (folderWatch_) {
        folderWatch_->setEnabled(false);
        folderWatch_.release()->deleteLater();
    }
    if (*outcome == DataFolderLock::Outcome::taken) {
        Log::app().info("The data folder %{public}s was removed or renamed; it is made again and locked", folder);
        // The lock file went with the old folder: a new one says again who holds the lock.
        releaseLockFile();
        takeLockFile();
        followDataFolder();
        return std::nullopt;
    }
    if (*outcome == DataFolderLock::Outcome::heldByAnother) {
        // Its data file is the other copy's now: writing what this copy holds
        // would undo the other's changes, whatever becomes of that copy later.
        lost_ = "Another copy of Bramlo took the data folder \"" + folder +
                "\" after it was moved away, so this copy no longer saves changes. Quit it and use the other one.";
        Log::app().error("The data folder %{public}s was removed or renamed, and another copy has locked the one "
                         "made in its place; this copy no longer writes it",
                         folder);
        return lost_;
    }
    Log::app().error("The data folder %{public}s was removed or renamed and couldn't be locked again (%{public}s)",
                     folder, folderLock_.error());
    return "The data folder \"" + folder + "\" was removed or renamed and couldn't be made again and locked (" +
           folderLock_.error() + ")";
}

void SingleInstance::releaseLock() {
    folderWatch_.reset();
    folderLock_.release();
    releaseLockFile();
}

void SingleInstance::releaseLockFile() {
    if (lockDescriptor_ < 0) return;
    ::close(lockDescriptor_);
    lockDescriptor_ = -1;
}

bool SingleInstance::ownName() {
    QDBusConnectionInterface* names = bus_.interface();
    if (names == nullptr) return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        names->registerService(QString::fromLatin1(serviceName), QDBusConnectionInterface::DontQueueService,
                               QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

QString SingleInstance::describeHolder(bool withBus) const {
    const std::filesystem::path& folder = folderLock_.folder();
    std::optional<LockHolder> holder = folder.empty() ? std::nullopt : LockHolder::of(folder);
    // A copy of an earlier version locks only the lock file.
    if (!holder && !lockFile_.empty()) holder = LockHolder::of(lockFile_);
    return heldElsewhere(holder, withBus, folder);
}

SingleInstance::Claim SingleInstance::askFirst(int nameWaitMs) {
    if (!bus_.isConnected()) return {Role::alreadyRunning, describeHolder(false)};
    // A first copy started a moment ago may hold the lock before it owns the name.
    QDeadlineTimer deadline(nameWaitMs);
    QDBusConnectionInterface* names = bus_.interface();
    while (names != nullptr && !names->isServiceRegistered(QString::fromLatin1(serviceName)).value()) {
        if (deadline.hasExpired()) return {Role::alreadyRunning, describeHolder(true)};
        QThread::msleep(20);
    }
    QDeadlineTimer answerBy(activateTimeoutMs);
    QDBusMessage reply = bus_.call(activateCall({QVariant::fromValue(bootClockMs())}), QDBus::Block, activateTimeoutMs);
    // A copy of an earlier version, still running after an upgrade, knows the call only without the time.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod") && !answerBy.hasExpired())
        reply = bus_.call(activateCall({}), QDBus::Block, int(answerBy.remainingTime()));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {Role::handedOver, QStringLiteral("Bramlo is already running; its panel is open.")};
    if (reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply")) {
        return {Role::unreachable,
                QStringLiteral("Bramlo is already running but didn't answer when asked to open its panel; it may be "
                               "busy or stopped. Click its icon in the tray, or end it and start Bramlo again.")};
    }
    return {Role::unreachable, QStringLiteral("Bramlo is already running but couldn't be asked to open its panel (%1).")
                                   .arg(reply.errorMessage())};
}

} // namespace bramlo
