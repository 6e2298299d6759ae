/*
 * Tests the quick-add phrase detectors. repeatRule takes the first pattern in its list that
 * matches and returns the rule, the matched range and, for "every <day>", an extra value.
 * relativeOffset turns an "in N unit" phrase into seconds and a range. mentionsTime and
 * mentionsDay report whether a time or day is mentioned. The last test checks that the fast checks
 * in QuickAddMentions give the same answer as QuickAddMatching::matchesAnywhere, using the time
 * and day patterns, on fixed edge cases and on random text. Ranges are half-open and counted in
 * characters, not bytes.
 */
#include "Reminders/QuickAddMatching.h"
#include "Reminders/QuickAddMentions.h"
#include "Reminders/QuickAddParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unicode/locid.h>

namespace bramlo {
namespace {

using Match = QuickAddParser::RepeatMatch;

// Each expected Match is rule, range, then a value that is set only for "every <day>" matches. In
// "standup every weekday", "standup " is 8 characters, so the range starts at 8 and ends at 8 + 13
// = 21. In "gym Every  SATURDAY" the range {4, 11} covers "Every" and both spaces, so matching
// ignores case and accepts runs of spaces.
TEST(QuickAddRepeat, FindsTheFirstPatternOfTheListThatMatches) {
    struct Case {
        const char* text;
        std::optional<Match> expected;
    };
    for (const Case& c : {
             Case{"standup every weekday", Match{RepeatRule::weekdays, {8, 21}, std::nullopt}},
             Case{"standup every week day", Match{RepeatRule::weekdays, {8, 22}, std::nullopt}},
             Case{"standup every weekdays", Match{RepeatRule::weekdays, {8, 22}, std::nullopt}},
             Case{"standup on weekdays", Match{RepeatRule::weekdays, {8, 19}, std::nullopt}},
             Case{"standup weekdays", Match{RepeatRule::weekdays, {8, 16}, std::nullopt}},
             Case{"stretch every day", Match{RepeatRule::daily, {8, 17}, std::nullopt}},
             Case{"stretch daily", Match{RepeatRule::daily, {8, 13}, std::nullopt}},
             Case{"stretch everyday", Match{RepeatRule::daily, {8, 16}, std::nullopt}},
             Case{"review every week", Match{RepeatRule::weekly, {7, 17}, std::nullopt}},
             Case{"review weekly", Match{RepeatRule::weekly, {7, 13}, std::nullopt}},
             Case{"rent every month", Match{RepeatRule::monthly, {5, 16}, std::nullopt}},
             Case{"rent monthly", Match{RepeatRule::monthly, {5, 12}, std::nullopt}},
             // "every <day>" takes only "every " and leaves the day name for the date detector.
             Case{"gym every monday at 7am", Match{RepeatRule::weekly, {4, 10}, 2}},
             Case{"gym Every  SATURDAY", Match{RepeatRule::weekly, {4, 11}, 7}},
             // List order decides, not position: daily comes before weekly.
             Case{"weekly report daily", Match{RepeatRule::daily, {14, 19}, std::nullopt}},
             Case{"daily weekdays", Match{RepeatRule::weekdays, {6, 14}, std::nullopt}},
             // Character positions: the emoji with its modifier is one character.
             Case{"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD every day", Match{RepeatRule::daily, {2, 11}, std::nullopt}},
             Case{"everybody dance", std::nullopt}, Case{"every other day", std::nullopt},
             Case{"everyday\xCC\x81", std::nullopt}, // a combining mark glues onto the word
         }) {
        // Labels each failure with its input text, so a failing row in the loop can be identified.
        SCOPED_TRACE(c.text);
        // EXPECT_EQ on the optional checks presence and, when present, all three fields of the
        // Match at once.
        EXPECT_EQ(QuickAddParser::repeatRule(c.text), c.expected);
    }
}

// A match whose end falls inside a character is rejected and the search moves on. This differs
// from relativeOffset, where a rejected first match ends the search.
TEST(QuickAddRepeat, IgnoresAMatchThatEndsInsideACharacter) {
    // "y" and the skin-tone modifier form one character; the next pattern is tried.
    EXPECT_EQ(QuickAddParser::repeatRule("every day\xF0\x9F\x8F\xBD"), std::nullopt);
    // The daily match is rejected, so the weekly pattern, later in the list, supplies the result.
    const auto weekly = QuickAddParser::repeatRule("every day\xF0\x9F\x8F\xBD weekly");
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->rule, RepeatRule::weekly);
}

// Each row gives an amount (digits, "a"/"an" or a number word) and a unit spelling. Leading zeros
// are allowed: "in 007 mins" is 7 × 60 = 420 seconds. Zero, too large an amount, weeks, months, a
// non-ASCII digit and a match that ends inside a character all yield nullopt.
TEST(QuickAddRelative, ReadsAmountAndUnit) {
    struct Case {
        const char* text;
        // nullopt means no offset is expected for that text.
        std::optional<double> seconds;
    };
    for (const Case& c : {
             Case{"in 30 minutes", 1800},
             Case{"in 1 min", 60},
             Case{"in 5m", 300},
             Case{"in 2 hrs", 7200},
             Case{"in 1h", 3600},
             Case{"in 3 days", 3 * 86400},
             Case{"in 1 d", 86400},
             Case{"in 007 mins", 420},
             Case{"in an hour", 3600},
             Case{"in a day", 86400},
             Case{"in a min", 60},
             Case{"in one hour", 3600},
             Case{"in two days", 2 * 86400},
             Case{"in three hours", 3 * 3600},
             Case{"in five minutes", 300},
             Case{"in ten minutes", 600},
             Case{"in fifteen minutes", 900},
             Case{"in thirty mins", 1800},
             Case{"IN 10 MINUTES", 600},
             Case{"in  \t10 minutes", 600},
             // Not an offset.
             Case{"in 0 minutes", std::nullopt},
             Case{"in 1000 minutes", std::nullopt},
             Case{"in a while", std::nullopt},
             Case{"in a meeting", std::nullopt},
             Case{"in 4 weeks", std::nullopt},
             Case{"in 2 months", std::nullopt},
             Case{"begin 5 minutes", std::nullopt},
             Case{"in \xD9\xA5 minutes", std::nullopt}, // an Arabic-Indic five matches \d but is no number here
             Case{"in 5 minutes\xF0\x9F\x8F\xBD", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        const auto offset = QuickAddParser::relativeOffset(c.text);
        // ASSERT rather than EXPECT, so that *c.seconds below is only reached when both sides have
        // a value.
        ASSERT_EQ(offset.has_value(), c.seconds.has_value());
        if (offset) {
            EXPECT_EQ(offset->seconds, *c.seconds);
        }
    }
}

// The range is half-open in characters. "stretch " is 8 characters and "in 30 minutes" is 13, so
// the range is {8, 21}; " please" is left out.
TEST(QuickAddRelative, TakesOnlyTheFirstMatchAndCoversInAndTheUnit) {
    const auto offset = QuickAddParser::relativeOffset("stretch in 30 minutes please");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->range, (TextRange{8, 21}));
    // A first match that is no offset ends the search.
    EXPECT_EQ(QuickAddParser::relativeOffset("in 0 minutes or in 5 minutes"), std::nullopt);
}

// "5" alone is no time. "Next" counts as a day mention despite its capital. "noon" is a time word,
// not a day.
TEST(QuickAddPatterns, MentionTestsUseTheirPatterns) {
    EXPECT_TRUE(QuickAddParser::mentionsTime("5:30 P.M."));
    EXPECT_TRUE(QuickAddParser::mentionsTime("tonight"));
    EXPECT_FALSE(QuickAddParser::mentionsTime("5"));
    EXPECT_TRUE(QuickAddParser::mentionsDay("Next"));
    EXPECT_TRUE(QuickAddParser::mentionsDay("2026-04-15"));
    EXPECT_FALSE(QuickAddParser::mentionsDay("noon"));
    // relativePattern is found inside a longer text, so the match is not tied to the start of the
    // string.
    EXPECT_TRUE(QuickAddParser::matches(QuickAddParser::relativePattern(), "back in 5 min"));
}

// The parser reads "mentions a time" and "mentions a day" off a lowercased
// phrase with quicker checks than the patterns; ICU's search with the
// patterns is the reference they must agree with on any text.
TEST(QuickAddPatterns, PhraseMentionsAgreeWithThePatternSearch) {
    // The building blocks sit near the edges of the patterns: digits, time and date separators,
    // several kinds of whitespace, meridiem and ordinal spellings, an underscore as a word
    // character, day and month words, and non-ASCII letters, a combining mark and a non-ASCII
    // digit. These are where a byte-level check and Unicode-aware matching could disagree.
    const std::vector<std::string> pieces{"5",
                                          "12",
                                          "123",
                                          "2026",
                                          ":30",
                                          "-",
                                          "/",
                                          ":",
                                          ".",
                                          " ",
                                          "\t",
                                          "\v",
                                          "\n",
                                          "a",
                                          "p",
                                          "m",
                                          "am",
                                          "pm",
                                          "a.m.",
                                          "P.M",
                                          "st",
                                          "nd",
                                          "rd",
                                          "th",
                                          "_",
                                          "x",
                                          "today",
                                          "Mon",
                                          "monday",
                                          "sept",
                                          "sep",
                                          "may",
                                          "june",
                                          "dec",
                                          "this",
                                          "next",
                                          "night",
                                          "noon",
                                          "tonight",
                                          "Evening",
                                          ",",
                                          "@",
                                          "1st",
                                          "22nd",
                                          "\xC3\xA9",
                                          "\xE2\x84\xAA" /* KELVIN SIGN */,
                                          "\xC5\xBF" /* LONG S */,
                                          "\xCC\x81" /* combining acute */,
                                          "\xD9\xA5" /* ARABIC-INDIC FIVE */};
    // A fixed seed makes every run produce the same random texts, so a failure can be reproduced.
    std::mt19937 random(20260306);
    const auto check = [](const std::string& text) {
        // Both sides get the same root-locale lowercased phrase, as the parser supplies. A
        // language-specific case mapping could change the text differently.
        icu::UnicodeString phrase = icu::UnicodeString::fromUTF8(text);
        phrase.toLower(icu::Locale::getRoot());
        SCOPED_TRACE(text);
        // ASSERT inside the lambda returns only from the lambda. The failure is still recorded,
        // and later rounds keep running.
        ASSERT_EQ(QuickAddMentions::mentionsTime(phrase),
                  QuickAddMatching::matchesAnywhere(QuickAddParser::timePattern(), phrase));
        ASSERT_EQ(QuickAddMentions::mentionsDay(phrase),
                  QuickAddMatching::matchesAnywhere(QuickAddParser::dayPattern(), phrase));
    };
    // The fixed cases probe word boundaries (a letter or underscore glued before or after), too
    // many digits, partial meridiem forms, loose date forms and an ASCII control character between
    // a number and "pm".
    for (const char* edge :
         {"5\vpm", "5\x1Cpm", "5 \t\npm", "7 a.m.x",     "7 a.mx",      "7a.m",      "7am_", "x7pm",    "_7pm",
          "12:30", "123:30",  "1:305",    "x1:30",       "_1:30",       "1:30_",     "a:30", "noonish", "mid-night",
          "10/4",  "x1/2y",   "1-2-3",    "2026-04-15x", "x2026-04-15", "2026-4-15", "1st",  "01st",    "123rd",
          "x1st",  "1st_",    "may_",     "sept.",       "tues",        "this-week"}) {
        check(edge);
    }
    // random() % 7 gives 0 to 6 pieces, so the empty text is checked as well.
    for (int round = 0; round < 40000; ++round) {
        std::string text;
        for (size_t n = random() % 7; n > 0; --n) text += pieces[random() % pieces.size()];
        check(text);
    }
    // Any ASCII at all, control characters included.
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 11, and each byte is drawn from 0 to 127.
        std::string text(random() % 12, ' ');
        for (char& c : text) c = static_cast<char>(random() % 128);
        check(text);
    }
}

} // namespace
} // namespace bramlo
