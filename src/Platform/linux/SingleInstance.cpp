#include "Platform/linux/SingleInstance.h"

#include "Persistence/StoreLocation.h"
#include "Support/PosixFileSystem.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bramlo {
namespace {

constexpr int activateTimeoutMs = 5000;

QString pathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

} // namespace

SingleInstance::SingleInstance(QDBusConnection bus, std::filesystem::path lockFile, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), lockFile_(std::move(lockFile)) {}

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
    const LockResult lock = takeLock();
    if (lock == LockResult::heldByAnother) return askFirst(nameWaitMs);

    if (!bus_.isConnected()) {
        if (lock == LockResult::taken) return {};
        return {Role::cannotTell,
                QStringLiteral("Bramlo can't start: without a session bus it needs its lock file, and %1 couldn't be "
                               "used (%2). Two copies could otherwise write one data file.")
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

void SingleInstance::Activate() {
    if (onActivate) onActivate();
}

SingleInstance::LockResult SingleInstance::takeLock() {
    if (lockFile_.empty()) {
        lockError_ = QStringLiteral("no folder for it was found");
        return LockResult::failed;
    }
    // Close-on-exec: a program we start (a browser, a notification helper) would
    // otherwise share the lock and keep it after we end.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    int descriptor = ::open(lockFile_.c_str(), flags, 0600);
    if (descriptor < 0 && errno == ENOENT) {
        // Before the first start the data folder doesn't exist yet.
        try {
            PosixFileSystem().createFolders(lockFile_.parent_path());
        } catch (const std::exception&) {}
        descriptor = ::open(lockFile_.c_str(), flags, 0600);
    }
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

void SingleInstance::releaseLock() {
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

SingleInstance::Claim SingleInstance::askFirst(int nameWaitMs) {
    if (!bus_.isConnected()) {
        return {Role::alreadyRunning,
                QStringLiteral("Bramlo is already running. Without a session bus it can't be asked to open its "
                               "panel: click its icon in the tray.")};
    }
    // A first copy started a moment ago may hold the lock before it owns the name.
    QDeadlineTimer deadline(nameWaitMs);
    QDBusConnectionInterface* names = bus_.interface();
    while (names != nullptr && !names->isServiceRegistered(QString::fromLatin1(serviceName)).value()) {
        if (deadline.hasExpired()) {
            return {Role::alreadyRunning,
                    QStringLiteral("Bramlo is already running, but not on this session bus, so it can't be asked to "
                                   "open its panel: click its icon in the tray.")};
        }
        QThread::msleep(20);
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName),
                                                             QString::fromLatin1(objectPath),
                                                             QString::fromLatin1(interfaceName),
                                                             QStringLiteral("Activate"));
    const QDBusMessage reply = bus_.call(call, QDBus::Block, activateTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return {Role::unreachable,
                QStringLiteral("Bramlo is already running but didn't answer when asked to open its panel: %1")
                    .arg(reply.errorMessage())};
    }
    return {Role::handedOver, QStringLiteral("Bramlo is already running; its panel is open.")};
}

} // namespace bramlo
