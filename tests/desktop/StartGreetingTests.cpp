// The whole program's launch greeting where something else is on screen or
// nothing true can be said: a panel the user asked for while the program was
// starting, a reminder coming due while the first-run welcome waits for its
// answer, a data file it can't read.

#include "DesktopTest.h"
#include "Persistence/StoreContents.h"
#include "ProgramScreen.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TextFiles.h"
#include "TrayToolTip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);
const QString panelRole = QStringLiteral("BramloMenuPanelWindow");

std::string transcript(const ProgramRun& run) { return run.transcript().toStdString(); }

qsizetype linesWith(const ProgramRun& run, const QString& text) { return run.errorLines().filter(text).size(); }

// Where the first line with `text` stands in the log; -1 without one.
qsizetype lineIndex(const ProgramRun& run, const QString& text) {
    const QStringList& lines = run.errorLines();
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (lines[index].contains(text)) return index;
    }
    return -1;
}

// The welcome answered and the Focus-mode setting off: every launch greets with a summary.
void greetsWithASummary(const ProgramRun& run) {
    const std::filesystem::path settings = run.configHome() / "Bramlo" / "settings.json";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << R"({"hasCompletedWelcome": true, "focusModeEnabled": false})";
}

bool panelMapped(const ProgramRun& run) {
    for (const ProgramWindow& window : run.windows()) {
        if (window.role == panelRole) return true;
    }
    return false;
}

// Whether the panel is open, asked of the program itself: the tray item's
// tool tip is empty while it is. Answered only after what the program was
// asked before, and its windows on the X server are as it left them then.
// Nothing while the two disagree (the item not registered yet, the window
// between shown and hidden).
std::optional<bool> panelOpen(const ProgramRun& run) {
    const std::optional<QString> toolTip = trayToolTipOf(run.pid());
    if (!toolTip) return std::nullopt;
    const bool mapped = panelMapped(run);
    if (toolTip->isEmpty() != mapped) return std::nullopt;
    return mapped;
}

void xdotool(const std::string& arguments) {
    const int status = std::system(("xdotool " + arguments).c_str());
    ASSERT_EQ(status, 0) << "xdotool " << arguments;
}

void pressKey(const std::string& key) { xdotool("key " + key); }
void typeText(const std::string& text) { xdotool("type --delay 20 '" + text + "'"); }

// Read without opening a store, which would clear away the program's temporary files.
bool holdsTodo(const ProgramRun& run, const std::string& title) {
    std::ifstream in(run.dataHome() / "Bramlo" / "Bramlo.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    try {
        const StoreContents contents = decodeStoreContents(text);
        return std::any_of(contents.todos.begin(), contents.todos.end(),
                           [&](const Todo& todo) { return todo.title == title; });
    } catch (const std::exception&) {
        return false; // not written yet, or caught between two writes
    }
}

// A launcher clicked twice, or the panel opened while Bramlo starts at login:
// the panel the second start promises stays open and takes what is typed into
// it, and the greeting peeks only once the user has closed it.
TEST(StartGreetingTests, APanelOpenedByASecondStartStaysOpenAndTheGreetingPeeksOnceItCloses) {
    ProgramRun first(bramlo);
    greetsWithASummary(first);
    first.start();
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Launched: "))) << transcript(first);

    ProgramRun second(bramlo);
    second.shareFoldersWith(first);
    second.start();
    EXPECT_EQ(second.waitForExit(), 0) << transcript(second);
    EXPECT_EQ(linesWith(second, QStringLiteral("Bramlo is already running; its panel is open.")), 1)
        << transcript(second);
    ASSERT_TRUE(first.waitForWindowWithRole(panelRole)) << "the promised panel never showed: " << transcript(first);

    // The moment the greeting is due: it waits, or (on a machine slower to
    // start the second copy than the greeting's delay) it came before the panel.
    ASSERT_TRUE(waitUntil([&] {
        return linesWith(first, QStringLiteral("Greeting waits: the panel is open")) == 1 ||
               linesWith(first, QStringLiteral("Peek: summary")) == 1;
    })) << transcript(first);
    const bool greetingWaited = linesWith(first, QStringLiteral("Greeting waits")) == 1;
    if (!greetingWaited) std::cout << "The greeting came before the second copy's panel; nothing was in its way.\n";
    EXPECT_EQ(panelOpen(first), true) << "the greeting took the panel away: " << transcript(first);
    if (greetingWaited) {
        EXPECT_EQ(linesWith(first, QStringLiteral("Peek: ")), 0) << transcript(first);
    }

    // What is typed reaches quick add, which has the keyboard as the panel opens.
    typeText("buy oat milk");
    pressKey("Return");
    ASSERT_TRUE(waitUntil([&] { return holdsTodo(first, "buy oat milk"); })) << transcript(first);
    EXPECT_EQ(panelOpen(first), true) << transcript(first);

    // Escape closes the panel, and the greeting comes out, once.
    pressKey("Escape");
    ASSERT_TRUE(waitUntil([&] { return panelOpen(first) == false; })) << transcript(first);
    ASSERT_TRUE(first.waitForErrorLine(QStringLiteral("Peek: summary from right edge"))) << transcript(first);
    EXPECT_EQ(linesWith(first, QStringLiteral("Peek: ")), 1) << transcript(first);
    if (greetingWaited) {
        EXPECT_LT(lineIndex(first, QStringLiteral("Greeting waits")),
                  lineIndex(first, QStringLiteral("Peek: summary")));
    }
    EXPECT_TRUE(first.isRunning());
}

// Whether the data file has the reminder with this title as done.
bool holdsDoneReminder(const ProgramRun& run, const std::string& title) {
    try {
        const StoreContents contents = decodeStoreContents(readText(run.dataHome() / "Bramlo" / "Bramlo.json"));
        return std::any_of(contents.reminders.begin(), contents.reminders.end(), [&](const Reminder& reminder) {
            return reminder.title == title && reminder.completedAt;
        });
    } catch (const std::exception&) {
        return false; // not written yet, or caught between two writes
    }
}

// The first-run welcome waits for no time, but not for its answer either: a
// reminder that comes due while it is on screen takes its place, and once
// that is answered the welcome comes back.
TEST(StartGreetingTests, AReminderDueWhileTheWelcomeWaitsTakesItsPlaceAndTheWelcomeComesBack) {
    ProgramRun run(bramlo, {QStringLiteral("-BramloDemoReminderInSeconds"), QStringLiteral("6")});
    writeText(run.configHome() / "Bramlo" / "settings.json", R"({"focusModeEnabled": false})");
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: welcome"), 20000)) << transcript(run);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Peek: reminder"), 20000))
        << "the welcome held the reminder back\n"
        << transcript(run);
    EXPECT_LT(lineIndex(run, QStringLiteral("The welcome steps aside for a due reminder")),
              lineIndex(run, QStringLiteral("Peek: reminder")));
    EXPECT_EQ(linesWith(run, QStringLiteral("Peek: welcome")), 1) << transcript(run);

    // Answered from the keyboard: Alt+Space hands the peek the keyboard, on Done.
    const auto peek = run.waitForWindowWithRole(QStringLiteral("BramloPeekPanel"));
    ASSERT_TRUE(peek) << transcript(run);
    // The reminder shows in the welcome's bubble when that was out already.
    const auto bubbleOut = [&] {
        const qsizetype out = lineIndex(run, QStringLiteral("Bubble out"));
        return bubbleIsOut(run) || (out >= 0 && out < lineIndex(run, QStringLiteral("Peek: reminder")));
    };
    ASSERT_TRUE(waitUntil(bubbleOut)) << transcript(run);
    pressKey("alt+space");
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == peek->id; })) << transcript(run);
    pressKey("Return");
    EXPECT_TRUE(waitUntil([&] { return holdsDoneReminder(run, "Stretch your legs"); })) << transcript(run);
    ASSERT_TRUE(waitUntil([&] { return linesWith(run, QStringLiteral("Peek: welcome")) == 2; }))
        << "the welcome never came back\n"
        << transcript(run);
    EXPECT_TRUE(run.isRunning());
}

// With a data file it can't read, the program runs on an empty stand-in: a
// summary of that would tell the user all is clear while their reminders sit
// in the file. Nothing is said. The stand-in refuses every change, the test
// reminder too, so nothing marks the greeting's moment (a second after
// launch): the program is left running well past it.
TEST(StartGreetingTests, WhileTheDataFileCantBeReadTheGreetingDoesntSayAllIsClear) {
    ProgramRun run(bramlo, {QStringLiteral("-BramloDemoReminderInSeconds"), QStringLiteral("3")});
    greetsWithASummary(run);
    // Permission bits don't stop root; /proc/self takes no new folder from anyone.
    const bool root = ::geteuid() == 0;
    const std::filesystem::path readOnly = root ? std::filesystem::path("/proc/self") : run.dataHome() / "read-only";
    if (!root) {
        std::filesystem::create_directories(readOnly);
        ::chmod(readOnly.c_str(), 0555);
    }
    run.setEnvironment(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(readOnly.string()));
    run.start();
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Storage unavailable: "))) << transcript(run);
    ASSERT_TRUE(run.waitForErrorLine(QStringLiteral("Launched: 0 reminders"))) << transcript(run);
    spin(scaledTimeout(4000));
    EXPECT_EQ(linesWith(run, QStringLiteral("Peek: ")), 0) << transcript(run);
    EXPECT_TRUE(run.isRunning());
}

} // namespace
} // namespace bramlo::testing
