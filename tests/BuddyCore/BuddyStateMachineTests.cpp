/*
 * Checks the buddy state machine against an independent table of every allowed transition, across
 * all state and event pairs under both the late-night and reduce-motion flags. A `rest` target in
 * the table resolves to sleepy late at night and to idle otherwise, and any pair missing from the
 * table must be ignored. It also checks that `send` updates the held state only on accepted
 * events. Each timed state's duration and finishing event must match, with reduced motion
 * shortening some of them.
 */
#include "BuddyCore/BuddyStateMachine.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace bramlo {
namespace {

using S = BuddyState;
using E = BuddyEvent;

// `rest` stands for idle, or sleepy late at night.
constexpr std::optional<S> rest = std::nullopt;

struct Row {
    S from;
    E event;
    std::optional<S> to; // rest when empty
};

// Every transition there is; all other pairs are ignored.
const std::vector<Row> table = {
    {S::hidden, E::show, S::peekIn},
    {S::peekIn, E::peekInFinished, rest},
    {S::idle, E::lookAround, S::lookAround},
    {S::lookAround, E::lookAroundFinished, S::idle},
    {S::idle, E::greet, S::wave},
    {S::lookAround, E::greet, S::wave},
    {S::sleepy, E::greet, S::wave},
    {S::wave, E::waveFinished, rest},
    {S::peekIn, E::done, S::happy},
    {S::idle, E::done, S::happy},
    {S::lookAround, E::done, S::happy},
    {S::wave, E::done, S::happy},
    {S::sleepy, E::done, S::happy},
    {S::peekIn, E::snooze, S::sad},
    {S::idle, E::snooze, S::sad},
    {S::lookAround, E::snooze, S::sad},
    {S::wave, E::snooze, S::sad},
    {S::sleepy, E::snooze, S::sad},
    {S::peekIn, E::dismiss, S::peekOut},
    {S::idle, E::dismiss, S::peekOut},
    {S::lookAround, E::dismiss, S::peekOut},
    {S::wave, E::dismiss, S::peekOut},
    {S::sleepy, E::dismiss, S::peekOut},
    {S::happy, E::reactionFinished, S::peekOut},
    {S::sad, E::reactionFinished, S::peekOut},
    {S::happy, E::dismiss, S::peekOut},
    {S::sad, E::dismiss, S::peekOut},
    {S::peekOut, E::show, S::peekIn},
    {S::peekOut, E::peekOutFinished, S::hidden},
};

// Reference model: the first row matching the pair decides. With reduce motion a lookAround event
// is refused even from idle, and an empty target becomes sleepy or idle by the late-night flag; no
// matching row gives nullopt, meaning the event is ignored.
std::optional<S> expected(S from, E event, bool lateNight, bool reduceMotion) {
    for (const Row& row : table) {
        if (row.from != from || row.event != event) continue;
        if (reduceMotion && event == E::lookAround) return std::nullopt;
        return row.to ? *row.to : (lateNight ? S::sleepy : S::idle);
    }
    return std::nullopt;
}

// Covers the 2 × 2 flag combinations over every state and event, so a new enum case is checked
// against the table at once; the message names the failing pair and flags.
TEST(BuddyStateMachine, TransitionTableForEveryStateEventAndFlag) {
    for (bool lateNight : {false, true}) {
        for (bool reduceMotion : {false, true}) {
            for (S from : allCases<BuddyState>) {
                for (E event : allCases<BuddyEvent>) {
                    EXPECT_EQ(BuddyStateMachine::transition(from, event, lateNight, reduceMotion),
                              expected(from, event, lateNight, reduceMotion))
                        << rawValue(from) << " + " << rawValue(event) << (lateNight ? " late" : "")
                        << (reduceMotion ? " reduced" : "");
                }
            }
        }
    }
}

TEST(BuddyStateMachine, LookAroundReturnsToIdleEvenLateAtNight) {
    // lookAroundFinished has the fixed target idle, while waveFinished goes to rest and so becomes
    // sleepy late at night.
    EXPECT_EQ(BuddyStateMachine::transition(S::lookAround, E::lookAroundFinished, true, false), S::idle);
    EXPECT_EQ(BuddyStateMachine::transition(S::wave, E::waveFinished, true, false), S::sleepy);
}

TEST(BuddyStateMachine, SendKeepsTheStateForIgnoredEvents) {
    BuddyStateMachine machine{S::hidden, false, false};
    for (E event : {E::greet, E::done, E::dismiss, E::peekOutFinished}) EXPECT_EQ(machine.send(event), S::hidden);
    EXPECT_EQ(machine.send(E::show), S::peekIn);
    // greet has no row for peekIn, so the machine stays put.
    EXPECT_EQ(machine.send(E::greet), S::peekIn);
    EXPECT_EQ(machine.send(E::peekInFinished), S::idle);
    EXPECT_EQ(machine.state, S::idle);
}

TEST(BuddyStateMachine, DurationsAndFinishingEvents) {
    struct Case {
        S state;
        std::optional<double> normal;
        std::optional<double> reduced;
        std::optional<E> finish;
    };
    // Durations are in seconds, and hidden, idle and sleepy are untimed. Reduced motion shortens
    // peekIn, happy, sad and peekOut but leaves lookAround and wave unchanged.
    const Case cases[] = {
        {S::hidden, {}, {}, {}},
        {S::peekIn, 1.1, 0.35, E::peekInFinished},
        {S::idle, {}, {}, {}},
        {S::lookAround, 1.8, 1.8, E::lookAroundFinished},
        {S::wave, 1.3, 1.3, E::waveFinished},
        {S::happy, 1.1, 0.8, E::reactionFinished},
        {S::sad, 1.0, 0.8, E::reactionFinished},
        {S::sleepy, {}, {}, {}},
        {S::peekOut, 0.6, 0.3, E::peekOutFinished},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuddyStateMachine::duration(c.state, false), c.normal) << rawValue(c.state);
        EXPECT_EQ(BuddyStateMachine::duration(c.state, true), c.reduced) << rawValue(c.state);
        EXPECT_EQ(BuddyStateMachine::finishingEvent(c.state), c.finish) << rawValue(c.state);
        // A timed state's finishing event leaves it.
        if (c.finish) {
            EXPECT_NE(BuddyStateMachine::transition(c.state, *c.finish, false, false), std::nullopt);
        }
    }
}

} // namespace
} // namespace bramlo
