// One Bramlo per data file: later starts (child processes, as a person would
// start them) find the first through the session bus or, without a bus or on
// another one, through the lock file beside the data file, and a copy that was
// killed never blocks the next one.

#include "Platform/linux/SingleInstance.h"

#include "PlatformTestApp.h"
#include "TestSupport/ProcessTree.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/RecordingLogSink.h"
#include "TestSupport/TemporaryFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace bramlo::testing {
namespace {

const QString probe = QStringLiteral(BRAMLO_SINGLE_INSTANCE_PROBE);

// A bus address that leads nowhere: the copy runs as on a machine without a session bus.
const QString noBus = QStringLiteral("unix:path=/nonexistent/bramlo-no-bus");

QDBusConnection disconnectedBus() { return QDBusConnection::connectToBus(noBus, QStringLiteral("bramlo-no-bus")); }

std::filesystem::path standardLockFile() {
    const auto file = SingleInstance::standardLockFile();
    if (!file) throw std::runtime_error("no lock file location");
    return *file;
}

// A later copy: what it became, with its exit status.
struct Ending {
    QString role;
    std::optional<int> exitCode;
    QString message;
};

Ending runLaterCopy(ProgramRun& run) {
    run.start();
    const std::optional<int> exitCode = run.waitForExit(20000);
    return {run.outputLines().value(0), exitCode, run.errorLines().join('\n')};
}

ProgramRun& startFirstCopy(ProgramRun& run) {
    run.start();
    if (!run.waitForOutputLine(QStringLiteral("first"))) throw std::runtime_error(run.transcript().toStdString());
    return run;
}

TEST(SingleInstanceTests, ALaterStartAsksTheFirstToOpenItsPanelAndEndsWithZero) {
    SingleInstance first(QDBusConnection::sessionBus(), standardLockFile());
    int activations = 0;
    first.onActivate = [&] { ++activations; };
    ASSERT_EQ(first.claim().role, SingleInstance::Role::first);

    for (int start = 1; start <= 2; ++start) {
        ProgramRun later(probe);
        const Ending ending = runLaterCopy(later);
        EXPECT_EQ(ending.role, QStringLiteral("handedOver")) << later.transcript().toStdString();
        EXPECT_EQ(ending.exitCode, 0);
        EXPECT_TRUE(ending.message.contains(QStringLiteral("already running")));
        ASSERT_TRUE(processEventsUntil([&] { return activations == start; }));
    }
}

// How long a request waited is told by the boot clock every process shares:
// one older than its lifetime is answered but opens nothing; one that says
// nothing of its time (a copy of an earlier version) or comes from a clock
// ahead of ours (another time namespace) is acted on.
TEST(SingleInstanceTests, ARequestThatWaitedTooLongOpensNothing) {
    SingleInstance first(QDBusConnection::sessionBus(), standardLockFile());
    int activations = 0;
    first.onActivate = [&] { ++activations; };
    ASSERT_EQ(first.claim().role, SingleInstance::Role::first);
    QDBusConnection asker = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("asker"));
    ASSERT_TRUE(asker.isConnected());

    const auto bootClockMs = [] {
        timespec now{};
        ::clock_gettime(CLOCK_BOOTTIME, &now);
        return qlonglong(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    };
    struct Case {
        const char* name;
        std::optional<qlonglong> age; // none: sent without a time
        bool opens;
    };
    const qlonglong lifetime = SingleInstance::requestLifetimeMs;
    const std::vector<Case> cases{
        {"just sent", 0, true},
        {"within its lifetime", lifetime - 1000, true},
        {"past its lifetime", lifetime + 1000, false},
        {"a minute old", 60'000, false},
        {"from a clock ahead", -60'000, true},
        {"without a time", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(SingleInstance::serviceName),
                                                           QString::fromLatin1(SingleInstance::objectPath),
                                                           QString::fromLatin1(SingleInstance::interfaceName),
                                                           QStringLiteral("Activate"));
        if (c.age) call.setArguments({QVariant::fromValue(bootClockMs() - *c.age)});
        const int before = activations;
        QDBusPendingCall pending = asker.asyncCall(call, 10000);
        ASSERT_TRUE(processEventsUntil([&] { return pending.isFinished(); }));
        EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
        EXPECT_EQ(activations - before, c.opens ? 1 : 0);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("asker"));
}

// A running copy of an earlier version (the package was upgraded under it)
// knows the request only without its time: it is asked that way and opens
// its panel.
TEST(SingleInstanceTests, AFirstCopyOfAnEarlierVersionIsAskedTheWayItKnows) {
    class EarlierVersion : public QDBusVirtualObject {
    public:
        int activations = 0;
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
            if (message.member() == QStringLiteral("Activate") && message.signature().isEmpty()) {
                ++activations;
                connection.send(message.createReply());
            } else {
                connection.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method")));
            }
            return true;
        }
    };
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("earlier"));
    EarlierVersion earlier;
    ASSERT_TRUE(bus.registerVirtualObject(QString::fromLatin1(SingleInstance::objectPath), &earlier));
    ASSERT_TRUE(bus.registerService(QString::fromLatin1(SingleInstance::serviceName)));

    ProgramRun later(probe);
    const Ending ending = runLaterCopy(later);
    EXPECT_EQ(ending.role, QStringLiteral("handedOver")) << later.transcript().toStdString();
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_EQ(earlier.activations, 1);
    bus.unregisterObject(QString::fromLatin1(SingleInstance::objectPath));
    QDBusConnection::disconnectFromBus(QStringLiteral("earlier"));
}

TEST(SingleInstanceTests, ACopyThatWasKilledNeverBlocksTheNextStart) {
    ProgramRun first(probe);
    startFirstCopy(first);
    ProgramRun later(probe);
    later.shareFoldersWith(first);
    EXPECT_EQ(runLaterCopy(later).role, QStringLiteral("handedOver"));
    EXPECT_TRUE(first.waitForOutputLine(QStringLiteral("activated")));

    first.kill();
    ProgramRun next(probe);
    next.shareFoldersWith(first);
    EXPECT_EQ(startFirstCopy(next).outputLines().value(0), QStringLiteral("first"));
}

TEST(SingleInstanceTests, WithoutASessionBusTheLockFileKeepsEveryLaterCopyOut) {
    ProgramRun first(probe);
    first.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
    startFirstCopy(first);

    ProgramRun withoutBus(probe);
    withoutBus.shareFoldersWith(first);
    withoutBus.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
    const Ending quiet = runLaterCopy(withoutBus);
    EXPECT_EQ(quiet.role, QStringLiteral("alreadyRunning")) << withoutBus.transcript().toStdString();
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_TRUE(quiet.message.contains(QStringLiteral("without a session bus"))) << quiet.message.toStdString();

    // A copy with a bus finds no one to ask, but the lock still keeps it out.
    ProgramRun withBus(probe, {QStringLiteral("200")});
    withBus.shareFoldersWith(first);
    const Ending kept = runLaterCopy(withBus);
    EXPECT_EQ(kept.role, QStringLiteral("alreadyRunning")) << withBus.transcript().toStdString();
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_TRUE(kept.message.contains(QStringLiteral("in another session"))) << kept.message.toStdString();

    EXPECT_FALSE(first.waitForOutputLine(QStringLiteral("activated"), 0));
    first.kill();
    ProgramRun next(probe);
    next.shareFoldersWith(first);
    next.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
    EXPECT_EQ(startFirstCopy(next).outputLines().value(0), QStringLiteral("first"));
}

// How a copy was started, beyond the data folder it shares with the first.
struct Start {
    const char* name;
    bool withRuntimeFolder; // false: XDG_RUNTIME_DIR unset
    enum Bus { sessionBus, otherBus, noSessionBus } bus;
};

// The test's second private bus stands in for another session's bus.
void startAs(ProgramRun& run, const Start& start, const std::filesystem::path& runtime) {
    if (!start.withRuntimeFolder) run.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
    else run.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
    if (start.bus == Start::otherBus)
        run.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"));
    if (start.bus == Start::noSessionBus) run.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
}

// A copy from a shell without the session's variables, from another login of
// the same user, from a service: whatever its runtime folder and its bus, it
// never runs on a data file another copy runs on; on the first's bus it hands
// over. A copy on a data folder of its own runs beside the first.
void expectOneCopyPerDataFolder(const Start& firstStart) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"));
    TemporaryFolder firstRuntime, laterRuntime;
    for (const auto& folder : {firstRuntime.path(), laterRuntime.path()})
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ProgramRun first(probe);
    startAs(first, firstStart, firstRuntime.path());
    startFirstCopy(first);

    const Start laters[] = {
        {"without a runtime folder on another bus", false, Start::otherBus},
        {"with another runtime folder on another bus", true, Start::otherBus},
        {"without a runtime folder or a bus", false, Start::noSessionBus},
        {"with another runtime folder on the session bus", true, Start::sessionBus},
    };
    int handOvers = 0;
    for (const Start& laterStart : laters) {
        ProgramRun later(probe, {QStringLiteral("200")});
        later.shareFoldersWith(first);
        startAs(later, laterStart, laterRuntime.path());
        const Ending ending = runLaterCopy(later);
        const bool sameBus = laterStart.bus == firstStart.bus;
        EXPECT_EQ(ending.role, sameBus ? QStringLiteral("handedOver") : QStringLiteral("alreadyRunning"))
            << laterStart.name << "\n"
            << later.transcript().toStdString();
        EXPECT_EQ(ending.exitCode, sameBus ? 0 : 1) << laterStart.name;
        EXPECT_TRUE(ending.message.contains(QStringLiteral("Bramlo is already running"))) << laterStart.name;
        handOvers += sameBus;
        const auto activations = [&] { return first.outputLines().count(QStringLiteral("activated")); };
        if (sameBus) {
            EXPECT_TRUE(processEventsUntil([&] { return activations() == handOvers; })) << laterStart.name;
        }
        EXPECT_EQ(activations(), handOvers) << laterStart.name;
    }

    ProgramRun elsewhere(probe);
    startAs(elsewhere, laters[2], laterRuntime.path());
    EXPECT_EQ(startFirstCopy(elsewhere).outputLines().value(0), QStringLiteral("first"));
}

TEST(SingleInstanceTests, NoCopyRunsBesideAFirstWithARuntimeFolderOnTheSessionBus) {
    expectOneCopyPerDataFolder({"with a runtime folder on the session bus", true, Start::sessionBus});
}

// The case that let two copies present the same reminder: the first has no
// runtime folder and runs on a bus of its own.
TEST(SingleInstanceTests, NoCopyRunsBesideAFirstWithoutARuntimeFolderOnAnotherBus) {
    expectOneCopyPerDataFolder({"without a runtime folder on another bus", false, Start::otherBus});
}

TEST(SingleInstanceTests, WithNeitherALockNorABusItRefusesToRunRatherThanRiskTheData) {
    TemporaryFolder folder;
    writeFile(folder / "file", "");
    // A file where the data folder should be: neither the folder nor a lock file in it can be had.
    const std::filesystem::path unusable[] = {folder.path() / "file" / "bramlo.lock",
                                              folder.path() / "file" / "Bramlo" / "bramlo.lock"};
    for (const auto& lockFile : unusable) {
        SingleInstance instance(disconnectedBus(), lockFile);
        const SingleInstance::Claim claim = instance.claim();
        EXPECT_EQ(claim.role, SingleInstance::Role::cannotTell) << lockFile;
        EXPECT_EQ(claim.exitCode(), 1);
        EXPECT_TRUE(claim.message.contains(QString::fromStdString(lockFile.string()))) << claim.message.toStdString();
    }
    // With the bus the name alone keeps the session to one copy.
    SingleInstance onBus(QDBusConnection::sessionBus(), unusable[0]);
    EXPECT_EQ(onBus.claim().role, SingleInstance::Role::first);
}

// The lock file is only a file in the data folder: a clean-up tool deletes it
// while the first copy runs, or something else sits in its place. The first
// copy's lock on the folder itself still keeps every later copy off the data,
// on any bus or none; a lock file that can't be used is logged.
TEST(SingleInstanceTests, WhateverBecomesOfTheLockFileNoSecondCopyRunsOnTheData) {
    struct Case {
        const char* name;
        bool blockedBeforeTheFirst; // else deleted while the first runs
    };
    for (const Case& c : {Case{"deleted while the first runs", false}, Case{"a folder in its place", true}}) {
        SCOPED_TRACE(c.name);
        ProgramRun first(probe);
        first.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
        const std::filesystem::path lockFile = first.dataHome() / "Bramlo" / "bramlo.lock";
        if (c.blockedBeforeTheFirst) std::filesystem::create_directories(lockFile / "in the way");
        startFirstCopy(first);
        if (!c.blockedBeforeTheFirst) {
            ASSERT_TRUE(std::filesystem::remove(lockFile));
        }

        for (const Start::Bus bus : {Start::otherBus, Start::noSessionBus, Start::sessionBus}) {
            ProgramRun later(probe, {QStringLiteral("200")});
            later.shareFoldersWith(first);
            startAs(later, {"later", false, bus}, {});
            const Ending ending = runLaterCopy(later);
            EXPECT_EQ(ending.role, QStringLiteral("alreadyRunning")) << int(bus) << "\n"
                                                                     << later.transcript().toStdString();
            EXPECT_EQ(ending.exitCode, 1) << int(bus);
            EXPECT_TRUE(ending.message.contains(QStringLiteral("Bramlo is already running"))) << int(bus);
        }
    }
}

// The data folder removed or renamed while the first copy runs: the first
// makes it again and locks it at once, so a copy started next, which would
// otherwise have made a folder of its own and locked it, stays off.
TEST(SingleInstanceTests, ADataFolderRemovedOrRenamedWhileTheFirstRunsIsStillItsAlone) {
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "removed");
        ProgramRun first(probe);
        first.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
        startFirstCopy(first);
        const std::filesystem::path folder = first.dataHome() / "Bramlo";
        if (renamed) std::filesystem::rename(folder, first.dataHome() / "Bramlo.old");
        else std::filesystem::remove_all(folder);
        // Made again with its lock file, which says again who holds the lock.
        ASSERT_TRUE(processEventsUntil([&] { return std::filesystem::exists(folder / "bramlo.lock"); }));

        ProgramRun later(probe, {QStringLiteral("200")});
        later.shareFoldersWith(first);
        startAs(later, {"later", false, Start::otherBus}, {});
        const Ending ending = runLaterCopy(later);
        EXPECT_EQ(ending.role, QStringLiteral("alreadyRunning")) << later.transcript().toStdString();
        EXPECT_EQ(ending.exitCode, 1);
    }
}

// The data folder moved away while the first copy was held up, and another
// copy locked the one made in its place: the first may not write it, and not
// later either when the other has ended, since the file there is the other's.
// A folder that was only removed is made again and held.
TEST(SingleInstanceTests, ADataFolderAnotherCopyTookIsNeverWrittenByTheFirstAgain) {
    TemporaryFolder home;
    const std::filesystem::path folder = home / "Bramlo";
    SingleInstance first(disconnectedBus(), folder / "bramlo.lock");
    ASSERT_EQ(first.claim().role, SingleInstance::Role::first);

    std::filesystem::remove_all(folder);
    EXPECT_EQ(first.confirmHeld(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    std::filesystem::rename(folder, home / "Bramlo.away");
    auto other = std::make_unique<DataFolderLock>(folder);
    ASSERT_EQ(other->take(), DataFolderLock::Outcome::taken);
    const std::optional<std::string> refusal = first.confirmHeld();
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("Another copy of Bramlo took the data folder"), std::string::npos) << *refusal;

    other.reset();
    EXPECT_EQ(first.confirmHeld(), refusal);
}

TEST(SingleInstanceTests, ALockFileThatCantBeUsedIsLoggedAndTheFolderLockHolds) {
    TemporaryFolder folder;
    const std::filesystem::path lockFile = folder / "Bramlo" / "bramlo.lock";
    std::filesystem::create_directories(lockFile);
    ScopedLogRecording logs;
    SingleInstance first(disconnectedBus(), lockFile);
    EXPECT_EQ(first.claim().role, SingleInstance::Role::first);
    ASSERT_FALSE(logs.sink->lines.empty());
    EXPECT_NE(logs.sink->lines.back().find("The lock file " + lockFile.string() + " can't be used"), std::string::npos)
        << logs.sink->lines.back();

    SingleInstance second(disconnectedBus(), lockFile);
    EXPECT_EQ(second.claim(0).role, SingleInstance::Role::alreadyRunning);
}

// Ends what a wrapped run started when the test ends, whatever became of it:
// killing the wrapper alone would leave them running.
struct EndsWhatItStarted {
    ProgramRun& run;
    ~EndsWhatItStarted() {
        if (run.isRunning()) endChildrenOf(run.pid());
    }
};

// The same user's copies, each on a session bus of its own, as a copy started
// without the session's variables would be: a lock file another user owns, or
// a read-only data folder that takes no lock file, used to let both run and
// overwrite each other's changes. Runs as nobody where the tests run as root,
// since permission bits don't stop root.
TEST(SingleInstanceTests, ALockFileOfAnotherUserOrAReadOnlyFolderKeepsNoCopyOffTheData) {
    const bool root = ::geteuid() == 0;
    for (const bool readOnlyFolder : {false, true}) {
        SCOPED_TRACE(readOnlyFolder ? "read-only data folder" : "lock file of another user");
        QStringList prefix;
        if (root)
            prefix << "--reuid=65534"
                   << "--regid=65534"
                   << "--clear-groups";
        prefix << "dbus-run-session"
               << "--" << probe;
        const QString wrapper = root ? QStringLiteral("setpriv") : prefix.takeFirst();
        ProgramRun first(wrapper, prefix);
        const std::filesystem::path folder = first.dataHome() / "Bramlo";
        std::filesystem::create_directories(folder);
        const std::filesystem::path lockFile = folder / "bramlo.lock";
        if (!readOnlyFolder) writeFile(lockFile, "");
        if (root) {
            for (const auto& path : {first.dataHome().parent_path(), first.dataHome(), first.configHome(), folder})
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << path;
        }
        // root's own file stays root's, mode 0600; a user's own file with no permission stops it alike.
        const std::filesystem::path& denied = readOnlyFolder ? folder : lockFile;
        ASSERT_EQ(::chmod(denied.c_str(), readOnlyFolder ? 0555 : root ? 0600 : 0000), 0);
        first.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
        const EndsWhatItStarted endsFirst{first};
        startFirstCopy(first);

        QStringList laterArguments = prefix;
        laterArguments << QStringLiteral("200");
        ProgramRun later(wrapper, laterArguments);
        later.shareFoldersWith(first);
        later.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
        const EndsWhatItStarted endsLater{later};
        const Ending ending = runLaterCopy(later);
        EXPECT_EQ(ending.role, QStringLiteral("alreadyRunning")) << later.transcript().toStdString();
        EXPECT_EQ(ending.exitCode, 1);
        EXPECT_TRUE(ending.message.contains(QStringLiteral("Bramlo is already running")))
            << ending.message.toStdString();
        EXPECT_TRUE(first.isRunning()) << first.transcript().toStdString();
        endChildrenOf(first.pid());
        EXPECT_TRUE(first.waitForExit(20000).has_value()) << first.transcript().toStdString();
        ::chmod(folder.c_str(), 0700);
    }
}

// The process a later start names as the holder of the data folder.
std::optional<pid_t> namedProcess(const QString& message) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("process (\\d+)")).match(message);
    if (!match.hasMatch()) return std::nullopt;
    return static_cast<pid_t>(match.captured(1).toLongLong());
}

// A copy of an earlier version, which locks only the lock file: a child
// process holding a lock on it until the object ends.
class LockFileHolder {
public:
    explicit LockFileHolder(const std::filesystem::path& lockFile) {
        std::filesystem::create_directories(lockFile.parent_path());
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("no pipe");
        process_ = ::fork();
        if (process_ == 0) {
            const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
            if (descriptor >= 0 && ::flock(descriptor, LOCK_EX) == 0) {
                [[maybe_unused]] const ssize_t written = ::write(ready[1], "1", 1);
            }
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        const ssize_t got = ::read(ready[0], &answer, 1);
        ::close(ready[0]);
        if (got != 1) throw std::runtime_error("the lock file couldn't be locked");
    }
    ~LockFileHolder() {
        ::kill(process_, SIGKILL);
        ::waitpid(process_, nullptr, 0);
    }
    LockFileHolder(const LockFileHolder&) = delete;
    LockFileHolder& operator=(const LockFileHolder&) = delete;
    pid_t process() const { return process_; }

private:
    pid_t process_ = -1;
};

std::filesystem::path executableOf(pid_t process) {
    std::error_code error;
    return std::filesystem::read_symlink(std::filesystem::path("/proc") / std::to_string(process) / "exe", error);
}

// A later start that reaches no running copy hands nothing over: it says what
// holds the data folder, naming the process the kernel lists as holding its
// lock, and ends with 1. Its own user's copy on another bus is in another
// session; without a bus it can only say a copy runs; another user's copy
// (nobody's, where the tests run as root) is said to be another user's on any
// bus; a copy of an earlier version is found by its lock file.
TEST(SingleInstanceTests, ALaterStartThatReachesNoCopySaysWhatHoldsTheFolderAndEndsWithOne) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"));
    const bool root = ::geteuid() == 0;
    enum class Holder { ownCopyOnAnotherBus, anotherUsersCopy, earlierVersion };
    struct Case {
        const char* name;
        Holder holder;
        Start::Bus laterBus;
        const char* says;
    };
    const Case cases[] = {
        {"own copy in another session", Holder::ownCopyOnAnotherBus, Start::sessionBus,
         "Bramlo is already running in another session (process "},
        {"own copy, no bus here", Holder::ownCopyOnAnotherBus, Start::noSessionBus,
         "but without a session bus this start can't ask it"},
        {"another user's copy", Holder::anotherUsersCopy, Start::sessionBus,
         "is in use by another user's Bramlo (nobody, process "},
        {"another user's copy, no bus here", Holder::anotherUsersCopy, Start::noSessionBus,
         "is in use by another user's Bramlo (nobody, process "},
        {"an earlier version holding the lock file", Holder::earlierVersion, Start::sessionBus,
         "Bramlo is already running in another session (process "},
    };
    for (const Case& c : cases) {
        if (c.holder == Holder::anotherUsersCopy && !root) continue; // only root can start another user's copy
        SCOPED_TRACE(c.name);
        // Another user's copy runs as nobody on a bus of its own, as in another login.
        const bool asNobody = c.holder == Holder::anotherUsersCopy;
        const QStringList asNobodyArguments{QStringLiteral("--reuid=65534"),
                                            QStringLiteral("--regid=65534"),
                                            QStringLiteral("--clear-groups"),
                                            QStringLiteral("dbus-run-session"),
                                            QStringLiteral("--"),
                                            probe};
        ProgramRun first(asNobody ? QStringLiteral("setpriv") : probe, asNobody ? asNobodyArguments : QStringList());
        first.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt);
        std::optional<LockFileHolder> earlier;
        if (c.holder == Holder::earlierVersion) earlier.emplace(first.dataHome() / "Bramlo" / "bramlo.lock");
        if (c.holder == Holder::ownCopyOnAnotherBus) startAs(first, {"first", false, Start::otherBus}, {});
        if (asNobody) {
            std::filesystem::create_directories(first.dataHome() / "Bramlo");
            for (const auto& path :
                 {first.dataHome().parent_path(), first.dataHome(), first.configHome(), first.dataHome() / "Bramlo"})
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << path;
        }
        const EndsWhatItStarted endsFirst{first};
        if (!earlier) startFirstCopy(first);

        ProgramRun later(probe, {QStringLiteral("200")});
        later.shareFoldersWith(first);
        startAs(later, {"later", false, c.laterBus}, {});
        const Ending ending = runLaterCopy(later);

        EXPECT_EQ(ending.role, QStringLiteral("alreadyRunning")) << later.transcript().toStdString();
        EXPECT_EQ(ending.exitCode, 1);
        EXPECT_TRUE(ending.message.contains(QString::fromUtf8(c.says))) << ending.message.toStdString();
        // Nothing of that copy is on this user's desktop.
        if (asNobody) {
            EXPECT_FALSE(ending.message.contains(QStringLiteral("tray"))) << ending.message.toStdString();
        }
        const std::optional<pid_t> named = namedProcess(ending.message);
        ASSERT_TRUE(named) << ending.message.toStdString();
        if (earlier) {
            EXPECT_EQ(*named, earlier->process());
        } else {
            EXPECT_EQ(executableOf(*named), std::filesystem::path(probe.toStdString()));
        }
        if (asNobody) endChildrenOf(first.pid());
    }
}

// Sets environment variables for the life of the object (nothing: unset), then puts them back.
class ScopedEnvironment {
public:
    void set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.contains(name))
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        if (value) qputenv(name, QByteArray::fromStdString(*value));
        else qunsetenv(name);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) qputenv(name.c_str(), *value);
            else qunsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<QByteArray>> saved_;
};

TEST(SingleInstanceTests, TheLockLivesBesideTheDataFileWhateverTheRuntimeFolder) {
    TemporaryFolder folder;
    const std::filesystem::path runtime = folder / "runtime";
    std::filesystem::create_directory(runtime);
    const std::string data = (folder / "data").string(), home = (folder / "home").string();
    const std::filesystem::path inData = folder / "data" / "Bramlo" / "bramlo.lock";
    const std::filesystem::path inHome = folder / "home" / ".local" / "share" / "Bramlo" / "bramlo.lock";
    using Value = std::optional<std::string>;
    struct Case {
        Value runtimeDir, dataHome, home;
        std::optional<std::filesystem::path> expected;
    };
    const Case cases[] = {
        {runtime.string(), data, home, inData},
        {std::nullopt, data, home, inData},
        {"relative/runtime", data, home, inData},
        {(folder / "missing").string(), data, home, inData},
        // Where the data file goes without XDG_DATA_HOME, or with one that is not absolute.
        {runtime.string(), std::nullopt, home, inHome},
        {std::nullopt, "relative/data", home, inHome},
        // No data folder at all: no lock file either.
        {runtime.string(), "relative/data", "relative/home", std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.set("XDG_RUNTIME_DIR", c.runtimeDir);
        environment.set("XDG_DATA_HOME", c.dataHome);
        environment.set("HOME", c.home);
        EXPECT_EQ(SingleInstance::standardLockFile(), c.expected)
            << c.runtimeDir.value_or("(unset)") << " " << c.dataHome.value_or("(unset)") << " "
            << c.home.value_or("(unset)");
    }

    // The data folder may not exist yet: taking the lock makes it.
    SingleInstance instance(disconnectedBus(), inData);
    EXPECT_EQ(instance.claim().role, SingleInstance::Role::first);
    EXPECT_TRUE(std::filesystem::exists(inData));
}

} // namespace
} // namespace bramlo::testing
