// One Bramlo per session: later starts (child processes, as a person would
// start them) find the first through the session bus or, without a bus,
// through the lock file, and a copy that was killed never blocks the next one.

#include "Platform/linux/SingleInstance.h"

#include "PlatformTestApp.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TemporaryFolder.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST(SingleInstanceTests, ACopyThatWasKilledNeverBlocksTheNextStart) {
    ProgramRun first(probe);
    startFirstCopy(first);
    ProgramRun later(probe);
    EXPECT_EQ(runLaterCopy(later).role, QStringLiteral("handedOver"));
    EXPECT_TRUE(first.waitForOutputLine(QStringLiteral("activated")));

    first.kill();
    ProgramRun next(probe);
    EXPECT_EQ(startFirstCopy(next).outputLines().value(0), QStringLiteral("first"));
}

TEST(SingleInstanceTests, WithoutASessionBusTheLockFileKeepsEveryLaterCopyOut) {
    ProgramRun first(probe);
    first.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
    startFirstCopy(first);

    ProgramRun withoutBus(probe);
    withoutBus.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
    const Ending quiet = runLaterCopy(withoutBus);
    EXPECT_EQ(quiet.role, QStringLiteral("alreadyRunning")) << withoutBus.transcript().toStdString();
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(quiet.message.contains(QStringLiteral("Bramlo is already running")));

    // A copy with a bus finds no one to ask, but the lock still keeps it out.
    ProgramRun withBus(probe, {QStringLiteral("200")});
    const Ending kept = runLaterCopy(withBus);
    EXPECT_EQ(kept.role, QStringLiteral("alreadyRunning")) << withBus.transcript().toStdString();
    EXPECT_EQ(kept.exitCode, 0);

    EXPECT_FALSE(first.waitForOutputLine(QStringLiteral("activated"), 0));
    first.kill();
    ProgramRun next(probe);
    next.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
    EXPECT_EQ(startFirstCopy(next).outputLines().value(0), QStringLiteral("first"));
}

TEST(SingleInstanceTests, ACopyWithAnotherRuntimeFolderStillFindsTheFirstOnTheBus) {
    ProgramRun first(probe);
    startFirstCopy(first);
    TemporaryFolder otherRuntime;
    std::filesystem::permissions(otherRuntime.path(), std::filesystem::perms::owner_all);
    ProgramRun later(probe);
    later.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(otherRuntime.path().string()));
    const Ending ending = runLaterCopy(later);
    EXPECT_EQ(ending.role, QStringLiteral("handedOver")) << later.transcript().toStdString();
    EXPECT_TRUE(first.waitForOutputLine(QStringLiteral("activated")));
}

TEST(SingleInstanceTests, WithNeitherALockNorABusItRefusesToRunRatherThanRiskTheData) {
    TemporaryFolder folder;
    writeFile(folder / "file", "");
    const std::filesystem::path unusable[] = {folder.path() / "file" / "bramlo.lock", folder.path()};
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

TEST(SingleInstanceTests, TheLockLivesInTheRuntimeFolderElseBesideTheData) {
    TemporaryFolder folder;
    const std::filesystem::path runtime = folder / "runtime";
    std::filesystem::create_directory(runtime);
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder / "data").string()));

    struct Case {
        std::optional<std::string> runtimeDir;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {runtime.string(), runtime / "bramlo.lock"},
        {std::nullopt, folder.path() / "data" / "Bramlo" / "bramlo.lock"},
        {"relative/runtime", folder.path() / "data" / "Bramlo" / "bramlo.lock"},
        {(folder / "missing").string(), folder.path() / "data" / "Bramlo" / "bramlo.lock"},
    };
    for (const Case& c : cases) {
        if (c.runtimeDir) qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(*c.runtimeDir));
        else qunsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(SingleInstance::standardLockFile(), c.expected) << c.runtimeDir.value_or("(unset)");
    }
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("XDG_DATA_HOME", savedData);

    // The data folder may not exist yet: taking the lock makes it.
    SingleInstance instance(disconnectedBus(), cases[1].expected);
    EXPECT_EQ(instance.claim().role, SingleInstance::Role::first);
    EXPECT_TRUE(std::filesystem::exists(cases[1].expected));
}

} // namespace
} // namespace bramlo::testing
