// How a scripted voice chooses its line: the row for the occasion, the list
// for the personality, the variant or seed within it, the fallback, and the
// filling of placeholders.

#include "BuddyCore/ScriptedVoice.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>

namespace bramlo {
namespace {

class TestVoice final : public ScriptedVoice {
public:
    explicit TestVoice(VoiceScript script) : script_(std::move(script)) {}

private:
    const VoiceScript& script() const override { return script_; }
    VoiceScript script_;
};

// Each row's calm line names its row; the playful lists have one, two or three lines.
TestVoice namingVoice() {
    return TestVoice(VoiceScript{
        36,
        "Fallback.",
        {
            {VoiceRow::summaryClear, {"clear"}, {"p-clear"}},
            {VoiceRow::summaryWaiting, {"waiting {w} {things}"}, {"p0 {w}", "p1 {w}"}},
            {VoiceRow::summaryOverdue, {"overdue {w} {things} {o}"}, {"p0 {o}", "p1 {o}", "p2 {o}"}},
            {VoiceRow::dueNow, {"now {title}"}, {"p0"}},
            {VoiceRow::dueLate, {"late {title}"}, {"p0"}},
            {VoiceRow::missed, {"missed {n} {reminders}"}, {"p0"}},
            {VoiceRow::snoozedTomorrow, {"tomorrow"}, {"p0"}},
            {VoiceRow::snoozedSpan, {"span {span}"}, {"p0"}},
            {VoiceRow::added, {"added {title}"}, {"p0"}},
            {VoiceRow::quickAddPrompt, {"prompt"}, {"p0"}},
            {VoiceRow::completed, {"completed"}, {"p0"}},
            // welcome is left out on purpose: its lines come out empty.
        },
    });
}

TEST(VoicePick, EachOccasionSpeaksFromItsRow) {
    const TestVoice voice = namingVoice();
    struct Case {
        VoiceContext context;
        const char* expected;
    };
    for (const Case& c : {
             Case{VoiceContext::launchSummary(0, 0), "clear"},
             Case{VoiceContext::launchSummary(3, 0), "waiting 3 things"},
             Case{VoiceContext::launchSummary(1, 0), "waiting 1 thing"},
             Case{VoiceContext::launchSummary(0, 2), "overdue 0 things 2"}, // overdue wins over "nothing waiting"
             Case{VoiceContext::launchSummary(5, 1), "overdue 5 things 1"},
             Case{VoiceContext::reminderDue("Tea", 0), "now Tea"},
             Case{VoiceContext::reminderDue("Tea", 59), "now Tea"},
             Case{VoiceContext::reminderDue("Tea", 60), "late Tea"},
             Case{VoiceContext::reminderDue("Tea", 600), "late Tea"},
             Case{VoiceContext::missedWhileAway(1), "missed 1 reminder"},
             Case{VoiceContext::missedWhileAway(0), "missed 0 reminders"},
             Case{VoiceContext::snoozed(std::nullopt), "tomorrow"},
             Case{VoiceContext::snoozed(0), "span 0 minutes"}, // zero minutes is a span, not tomorrow
             Case{VoiceContext::snoozed(60), "span 1 hour"},
             Case{VoiceContext::added("  Tea\nfor two "), "added Tea for two"},
             Case{VoiceContext::added(""), "added that thing"},
             Case{VoiceContext::quickAddPrompt(), "prompt"},
             Case{VoiceContext::completed(), "completed"},
         }) {
        EXPECT_EQ(voice.line(c.context, Personality::calm, 0), c.expected);
    }
}

TEST(VoicePick, VariantsWrapAroundTheListInBothDirections) {
    const TestVoice voice = namingVoice();
    const VoiceContext overdue = VoiceContext::launchSummary(4, 2);
    ASSERT_EQ(voice.variantCount(overdue, Personality::playful), 3);
    struct Case {
        int variant;
        const char* expected;
    };
    for (const Case& c : {Case{0, "p0 2"}, Case{2, "p2 2"}, Case{3, "p0 2"}, Case{4, "p1 2"}, Case{-1, "p2 2"},
                          Case{-3, "p0 2"}, Case{-4, "p2 2"}, Case{INT_MAX, "p1 2"}, Case{INT_MIN, "p1 2"}}) {
        EXPECT_EQ(voice.line(overdue, Personality::playful, c.variant), c.expected) << c.variant;
    }
    // The calm list has one line: every variant lands on it.
    for (int variant : {0, 1, -1, INT_MIN}) {
        EXPECT_EQ(voice.line(overdue, Personality::calm, variant), "overdue 4 things 2");
    }
}

TEST(VoicePick, ASeedPicksItsRemainderModuloTheLineCount) {
    const TestVoice voice = namingVoice();
    const VoiceContext waiting = VoiceContext::launchSummary(3, 0); // two playful lines
    const VoiceContext overdue = VoiceContext::launchSummary(3, 1); // three playful lines
    const VoiceContext clear = VoiceContext::launchSummary(0, 0);   // one playful line
    EXPECT_EQ(voice.line(waiting, Personality::playful, VoiceSeed{3}), "p1 3");
    EXPECT_EQ(voice.line(waiting, Personality::playful, VoiceSeed{4}), "p0 3");
    EXPECT_EQ(voice.line(clear, Personality::playful, VoiceSeed{3}), "p-clear");
    // Seeds with the top bit set stay unsigned: 2^63 mod 3 is 2, 2^64 - 1 mod 3 is 0.
    EXPECT_EQ(voice.line(overdue, Personality::playful, VoiceSeed{std::uint64_t{1} << 63}), "p2 1");
    EXPECT_EQ(voice.line(overdue, Personality::playful, VoiceSeed{UINT64_MAX}), "p0 1");
    EXPECT_EQ(voice.line(waiting, Personality::playful, VoiceSeed{UINT64_MAX}), "p1 3");
}

TEST(VoicePick, AnOccasionWithoutLinesGivesTheFallback) {
    const TestVoice voice = namingVoice();
    for (Personality personality : {Personality::calm, Personality::playful}) {
        EXPECT_EQ(voice.variantCount(VoiceContext::welcome(), personality), 0);
        for (int variant : {0, 1, -7}) {
            EXPECT_EQ(voice.line(VoiceContext::welcome(), personality, variant), "Fallback.");
        }
        EXPECT_EQ(voice.line(VoiceContext::welcome(), personality, VoiceSeed{42}), "Fallback.");
    }
    const TestVoice silent(VoiceScript{36, "Hm.", {}});
    EXPECT_EQ(silent.line(VoiceContext::launchSummary(2, 1), Personality::playful, VoiceSeed{7}), "Hm.");
}

TEST(VoicePick, PlaceholdersAreFilledOnceAndOnlyWhenTheOccasionHasThem) {
    const TestVoice voice(VoiceScript{
        10,
        "Fallback.",
        {
            {VoiceRow::dueNow, {"“{title}” {w} {span} {nope} {"}, {}},
            {VoiceRow::added, {"{title}{title}"}, {}},
            {VoiceRow::summaryWaiting, {"{w} {things} {title}"}, {}},
        },
    });
    // A title that looks like a placeholder is printed as typed, never expanded.
    EXPECT_EQ(voice.line(VoiceContext::reminderDue("{span} {w}", 3), Personality::calm, 0),
              "“{span} {w}” {w} {span} {nope} {");
    EXPECT_EQ(voice.line(VoiceContext::added("Tea"), Personality::calm, 0), "TeaTea");
    // The title is cut with the script's own limit.
    EXPECT_EQ(voice.line(VoiceContext::added("Water the plants"), Personality::calm, 0),
              "Water the\u2026Water the\u2026");
    EXPECT_EQ(voice.line(VoiceContext::launchSummary(2, 0), Personality::calm, 0), "2 things {title}");
}

} // namespace
} // namespace bramlo
