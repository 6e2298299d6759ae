// The whole program's menu panel opened while a peek is on screen, on Debian's
// real Xfce (xfwm4, and xfce4-panel along the bottom with the status tray at
// its left end): the panel and a peek never share the screen, the panel takes
// the launch summary's place for good, a due reminder's peek and the first-run
// welcome come back once the panel closes, and the panel opens by the tray,
// however it is opened.

#include "DesktopTest.h"
#include "Persistence/StoreContents.h"
#include "ProgramScreen.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TextFiles.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);
const QString panelRole = QStringLiteral("BramloMenuPanelWindow");
const QString peekRole = QStringLiteral("BramloPeekPanel");

std::string transcript(const ProgramRun& run) { return run.transcript().toStdString(); }
qsizetype linesWith(const ProgramRun& run, const QString& text) { return run.errorLines().filter(text).size(); }

#ifdef BRAMLO_PEEK_KEYBOARD

unsigned long focusedWindow() {
    return output(QStringLiteral("xdotool"), {"getwindowfocus", "-f"}).trimmed().toULong();
}

// Without a window manager, which would hold Alt+Space: the hot key hands the
// launch summary the keyboard and Return presses its "Show me". The peek gives
// the keyboard back before the panel opens; the panel takes it and keeps it
// as the peek steps aside: a keyboard moved after the panel opened took it
// from the panel, which closed at once. The same under xfwm4, with another
// program's window or none: BubbleKeysUnderXfwmTests.
TEST(PanelBesidePeekKeyboardTest, APeekOpeningThePanelFromTheKeyboardLeavesItTheKeyboard) {
    shell(QStringLiteral("xdotool mousemove 700 300 mousemove 702 302")); // not away
    ProgramRun program(bramlo);
    writeText(program.configHome() / "Bramlo" / "settings.json",
              R"({"hasCompletedWelcome": true, "focusModeEnabled": false})");
    program.start();
    ASSERT_TRUE(program.waitForErrorLine(QStringLiteral("Peek: summary"), 20000)) << transcript(program);
    const auto peek = program.waitForWindowWithRole(peekRole);
    ASSERT_TRUE(peek) << transcript(program);
    ASSERT_TRUE(waitUntil([&] { return bubbleIsOut(program); })) << transcript(program);

    shell(QStringLiteral("xdotool key alt+space"));
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == peek->id; })) << "the peek was not handed the keyboard";
    shell(QStringLiteral("xdotool key Return"));
    const auto panel = program.waitForWindowWithRole(panelRole);
    ASSERT_TRUE(panel) << transcript(program);
    ASSERT_TRUE(waitUntil([&] { return framesWithRole(program, peekRole).empty(); })) << transcript(program);
    for (int look = 0; look < 10; ++look) {
        ASSERT_EQ(framesWithRole(program, panelRole).size(), 1u) << "the panel went\n" << transcript(program);
        spin(150);
    }
    EXPECT_EQ(focusedWindow(), panel->id) << "the panel doesn't have the keyboard";

    shell(QStringLiteral("xdotool key Escape"));
    EXPECT_TRUE(waitUntil([&] { return framesWithRole(program, panelRole).empty(); }))
        << "Escape never reached the panel\n"
        << transcript(program);
    spin(1500); // time enough for the summary to have come back, had it been held
    EXPECT_EQ(linesWith(program, QStringLiteral("Peek: ")), 1) << transcript(program);
}

#else

Reminder reminderDueIn(double seconds, std::string title, bool highPriority) {
    return Reminder(Uuid::random(), std::move(title), std::nullopt, Date::now() + seconds, TimeZone::utc(),
                    RepeatRule::none, highPriority, Date::now());
}

// What shows when the panel opens. Every launch runs under the Focus-mode
// setting with do-not-disturb off, so that a reminder that isn't high
// priority (the test reminder, due three seconds after launch) goes out as a
// notification whose Open can open the panel, and the high-priority ones peek.
struct Showing {
    std::string name;
    std::string settings;
    std::vector<Reminder> reminders;
    QString peekLine;
    // A reminder's peek and the welcome step aside and come back; the launch summary is answered.
    bool comesBack;
    // Where the bubble's button that opens the panel is on screen; none without one.
    std::function<std::optional<QPoint>(const ProgramRun&, unsigned long peek)> openButton;
    // The reminder waiting behind the one that peeks.
    std::optional<std::string> behind;
};

const std::string answeredWelcome = R"({"hasCompletedWelcome": true, "focusModeEnabled": true})";

Showing firstRunWelcome() {
    return {"FirstRunWelcome", R"({"focusModeEnabled": true})", {}, QStringLiteral("Peek: welcome"), true, nullptr,
            std::nullopt};
}

Showing launchGreeting() {
    // One high-priority reminder overdue: the launch summary greets under the Focus-mode setting.
    return {"LaunchGreeting",
            answeredWelcome,
            {reminderDueIn(-3600, "Call the bank", true)},
            QStringLiteral("Peek: summary"),
            false,
            // "Show me", the bubble's main button.
            settledAccentButton,
            std::nullopt};
}

// Time enough for the program to start before they come due; late, they
// would make a launch greeting instead.
constexpr double dueIn = 6;

Showing dueReminders() {
    // Two come due together: the first peeks, the second waits behind it.
    return {"ADueReminderWithASecondQueued",
            answeredWelcome,
            {reminderDueIn(dueIn, "Call the bank", true), reminderDueIn(dueIn, "Pay the rent", true)},
            QStringLiteral("Peek: reminder"),
            true,
            // Open, the pill after Snooze beside Done.
            [](const ProgramRun& program, unsigned long peek) -> std::optional<QPoint> {
                const std::optional<QPoint> done = settledAccentButton(program, peek);
                if (!done) return std::nullopt;
                const QRect frame = frameOf(peek);
                const std::optional<QPoint> snooze = pillRightOf(frame, *done);
                return snooze ? pillAfter(frame, *snooze) : std::nullopt;
            },
            "Pay the rent"};
}

struct Scene {
    ProgramRun& program;
    const Showing& showing;
    unsigned long peek;
    QRect workArea;
    // Where the tray icon was clicked, when the route clicks it.
    std::optional<QPoint> clicked;
};

struct Route {
    std::string name;
    std::function<void(Scene&)> open;
    // The peek's own Open answers the peek it is on: what comes next is what waited behind it.
    bool answersThePeek = false;
};

// Whether the reminder with this title is recorded as shown in the data file.
// Read without opening a store, which would clear away the program's temporary files.
std::optional<bool> presented(const ProgramRun& program, const std::string& title) {
    try {
        const StoreContents contents = decodeStoreContents(readText(program.dataHome() / "Bramlo" / "Bramlo.json"));
        for (const Reminder& reminder : contents.reminders) {
            if (reminder.title == title) return reminder.lastPresentedAt.has_value();
        }
    } catch (const std::exception&) {}
    return std::nullopt; // not written yet, or caught between two writes
}

void trayClick(Scene& scene) {
    const std::optional<QPoint> icon = trayIconCentre(scene.workArea);
    if (!icon) keepForFailure(QStringLiteral("No tray icon found"), wholeScreen());
    ASSERT_TRUE(icon) << "no tray icon found on the panel below " << scene.workArea.bottom();
    scene.clicked = icon;
    click(*icon);
}

void peeksOpen(Scene& scene) {
    const std::optional<QPoint> open = scene.showing.openButton(scene.program, scene.peek);
    ASSERT_TRUE(open) << "no button on the bubble that opens the panel";
    click(*open);
}

void secondStart(Scene& scene) {
    ProgramRun second(bramlo);
    second.shareFoldersWith(scene.program);
    second.start();
    ASSERT_EQ(second.waitForExit(20000), 0) << transcript(second);
}

void notificationOpen(Scene&) {
    std::optional<QJsonObject> posted;
    ASSERT_TRUE(waitUntil([&] { return (posted = notificationTitled(QStringLiteral("Stretch your legs"))); }));
    control(QDBusConnection::sessionBus(), notificationServer, notificationControl, QStringLiteral("InvokeAction"),
            {uint((*posted)["id"].toDouble()), QStringLiteral("default")});
}

void PrintTo(const Showing& showing, std::ostream* os) { *os << showing.name; }
void PrintTo(const Route& route, std::ostream* os) { *os << route.name; }

class PanelBesidePeekTest : public ::testing::TestWithParam<std::tuple<Showing, Route>> {};

TEST_P(PanelBesidePeekTest, ThePanelNeverSharesTheScreenWithAPeekAndOpensByTheTray) {
    const auto& [showing, route] = GetParam();
    shell(QStringLiteral("xdotool mousemove 700 300 mousemove 702 302")); // not away
    ProgramRun program(bramlo, {QStringLiteral("-BramloDemoReminderInSeconds"), QStringLiteral("3")});
    writeText(program.configHome() / "Bramlo" / "settings.json", showing.settings);
    writeText(program.dataHome() / "Bramlo" / "Bramlo.json",
              encodeStoreContents(StoreContents{1, showing.reminders, {}}));
    program.start();
    ASSERT_TRUE(program.waitForErrorLine(QStringLiteral("Launched: "), 20000)) << transcript(program);
    ASSERT_TRUE(program.waitForErrorLine(showing.peekLine, 20000)) << transcript(program);
    const auto peek = program.waitForWindowWithRole(peekRole);
    ASSERT_TRUE(peek) << transcript(program);
    ASSERT_TRUE(waitUntil([&] { return bubbleIsOut(program); })) << transcript(program);
    const qsizetype peeksBefore = linesWith(program, showing.peekLine);

    Scene scene{program, showing, peek->id, QGuiApplication::primaryScreen()->availableGeometry(), std::nullopt};
    ASSERT_LT(scene.workArea.bottom(), QGuiApplication::primaryScreen()->geometry().bottom())
        << "the desktop panel takes no room at the bottom";
    route.open(scene);
    if (::testing::Test::HasFatalFailure()) return;
    const auto panel = program.waitForWindowWithRole(panelRole, 20000);
    ASSERT_TRUE(panel) << transcript(program);
    ASSERT_TRUE(program.waitForErrorLine(QStringLiteral("Peek steps aside"))) << transcript(program);
    ASSERT_TRUE(waitUntil([&] { return framesWithRole(program, peekRole).empty(); }))
        << "a peek stayed beside the panel\n"
        << transcript(program);

    // A while with the panel open: nothing peeks under or over it.
    const QRect panelFrame = frameOf(panel->id);
    for (int look = 0; look < 10; ++look) {
        for (const QRect& peek : framesWithRole(program, peekRole)) {
            EXPECT_FALSE(peek.intersects(panelFrame)) << "a peek at " << peek.x() << "," << peek.y();
        }
        spin(150);
    }
    EXPECT_EQ(linesWith(program, showing.peekLine), peeksBefore) << transcript(program);
    ASSERT_EQ(framesWithRole(program, panelRole).size(), 1u) << "the panel went\n" << transcript(program);

    // By the tray: standing on the desktop panel at the bottom, over the icon when it was clicked.
    EXPECT_LE(panelFrame.bottom(), scene.workArea.bottom());
    EXPECT_GE(panelFrame.bottom(), scene.workArea.bottom() - 12);
    if (scene.clicked) {
        EXPECT_LE(panelFrame.left(), scene.clicked->x());
        EXPECT_GE(panelFrame.right(), scene.clicked->x());
    }
    const QImage shot = wholeScreen();
    keepForFailure(QStringLiteral("The panel open"), shot);
    shot.save(QStringLiteral("panel-beside-peek-%1-%2.png")
                  .arg(QString::fromStdString(showing.name), QString::fromStdString(route.name)));

    // A click away from the panel and from where peeks stand closes it.
    shell(QStringLiteral("xdotool mousemove 300 300 sleep 0.2 click 1"));
    ASSERT_TRUE(waitUntil([&] { return framesWithRole(program, panelRole).empty(); })) << transcript(program);
    if (showing.comesBack) {
        ASSERT_TRUE(waitUntil([&] { return linesWith(program, showing.peekLine) == peeksBefore + 1; }))
            << "it was lost\n"
            << transcript(program);
        EXPECT_TRUE(program.waitForWindowWithRole(peekRole)) << transcript(program);
        // The reminder that stepped aside, ahead of the one behind it; after
        // Open, which answered it, the one behind it.
        if (showing.behind) {
            EXPECT_TRUE(waitUntil([&] { return presented(program, *showing.behind) == route.answersThePeek; }))
                << transcript(program);
        }
    } else {
        spin(2000); // time enough for the greeting to have come back, had it been held
        EXPECT_EQ(linesWith(program, showing.peekLine), peeksBefore) << "the greeting came back\n"
                                                                     << transcript(program);
    }
    EXPECT_TRUE(program.isRunning());
}

// Every way a peek shows with every way the panel opens; the peek's own Open
// only where its bubble has one (the welcome has none).
std::vector<std::tuple<Showing, Route>> showingsAndRoutes() {
    const Route routes[] = {{"TrayClick", trayClick},
                            {"SecondStart", secondStart},
                            {"PeeksOpen", peeksOpen, true},
                            {"NotificationOpen", notificationOpen}};
    std::vector<std::tuple<Showing, Route>> cases;
    for (const Showing& showing : {launchGreeting(), dueReminders(), firstRunWelcome()}) {
        for (const Route& route : routes) {
            if (route.answersThePeek && !showing.openButton) continue;
            cases.emplace_back(showing, route);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PanelBesidePeekTests, PanelBesidePeekTest, ::testing::ValuesIn(showingsAndRoutes()),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

#endif

} // namespace
} // namespace bramlo::testing
