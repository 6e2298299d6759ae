// The whole program's windows under a real window manager (openbox): which of
// them the user sees on top of which, read from the X server's stacking order.

#include "DesktopTest.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TextFiles.h"

#include <QDBusConnection>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);

QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

unsigned long windowId(const QString& hex) { return hex.toULong(nullptr, 16); }

// The window's ancestor that is a child of the root: the frame a reparenting
// window manager put it in, or the window itself.
unsigned long topLevelOf(unsigned long window) {
    static const QRegularExpression rootLine(QStringLiteral("Root window id: (0x[0-9a-f]+)"));
    static const QRegularExpression parentLine(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    for (int depth = 0; depth < 8; ++depth) {
        const QString tree = output(QStringLiteral("xwininfo"), {"-children", "-id", QString::number(window)});
        const auto root = rootLine.match(tree);
        const auto parent = parentLine.match(tree);
        if (!root.hasMatch() || !parent.hasMatch()) return 0;
        const unsigned long up = windowId(parent.captured(1));
        if (up == windowId(root.captured(1))) return window;
        window = up;
    }
    return 0;
}

// Where a window stands among the root's children, 0 the lowest; none when it is not there.
std::optional<int> stackingPlace(unsigned long window) {
    const unsigned long top = topLevelOf(window);
    if (top == 0) return std::nullopt;
    // xwininfo lists the root's children from the top of the stack down.
    static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "), QRegularExpression::MultilineOption);
    std::vector<unsigned long> topDown;
    auto matches = child.globalMatch(output(QStringLiteral("xwininfo"), {"-root", "-children"}));
    while (matches.hasNext()) topDown.push_back(windowId(matches.next().captured(1)));
    for (std::size_t i = 0; i < topDown.size(); ++i) {
        if (topDown[i] == top) return int(topDown.size() - 1 - i);
    }
    return std::nullopt;
}

// Whether a mapped window of the program has this role now.
bool shows(const ProgramRun& run, const QString& role) {
    for (const ProgramWindow& window : run.windows()) {
        if (window.role == role) return true;
    }
    return false;
}

// The highest place any of the program's mapped windows takes in the stack.
std::optional<int> highestPlace(const ProgramRun& run) {
    std::optional<int> highest;
    for (const ProgramWindow& window : run.windows()) {
        const std::optional<int> place = stackingPlace(window.id);
        if (place && (!highest || *place > *highest)) highest = place;
    }
    return highest;
}

// How the user puts the menu panel away.
struct Closing {
    std::string name;
    QStringList xdotool;
};

void PrintTo(const Closing& closing, std::ostream* os) { *os << closing.name; }

class WindowStackingTest : public ::testing::TestWithParam<Closing> {};

// A reminder never takes the panel away from the user: it waits while the
// panel is open, and peeks once the user has closed it.
TEST_P(WindowStackingTest, AReminderThatComesDueWhileTheMenuPanelIsOpenWaitsForItToClose) {
    // Do-not-disturb unknown and the Focus-mode setting on: no launch greeting,
    // and the reminder peeks rather than going out as a notification.
    control(QDBusConnection::sessionBus(), QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("org.bramlo.FakeNotifications"), QStringLiteral("DropInhibited"));
    output(QStringLiteral("xdotool"), {"mousemove", "7", "7", "mousemove", "9", "9"}); // not away
    ProgramRun run(bramlo, {QStringLiteral("-BramloDemoReminderInSeconds"), QStringLiteral("8")});
    writeText(run.configHome() / "Bramlo" / "settings.json",
              R"({"hasCompletedWelcome": true, "focusModeEnabled": true})");
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: "), 20000)) << run.transcript().toStdString();

    // A second copy opens the panel, as a click on the tray icon would.
    ProgramRun second(bramlo);
    second.shareFoldersWith(run);
    second.start();
    ASSERT_EQ(second.waitForExit(20000), 0) << second.transcript().toStdString();
    const auto panel = run.waitForWindowWithRole(QStringLiteral("BramloMenuPanelWindow"));
    ASSERT_TRUE(panel) << run.transcript().toStdString();
    ASSERT_TRUE(run.errorLines().filter(QStringLiteral("Due now: ")).isEmpty())
        << "the reminder came due before the panel was open\n"
        << run.transcript().toStdString();

    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Due now: 1 reminder"), 20000)) << run.transcript().toStdString();
    spin(1500); // time enough for a peek to have started, had it not waited
    EXPECT_TRUE(run.errorLines().filter(QStringLiteral("Peek: ")).isEmpty()) << run.transcript().toStdString();
    EXPECT_FALSE(shows(run, QStringLiteral("BramloPeekPanel"))) << "a peek window while the panel is open";
    ASSERT_TRUE(shows(run, QStringLiteral("BramloMenuPanelWindow"))) << "the reminder closed the panel\n"
                                                                     << run.transcript().toStdString();
    const std::optional<int> panelPlace = stackingPlace(panel->id);
    ASSERT_TRUE(panelPlace);
    EXPECT_EQ(panelPlace, highestPlace(run)) << "a window of the program stands above the panel";

    output(QStringLiteral("xdotool"), GetParam().xdotool);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: reminder from right edge"), 20000))
        << run.transcript().toStdString();
    EXPECT_EQ(run.errorLines().filter(QStringLiteral("Peek: ")).size(), 1) << run.transcript().toStdString();
    const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek) << run.transcript().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !shows(run, QStringLiteral("BramloMenuPanelWindow")); }))
        << "the panel stayed or came back with the peek";
}

INSTANTIATE_TEST_SUITE_P(WindowStackingTests, WindowStackingTest,
                         ::testing::Values(Closing{"Escape", {"key", "Escape"}},
                                           // Far from the panel at the top right and from the peek's right edge.
                                           Closing{"AClickOutside", {"mousemove", "300", "700", "click", "1"}}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace bramlo::testing
