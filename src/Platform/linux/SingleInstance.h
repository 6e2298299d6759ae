#pragma once

// One Bramlo per data file, so two copies never write one data file, and one
// per session bus, so a later start can hand over to the running copy.
//
// The first copy holds an exclusive flock on the data folder itself
// ($XDG_DATA_HOME/Bramlo) and one on the lock file in it for as long as it
// runs, and owns the name "org.bramlo.Bramlo" on the session bus with an
// object a later copy calls to have the first open its menu panel. A later
// copy finds any of them taken, asks the first to open the panel when there is
// a bus, and ends; when it can't reach the first (another user's, another
// session's, no bus) it says what holds the folder and ends with a failure.
//
// The folder's lock is the guard, and it sits with what it guards: copies
// started with different runtime folders or on different session buses still
// meet at it, whatever became of the lock file (deleted while the first runs,
// another user's, never made in a read-only folder); a data folder removed or
// renamed while the first runs is made again and locked by it once the
// changes have rested for a moment, and before any write. A copy that finds
// another holding the folder in its place writes it no more (confirmHeld).
// The lock file holds the first copy's process id for a person who wonders, and
// keeps the guard where the folder can't be locked. The bus name is how the
// first copy is found.
// All are released by the kernel and the bus when the process ends, however it
// ends, so a copy that crashed never blocks the next start.

#include "AppCore/DataFolderHolding.h"
#include "Platform/linux/DataFolderLock.h"

#include <QDBusConnection>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace bramlo {

class SingleInstance : public QObject, public DataFolderHolding {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bramlo.Bramlo")

public:
    static constexpr const char* serviceName = "org.bramlo.Bramlo";
    static constexpr const char* objectPath = "/org/bramlo/Bramlo";
    static constexpr const char* interfaceName = "org.bramlo.Bramlo";
    static constexpr const char* lockFileName = "bramlo.lock";

    enum class Role {
        first,          // this copy runs; it holds the lock and, with a bus, the name
        handedOver,     // another copy runs and was asked to open its menu panel
        alreadyRunning, // another copy runs where this one can't reach it: another user's, another session's, no bus
        unreachable,    // another copy runs but didn't answer on the bus
        cannotTell,     // neither the lock nor the bus could be used: running might break the data
    };

    struct Claim {
        Role role = Role::first;
        // What to tell the person who started this copy; empty for the first.
        QString message;
        // The process's exit status for a copy that ends here: 0 only when
        // the running copy was reached, since anything else leaves the
        // person who started it without what they asked for.
        int exitCode() const { return role == Role::first || role == Role::handedOver ? 0 : 1; }
    };

    // `bus` may be disconnected (no session bus); `lockFile` is where the lock
    // lives (see standardLockFile). Nothing happens until claim().
    SingleInstance(QDBusConnection bus, std::filesystem::path lockFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Decides this copy's role; call once, before the data file is opened. A
    // later copy waits up to `nameWaitMs` for a first copy that holds the lock
    // but hasn't put its name on the bus yet (both were started at once).
    Claim claim(int nameWaitMs = 3000);

    // The first copy: called on the main thread when a later copy asks it to
    // open the menu panel.
    std::function<void()> onActivate;

    // bramlo.lock in the data folder ($XDG_DATA_HOME/Bramlo, by the same rules
    // as the data file), whatever else the environment holds. Nothing when no
    // data folder can be found.
    static std::optional<std::filesystem::path> standardLockFile();

    // A request to open the panel that waited longer than this in the bus or
    // in a stopped or busy first copy is dropped: the copy that asked has given
    // up on it and said so, and a panel that opens by itself much later was
    // asked for by nobody. Below the asking copy's wait, so a request acted on
    // was also answered in time.
    static constexpr int requestLifetimeMs = 4000;

    // The first copy: the data folder made again and locked when it was
    // removed or renamed; once another copy locked the one made in its place,
    // a reason to write no more, for good.
    std::optional<std::string> confirmHeld() override;
    bool isLostForGood() const override { return lost_.has_value(); }
    // How long changes around the data folder must rest before it is looked
    // at: a folder renamed away and back in a loop (a sync tool) is then found
    // back in place, not made again between two renames, which would have
    // the next rename put the old folder inside the new one.
    static constexpr int settleMs = 300;

public slots:
    // The bus method a later copy calls, with when it asked (milliseconds on
    // the boot clock, which every process on the machine shares and which
    // counts a suspend as time passed).
    Q_SCRIPTABLE void Activate(qlonglong askedAt);
    // The same from a copy of an earlier version, which doesn't say when.
    Q_SCRIPTABLE void Activate();

private:
    enum class LockResult { taken, heldByAnother, failed };
    Claim decide(int nameWaitMs);
    void followDataFolder();
    LockResult takeLock();
    LockResult takeLockFile();
    void releaseLock();
    void releaseLockFile();
    bool ownName();
    Claim askFirst(int nameWaitMs);
    QString describeHolder(bool withBus) const;

    QDBusConnection bus_;
    std::filesystem::path lockFile_;
    DataFolderLock folderLock_;
    std::unique_ptr<QSocketNotifier> folderWatch_;
    QTimer settle_;
    // Why this copy writes no more: another copy locked its data folder.
    std::optional<std::string> lost_;
    int lockDescriptor_ = -1;
    QString lockError_;
    bool exported_ = false;
};

} // namespace bramlo
