// The peek controller with a recording window, a fake timer and a fake frame
// clock: what it shows, for how long, when the bubble appears and goes, where
// clicks land, and how a peek ends.
#include "BramloApp/peek/PeekPanelController.h"

#include "AppCore/DeliveryCoordinator.h"
#include "AppCore/HoldablePresenter.h"
#include "PeekDoubles.h"
#include "TestSupport/DeliveryDoubles.h"
#include "TestSupport/FakeFrameClock.h"
#include "TestSupport/RecordingLogSink.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/TemporaryFolder.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using testing::FakeFrameClock;
using testing::utc;

// Every test drives a controller for the "dav" buddy. Its clock, time, hour and randomness all
// come from fields below, so a test can set them directly.
class PeekPanelControllerTest : public ::testing::Test {
protected:
    PeekPanelControllerTest() { makeController(false); }

    // The old controller is destroyed before the new one is made, so two controllers never share
    // the recording window and timer.
    void makeController(bool reduceMotion) {
        controller.reset();
        PeekPanelController::Environment environment{
            [this] {
                // The controller owns the frame clock it asks for; the fixture keeps only a raw
                // pointer to drive it with run().
                auto made = std::make_unique<FakeFrameClock>();
                clock = made.get();
                return made;
            },
            [this] { return now; },
            [this](Date) { return hour; },
            [this](std::uint64_t bound) { return std::min<std::uint64_t>(nextRandom, bound - 1); },
        };
        controller = std::make_unique<PeekPanelController>(registry.resolve("dav"), settings, reduceMotion, window,
                                                           timer, std::move(environment));
        // Each end of a peek is counted, so a test can check that a peek ends exactly once.
        controller->onFinished = [this] { ++finished; };
    }

    PeekPanelController& peek() { return *controller; }
    BuddyState state() const { return controller->animator()->state(); }

    // Lets the buddy's own timed states run until it reaches `wanted`.
    bool runUntil(BuddyState wanted, double seconds = 10) {
        // Advances the fake clock in 0.05-second frames, at most 200 of them for the default 10
        // seconds, and stops as soon as the wanted state is reached.
        for (double t = 0; t < seconds && state() != wanted; t += 0.05) clock->run(0.05);
        return state() == wanted;
    }
    // The line the buddy would say on this occasion under the settings' personality and the given
    // seed. Tests build their expected content from it.
    std::string line(const VoiceContext& occasion, std::uint64_t seed = 7) const {
        return registry.resolve("dav")->voice().line(occasion, *settings.personality(), VoiceSeed{seed});
    }

    testing::TemporaryFolder folder;
    testing::ScopedLogRecording logs;
    // The settings file lives in a temporary folder, so each test starts from a fresh store.
    AppSettings settings{std::make_shared<SettingsStore>(folder.path() / "settings.json")};
    BuddyRegistry registry = BuddyRoster::registry();
    testing::RecordingPeekWindow window;
    testing::FakePeekTimer timer;
    FakeFrameClock* clock = nullptr;
    // A fixed afternoon. Hour 14 keeps a resting buddy idle rather than sleepy.
    Date now = utc(2026, 3, 5, 14, 0);
    int hour = 14;
    std::uint64_t nextRandom = 7;
    int finished = 0;
    std::unique_ptr<PeekPanelController> controller;
};

// The table pairs each show call with its expected content, its timeout and whether it takes the
// keyboard: 60 s for a reminder, 120 for quick add, 20 for a summary, 45 for missed, 6 for hello
// and none for the welcome.
TEST_F(PeekPanelControllerTest, EachShowOperationPicksItsContentTimeoutAndKeyboard) {
    Reminder reminder = testing::reminderAt(now - 300);
    reminder.note = "Bring the blue folder";
    struct Case {
        std::string name;
        std::function<void(PeekPanelController&)> show;
        PeekContent content;
        std::optional<double> timeout;
        bool key;
    };
    const std::vector<Case> cases{
        {"reminder", [&](auto& p) { p.showReminder(reminder, 2); },
         PeekContent::reminder(reminder, line(VoiceContext::reminderDue("Stretch", 5)), 2), 60, false},
        {"quickAdd", [](auto& p) { p.showQuickAdd(); }, PeekContent::quickAdd(line(VoiceContext::quickAddPrompt())),
         120, true},
        {"welcome", [](auto& p) { p.showSummary(VoiceContext::welcome()); },
         PeekContent::welcome(line(VoiceContext::welcome())), std::nullopt, false},
        {"summary", [](auto& p) { p.showSummary(VoiceContext::launchSummary(3, 1)); },
         PeekContent::summary(line(VoiceContext::launchSummary(3, 1))), 20, false},
        {"missed", [](auto& p) { p.showMissed(4); }, PeekContent::missed(line(VoiceContext::missedWhileAway(4))), 45,
         false},
        {"hello", [](auto& p) { p.showHello(); }, PeekContent::message(line(VoiceContext::welcome(), 1)), 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is emptied and the controller rebuilt, so each case counts from zero.
        window = {};
        makeController(false);
        c.show(peek());
        EXPECT_EQ(*peek().model().content(), c.content);
        // Quick add has the keyboard from the start: its time runs once it is elsewhere.
        if (c.key) window.losesKeyboard();
        // With no timeout the timer is never started, so seconds stays nullopt.
        EXPECT_EQ(timer.seconds, c.timeout);
        ASSERT_EQ(window.orderFronts.size(), 1u);
        // Only quick add asks for the keyboard as the panel comes to the front.
        EXPECT_EQ(window.orderFronts[0], c.key);
        EXPECT_EQ(peek().currentReminder().has_value(), c.name == "reminder");
        // Every show starts with the buddy sliding in, and the controller counts as busy.
        EXPECT_EQ(state(), BuddyState::peekIn);
        EXPECT_TRUE(peek().isBusy());
    }
}

// Lateness is counted in whole minutes, rounded down, from the snooze end when there is one and
// otherwise from the due date. Being early gives 0.
TEST_F(PeekPanelControllerTest, MinutesLateCountWholeMinutesFromTheSnoozeEndOrTheDueDate) {
    const Date due = utc(2026, 3, 5, 9, 0);
    Reminder reminder = testing::reminderAt(due);
    EXPECT_EQ(PeekPanelController::minutesLate(reminder, due - 600), 0) << "before its time";
    EXPECT_EQ(PeekPanelController::minutesLate(reminder, due + 59), 0);
    EXPECT_EQ(PeekPanelController::minutesLate(reminder, due + 60), 1);
    // 3599 seconds is 59.98 minutes, which rounds down to 59.
    EXPECT_EQ(PeekPanelController::minutesLate(reminder, due + 3599), 59);
    reminder.snoozedUntil = due + 900;
    EXPECT_EQ(PeekPanelController::minutesLate(reminder, due + 600), 0) << "snoozed into the future";
    // Snoozed until due + 900, checked at due + 1020: 120 seconds late, which is 2.
    EXPECT_EQ(PeekPanelController::minutesLate(reminder, due + 1020), 2);
}

// Follows one reminder peek from start to end: built once, bubble held back while the buddy slides
// in, shown once it rests, hidden when the timer fires, and ordered out only after the buddy is
// hidden.
TEST_F(PeekPanelControllerTest, AReminderPeekRunsFromPeekInToTheTimeoutAndEndsOrderedOut) {
    Reminder reminder = testing::reminderAt(now);
    peek().showReminder(reminder, 0);
    EXPECT_EQ(window.contentBuilds, 1);
    ASSERT_TRUE(window.frame);
    EXPECT_FALSE(*peek().model().bubbleVisible()) << "the bubble waits for the buddy";
    // The announcement is "Bramlo: " followed by the spoken text. With no note that text ends in
    // ". ".
    EXPECT_THAT(window.announcements, ElementsAre("Bramlo: " + line(VoiceContext::reminderDue("Stretch", 0)) + ". "));
    // Without reduced motion, the single fade runs from 1.0 over 0 seconds.
    EXPECT_THAT(window.fades, ElementsAre(std::pair(1.0, 0.0)));

    ASSERT_TRUE(runUntil(BuddyState::idle));
    EXPECT_TRUE(*peek().model().bubbleVisible());
    EXPECT_EQ(peek().model().bubbleAnimation(), BubbleAnimation::bouncy);

    // Firing the timeout starts the exit. The bubble hides with easeIn, but the peek has not
    // finished until the buddy is hidden.
    timer.fire();
    EXPECT_EQ(state(), BuddyState::peekOut);
    EXPECT_FALSE(*peek().model().bubbleVisible());
    EXPECT_EQ(peek().model().bubbleAnimation(), BubbleAnimation::easeIn);
    EXPECT_EQ(finished, 0);

    ASSERT_TRUE(runUntil(BuddyState::hidden));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(window.orderOuts, 1);
    EXPECT_FALSE(window.hasContent());
    EXPECT_FALSE(peek().currentReminder());
    EXPECT_FALSE(peek().isBusy());
    // Once the peek ends, the input region goes back to an empty list, so no clicks land on the
    // window.
    EXPECT_EQ(window.inputRegion, std::vector<Rect>{});
    EXPECT_THAT(logs.sink->lines,
                ElementsAre("peek info: Peek: reminder from right edge", "peek info: Bramlo left; panel ordered out"));
}

// A second content while the buddy rests replaces the first in place. The layout and frame are
// reused, the bubble stays up, and the timer restarts with the new 45 seconds, its second start.
TEST_F(PeekPanelControllerTest, AContentShownDuringAPeekKeepsTheBuddyAndThePanelAndRestartsTheTimeout) {
    peek().showReminder(testing::reminderAt(now), 0);
    ASSERT_TRUE(runUntil(BuddyState::idle));
    const Rect frame = *window.frame;

    peek().showMissed(2);
    EXPECT_EQ(window.contentBuilds, 1) << "no second layout";
    EXPECT_EQ(*window.frame, frame);
    EXPECT_EQ(state(), BuddyState::idle);
    EXPECT_TRUE(*peek().model().bubbleVisible());
    EXPECT_EQ(timer.seconds, 45);
    EXPECT_EQ(timer.starts, 2);
    EXPECT_FALSE(peek().currentReminder()) << "only a reminder peek has a current reminder";
}

// Showing content while the buddy slides out reverses it into peekIn with the same layout. The
// bubble waits for it to rest again, and the peek never finishes in between.
TEST_F(PeekPanelControllerTest, AContentShownWhileTheBuddyLeavesTurnsItBackWithoutANewLayout) {
    peek().showReminder(testing::reminderAt(now), 0);
    ASSERT_TRUE(runUntil(BuddyState::idle));
    peek().dismiss();
    ASSERT_EQ(state(), BuddyState::peekOut);

    peek().showSummary(VoiceContext::launchSummary(2, 0));
    EXPECT_EQ(state(), BuddyState::peekIn);
    EXPECT_FALSE(*peek().model().bubbleVisible());
    EXPECT_EQ(window.contentBuilds, 1);
    ASSERT_TRUE(runUntil(BuddyState::idle));
    EXPECT_TRUE(*peek().model().bubbleVisible());
    EXPECT_EQ(finished, 0);
}

// Runs once for a happy reaction and once for a sad one.
TEST_F(PeekPanelControllerTest, AReactionSaysItsMessageStopsTheTimerAndTheBuddyLeavesByItself) {
    for (const bool happy : {true, false}) {
        SCOPED_TRACE(happy);
        window = {};
        finished = 0;
        makeController(false);
        peek().showReminder(testing::reminderAt(now), 1);
        ASSERT_TRUE(runUntil(BuddyState::idle));
        peek().react("Nice one!", happy);
        EXPECT_EQ(*peek().model().content(), PeekContent::message("Nice one!"));
        // A reaction cancels the timeout; the buddy's own animation takes it off screen.
        EXPECT_FALSE(timer.pending);
        EXPECT_EQ(state(), happy ? BuddyState::happy : BuddyState::sad);
        EXPECT_TRUE(peek().currentReminder()) << "a reaction keeps the reminder until the peek ends";
        ASSERT_TRUE(runUntil(BuddyState::hidden));
        EXPECT_EQ(finished, 1);
    }
}

// A peek with buttons can be handed the keyboard once; one without (a message,
// quick add, which takes it by itself) or no peek at all has nothing to offer.
TEST_F(PeekPanelControllerTest, APeekWithButtonsTakesTheKeyboardOnlyWhenHandedIt) {
    const struct {
        const char* name;
        std::function<void(PeekPanelController&)> show;
        bool offers;
    } cases[] = {
        {"reminder", [this](PeekPanelController& p) { p.showReminder(testing::reminderAt(now), 0); }, true},
        {"summary", [](PeekPanelController& p) { p.showSummary(VoiceContext::launchSummary(3, 1)); }, true},
        {"missed", [](PeekPanelController& p) { p.showMissed(2); }, true},
        {"hello", [](PeekPanelController& p) { p.showHello(); }, false},
        {"quick add", [](PeekPanelController& p) { p.showQuickAdd(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = {};
        makeController(false);
        EXPECT_FALSE(peek().offersKeyboard()) << "no peek yet";
        c.show(peek());
        // The front orders are copied before takeKeyboard, so a peek that offers nothing can be
        // shown to have added no order.
        const std::vector<bool> shown = window.orderFronts;
        EXPECT_EQ(peek().offersKeyboard(), c.offers);
        peek().takeKeyboard();
        if (c.offers) {
            // Handing over brings the panel to the front again as key, and the peek then stops
            // offering the keyboard.
            EXPECT_EQ(window.orderFronts.back(), true) << "handed over";
            EXPECT_FALSE(peek().offersKeyboard()) << "it has the keyboard now";
        } else {
            EXPECT_EQ(window.orderFronts, shown) << "nothing to hand over";
        }
    }
}

// Escape on a peek that was handed the keyboard gives it back and leaves the
// peek as it was: its content, its buddy, its whole time-out again. Only quick
// add, which asked for the keyboard itself, takes Escape as cancel.
TEST_F(PeekPanelControllerTest, EscapeGivesTheKeyboardBackAndThePeekStaysUnanswered) {
    const struct {
        const char* name;
        std::function<void(PeekPanelController&)> show;
        bool cancels;
        std::optional<double> timeoutAfter;
    } cases[] = {
        {"reminder", [this](PeekPanelController& p) { p.showReminder(testing::reminderAt(now), 0); }, false, 60},
        {"summary", [](PeekPanelController& p) { p.showSummary(VoiceContext::launchSummary(3, 1)); }, false, 20},
        {"welcome", [](PeekPanelController& p) { p.showSummary(VoiceContext::welcome()); }, false, std::nullopt},
        {"missed", [](PeekPanelController& p) { p.showMissed(2); }, false, 45},
        {"quick add", [](PeekPanelController& p) { p.showQuickAdd(); }, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = {};
        makeController(false);
        int cancels = 0;
        // For quick add, cancel only counts here; it does not dismiss, so the peek is still up for
        // the checks below.
        peek().model().onCancel = [&] { ++cancels; };
        c.show(peek());
        ASSERT_TRUE(runUntil(BuddyState::idle));
        peek().takeKeyboard();
        ASSERT_TRUE(window.hasKeyboard());
        const PeekContent shown = *peek().model().content();

        // Sends Escape as the window would, through the handler the controller registered.
        window.handlers.keystroke({PeekWindow::Keystroke::Kind::cancel, {}});
        EXPECT_EQ(cancels, c.cancels ? 1 : 0);
        // Quick add cancels instead, so it gives nothing back and the count stays at 0.
        EXPECT_EQ(window.keyboardGivenBack, c.cancels ? 0 : 1);
        EXPECT_EQ(*peek().model().content(), shown);
        EXPECT_EQ(state(), BuddyState::idle);
        // The full timeout restarts: 60, 20 or 45 seconds. The welcome and quick add start none.
        EXPECT_EQ(timer.seconds, c.timeoutAfter) << "the peek's own time starts again once the keyboard is back";
        EXPECT_EQ(window.orderOuts, 0);
        EXPECT_EQ(peek().offersKeyboard(), !c.cancels) << "the hot key can hand it over again";
    }
}

// A bubble that has the keyboard, handed over by the hot key or quick add's
// own, is being read or answered: it never leaves on its timer under the user,
// whatever is on it, and a content that comes while it has the keyboard
// starts no count either. Once the keyboard is elsewhere its whole time runs
// again, and then it leaves as it would have.
TEST_F(PeekPanelControllerTest, ABubbleThatHasTheKeyboardNeverLeavesOnItsTimer) {
    const struct {
        const char* name;
        std::function<void(PeekPanelController&)> show;
        std::optional<double> timeout;
    } cases[] = {
        {"reminder", [this](PeekPanelController& p) { p.showReminder(testing::reminderAt(now), 0); }, 60},
        {"summary", [](PeekPanelController& p) { p.showSummary(VoiceContext::launchSummary(3, 1)); }, 20},
        {"missed", [](PeekPanelController& p) { p.showMissed(2); }, 45},
        {"quick add", [](PeekPanelController& p) { p.showQuickAdd(); }, 120},
        {"welcome", [](PeekPanelController& p) { p.showSummary(VoiceContext::welcome()); }, std::nullopt},
        {"a reminder over a summary that has the keyboard",
         [this](PeekPanelController& p) {
             // These assertions run inside the lambda, so a failure returns only from the lambda
             // and the case goes on.
             p.showSummary(VoiceContext::launchSummary(3, 1));
             ASSERT_TRUE(runUntil(BuddyState::idle));
             p.takeKeyboard();
             p.showReminder(testing::reminderAt(now), 0);
         },
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = {};
        // The timer is reset too, so a shot left by the previous case cannot pass for this one's.
        timer = {};
        makeController(false);
        c.show(peek());
        ASSERT_TRUE(runUntil(BuddyState::idle));
        peek().takeKeyboard();
        ASSERT_TRUE(window.hasKeyboard());
        EXPECT_FALSE(timer.pending) << "no count while it has the keyboard";
        // 200 seconds of frames, longer than any timeout in the table (at most 120). Only the
        // timer could end the peek, and it was never started.
        clock->run(200);
        EXPECT_NE(state(), BuddyState::peekOut);
        EXPECT_NE(state(), BuddyState::hidden);

        window.losesKeyboard();
        // Losing the keyboard restarts the whole timeout, 60 for the reminder case even though it
        // arrived while the keyboard was held.
        EXPECT_EQ(timer.seconds, c.timeout) << "its whole time again";
        timer.fire();
        if (c.timeout) EXPECT_EQ(state(), BuddyState::peekOut);
        else EXPECT_NE(state(), BuddyState::peekOut) << "it has no time-out";
    }
}

// Another content taking the place of a reminder that nobody has answered
// reports it before it shows; a reminder answered (the reaction), let go (the
// buddy leaving) or long gone is not reported.
TEST_F(PeekPanelControllerTest, AnUnansweredReminderPushedOutByAnotherContentIsReported) {
    const Reminder reminder = testing::reminderAt(now, "UTC", RepeatRule::none, "Call the bank");
    const struct {
        const char* name;
        std::function<void(PeekPanelController&)> before;
        bool reported;
    } cases[] = {
        {"on its way in", [](PeekPanelController&) {}, true},
        {"resting", [this](PeekPanelController&) { ASSERT_TRUE(runUntil(BuddyState::idle)); }, true},
        {"answered", [](PeekPanelController& p) { p.react("Nice one!", true); }, false},
        {"leaving", [](PeekPanelController& p) { p.dismiss(); }, false},
        {"timed out", [this](PeekPanelController&) { timer.fire(); }, false},
        {"gone",
         [this](PeekPanelController& p) {
             p.dismiss();
             ASSERT_TRUE(runUntil(BuddyState::hidden));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = {};
        makeController(false);
        std::vector<std::string> reported;
        std::vector<std::string> contentAtReport;
        // The content's case name is recorded at the moment of the report, which shows the report
        // comes while the reminder is still shown.
        peek().onReminderPushedOut = [&](const Reminder& r) {
            reported.push_back(r.title);
            contentAtReport.emplace_back(peek().model().content()->caseName());
        };
        peek().showReminder(reminder, 0);
        c.before(peek());
        EXPECT_EQ(peek().unansweredReminder().has_value(), c.reported);
        peek().showQuickAdd();
        EXPECT_EQ(reported, c.reported ? std::vector<std::string>{"Call the bank"} : std::vector<std::string>{});
        if (c.reported) {
            EXPECT_THAT(contentAtReport, ElementsAre("reminder")) << "reported before quick add shows";
        }
        // After quick add replaces it, nothing is left unanswered and there is no current
        // reminder.
        EXPECT_FALSE(peek().unansweredReminder());
        EXPECT_FALSE(peek().currentReminder()) << "quick add's answers never reach the reminder";
    }
}

// With reduced motion the panel fades in from 0.0 over 0.2 seconds and the bubble uses easeOut
// instead of bouncy. A second content during the peek fades again, from 1.0 over 0.2.
TEST_F(PeekPanelControllerTest, ReduceMotionFadesThePanelInAndTheBubbleEasesOut) {
    makeController(true);
    peek().showMissed(1);
    ASSERT_TRUE(runUntil(BuddyState::idle));
    EXPECT_EQ(peek().model().bubbleAnimation(), BubbleAnimation::easeOut);
    peek().showMissed(2);
    EXPECT_THAT(window.fades, ElementsAre(std::pair(0.0, 0.2), std::pair(1.0, 0.2)));
}

// Hours 23 to 4 rest the buddy sleepy; 22 and 5 rest it idle.
TEST_F(PeekPanelControllerTest, LateAtNightTheBuddyRestsSleepy) {
    const std::vector<std::pair<int, BuddyState>> cases{{22, BuddyState::idle},  {23, BuddyState::sleepy},
                                                        {0, BuddyState::sleepy}, {4, BuddyState::sleepy},
                                                        {5, BuddyState::idle},   {14, BuddyState::idle}};
    for (const auto& [h, resting] : cases) {
        SCOPED_TRACE(h);
        window = {};
        makeController(false);
        // Setting the hour after the controller is built still counts, because the environment's
        // lambda reads the field on each call.
        hour = h;
        peek().showMissed(1);
        // Runs up to 200 frames, 10 seconds, until the buddy stops sliding in, whatever state it
        // rests in.
        for (int i = 0; i < 200 && state() == BuddyState::peekIn; ++i) clock->run(0.05);
        EXPECT_EQ(state(), resting);
        EXPECT_TRUE(*peek().model().bubbleVisible());
    }
}

// An entry while the buddy slides in gets no wave. A resting buddy waves once per entry, and again
// only after the pointer leaves and enters anew.
TEST_F(PeekPanelControllerTest, ThePointerArrivingMakesARestingBuddyWaveOncePerEntry) {
    peek().showReminder(testing::reminderAt(now), 0);
    window.pointerEnters();
    EXPECT_EQ(state(), BuddyState::peekIn) << "no wave while it slides in";
    window.pointerLeaves();
    ASSERT_TRUE(runUntil(BuddyState::idle));

    window.pointerEnters();
    EXPECT_EQ(state(), BuddyState::wave);
    ASSERT_TRUE(runUntil(BuddyState::idle));
    window.pointerEnters();
    EXPECT_EQ(state(), BuddyState::idle) << "still inside: no second wave";
    window.pointerLeaves();
    // After the pointer leaves, the controller stops taking mouse events over the whole window.
    EXPECT_FALSE(peek().takesMouseEvents());
    window.pointerEnters();
    EXPECT_EQ(state(), BuddyState::wave);
}

// The input region is the character's hit rect grown by 4 on each side. Once the bubble reports
// its regions they are shifted right by bubbleFrame.x, grown the same way, and listed before the
// buddy.
TEST_F(PeekPanelControllerTest, ClicksLandOnTheBubbleAndTheBuddyGrownByFourAndAnywhereInQuickAdd) {
    peek().showReminder(testing::reminderAt(now), 0);
    const PeekLayout layout = *window.layout;
    const Rect body = layout.characterHitRect;
    ASSERT_TRUE(window.inputRegion);
    EXPECT_THAT(*window.inputRegion, ElementsAre(Rect{body.x - 4, body.y - 4, body.width + 8, body.height + 8}));

    window.reportBubble({{10, 20, 327, 120}});
    ASSERT_TRUE(window.inputRegion);
    // {10, 20, 327, 120} grown by 4 gives x bubbleFrame.x + 6, y 16, width 335 and height 128.
    EXPECT_THAT(*window.inputRegion, ElementsAre(Rect{layout.bubbleFrame.x + 6, 16, 335, 128},
                                                 Rect{body.x - 4, body.y - 4, body.width + 8, body.height + 8}));

    peek().showQuickAdd();
    // Quick add takes input over the whole window, so the region is nullopt.
    EXPECT_FALSE(window.inputRegion) << "the whole window while the quick-add field is up";
    ASSERT_TRUE(runUntil(BuddyState::idle));
    window.pointerEnters();
    EXPECT_EQ(state(), BuddyState::idle) << "quick add does not wave";
    peek().dismiss();
    // Dismissing quick add restores a list of regions.
    EXPECT_TRUE(window.inputRegion);
}

// Text typed into an earlier quick add is gone when quick add is shown again, and the panel holds
// the keyboard.
TEST_F(PeekPanelControllerTest, QuickAddStartsEmptyEveryTimeAndMakesThePanelKey) {
    peek().showQuickAdd();
    peek().model().setQuickAddText("call bank");
    peek().dismiss();
    ASSERT_TRUE(runUntil(BuddyState::hidden));
    peek().showQuickAdd();
    EXPECT_EQ(*peek().model().quickAddText(), "");
    EXPECT_TRUE(peek().isShowingQuickAdd());
    EXPECT_TRUE(window.key);
}

TEST_F(PeekPanelControllerTest, KeysTypedBeforeTheQuickAddFieldIsOutAreKept) {
    std::vector<std::string> submitted;
    int cancels = 0;
    peek().model().onQuickAddSubmit = [&](const std::string& text) { submitted.push_back(text); };
    // Cancel dismisses here, so the buddy can leave and a reminder can follow later in the test.
    peek().model().onCancel = [&] {
        ++cancels;
        peek().dismiss();
    };
    using Kind = PeekWindow::Keystroke::Kind;
    // Sends a keystroke through the handler the controller registered, as the window would.
    auto press = [this](Kind kind, std::string text = {}) { window.handlers.keystroke({kind, std::move(text)}); };

    peek().showQuickAdd();
    ASSERT_FALSE(*peek().model().bubbleVisible()) << "typed while the buddy is still on its way in";
    for (const char* text : {"c", "a", "l", "l", " ", "b", "\xc3\xa9"}) press(Kind::text, text);
    press(Kind::erase); // the two bytes of é
    for (const char* text : {"a", "n", "k"}) press(Kind::text, text);
    // "call b" plus the two-byte letter, the erase taking both bytes, then "ank" gives "call
    // bank". The bubble was still hidden for all of it.
    EXPECT_EQ(*peek().model().quickAddText(), "call bank");
    press(Kind::submit);
    EXPECT_EQ(submitted, std::vector<std::string>{"call bank"});

    peek().showQuickAdd();
    // On the second quick add, the text starts empty and erasing leaves it empty.
    press(Kind::erase);
    EXPECT_EQ(*peek().model().quickAddText(), "") << "nothing to erase";
    press(Kind::cancel);
    EXPECT_EQ(cancels, 1);

    // Keys for no quick add are not text for anything.
    ASSERT_TRUE(runUntil(BuddyState::hidden));
    peek().showReminder(testing::reminderAt(now), 0);
    // On a reminder peek, text, submit and cancel change no quick-add text and call neither
    // callback.
    press(Kind::text, "x");
    press(Kind::submit);
    press(Kind::cancel);
    EXPECT_EQ(*peek().model().quickAddText(), "");
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_EQ(cancels, 1);
}

// Destroying the controller during a peek orders the window out once and clears the keystroke
// handler.
TEST_F(PeekPanelControllerTest, GoingWhileAPeekShowsTakesTheWindowsViewsDownFirst) {
    peek().showReminder(testing::reminderAt(now), 0);
    ASSERT_TRUE(window.hasContent());
    const int before = window.orderOuts;
    controller.reset();
    EXPECT_EQ(window.orderOuts, before + 1) << "views watching the model must not outlive it";
    EXPECT_FALSE(window.handlers.keystroke);
}

// A buddy chosen during a peek waits as pending until the panel is ordered out, then takes over
// with the animator's seed kept. While nothing is shown, a new buddy applies at once.
TEST_F(PeekPanelControllerTest, ABuddyChosenDuringAPeekTakesOverWhenThePanelIsOrderedOut) {
    const PoseContext before = peek().animator()->context();
    peek().showHello();
    peek().setCharacter(registry.resolve("veda"));
    EXPECT_EQ(peek().character()->id(), "dav");
    ASSERT_TRUE(peek().pendingCharacter());
    timer.fire();
    ASSERT_TRUE(runUntil(BuddyState::hidden));
    EXPECT_EQ(peek().character()->id(), "veda");
    EXPECT_FALSE(peek().pendingCharacter());
    EXPECT_EQ(peek().animator()->character().id(), "veda");
    EXPECT_EQ(peek().animator()->context().seed, before.seed);
    EXPECT_EQ(finished, 1);

    peek().setCharacter(registry.resolve("zove"));
    EXPECT_EQ(peek().character()->id(), "zove") << "at once while hidden";
}

// The edge and personality are read from the settings at each show. A left edge puts the frame at
// x 0 and the animator on the left-edge stage.
TEST_F(PeekPanelControllerTest, TheEdgeAndPersonalityOfTheSettingsApplyAtEachPresentation) {
    settings.setPeekEdge(PeekEdge::left);
    settings.setPersonality(Personality::calm);
    peek().showMissed(1);
    EXPECT_EQ(*peek().model().edge(), PeekEdge::left);
    EXPECT_EQ(peek().animator()->context().stage, BuddyStage::peek(PeekEdge::left));
    EXPECT_EQ(peek().animator()->context().personality, Personality::calm);
    EXPECT_EQ(window.layout->edge, PeekEdge::left);
    EXPECT_EQ(window.frame->x, 0) << "flush with the left edge";
}

// The tap callback handed to the window reaches the model's onBramloTapped.
TEST_F(PeekPanelControllerTest, ATapOnTheBuddyReachesTheModelsCallback) {
    int taps = 0;
    peek().model().onBramloTapped = [&] { ++taps; };
    peek().showMissed(1);
    window.onCharacterTap();
    EXPECT_EQ(taps, 1);
}

// Open on a reminder peek that says "+1 more", with the peek, the coordinator
// and the menu panel's hold wired as the program wires them: the panel opens
// as the buddy leaves, and the next reminder waits for the user to close the
// panel instead of closing it, then peeks.
TEST_F(PeekPanelControllerTest, OpenOnAPeekWithMoreWaitingKeepsTheNextUntilThePanelCloses) {
    bool panelOpen = false;
    int panelClosedByAPeek = 0;
    std::vector<Uuid> presented;
    // The fixture owns the controller; the coordinator only borrows it.
    std::shared_ptr<PeekPresenting> borrowed(controller.get(), [](PeekPresenting*) {});
    // The presenter is held while panelOpen is true, so the coordinator does not present through
    // it while the panel is open.
    DeliveryCoordinator coordinator(
        std::make_shared<HoldablePresenter>(borrowed, [&] { return panelOpen; }),
        std::make_shared<testing::RecordingNotifier>(std::make_shared<testing::CallLog>()),
        [] { return DeliveryContext{}; },
        [&](const std::vector<Uuid>& ids) { presented.insert(presented.end(), ids.begin(), ids.end()); });
    // Counts any peek that would have closed an open panel; the test expects none.
    peek().onWillPresent = [&] {
        if (panelOpen) ++panelClosedByAPeek;
        panelOpen = false;
    };
    // Telling the coordinator that the peek finished is what lets it present the next reminder.
    peek().onFinished = [&] {
        ++finished;
        coordinator.presenterDidFinish();
    };
    // Open dismisses the peek and marks the panel open, as the program's Open does.
    peek().model().onOpen = [&] {
        peek().dismiss();
        panelOpen = true;
    };
    // Reads the count of further reminders shown on the current reminder content.
    const auto more = [&] { return peek().model().content()->as<PeekContent::ReminderDue>()->more; };

    const Reminder first = testing::reminderAt(now, "UTC", RepeatRule::none, "Call the bank");
    const Reminder second = testing::reminderAt(now, "UTC", RepeatRule::none, "Water the plants");
    // Two delivered reminders peek as the first, with more 1 for the second.
    coordinator.deliver({first, second});
    ASSERT_EQ(peek().currentReminder(), first);
    EXPECT_EQ(more(), 1);
    ASSERT_TRUE(runUntil(BuddyState::idle));

    peek().model().onOpen();
    ASSERT_TRUE(runUntil(BuddyState::hidden));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(panelOpen);
    EXPECT_EQ(panelClosedByAPeek, 0);
    // The peek finished with the panel open, so the hold kept the second reminder queued and
    // nothing else came to the front.
    EXPECT_EQ(window.orderFronts.size(), 1u) << "no second peek while the panel is open";
    EXPECT_THAT(presented, ElementsAre(first.id));
    EXPECT_THAT(testing::titles(coordinator.queue()), ElementsAre("Water the plants"));

    // The controller's answer to the panel closing.
    panelOpen = false;
    // Once the panel closes, a new finish releases the second reminder with more 0, and it is
    // recorded as presented.
    coordinator.presenterDidFinish();
    ASSERT_EQ(peek().currentReminder(), second);
    EXPECT_EQ(more(), 0);
    EXPECT_EQ(state(), BuddyState::peekIn);
    EXPECT_THAT(presented, ElementsAre(first.id, second.id));
    EXPECT_TRUE(coordinator.queue().empty());
}

// The menu panel opening over a peek: whatever shows leaves at once, without
// the slide out, and the peek ends as it always does. Only what the panel
// doesn't answer is handed back to come again: an unanswered reminder is
// reported as pushed out, an unanswered welcome is told as such. A peek after
// that starts afresh from a new layout.
TEST_F(PeekPanelControllerTest, APeekStepsAsideAtOnceAndHandsBackOnlyWhatIsUnanswered) {
    const Reminder reminder = testing::reminderAt(now, "UTC", RepeatRule::none, "Call the bank");
    const struct {
        const char* name;
        std::function<void(PeekPanelController&)> show;
        bool reminderBack;
        bool welcomeBack;
    } cases[] = {
        {"a reminder on its way in", [&](PeekPanelController& p) { p.showReminder(reminder, 1); }, true, false},
        {"a reminder resting",
         [&](PeekPanelController& p) {
             p.showReminder(reminder, 0);
             ASSERT_TRUE(runUntil(BuddyState::idle));
         },
         true, false},
        {"a reminder answered",
         [&](PeekPanelController& p) {
             p.showReminder(reminder, 0);
             p.react("Nice one!", true);
         },
         false, false},
        {"a reminder leaving",
         [&](PeekPanelController& p) {
             p.showReminder(reminder, 0);
             p.dismiss();
         },
         false, false},
        {"the welcome", [](PeekPanelController& p) { p.showSummary(VoiceContext::welcome()); }, false, true},
        {"the welcome leaving",
         [](PeekPanelController& p) {
             p.showSummary(VoiceContext::welcome());
             p.dismiss();
         },
         false, false},
        {"the launch summary", [](PeekPanelController& p) { p.showSummary(VoiceContext::launchSummary(2, 2)); }, false,
         false},
        {"what was missed", [](PeekPanelController& p) { p.showMissed(3); }, false, false},
        {"quick add", [](PeekPanelController& p) { p.showQuickAdd(); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = {};
        finished = 0;
        makeController(false);
        std::vector<std::string> reported;
        peek().onReminderPushedOut = [&](const Reminder& r) { reported.push_back(r.title); };
        c.show(peek());
        // Only a welcome still on screen, not leaving, counts as unanswered.
        EXPECT_EQ(peek().showsUnansweredWelcome(), c.welcomeBack);

        // stepAside skips the slide out: the buddy is hidden at once, the peek finishes, the
        // window is ordered out and the timer is cancelled.
        peek().stepAside();
        EXPECT_EQ(state(), BuddyState::hidden);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(window.orderOuts, 1);
        EXPECT_FALSE(window.hasContent());
        EXPECT_FALSE(peek().isBusy());
        EXPECT_FALSE(peek().isShowingQuickAdd());
        EXPECT_FALSE(peek().currentReminder());
        EXPECT_FALSE(timer.pending) << "a timeout left to fire on the next peek";
        EXPECT_EQ(reported, c.reminderBack ? std::vector<std::string>{"Call the bank"} : std::vector<std::string>{});

        // A second stepAside with nothing shown does not finish again.
        peek().stepAside();
        EXPECT_EQ(finished, 1) << "nothing on screen: nothing to end";
        peek().showReminder(reminder, 0);
        EXPECT_EQ(state(), BuddyState::peekIn);
        // The next peek builds a new layout, so this is the second build.
        EXPECT_EQ(window.contentBuilds, 2);
        EXPECT_TRUE(window.hasContent());
    }
}

// The program's round: a reminder peeks with another waiting behind it, the
// panel opens over it and it steps aside; nothing peeks while the panel is
// open; once it closes the same reminder peeks again, ahead of the other and
// still counting it, and is recorded as presented only once.
TEST_F(PeekPanelControllerTest, AReminderThatSteppedAsideForThePanelPeeksAgainOnceItCloses) {
    bool panelOpen = false;
    std::vector<Uuid> presented;
    std::shared_ptr<PeekPresenting> borrowed(controller.get(), [](PeekPresenting*) {});
    DeliveryCoordinator coordinator(
        std::make_shared<HoldablePresenter>(borrowed, [&] { return panelOpen; }),
        std::make_shared<testing::RecordingNotifier>(std::make_shared<testing::CallLog>()),
        [] { return DeliveryContext{}; },
        [&](const std::vector<Uuid>& ids) { presented.insert(presented.end(), ids.begin(), ids.end()); });
    peek().onFinished = [&] {
        ++finished;
        coordinator.presenterDidFinish();
    };
    // putBack puts the reminder in front of the one still waiting, as the queue check below shows.
    peek().onReminderPushedOut = [&](const Reminder& r) { coordinator.putBack(r); };
    const auto more = [&] { return peek().model().content()->as<PeekContent::ReminderDue>()->more; };

    const Reminder first = testing::reminderAt(now, "UTC", RepeatRule::none, "Call the bank");
    const Reminder second = testing::reminderAt(now, "UTC", RepeatRule::none, "Water the plants");
    coordinator.deliver({first, second});
    ASSERT_TRUE(runUntil(BuddyState::idle));

    panelOpen = true;
    // The peek's finish reaches the coordinator, but the open panel holds it, so nothing peeks.
    peek().stepAside();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(state(), BuddyState::hidden) << "a peek came out under the open panel";
    EXPECT_THAT(testing::titles(coordinator.queue()), ElementsAre("Call the bank", "Water the plants"));

    panelOpen = false;
    // When the panel closes, the reminder put back peeks first, still counting the other one with
    // more 1.
    coordinator.presenterDidFinish(); // the controller's answer to the panel closing
    ASSERT_EQ(peek().currentReminder(), first);
    EXPECT_EQ(more(), 1);
    EXPECT_EQ(state(), BuddyState::peekIn);
    // The coordinator records the reminder as presented only once, even though it peeked twice.
    EXPECT_THAT(presented, ElementsAre(first.id));
    EXPECT_THAT(testing::titles(coordinator.queue()), ElementsAre("Water the plants"));
}

// The keyboard user's round of the filed fault, with the peek and the
// coordinator wired as the program wires them: the hot key hands a reminder
// peek the keyboard, Escape gives it back with the reminder still there, the
// hot key twice more swaps it for quick add, and Escape there ends quick add.
// The reminder then peeks again, ahead of the one waiting behind it, and is
// recorded as presented once; answered, it never comes back.
TEST_F(PeekPanelControllerTest, AReminderQuickAddTookTheKeyboardFromPeeksAgainWhenQuickAddEnds) {
    std::vector<Uuid> presented;
    std::shared_ptr<PeekPresenting> borrowed(controller.get(), [](PeekPresenting*) {});
    // The coordinator talks to the controller directly, with no hold.
    DeliveryCoordinator coordinator(
        borrowed, std::make_shared<testing::RecordingNotifier>(std::make_shared<testing::CallLog>()),
        [] { return DeliveryContext{}; },
        [&](const std::vector<Uuid>& ids) { presented.insert(presented.end(), ids.begin(), ids.end()); });
    peek().onFinished = [&] {
        ++finished;
        coordinator.presenterDidFinish();
    };
    peek().onReminderPushedOut = [&](const Reminder& r) { coordinator.putBack(r); };
    peek().model().onCancel = [&] { peek().dismiss(); };
    // Done forgets the current reminder in the coordinator and reacts, so the reminder cannot come
    // back.
    peek().model().onDone = [&] {
        coordinator.forget(peek().currentReminder()->id);
        peek().react("Nice one!", true);
    };
    // What the program's hot key does.
    const auto hotKey = [&] {
        // The hot key's order: a quick add is ended, a peek that offers the keyboard is handed it,
        // and otherwise quick add is shown.
        if (peek().isShowingQuickAdd()) return peek().dismiss();
        if (peek().offersKeyboard()) return peek().takeKeyboard();
        peek().showQuickAdd();
    };
    const auto escape = [&] { window.handlers.keystroke({PeekWindow::Keystroke::Kind::cancel, {}}); };
    const auto more = [&] { return peek().model().content()->as<PeekContent::ReminderDue>()->more; };

    const Reminder first = testing::reminderAt(now, "UTC", RepeatRule::none, "Call the bank");
    const Reminder second = testing::reminderAt(now, "UTC", RepeatRule::none, "Water the plants");
    coordinator.deliver({first, second});
    ASSERT_TRUE(runUntil(BuddyState::idle));

    // The first press hands the reminder peek the keyboard; Escape gives it back with the reminder
    // still current.
    hotKey();
    ASSERT_TRUE(window.hasKeyboard());
    escape();
    EXPECT_FALSE(window.hasKeyboard());
    EXPECT_EQ(peek().currentReminder(), first) << "still showing, still unanswered";

    // The second press hands the keyboard over again. The third finds nothing offered, so it shows
    // quick add, which pushes the reminder back to the front of the queue.
    hotKey();
    hotKey();
    ASSERT_TRUE(peek().isShowingQuickAdd());
    EXPECT_THAT(testing::titles(coordinator.queue()), ElementsAre("Call the bank", "Water the plants"));
    escape();
    // Through hidden, where the peek ends, straight into the next one.
    ASSERT_TRUE(runUntil(BuddyState::peekIn));
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(peek().currentReminder(), first) << "back on screen as quick add left";
    EXPECT_EQ(more(), 1);
    EXPECT_FALSE(window.key) << "a peek that comes back never takes the keyboard by itself";
    EXPECT_THAT(presented, ElementsAre(first.id));

    ASSERT_TRUE(runUntil(BuddyState::idle));
    // Done on the returned reminder ends that peek, and the second reminder follows with more 0.
    peek().model().onDone();
    ASSERT_TRUE(runUntil(BuddyState::peekIn));
    EXPECT_EQ(finished, 2);
    ASSERT_EQ(peek().currentReminder(), second);
    EXPECT_EQ(more(), 0);
    EXPECT_THAT(presented, ElementsAre(first.id, second.id));
    EXPECT_TRUE(coordinator.queue().empty());
}

// Setting a value equal to the current one notifies no observer; each of the five real changes
// notifies once.
TEST(PeekViewModelTest, ObserversHearOnlyRealChanges) {
    PeekViewModel model;
    int changes = 0;
    model.content().observe([&] { ++changes; });
    model.edge().observe([&] { ++changes; });
    model.bubbleVisible().observe([&] { ++changes; });
    model.quickAddText().observe([&] { ++changes; });
    model.startAtLogin().observe([&] { ++changes; });
    EXPECT_EQ(*model.content(), PeekContent::message(""));
    EXPECT_EQ(*model.edge(), PeekEdge::right);
    EXPECT_TRUE(*model.startAtLogin());

    model.setContent(PeekContent::message(""));
    model.setEdge(PeekEdge::right);
    model.setBubbleVisible(false, BubbleAnimation::bouncy);
    model.setQuickAddText("");
    model.setStartAtLogin(true);
    EXPECT_EQ(changes, 0);
    // An unchanged visibility keeps the animation it already had, none here, even though bouncy
    // was passed.
    EXPECT_EQ(model.bubbleAnimation(), BubbleAnimation::none) << "an unchanged visibility keeps its animation";

    model.setContent(PeekContent::summary("Hi"));
    model.setEdge(PeekEdge::bottom);
    model.setBubbleVisible(true, BubbleAnimation::bouncy);
    model.setQuickAddText("x");
    model.setStartAtLogin(false);
    EXPECT_EQ(changes, 5);
    // The stage follows the edge.
    EXPECT_EQ(model.stage(), BuddyStage::peek(PeekEdge::bottom));
    EXPECT_EQ(model.bubbleAnimation(), BubbleAnimation::bouncy);
}

// A reminder's spoken text is its line followed by ". " and the note, if there is one.
TEST(PeekContentTest, CaseNamesAndSpokenTexts) {
    Reminder reminder = testing::reminderAt(testing::utc(2026, 1, 1));
    EXPECT_EQ(PeekContent::reminder(reminder, "Time to stretch", 0).spokenText(), "Time to stretch. ");
    reminder.note = "Neck too";
    EXPECT_EQ(PeekContent::reminder(reminder, "Time to stretch", 0).spokenText(), "Time to stretch. Neck too");
    const std::vector<std::pair<PeekContent, std::string>> names{{PeekContent::reminder(reminder, "a", 0), "reminder"},
                                                                 {PeekContent::summary("a"), "summary"},
                                                                 {PeekContent::missed("a"), "missed"},
                                                                 {PeekContent::welcome("a"), "welcome"},
                                                                 {PeekContent::quickAdd("a"), "quickAdd"},
                                                                 {PeekContent::message("a"), "message"}};
    for (const auto& [content, name] : names) {
        EXPECT_EQ(content.caseName(), name);
        // Every other case speaks its line unchanged.
        if (name != "reminder") {
            EXPECT_EQ(content.spokenText(), "a");
        }
    }
    // Equality depends on the case as well as the text.
    EXPECT_NE(PeekContent::summary("a"), PeekContent::missed("a"));
}

} // namespace
} // namespace bramlo
