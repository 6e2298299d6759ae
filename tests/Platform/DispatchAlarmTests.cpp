/*
 * Tests DispatchAlarm, a one-shot alarm that runs a handler on the event loop at a wall-clock
 * Date. setAlarm arms it with a date and handler, replacing any armed alarm, or cancels it when
 * given no date. isArmed tells whether a firing is pending, and clockWasSet re-arms after the
 * system clock steps. Handlers run only while the loop is processed by processEventsUntil or
 * processEventsFor, and the timing checks only that a firing comes no earlier than its date.
 */
#include "Platform/linux/DispatchAlarm.h"

#include "PlatformTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bramlo {
namespace {

using testing::processEventsFor;
using testing::processEventsUntil;

// Each handler notes its name and the wall-clock instant it ran.
struct Firings {
    struct Firing {
        std::string name;
        Date at;
    };
    // Firings in the order the handlers ran, each with its name and the instant of the call.
    std::vector<Firing> list;

    std::function<void()> handler(std::string name) {
        // Records the name with Date::now() taken at the moment the alarm calls the handler, not
        // when it was armed.
        return [this, name] { list.push_back({name, Date::now()}); };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& firing : list) result.push_back(firing.name);
        return result;
    }
};

using Names = std::vector<std::string>;

TEST(DispatchAlarmTest, FiresOnceNoEarlierThanItsDate) {
    DispatchAlarm alarm;
    Firings firings;
    const Date due = Date::now() + 0.3;
    alarm.setAlarm(due, firings.handler("due"));
    EXPECT_TRUE(alarm.isArmed());

    ASSERT_TRUE(processEventsUntil([&] { return !firings.list.empty(); }));
    // Only an early firing fails here; a late one is allowed.
    EXPECT_GE(firings.list[0].at, due);
    EXPECT_FALSE(alarm.isArmed());
    // Waiting longer after the firing shows the alarm is one-shot: no second entry appears.
    processEventsFor(200);
    EXPECT_EQ(firings.names(), Names{"due"});
}

TEST(DispatchAlarmTest, PastDatesAndTheEpochItselfFireOnTheNextTurnOfTheLoop) {
    // A zero deadline would disarm the timer instead of firing it; the epoch and
    // dates before it must fire all the same.
    for (const Date date : {Date::now() - 3600, Date::fromUnixSeconds(0), Date::fromUnixSeconds(-5e9),
                            Date::fromUnixSeconds(1e-12), Date::now()}) {
        DispatchAlarm alarm;
        Firings firings;
        alarm.setAlarm(date, firings.handler("past"));
        EXPECT_TRUE(firings.list.empty()) << "never inside setAlarm";
        ASSERT_TRUE(processEventsUntil([&] { return !firings.list.empty(); })) << date.isoString();
        // The extra 50 ms shows that each of these dates fires exactly once.
        processEventsFor(50);
        EXPECT_EQ(firings.names(), Names{"past"}) << date.isoString();
    }
}

TEST(DispatchAlarmTest, ASecondAlarmReplacesTheFirst) {
    DispatchAlarm alarm;
    Firings firings;
    alarm.setAlarm(Date::now() + 0.1, firings.handler("first"));
    // The first handler is dropped on replacement. After waiting past both dates, only "second" is
    // recorded.
    alarm.setAlarm(Date::now() + 0.3, firings.handler("second"));
    ASSERT_TRUE(processEventsUntil([&] { return !firings.list.empty(); }));
    processEventsFor(300);
    EXPECT_EQ(firings.names(), Names{"second"});

    // An earlier date replacing a later one, and a past date replacing a future one.
    firings.list.clear();
    alarm.setAlarm(Date::now() + 3600, firings.handler("late"));
    // A past date replacing one an hour ahead fires on the next turn of the loop, without waiting
    // for the later date.
    alarm.setAlarm(Date::now() - 1, firings.handler("now"));
    ASSERT_TRUE(processEventsUntil([&] { return !firings.list.empty(); }));
    processEventsFor(100);
    EXPECT_EQ(firings.names(), Names{"now"});
}

TEST(DispatchAlarmTest, ReplacingAnAlarmThatHasAlreadyExpiredButNotRunStillSilencesIt) {
    // The first deadline passes while the loop is busy; the timer's descriptor is
    // readable when the second alarm replaces it.
    DispatchAlarm alarm;
    Firings firings;
    alarm.setAlarm(Date::now() - 1, firings.handler("expired"));
    // The two calls come back to back with no turn of the loop between them, so the expired alarm
    // never gets a chance to run.
    alarm.setAlarm(Date::now() + 0.2, firings.handler("replacement"));
    ASSERT_TRUE(processEventsUntil([&] { return !firings.list.empty(); }));
    processEventsFor(100);
    EXPECT_EQ(firings.names(), Names{"replacement"});
}

TEST(DispatchAlarmTest, NoDateCancelsAndCancellingNothingIsHarmless) {
    DispatchAlarm alarm;
    Firings firings;
    // With no date, nothing is armed and the handler is not run. The later nullopt drops the armed
    // "cancelled" alarm before its 0.1 s pass.
    alarm.setAlarm(std::nullopt, firings.handler("never"));
    EXPECT_FALSE(alarm.isArmed());
    alarm.setAlarm(Date::now() + 0.1, firings.handler("cancelled"));
    alarm.setAlarm(std::nullopt, firings.handler("never"));
    EXPECT_FALSE(alarm.isArmed());
    processEventsFor(400);
    EXPECT_TRUE(firings.list.empty());
}

TEST(DispatchAlarmTest, DestroyingAnArmedAlarmCancelsIt) {
    Firings firings;
    auto alarm = std::make_unique<DispatchAlarm>();
    alarm->setAlarm(Date::now() + 0.1, firings.handler("destroyed"));
    alarm->setAlarm(Date::now() - 1, firings.handler("destroyed too"));
    // The alarm is destroyed before the loop runs, so neither the pending handler nor the
    // already-due one fires.
    alarm.reset();
    processEventsFor(400);
    EXPECT_TRUE(firings.list.empty());
}

TEST(DispatchAlarmTest, TheHandlerMayArmTheNextAlarm) {
    DispatchAlarm alarm;
    Firings firings;
    // The handler re-arms the same alarm from inside its own call. If firing disarmed the alarm
    // after the handler returned, "next" would be lost.
    alarm.setAlarm(Date::now(), [&] {
        firings.list.push_back({"first", Date::now()});
        alarm.setAlarm(Date::now() + 0.1, firings.handler("next"));
    });
    ASSERT_TRUE(processEventsUntil([&] { return firings.list.size() == 2; }));
    processEventsFor(200);
    EXPECT_EQ(firings.names(), (Names{"first", "next"}));
}

TEST(DispatchAlarmTest, AfterAClockStepAnArmedAlarmStillFiresOnceAtItsDate) {
    DispatchAlarm alarm;
    Firings firings;
    const Date due = Date::now() + 0.3;
    alarm.setAlarm(due, firings.handler("due"));
    // Two clock steps in a row must neither duplicate the firing nor lose it.
    alarm.clockWasSet();
    alarm.clockWasSet();
    EXPECT_TRUE(alarm.isArmed());
    ASSERT_TRUE(processEventsUntil([&] { return !firings.list.empty(); }));
    EXPECT_GE(firings.list[0].at, due);
    processEventsFor(200);
    EXPECT_EQ(firings.names(), Names{"due"});
}

TEST(DispatchAlarmTest, AClockStepPastTheDeadlineFiresAtOnce) {
    // A clock stepped past the deadline looks, to the timer, like a deadline in
    // the past: armed again, it fires on the next turn of the loop.
    DispatchAlarm alarm;
    Firings firings;
    alarm.setAlarm(Date::now() - 10, firings.handler("overtaken"));
    alarm.clockWasSet();
    ASSERT_TRUE(processEventsUntil([&] { return !firings.list.empty(); }));
    processEventsFor(100);
    EXPECT_EQ(firings.names(), Names{"overtaken"});
}

TEST(DispatchAlarmTest, AClockStepWithNothingArmedOrAfterFiringFiresNothing) {
    DispatchAlarm alarm;
    Firings firings;
    alarm.clockWasSet();
    // A clock step with nothing armed must not fire anything, and this alarm then fires normally.
    alarm.setAlarm(Date::now(), firings.handler("once"));
    ASSERT_TRUE(processEventsUntil([&] { return !firings.list.empty(); }));
    alarm.clockWasSet();
    alarm.setAlarm(Date::now() + 0.05, firings.handler("cancelled"));
    // Cancelling with an empty handler. The clock step that follows must not revive "cancelled" or
    // re-run "once".
    alarm.setAlarm(std::nullopt, {});
    alarm.clockWasSet();
    processEventsFor(300);
    EXPECT_EQ(firings.names(), Names{"once"});
}

} // namespace
} // namespace bramlo
