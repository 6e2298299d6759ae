/*
 * Checks which greeting a launch gets: the welcome on any first run, whatever the counts;
 * otherwise the summary of waiting and overdue counts. No greeting at all when focus mode is on
 * and no high-priority reminder is overdue, or when the reminders could not be read.
 */
#include "AppCore/LaunchGreeting.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

// One table row: the inputs to LaunchGreeting::context and the voice context it must return, with
// nullopt meaning no greeting at all. remindersKnown defaults to true, so most rows leave it out.
struct Greeting {
    bool isFirstRun;
    WaitingSummary summary;
    bool focusModeEnabled;
    std::optional<VoiceContext> expected;
    bool remindersKnown = true;
};

TEST(LaunchGreetingTest, WelcomeFirstThenTheSummaryUnlessFocusModeHasNothingUrgentOrTheRemindersAreUnknown) {
    // The summary fields run waiting, overdue, high-priority overdue. So {4, 2, 1} with focus on
    // still greets, because one high-priority reminder is overdue, and the summary it gives
    // carries only 4 and 2.
    const std::vector<Greeting> cases{
        {true, {2, 2, 0}, false, VoiceContext::welcome()},
        {true, {2, 2, 1}, true, VoiceContext::welcome()},
        {false, {3, 1, 0}, false, VoiceContext::launchSummary(3, 1)},
        {false, {0, 0, 0}, false, VoiceContext::launchSummary(0, 0)},
        {false, {3, 1, 0}, true, std::nullopt},
        {false, {0, 0, 0}, true, std::nullopt},
        {false, {4, 2, 1}, true, VoiceContext::launchSummary(4, 2)},
        // The data file unreadable: the empty stand-in must not read as all clear.
        {false, {0, 0, 0}, false, std::nullopt, false},
        {false, {1, 1, 0}, false, std::nullopt, false},
        {true, {0, 0, 0}, false, VoiceContext::welcome(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.isFirstRun << " " << c.summary.waiting << "/" << c.summary.overdue << "/"
                     << c.summary.highPriorityOverdue << " " << c.focusModeEnabled << " " << c.remindersKnown);
        EXPECT_EQ(LaunchGreeting::context(c.isFirstRun, c.summary, c.focusModeEnabled, c.remindersKnown), c.expected);
    }
}

} // namespace
} // namespace bramlo
