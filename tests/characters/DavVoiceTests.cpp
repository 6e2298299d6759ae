// Dav is the default buddy, so his lines are fixed word for word.

#include "characters/DavCharacter/DavVoice.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

// One row of expected lines for an occasion: the calm line and up to two playful lines, in variant
// order.
struct DavLines {
    VoiceContext context;
    const char* calm;
    const char* playful0;
    const char* playful1; // nullptr: the playful list has one line
};

TEST(DavVoice, SpeaksItsLinesVerbatim) {
    const DavVoice dav;
    for (const DavLines& row : {
             // Each row builds its context with fixed counts, minutes and titles, so every
             // filled-in line is known exactly.
             DavLines{VoiceContext::launchSummary(0, 0), "Systems clear.", "Systems clear. Nice work. 🤖", nullptr},
             DavLines{VoiceContext::launchSummary(3, 0), "3 things waiting.", "3 things waiting. 🤖",
                      "Scan complete: 3 things queued 🔎"},
             DavLines{VoiceContext::launchSummary(4, 1), "4 things waiting, 1 overdue.",
                      "4 things waiting, 1 overdue 🤖", "Scan: 4 things, 1 overdue ⚡"},
             DavLines{VoiceContext::reminderDue("Buy milk", 5), "“Buy milk” is due now.", "“Buy milk” is due now. 🔔",
                      "Beep boop! Time for “Buy milk” 🔔"},
             DavLines{VoiceContext::reminderDue("Buy milk", 90), "“Buy milk” is still waiting.",
                      "“Buy milk” is still waiting. 🤖", "Beep! “Buy milk” still needs you 👀"},
             DavLines{VoiceContext::missedWhileAway(2), "You missed 2 reminders.", "You missed 2 reminders. 🤖",
                      "Welcome back! 2 reminders queued 📋"},
             DavLines{VoiceContext::snoozed(std::nullopt), "I'll remind you tomorrow.", "I'll remind you tomorrow. 🌙",
                      "Moved to tomorrow. Beep! 🌙"},
             DavLines{VoiceContext::snoozed(15), "I'll scan again in 15 minutes.",
                      "I'll scan again in 15 minutes. 🤖", "Rescheduled: back in 15 minutes ⏰"},
             DavLines{VoiceContext::added("Buy milk"), "Added “Buy milk”.", "Added “Buy milk”. 🤖",
                      "Queued: “Buy milk” 📋"},
             DavLines{VoiceContext::quickAddPrompt(), "What should I add?", "What should I add? 🤖",
                      "Ready to log a new task 📝"},
             DavLines{VoiceContext::completed(), "Done. Systems updated.", "Done. Systems updated. 🤖",
                      "Task cleared. Beep boop! ✅"},
             DavLines{VoiceContext::welcome(), "I'm Dav, your assistant.", "I'm Dav, your assistant. 🤖",
                      "Hi, I'm Dav! Systems ready 👋"},
         }) {
        SCOPED_TRACE(row.calm);
        // Calm always has one variant. Playful has two unless the row's second line is nullptr, as
        // for the clear launch summary.
        EXPECT_EQ(dav.variantCount(row.context, Personality::calm), 1);
        EXPECT_EQ(dav.line(row.context, Personality::calm, 0), row.calm);
        EXPECT_EQ(dav.variantCount(row.context, Personality::playful), row.playful1 ? 2 : 1);
        EXPECT_EQ(dav.line(row.context, Personality::playful, 0), row.playful0);
        if (row.playful1) {
            EXPECT_EQ(dav.line(row.context, Personality::playful, 1), row.playful1);
        }
    }
}

TEST(DavVoice, FillsCountsSpansAndTitlesAtTheirEdges) {
    // Only calm variant 0 is checked here, where the filled-in count, span or title is the only
    // part that changes.
    const DavVoice dav;
    struct Case {
        VoiceContext context;
        const char* expected;
    };
    for (const Case& c : {
             // A waiting count of zero with overdue items still names both numbers instead of
             // giving the clear line.
             Case{VoiceContext::launchSummary(0, 2), "0 things waiting, 2 overdue."},
             Case{VoiceContext::launchSummary(1, 0), "1 thing waiting."},
             Case{VoiceContext::missedWhileAway(1), "You missed 1 reminder."},
             Case{VoiceContext::reminderDue("Buy milk", 59), "“Buy milk” is due now."},
             Case{VoiceContext::reminderDue("Buy milk", 60), "“Buy milk” is still waiting."},
             Case{VoiceContext::snoozed(1), "I'll scan again in 1 minute."},
             Case{VoiceContext::snoozed(59), "I'll scan again in 59 minutes."},
             Case{VoiceContext::snoozed(60), "I'll scan again in 1 hour."},
             Case{VoiceContext::snoozed(119), "I'll scan again in 1 hour."},
             Case{VoiceContext::snoozed(120), "I'll scan again in 2 hours."},
             Case{VoiceContext::added("Buy milk\nand eggs"), "Added “Buy milk and eggs”."},
             Case{VoiceContext::added(" \n\t\r\n "), "Added “that thing”."},
             Case{VoiceContext::added("Renew the passport before the summer"),
                  "Added “Renew the passport before the summer”."},
             Case{VoiceContext::added("Renew the passport before the summer!"),
                  "Added “Renew the passport before the summe…”."},
             // The cut falls just after a space, which goes before the ellipsis is added.
             Case{VoiceContext::reminderDue("Ask the bank about my new mortgage offer", 0),
                  "“Ask the bank about my new mortgage…” is due now."},
         }) {
        EXPECT_EQ(dav.line(c.context, Personality::calm, 0), c.expected);
    }
}

TEST(DavVoice, TheHelloSeedAndOtherSeedsPickByRemainder) {
    const DavVoice dav;
    // Seeds pick a playful variant by remainder over the variant count: 1 and 3 give variant 1 and
    // 98 gives variant 0. A one-variant list gives its only line for any seed.
    EXPECT_EQ(dav.line(VoiceContext::welcome(), Personality::playful, VoiceSeed{1}), "Hi, I'm Dav! Systems ready 👋");
    EXPECT_EQ(dav.line(VoiceContext::welcome(), Personality::playful, VoiceSeed{3}), "Hi, I'm Dav! Systems ready 👋");
    EXPECT_EQ(dav.line(VoiceContext::welcome(), Personality::playful, VoiceSeed{98}), "I'm Dav, your assistant. 🤖");
    EXPECT_EQ(dav.line(VoiceContext::welcome(), Personality::calm, VoiceSeed{3}), "I'm Dav, your assistant.");
    EXPECT_EQ(dav.line(VoiceContext::launchSummary(0, 0), Personality::playful, VoiceSeed{3}),
              "Systems clear. Nice work. 🤖");
}

} // namespace
} // namespace bramlo
