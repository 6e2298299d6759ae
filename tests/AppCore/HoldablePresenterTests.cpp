// Reminders held back while the menu panel is open: the coordinator sees a
// busy presenter, keeps them queued and unrecorded, and lets them out one peek
// at a time once the hold is lifted. Notifications go out regardless. The
// first-run welcome on screen holds nothing back: a reminder takes its place.
#include "AppCore/HoldablePresenter.h"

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

TEST(HoldablePresenterTest, IsBusyWhileThePeekIsOrTheHoldIsOn) {
    auto log = std::make_shared<testing::CallLog>();
    auto peek = std::make_shared<testing::ScriptedPresenter>(log);
    bool held = false;
    HoldablePresenter presenter(peek, [&] { return held; });
    struct Case {
        bool peekBusy;
        bool held;
        bool busy;
    };
    for (const Case c :
         {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}, Case{true, true, true}}) {
        peek->busy = c.peekBusy;
        held = c.held;
        EXPECT_EQ(presenter.isBusy(), c.busy) << "peek busy " << c.peekBusy << ", held " << c.held;
    }
}

TEST(HoldablePresenterTest, WithoutAHoldItIsThePeek) {
    auto log = std::make_shared<testing::CallLog>();
    auto peek = std::make_shared<testing::ScriptedPresenter>(log);
    HoldablePresenter presenter(peek, nullptr);
    EXPECT_FALSE(presenter.isBusy());
    presenter.showReminder(testing::reminderAt(utc(2026, 6, 10, 9), "UTC", RepeatRule::none, "A"), 3);
    EXPECT_THAT(*log, ElementsAre("peek A +3"));
    EXPECT_TRUE(presenter.isBusy());
}

// The coordinator behind a holdable presenter, the hold standing for the open
// menu panel. Presentation is logged with the titles still queued.
struct World : testing::NamedReminders {
    World() {
        for (const char* title : {"A", "B"}) add(title, false);
        add("H", true);
    }

    std::shared_ptr<testing::CallLog> log = std::make_shared<testing::CallLog>();
    std::shared_ptr<testing::ScriptedPresenter> peek = std::make_shared<testing::ScriptedPresenter>(log);
    bool panelOpen = false;
    // The peek shows the first-run welcome, which gives way to a reminder.
    bool welcomeShows = false;
    DeliveryContext context;
    std::shared_ptr<HoldablePresenter> presenter = makePresenter();
    DeliveryCoordinator coordinator{presenter, std::make_shared<testing::RecordingNotifier>(log),
                                    [this] { return context; }, [this](const std::vector<Uuid>& ids) {
                                        log->push_back(presentedLine(ids, coordinator.queue()));
                                    }};

    std::shared_ptr<HoldablePresenter> makePresenter() {
        auto made = std::make_shared<HoldablePresenter>(
            peek, [this] { return panelOpen; }, [this] { return welcomeShows; });
        made->onGiveWay = [this] {
            log->push_back("welcome gives way");
            welcomeShows = false;
        };
        return made;
    }
};

using Step = std::function<void(World&)>;

Step deliver(std::vector<std::string> titles) {
    return [titles](World& w) { w.coordinator.deliver(w.named(titles)); };
}
Step panelOpens() {
    return [](World& w) { w.panelOpen = true; };
}
// As the controller does once the panel has gone.
Step panelCloses() {
    return [](World& w) {
        w.panelOpen = false;
        w.coordinator.presenterDidFinish();
    };
}
Step peekEnds() {
    return [](World& w) {
        w.peek->busy = false;
        w.coordinator.presenterDidFinish();
    };
}
Step welcomeShows() {
    return [](World& w) {
        w.peek->busy = true;
        w.welcomeShows = true;
    };
}
Step userIsBack() {
    return [](World& w) { w.coordinator.userIsBack(); };
}
Step locked(bool on) {
    return [on](World& w) { w.context.screenLocked = on; };
}
Step focusModeSendsNotifications() {
    return [](World& w) {
        w.context.focusModeEnabled = true;
        w.context.focusStatusKnown = true;
        w.context.systemFocusActive = false;
    };
}

struct Scenario {
    std::string name;
    std::vector<Step> steps;
    std::vector<std::string> log;
    std::vector<std::string> queued;
};

void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

std::vector<Scenario> scenarios() {
    return {
        {"ADueReminderWaitsUnrecordedWhileThePanelIsOpen", {panelOpens(), deliver({"A"})}, {}, {"A"}},
        {"ClosingThePanelShowsTheFirstWithTheCountOfTheOthers",
         {panelOpens(), deliver({"A", "B"}), panelCloses()},
         {"presented A [B]", "peek A +1"},
         {"B"}},
        {"AHighPriorityReminderWaitsForThePanelToo", {panelOpens(), deliver({"H"})}, {}, {"H"}},
        {"TheUserComingBackDoesNotLiftTheHold", {panelOpens(), deliver({"A"}), userIsBack()}, {}, {"A"}},
        // Open on a peek that says "+1 more": the panel opens as the peek leaves,
        // and the next reminder waits until the user closes the panel.
        {"OpenFromAPeekWithMoreWaitingKeepsTheRestForAfterThePanel",
         {deliver({"A", "B"}), panelOpens(), peekEnds()},
         {"presented A [B]", "peek A +1"},
         {"B"}},
        {"OpenFromAPeekWithMoreWaitingShowsTheNextOnceThePanelCloses",
         {deliver({"A", "B"}), panelOpens(), peekEnds(), panelCloses()},
         {"presented A [B]", "peek A +1", "presented B []", "peek B +0"},
         {}},
        {"ThePanelClosingWhileAPeekIsOnScreenShowsNothingMore",
         {deliver({"A", "B"}), panelOpens(), panelCloses()},
         {"presented A [B]", "peek A +1"},
         {"B"}},
        {"AReminderThatMustWaitForTheUserStillWaitsOnceThePanelCloses",
         {panelOpens(), locked(true), deliver({"H"}), panelCloses()},
         {},
         {"H"}},
        // The first-run welcome waits for no time: the first reminder due takes
        // its place, the rest wait behind that reminder as behind any peek.
        {"ADueReminderTakesThePlaceOfTheWelcome",
         {welcomeShows(), deliver({"A", "B"})},
         {"presented A [B]", "welcome gives way", "peek A +1"},
         {"B"}},
        {"AReminderThatMustWaitForTheUserWaitsBehindTheWelcome",
         {welcomeShows(), locked(true), deliver({"H"})},
         {},
         {"H"}},
        {"TheWelcomeGivesWayOnceTheUserIsBack",
         {welcomeShows(), locked(true), deliver({"H"}), locked(false), userIsBack()},
         {"presented H []", "welcome gives way", "peek H +0"},
         {}},
        {"ThePanelHoldsRemindersBackWhateverTheWelcomeWouldDo",
         {welcomeShows(), panelOpens(), deliver({"A"})},
         {},
         {"A"}},
        {"UnderFocusAnOrdinaryReminderIsNotifiedWhileThePanelIsOpen",
         {panelOpens(), focusModeSendsNotifications(), deliver({"A", "H", "B"})},
         {"presented A []", "notify A loud", "presented B [H]", "notify B loud"},
         {"H"}},
    };
}

class PanelHoldScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(PanelHoldScenarioTest, Runs) {
    World world;
    for (const Step& step : GetParam().steps) step(world);
    EXPECT_THAT(*world.log, ElementsAreArray(GetParam().log));
    EXPECT_THAT(titles(world.coordinator.queue()), ElementsAreArray(GetParam().queued));
}

INSTANTIATE_TEST_SUITE_P(HoldablePresenter, PanelHoldScenarioTest, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace bramlo
