/*
 * Tests DeliveryCoordinator, which queues due reminders and, for each one, uses a freshly fetched
 * DeliveryContext to decide whether it peeks through the presenter, goes out through the notifier,
 * or keeps waiting. A record callback receives the ids of a run before they are shown. World wires
 * the coordinator to scripted doubles that share one CallLog. Step closures either change the
 * facts or call the coordinator, and each Scenario runs its steps in order, then compares the log
 * and the titles still queued. Separate tests count the context requests, show that facts changed
 * during a notification only affect the next hand-over, and show that the queue keeps its own
 * copies.
 */
#include "AppCore/DeliveryCoordinator.h"

#include "TestSupport/DeliveryDoubles.h"
#include "TestSupport/NamedReminders.h"
#include "TestSupport/Reminders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace bramlo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::titles;
using testing::utc;

// The coordinator with scripted outlets and facts. Presentation is logged with
// the titles still queued at that moment, so the log shows that a reminder
// leaves the queue before it is recorded, and is recorded before it is shown.
struct World : testing::NamedReminders {
    // A, B and C are added with false and H with true. The scenarios show H kept waiting on a
    // locked screen, where ordinary reminders notify.
    World() {
        for (const char* title : {"A", "B", "C"}) add(title, false);
        add("H", true);
    }

    // The presenter, the notifier and the record callback all append to this one log, so its order
    // is the order of their calls.
    std::shared_ptr<testing::CallLog> log = std::make_shared<testing::CallLog>();
    std::shared_ptr<testing::ScriptedPresenter> presenter = std::make_shared<testing::ScriptedPresenter>(log);
    std::shared_ptr<testing::RecordingNotifier> notifier = std::make_shared<testing::RecordingNotifier>(log);
    // Steps change these facts between calls; the coordinator sees them only when it asks through
    // the callback below.
    DeliveryContext context;
    // Counted for AsksForFreshFactsAtEveryDecision.
    int contextRequests = 0;
    // Declared after the members its callbacks and outlets use; since members are built in
    // declaration order, log, presenter, notifier and context already exist here.
    DeliveryCoordinator coordinator{presenter, notifier,
                                    [this] {
                                        ++contextRequests;
                                        // Returns a copy, so a step's change shows up only at the
                                        // coordinator's next request.
                                        return context;
                                    },
                                    [this](const std::vector<Uuid>& ids) {
                                        // The queue is read at record time. "presented A [B]"
                                        // means A was recorded while B still waited, so A had
                                        // already left the queue.
                                        log->push_back(presentedLine(ids, coordinator.queue()));
                                    }};
};

using Step = std::function<void(World&)>;

// Each builder captures its arguments by value and returns a closure that runs later against a
// World.
Step deliver(std::vector<std::string> titles) {
    // named turns the titles into the World's reminders, in the given order and with any repeats
    // kept.
    return [titles](World& w) { w.coordinator.deliver(w.named(titles)); };
}
Step locked(bool on) {
    return [on](World& w) { w.context.screenLocked = on; };
}
Step idleFor(double seconds) {
    return [seconds](World& w) { w.context.idleSeconds = seconds; };
}
// The Focus-mode setting on, the Focus state readable and no Focus active: ordinary reminders notify.
Step focusModeSendsNotifications() {
    return [](World& w) {
        w.context.focusModeEnabled = true;
        w.context.focusStatusKnown = true;
        w.context.systemFocusActive = false;
    };
}
Step peekShowing() {
    // A busy presenter keeps delivered reminders queued instead of peeking. Nothing calls
    // presenterDidFinish, so the queue does not drain until peekEnds.
    return [](World& w) { w.presenter->busy = true; };
}
Step peekEnds() {
    return [](World& w) {
        // Cleared before presenterDidFinish so the drain that this call sets off finds the
        // presenter free.
        w.presenter->busy = false;
        w.coordinator.presenterDidFinish();
    };
}
Step userIsBack() {
    return [](World& w) { w.coordinator.userIsBack(); };
}
Step forget(std::string title) {
    return [title](World& w) { w.coordinator.forget(w.reminders.at(title).id); };
}
// Quick add takes the place of the reminder on screen before it was answered.
Step pushedOut(std::string title) {
    return [title](World& w) {
        // The reminder goes back into the queue. The presenter stays busy with quick add, so it
        // waits for the next peekEnds.
        w.coordinator.putBack(w.reminders.at(title));
        w.presenter->busy = true;
    };
}

// A named run: steps applied in order to a fresh World, the exact log lines expected, and the
// titles left queued at the end.
struct Scenario {
    std::string name;
    std::vector<Step> steps;
    std::vector<std::string> log;
    std::vector<std::string> queued;
};

// Lets gtest print a failing parameter by its name instead of its bytes.
void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

// Log lines read as "peek A +1" for a peek of A with one other still waiting, and "presented A B
// [H]" for one run recording A and B while H stays queued.
std::vector<Scenario> scenarios() {
    return {
        {"AFreePresenterPeeksTheFirstAndKeepsTheRest", {deliver({"A", "B"})}, {"presented A [B]", "peek A +1"}, {"B"}},
        {"TheSameReminderHandedOverTwiceWaitsOnce",
         {peekShowing(), deliver({"A", "A"}), deliver({"A"}), peekEnds(), peekEnds()},
         {"presented A []", "peek A +0"},
         {}},
        {"AReminderDueDuringAPeekWaitsForItsEndWithTheCountOfTheOthers",
         {peekShowing(), deliver({"A", "B"}), peekEnds()},
         {"presented A [B]", "peek A +1"},
         {"B"}},
        {"ThreeIdleRemindersComeOutOnePeekAtATime",
         {idleFor(120), deliver({"A", "B", "C"}), idleFor(3), userIsBack(), peekEnds(), peekEnds(), peekEnds()},
         {"presented A [BC]", "peek A +2", "presented B [C]", "peek B +1", "presented C []", "peek C +0"},
         {}},
        {"JustUnderTheIdleThresholdPeeks", {idleFor(119.9), deliver({"A"})}, {"presented A []", "peek A +0"}, {}},
        {"ALockedScreenKeepsAHighPriorityReminderButNotifiesAnOrdinaryOne",
         {locked(true), focusModeSendsNotifications(), deliver({"H", "A"})},
         {"presented A [H]", "notify A loud"},
         {"H"}},
        {"AHeadThatMustWaitHoldsBackOneBehindItThatWouldNotify",
         {locked(true), deliver({"H", "A"}), focusModeSendsNotifications(), userIsBack()},
         {},
         {"H", "A"}},
        {"AQueuedReminderBecomesANotificationOnceTheSettingIsOn",
         {idleFor(300), deliver({"A", "B"}), focusModeSendsNotifications(), userIsBack()},
         {"presented A B []", "notify A loud", "notify B loud"},
         {}},
        {"NotificationsOnEitherSideOfAWaitingReminderAreRecordedRunByRun",
         {peekShowing(), focusModeSendsNotifications(), deliver({"A", "B", "H", "C"})},
         {"presented A B []", "notify A loud", "notify B loud", "presented C [H]", "notify C loud"},
         {"H"}},
        {"NotificationsAheadOfAPeekGoOutFirst",
         {idleFor(300), deliver({"A", "B", "H"}), focusModeSendsNotifications(), idleFor(0), userIsBack()},
         {"presented A B [H]", "notify A loud", "notify B loud", "presented H []", "peek H +0"},
         {}},
        {"ANotificationGoesOutWhileAPeekIsOnScreen",
         {peekShowing(), focusModeSendsNotifications(), deliver({"A", "H"})},
         {"presented A []", "notify A loud"},
         {"H"}},
        {"AnActiveFocusKeepsOrdinaryRemindersAsPeeks",
         {[](World& w) {
              focusModeSendsNotifications()(w);
              // An active Focus, on top of the setting, turns A back into a peek.
              w.context.systemFocusActive = true;
          },
          deliver({"A"})},
         {"presented A []", "peek A +0"},
         {}},
        {"AnUnreadableFocusStateKeepsOrdinaryRemindersAsPeeks",
         {[](World& w) {
              focusModeSendsNotifications()(w);
              // The setting is on but the state is unreadable, so a locked screen keeps A queued
              // instead of notifying.
              w.context.focusStatusKnown = false;
          },
          locked(true), deliver({"A"})},
         {},
         {"A"}},
        {"AForgottenReminderNeverPeeks",
         {locked(true), deliver({"A", "B", "C"}), forget("B"), forget("A"), locked(false), userIsBack()},
         {"presented C []", "peek C +0"},
         {}},
        {"ForgettingDoesNotDrain",
         {peekShowing(), deliver({"A", "B"}), [](World& w) { w.presenter->busy = false; }, forget("A")},
         {},
         {"B"}},
        {"APushedOutReminderPeeksAgainFirstOnceThePeekEndsWithoutASecondRecord",
         {deliver({"A"}), peekShowing(), deliver({"B"}), pushedOut("A"), peekEnds(), peekEnds()},
         {"presented A []", "peek A +0", "peek A +1", "presented B []", "peek B +0"},
         {}},
        {"APushedOutReminderWaitsForTheUserToComeBack",
         {deliver({"A"}), pushedOut("A"), idleFor(300), peekEnds(), idleFor(0), userIsBack()},
         {"presented A []", "peek A +0", "peek A +0"},
         {}},
        {"APushedOutReminderThatNowNotifiesIsNotRecordedAgainButTheOthersAre",
         {deliver({"A"}), peekShowing(), deliver({"B"}), pushedOut("A"), focusModeSendsNotifications(), peekEnds()},
         {"presented A []", "peek A +0", "presented B []", "notify A loud", "notify B loud"},
         {}},
        {"APushedOutReminderAnsweredElsewhereNeverPeeksAgain",
         {deliver({"A"}), pushedOut("A"), forget("A"), peekEnds()},
         {"presented A []", "peek A +0"},
         {}},
        // Forgotten, it is forgotten whole: handed over anew, it is recorded anew.
        {"APushedOutReminderForgottenAndDueAgainIsRecordedAgain",
         {deliver({"A"}), pushedOut("A"), forget("A"), deliver({"A"}), peekEnds()},
         {"presented A []", "peek A +0", "presented A []", "peek A +0"},
         {}},
        {"PuttingBackOneAlreadyWaitingKeepsOneCopyStillToBeRecorded",
         {peekShowing(), deliver({"A"}), pushedOut("A"), peekEnds(), peekEnds()},
         {"presented A []", "peek A +0"},
         {}},
        {"PuttingBackDoesNotDrain",
         {deliver({"A"}), pushedOut("A"), [](World& w) { w.presenter->busy = false; }},
         {"presented A []", "peek A +0"},
         {"A"}},
        {"AnUnlockWithoutAFreePresenterShowsNothing",
         {locked(true), deliver({"A"}), locked(false), peekShowing(), userIsBack()},
         {},
         {"A"}},
    };
}

class DeliveryScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(DeliveryScenarioTest, Runs) {
    World world;
    // Each parameter gets a fresh World, so scenarios share no state.
    for (const Step& step : GetParam().steps) step(world);
    EXPECT_THAT(*world.log, ElementsAreArray(GetParam().log));
    EXPECT_THAT(titles(world.coordinator.queue()), ElementsAreArray(GetParam().queued));
}

// The scenario's name becomes the test name, so names must stay valid gtest identifiers, with
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(DeliveryCoordinator, DeliveryScenarioTest, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });

TEST(DeliveryCoordinatorTest, AsksForFreshFactsAtEveryDecision) {
    World world;
    world.presenter->busy = true;
    world.coordinator.deliver(world.named({"A", "B", "C"}));
    // One decision per reminder handed over; a busy presenter stops the drain before any decision.
    EXPECT_EQ(world.contextRequests, 3);
}

// A notifier during whose notification the screen locks: the decisions of one
// run are made before any of it is posted, and the next hand-over sees the lock.
class LockingNotifier : public SystemNotifying {
public:
    explicit LockingNotifier(World& world) : world_(world) {}
    void notify(const Reminder& reminder, bool) override {
        world_.log->push_back("notify " + reminder.title);
        // Resetting the context also clears the Focus setting, so later decisions neither notify
        // nor peek.
        world_.context = DeliveryContext{};
        world_.context.screenLocked = true;
    }

private:
    World& world_;
};

// Idle at 500 keeps A and B queued. Once the setting is on, userIsBack decides both on the
// unlocked facts before notify A locks the screen, so both notify as one recorded run. C is then
// decided on the locked, reset facts and stays queued without being recorded.
TEST(DeliveryCoordinatorTest, FactsThatChangeDuringARunDecideTheNextHandOver) {
    World world;
    int recordings = 0;
    DeliveryCoordinator coordinator(
        world.presenter, std::make_shared<LockingNotifier>(world), [&] { return world.context; },
        [&](const std::vector<Uuid>&) { ++recordings; });
    world.context.idleSeconds = 500;
    coordinator.deliver(world.named({"A", "B"}));
    focusModeSendsNotifications()(world);
    coordinator.userIsBack();
    EXPECT_THAT(*world.log, ElementsAre("notify A", "notify B"));
    EXPECT_EQ(recordings, 1);
    coordinator.deliver(world.named({"C"}));
    EXPECT_THAT(titles(coordinator.queue()), ElementsAre("C"));
    EXPECT_EQ(recordings, 1);
}

TEST(DeliveryCoordinatorTest, KeepsTheReminderAsItWasHandedOver) {
    World world;
    world.context.screenLocked = true;
    std::vector<Reminder> due = world.named({"A"});
    world.coordinator.deliver(due);
    // Changing the caller's vector after deliver leaves the queued reminder equal to the original,
    // so the coordinator holds its own copy.
    due[0].title = "changed later";
    ASSERT_EQ(world.coordinator.queue().size(), 1u);
    EXPECT_EQ(world.coordinator.queue()[0], world.reminders.at("A"));
}

} // namespace
} // namespace bramlo
