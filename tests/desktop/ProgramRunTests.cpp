// The program harness against a stand-in program: log lines, windows, exit
// status, folders of its own, and no process left behind.

#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

namespace bramlo::testing {
namespace {

const QString standIn = QStringLiteral(BRAMLO_STAND_IN_PROGRAM);

// Signal 0 sends nothing; kill only checks that the process exists and may be signalled, returning
// 0 when it does.
bool processExists(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0; }

TEST(ProgramRunTests, SeesTheLaunchLineAndTheWindowByTitleAndByRole) {
    ProgramRun run(standIn);
    run.start();
    const auto launched = run.waitForErrorLine(QStringLiteral("Launched: "));
    ASSERT_TRUE(launched) << run.transcript().toStdString();
    EXPECT_EQ(*launched, QStringLiteral("bramlo[app] info: Launched: 0 reminders, 0 todos, waiting 0"));

    const auto byTitle = run.waitForWindowTitled(QStringLiteral("Bramlo stand-in"));
    ASSERT_TRUE(byTitle) << run.transcript().toStdString();
    const auto byRole = run.waitForWindowWithRole(QStringLiteral("BramloStandInWindow"));
    ASSERT_TRUE(byRole);
    // Both lookups must land on the same window, so title and role name one window.
    EXPECT_EQ(byTitle->id, byRole->id);
    EXPECT_EQ(byRole->title, QStringLiteral("Bramlo stand-in"));
}

TEST(ProgramRunTests, GivesEachRunItsOwnFoldersUnlessToldToShare) {
    ProgramRun first(standIn, {QStringLiteral("--exit"), QStringLiteral("0")});
    ProgramRun second(standIn, {QStringLiteral("--exit"), QStringLiteral("0")});
    ProgramRun again(standIn, {QStringLiteral("--exit"), QStringLiteral("0")});
    // Sharing is set before start, so again runs in first's folders while second keeps its own.
    again.shareFoldersWith(first);
    EXPECT_NE(first.dataHome(), second.dataHome());
    EXPECT_EQ(first.dataHome(), again.dataHome());
    EXPECT_NE(first.dataHome(), first.configHome());

    // Each run ends by itself with status 0 and prints its data folder on standard output, which
    // must be its only output line.
    for (ProgramRun* run : {&first, &second, &again}) {
        run->start();
        ASSERT_EQ(run->waitForExit(), 0) << run->transcript().toStdString();
        EXPECT_EQ(run->outputLines(),
                  QStringList{QStringLiteral("data: ") + QString::fromStdString(run->dataHome().string())});
    }
}

TEST(ProgramRunTests, ReportsTheExitStatusAndAMissingLineWithoutWaitingOut) {
    ProgramRun run(standIn, {QStringLiteral("--exit"), QStringLiteral("3")});
    run.start();
    // The program ends, so the wait ends with it rather than at its bound.
    EXPECT_FALSE(run.waitForErrorLine(QStringLiteral("never written"), 600000));
    // The status given to --exit comes back unchanged.
    EXPECT_EQ(run.waitForExit(), 3);
    EXPECT_TRUE(run.windows().empty());
}

TEST(ProgramRunTests, LeavesNoProcessBehind) {
    qint64 pid = 0;
    {
        ProgramRun run(standIn);
        run.start();
        ASSERT_TRUE(run.waitForWindowTitled(QStringLiteral("Bramlo stand-in")));
        // The pid is kept past the run so the process can be checked after destruction.
        pid = run.pid();
        ASSERT_TRUE(processExists(pid));
    }
    EXPECT_FALSE(processExists(pid));

    ProgramRun stopped(standIn);
    stopped.start();
    ASSERT_TRUE(stopped.waitForErrorLine(QStringLiteral("Launched: ")));
    // stop ends the process while the run object still lives.
    stopped.stop();
    EXPECT_FALSE(stopped.isRunning());
}

TEST(ProgramRunTests, ThrowsWhenTheProgramCannotStart) {
    ProgramRun run(QStringLiteral("/nonexistent/bramlo"));
    // A program that cannot start makes start throw instead of returning.
    EXPECT_THROW(run.start(), std::runtime_error);
}

} // namespace
} // namespace bramlo::testing
