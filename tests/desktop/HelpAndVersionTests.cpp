// The command line as any command answers it: --help and --version on
// standard output, ending with 0; a word it doesn't know refused on standard
// error, ending with 2; all of it without a display or a bus, and without
// starting the program or asking a running copy anything. Qt's options and the
// program's own still start it; a display that can't be opened is said in a
// line, ending with 1.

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
    QStringList arguments;
    int status;
    QStringList output; // standard output, line by line
    QStringList errors; // standard error, line by line
};

QStringList refusal(const QString& problem) {
    return {QStringLiteral("bramlo: ") + problem, QStringLiteral("Try 'bramlo --help' for more information.")};
}

std::vector<Answer> answers() {
    QStringList usage = QString::fromStdString(CommandLine::usage()).split('\n');
    usage.removeLast(); // after the last line break
    const QStringList version{QStringLiteral("bramlo " BRAMLO_TEST_PROJECT_VERSION)};
    return {
        {{QStringLiteral("--help")}, 0, usage, {}},
        {{QStringLiteral("-h")}, 0, usage, {}},
        {{QStringLiteral("--version")}, 0, version, {}},
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--version")}, 0, version, {}},
        {{QStringLiteral("--frobnicate")}, 2, {}, refusal(QStringLiteral("unrecognized option '--frobnicate'"))},
        {{QStringLiteral("-x")}, 2, {}, refusal(QStringLiteral("unrecognized option '-x'"))},
        {{QStringLiteral("stray")}, 2, {}, refusal(QStringLiteral("extra operand 'stray'"))},
        {{QStringLiteral("-BramloUITestMode"), QStringLiteral("YES"), QStringLiteral("stray")},
         2,
         {},
         refusal(QStringLiteral("extra operand 'stray'"))},
        {{QStringLiteral("--help=all")}, 2, {}, refusal(QStringLiteral("option '--help' doesn't allow an argument"))},
        {{QStringLiteral("-BramloDemoSettings")},
         2,
         {},
         refusal(QStringLiteral("option '-BramloDemoSettings' requires an argument"))},
    };
}

// Nothing to show on and nobody to ask: a start would fail here, or come up
// on the first display and bus it found, and leave its data folder behind.
TEST(HelpAndVersionTests, AnswerWithoutADisplayOrABusAndStartNothing) {
    for (const Answer& answer : answers()) {
        SCOPED_TRACE(answer.arguments.join(' ').toStdString());
        ProgramRun run(bramlo, answer.arguments);
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
            run.setEnvironment(QString::fromLatin1(name), std::nullopt);
        run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        run.start();
        EXPECT_EQ(run.waitForExit(), answer.status) << transcript(run);
        EXPECT_EQ(run.outputLines(), answer.output) << transcript(run);
        EXPECT_EQ(run.errorLines(), answer.errors) << transcript(run);
        EXPECT_FALSE(std::filesystem::exists(run.dataHome() / "Bramlo"));
        EXPECT_FALSE(std::filesystem::exists(run.configHome() / "Bramlo"));
    }
}

// Like any command, a failed write is not a success.
TEST(HelpAndVersionTests, AnOutputThatCantBeWrittenEndsWithOneAndSaysSo) {
    for (const Answer& answer : answers()) {
        if (answer.output.isEmpty()) continue;
        SCOPED_TRACE(answer.arguments.join(' ').toStdString());
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(bramlo, answer.arguments);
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
        SCOPED_TRACE(answer.arguments.join(' ').toStdString());
        ProgramRun asking(bramlo, answer.arguments);
        asking.shareFoldersWith(first);
        asking.start();
        EXPECT_EQ(asking.waitForExit(), answer.status) << transcript(asking);
        EXPECT_EQ(asking.outputLines(), answer.output) << transcript(asking);
        EXPECT_EQ(asking.errorLines(), answer.errors) << transcript(asking);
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

// Where Qt can't open a display it ends with abort(): the program says so in
// a line and ends with 1 before Qt is asked, whichever way the display was
// (not) named.
TEST(HelpAndVersionTests, WithoutADisplayOneLineSaysSoAndTheStatusIsOne) {
    struct Case {
        QStringList arguments;
        std::optional<QString> display;
        QString error;
    };
    const QString unset = QStringLiteral("bramlo: cannot open display: no X11 display (DISPLAY is not set)");
    const std::vector<Case> cases{
        {{}, std::nullopt, unset},
        {{QStringLiteral("-platform"), QStringLiteral("xcb")}, std::nullopt, unset},
        {{QStringLiteral("-BramloDemoSummary"), QStringLiteral("YES")}, QString(), unset},
        {{}, QStringLiteral(":4711"), QStringLiteral("bramlo: cannot open display ':4711'")},
        {{QStringLiteral("-display"), QStringLiteral(":4712")},
         std::nullopt,
         QStringLiteral("bramlo: cannot open display ':4712'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " DISPLAY=" + c.display.value_or("(unset)").toStdString());
        ProgramRun run(bramlo, c.arguments);
        run.setEnvironment(QStringLiteral("DISPLAY"), c.display);
        run.setEnvironment(QStringLiteral("WAYLAND_DISPLAY"), std::nullopt);
        run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), std::nullopt);
        run.start();
        EXPECT_EQ(run.waitForExit(), 1) << transcript(run);
        EXPECT_EQ(run.errorLines().filter(QStringLiteral("bramlo: ")), QStringList{c.error}) << transcript(run);
        EXPECT_TRUE(run.outputLines().isEmpty()) << transcript(run);
        EXPECT_FALSE(std::filesystem::exists(run.dataHome() / "Bramlo"));
    }
}

// Qt's options reach Qt and the program's own reach it: the display named only
// by Qt's -display option is where it comes up.
TEST(HelpAndVersionTests, QtsOptionsAndTheProgramsOwnStillStartIt) {
    const QString display = qEnvironmentVariable("DISPLAY");
    ASSERT_FALSE(display.isEmpty());
    ProgramRun run(bramlo,
                   {QStringLiteral("-display"), display, QStringLiteral("--platform"), QStringLiteral("xcb"),
                    QStringLiteral("-reverse"), QStringLiteral("-BramloUITestOpenPanel"), QStringLiteral("YES")});
    run.setEnvironment(QStringLiteral("DISPLAY"), std::nullopt);
    run.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), std::nullopt);
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: "))) << transcript(run);
    EXPECT_TRUE(run.waitForWindowWithRole(panelRole)) << transcript(run);
    EXPECT_TRUE(run.errorLines().filter(QStringLiteral("bramlo: ")).isEmpty()) << transcript(run);
    run.stop();
}

} // namespace
} // namespace bramlo::testing
