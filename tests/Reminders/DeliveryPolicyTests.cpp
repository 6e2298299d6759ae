#include "Reminders/DeliveryPolicy.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

struct Case {
    bool highPriority, focusMode, focusActive, focusKnown, locked;
    double idle;
    DeliveryDecision expected;
};

TEST(DeliveryPolicy, DecisionTable) {
    const auto peek = DeliveryDecision::peek();
    const auto queue = DeliveryDecision::queue();
    const auto notify = DeliveryDecision::notify(false);
    const Case cases[] = {
        // Focus mode off: only the lock and idle time matter.
        {false, false, false, false, false, 0, peek},
        {false, false, false, true, false, 119.9, peek},
        {false, false, false, true, false, 120.0, queue},
        {false, false, false, true, true, 0, queue},
        // Focus mode on, status unknown: nothing is held back.
        {false, true, false, false, false, 0, peek},
        {false, true, false, false, true, 0, queue},
        // Focus mode on, known, no do-not-disturb: ordinary reminders are notified, even when locked or idle.
        {false, true, false, true, false, 0, notify},
        {false, true, false, true, true, 0, notify},
        {false, true, false, true, false, 500, notify},
        // Focus mode on, do-not-disturb active: peek, or wait.
        {false, true, true, true, false, 0, peek},
        {false, true, true, true, false, 120, queue},
        // High priority is never notified.
        {true, true, false, true, false, 0, peek},
        {true, true, false, true, true, 0, queue},
        {true, true, false, true, false, 120, queue},
    };
    for (const Case& c : cases) {
        const DeliveryContext context{c.focusMode, c.focusActive, c.focusKnown, c.locked, c.idle};
        EXPECT_EQ(DeliveryPolicy::decide(c.highPriority, context), c.expected)
            << "high " << c.highPriority << " focus " << c.focusMode << c.focusActive << c.focusKnown << " locked "
            << c.locked << " idle " << c.idle;
    }
}

TEST(DeliveryPolicy, NotifyDecisionsCompareByPassiveness) {
    EXPECT_EQ(DeliveryDecision::notify(true), DeliveryDecision::notify(true));
    EXPECT_NE(DeliveryDecision::notify(true), DeliveryDecision::notify(false));
    EXPECT_NE(DeliveryDecision::peek(), DeliveryDecision::queue());
}

} // namespace
} // namespace bramlo
