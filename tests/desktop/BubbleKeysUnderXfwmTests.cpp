// Every answer a bubble takes from the keyboard, with the whole program on
// Debian's real Xfce window manager (xfwm4), where the manager decides who
// has the keyboard: Alt+Space (freed from xfwm4's own shortcuts) hands the
// peek the keyboard, the keys answer it, and afterwards the keyboard is where
// the user expects it: in the menu panel that opened, else back with the
// program that had it before (a plain X window of another program), and no
// Bramlo window holds it once gone. Light and dark, with and without that
// other program.

#include "DesktopTest.h"
#include "Persistence/StoreContents.h"
#include "Platform/linux/HotKey.h"
#include "ProgramScreen.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TextFiles.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);
const QString panelRole = QStringLiteral("BramloMenuPanelWindow");
const QString peekRole = QStringLiteral("BramloPeekPanel");
const std::string title = "Call the bank";

std::string transcript(const ProgramRun& run) { return run.transcript().toStdString(); }

// The window the desktop calls active (_NET_ACTIVE_WINDOW), 0 for none.
unsigned long activeWindow() {
    const QString line = output(QStringLiteral("xprop"), {"-root", "_NET_ACTIVE_WINDOW"});
    return line.section('#', 1).section(',', 0, 0).trimmed().toULong(nullptr, 16);
}

void keys(const QStringList& names) {
    for (const QString& name : names) {
        shell(QStringLiteral("xdotool key ") + name);
        spin(300); // one key at a time, as a hand types
    }
}

// xfwm4 holds Alt+Space for its window menu; a user who wants Bramlo's takes
// it out of xfwm4's shortcuts. xfwm4 copies its defaults into the custom set
// once it has started; the key is free once a grab of our own succeeds.
void freeAltSpaceInXfwm() {
    const auto listed = [] {
        return output(QStringLiteral("xfconf-query"), {"-c", "xfce4-keyboard-shortcuts", "-l"})
            .contains(QStringLiteral("/xfwm4/custom/<Alt>space"));
    };
    ASSERT_TRUE(waitUntil(listed)) << "xfwm4 never set up its shortcuts";
    QProcess::execute(QStringLiteral("xfconf-query"),
                      {"-c", "xfce4-keyboard-shortcuts", "-p", "/xfwm4/custom/<Alt>space", "-r"});
    ASSERT_TRUE(waitUntil([] {
        HotKey probe;
        return probe.registerKey() == HotKeyStatus::active();
    })) << "xfwm4 kept Alt+Space";
}

// Another program's window, which has the keyboard when Bramlo's peek comes.
class OtherProgram {
public:
    OtherProgram() {
        process_.start(QStringLiteral("xmessage"), {"-geometry", "+500+300", "Another program"});
        waitUntil([&] {
            id_ = output(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "xmessage"})
                      .section('\n', 0, 0)
                      .toULong();
            return id_ != 0;
        });
        if (id_ != 0) shell(QStringLiteral("xdotool windowactivate %1").arg(id_));
    }
    ~OtherProgram() {
        process_.kill();
        process_.waitForFinished();
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    unsigned long id() const { return id_; }

private:
    QProcess process_;
    unsigned long id_ = 0;
};

Reminder reminderDueIn(double seconds) {
    return Reminder(Uuid::random(), title, std::nullopt, Date::now() + seconds, TimeZone::utc(), RepeatRule::none,
                    true, Date::now());
}

// The reminder as the data file has it; none while it isn't written or is caught between two writes.
std::optional<Reminder> stored(const ProgramRun& program) {
    try {
        const StoreContents contents = decodeStoreContents(readText(program.dataHome() / "Bramlo" / "Bramlo.json"));
        for (const Reminder& reminder : contents.reminders) {
            if (reminder.title == title) return reminder;
        }
    } catch (const std::exception&) {}
    return std::nullopt;
}

struct Answering {
    ProgramRun& program;
    unsigned long peek;
    // The other program's window; 0 without one.
    unsigned long other;
};

// The menu panel opened and took the keyboard: it stays, the peek has gone,
// and Escape, typed to nowhere else, closes it.
void panelOpensWithTheKeyboard(Answering& run) {
    ASSERT_TRUE(run.program.waitForWindowWithRole(panelRole)) << "no panel\n" << transcript(run.program);
    ASSERT_TRUE(waitUntil([&] { return framesWithRole(run.program, peekRole).empty(); }))
        << "the peek stayed\n"
        << transcript(run.program);
    for (int look = 0; look < 8; ++look) {
        ASSERT_EQ(framesWithRole(run.program, panelRole).size(), 1u) << "the panel went\n" << transcript(run.program);
        spin(150);
    }
    keys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return framesWithRole(run.program, panelRole).empty(); }))
        << "Escape never reached the panel\n"
        << transcript(run.program);
}

// The reminder was answered as `answered` says and the peek left.
void answered(Answering& run, const std::function<bool(const Reminder&)>& answered) {
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<Reminder> reminder = stored(run.program);
        return reminder && answered(*reminder);
    })) << transcript(run.program);
    EXPECT_TRUE(waitUntil([&] { return framesWithRole(run.program, peekRole).empty(); }))
        << "the peek stayed\n"
        << transcript(run.program);
}

// What the keys are answered with, and the state they leave.
struct Action {
    std::string name;
    // The launch summary (its "Show me"), else a reminder that comes due.
    bool summary;
    // After Alt+Space, which starts on the bubble's first button.
    QStringList keys;
    std::function<void(Answering&)> outcome;
};

const Action actions[] = {
    {"Open", false, {"Tab", "Tab", "Return"}, panelOpensWithTheKeyboard},
    {"ShowMe", true, {"Return"}, panelOpensWithTheKeyboard},
    // Snooze opens its menu on its first item.
    {"Snooze", false, {"Tab", "Return", "Return"},
     [](Answering& run) { answered(run, [](const Reminder& r) { return r.snoozedUntil.has_value(); }); }},
    {"Done", false, {"Return"},
     [](Answering& run) { answered(run, [](const Reminder& r) { return r.completedAt.has_value(); }); }},
    // The keyboard goes back and the peek stays, unanswered.
    {"Escape", false, {"Escape"},
     [](Answering& run) {
         ASSERT_TRUE(waitUntil([&] { return focusedWindow() != run.peek; })) << transcript(run.program);
         spin(1500);
         EXPECT_EQ(framesWithRole(run.program, peekRole).size(), 1u) << "the peek went\n" << transcript(run.program);
         const std::optional<Reminder> reminder = stored(run.program);
         ASSERT_TRUE(reminder);
         EXPECT_FALSE(reminder->snoozedUntil || reminder->completedAt);
     }},
};

void PrintTo(const Action& action, std::ostream* os) { *os << action.name; }

class BubbleKeysUnderXfwmTest : public ::testing::TestWithParam<std::tuple<Action, std::string, bool>> {};

TEST_P(BubbleKeysUnderXfwmTest, TheKeysAnswerTheBubbleAndTheKeyboardEndsWhereTheUserExpects) {
    const auto& [action, appearance, withOther] = GetParam();
    freeAltSpaceInXfwm();
    if (HasFatalFailure()) return;
    std::unique_ptr<OtherProgram> other;
    if (withOther) {
        other = std::make_unique<OtherProgram>();
        ASSERT_NE(other->id(), 0u) << "no window of the other program";
        ASSERT_TRUE(waitUntil([&] { return focusedWindow() == other->id(); })) << "the other program has no keyboard";
    }
    shell(QStringLiteral("xdotool mousemove 700 300 mousemove 702 302")); // not away

    ProgramRun program(bramlo, {QStringLiteral("-BramloAppearance"), QString::fromStdString(appearance)});
    // Under the Focus-mode setting with nothing overdue there is no launch
    // summary: the reminder due after launch peeks (high priority). One
    // overdue at launch brings the summary instead.
    writeText(program.configHome() / "Bramlo" / "settings.json",
              R"({"hasCompletedWelcome": true, "focusModeEnabled": true})");
    writeText(program.dataHome() / "Bramlo" / "Bramlo.json",
              encodeStoreContents(StoreContents{1, {reminderDueIn(action.summary ? -3600 : 6)}, {}}));
    program.start();
    const QString peekLine = action.summary ? QStringLiteral("Peek: summary") : QStringLiteral("Peek: reminder");
    ASSERT_TRUE(program.waitForErrorLine(peekLine, 20000)) << transcript(program);
    const auto peek = program.waitForWindowWithRole(peekRole);
    ASSERT_TRUE(peek) << transcript(program);
    ASSERT_TRUE(waitUntil([&] { return bubbleIsOut(program); })) << transcript(program);
    if (other) {
        EXPECT_EQ(focusedWindow(), other->id()) << "the peek took the keyboard by itself";
    }

    keys({"alt+space"});
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == peek->id; })) << "Alt+Space didn't hand the peek the keyboard\n"
                                                                         << transcript(program);
    keys(action.keys);
    Answering run{program, peek->id, other ? other->id() : 0};
    action.outcome(run);
    if (HasFatalFailure()) return;

    // No window of Bramlo's that is gone keeps the keyboard; another program had it, and has it again.
    EXPECT_TRUE(waitUntil([&] { return focusedWindow() != peek->id; })) << transcript(program);
    if (other) {
        EXPECT_TRUE(waitUntil([&] { return focusedWindow() == other->id() && activeWindow() == other->id(); }))
            << "the keyboard is with " << focusedWindow() << ", the desktop's active window " << activeWindow()
            << ", not with the other program's " << other->id() << "\n"
            << transcript(program);
    }
    EXPECT_TRUE(program.isRunning());
}

std::vector<std::tuple<Action, std::string, bool>> cases() {
    std::vector<std::tuple<Action, std::string, bool>> all;
    for (const Action& action : actions) {
        for (const std::string appearance : {"light", "dark"}) {
            for (const bool withOther : {false, true}) all.emplace_back(action, appearance, withOther);
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(BubbleKeysUnderXfwm, BubbleKeysUnderXfwmTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param) +
                                    (std::get<2>(info.param) ? "_BesideAnotherProgram" : "_Alone");
                         });

} // namespace
} // namespace bramlo::testing
