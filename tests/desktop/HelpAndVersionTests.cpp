// `bramlo --help` and `bramlo --version` as any command answers them: on
// standard output, ending with 0, without a display or a bus, and without
// starting the program or asking a running copy anything.

#include "AppCore/CommandLine.h"
#include "DesktopTest.h"
#include "TestSupport/ProgramRun.h"
#include "TrayToolTip.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);
const QString panelRole = QStringLiteral("BramloMenuPanelWindow");

std::string transcript(const ProgramRun& run) { return run.transcript().toStdString(); }

struct Answer {
    QString option;
    QStringList output; // standard output, line by line
};

std::vector<Answer> answers() {
    QStringList usage = QString::fromStdString(CommandLine::usage()).split('\n');
    usage.removeLast(); // after the last line break
    return {{QStringLiteral("--help"), usage},
            {QStringLiteral("--version"), {QStringLiteral("bramlo " BRAMLO_TEST_PROJECT_VERSION)}}};
}

// Nothing to show on and nobody to ask: a start would fail here, or come up
// on the first display and bus it found, and leave its data folder behind.
TEST(HelpAndVersionTests, AnswerOnStandardOutputWithoutADisplayOrABusAndStartNothing) {
    for (const Answer& answer : answers()) {
        SCOPED_TRACE(answer.option.toStdString());
        ProgramRun run(bramlo, {answer.option});
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
            run.setEnvironment(QString::fromLatin1(name), std::nullopt);
        run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.start();
        EXPECT_EQ(run.waitForExit(), 0) << transcript(run);
        EXPECT_EQ(run.outputLines(), answer.output) << transcript(run);
        EXPECT_TRUE(run.errorLines().isEmpty()) << transcript(run);
        EXPECT_FALSE(std::filesystem::exists(run.dataHome() / "Bramlo"));
        EXPECT_FALSE(std::filesystem::exists(run.configHome() / "Bramlo"));
    }
}

// Like any command, a failed write is not a success.
TEST(HelpAndVersionTests, AnOutputThatCantBeWrittenEndsWithOneAndSaysSo) {
    for (const Answer& answer : answers()) {
        SCOPED_TRACE(answer.option.toStdString());
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(bramlo, {answer.option});
        ASSERT_TRUE(process.waitForFinished(scaledTimeout(10000)));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(process.readAllStandardError().contains("No space left on device"));
    }
}

// Asked after the command has ended, so after anything it could have asked of
// the running copy: the panel is closed, as the tray item's tool tip shows.
// A plain start, asked the same way, does open it.
TEST(HelpAndVersionTests, WithACopyRunningLeaveItsPanelClosed) {
    ProgramRun first(bramlo);
    {
        const std::filesystem::path settings = first.configHome() / "Bramlo" / "settings.json";
        std::filesystem::create_directories(settings.parent_path());
        // No greeting: nothing but a request from outside would show anything.
        std::ofstream(settings) << R"({"hasCompletedWelcome": true, "focusModeEnabled": true})";
    }
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "))) << transcript(first);
    const QString closed = QStringLiteral("Bramlo — all clear");
    ASSERT_TRUE(waitUntil([&] { return trayToolTipOf(first.pid()) == closed; })) << transcript(first);

    for (const Answer& answer : answers()) {
        SCOPED_TRACE(answer.option.toStdString());
        ProgramRun asking(bramlo, {answer.option});
        asking.shareFoldersWith(first);
        asking.start();
        EXPECT_EQ(asking.waitForExit(), 0) << transcript(asking);
        EXPECT_EQ(asking.outputLines(), answer.output) << transcript(asking);
        EXPECT_EQ(trayToolTipOf(first.pid()), closed);
        for (const ProgramWindow& window : first.windows()) EXPECT_NE(window.role, panelRole);
    }

    ProgramRun plain(bramlo);
    plain.shareFoldersWith(first);
    plain.start();
    EXPECT_EQ(plain.waitForExit(), 0) << transcript(plain);
    EXPECT_EQ(trayToolTipOf(first.pid()), QString()) << transcript(first);
    EXPECT_TRUE(first.waitForWindowWithRole(panelRole)) << transcript(first);
}

} // namespace
} // namespace bramlo::testing
