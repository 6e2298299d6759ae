#include "Reminders/QuickAddParser.h"
#include "TestSupport/Dates.h"
#include "TestSupport/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace bramlo {
namespace {

using testing::at;
using testing::calendarIn;

const std::string newYork = "America/New_York";

Date ny(int y, int mo, int d, int h = 0, int mi = 0) { return at(newYork, y, mo, d, h, mi); }

// Thursday 5 March 2026, 10:00 in New York; clocks go forward on Sunday the 8th.
const Date thursday = ny(2026, 3, 5, 10, 0);

std::optional<QuickAddResult> parse(const std::string& text, Date now = thursday, const std::string& zone = newYork) {
    return QuickAddParser(calendarIn(zone)).parse(text, now);
}

QuickAddResult reminder(std::string title, Date due, RepeatRule rule = RepeatRule::none) {
    return QuickAddResult::reminder(ReminderDraft{std::move(title), std::nullopt, due, rule, true});
}

QuickAddResult anchored(QuickAddResult result, Date anchor) {
    ReminderDraft draft = *result.reminderDraft();
    draft.anchorDate = anchor;
    return QuickAddResult::reminder(std::move(draft));
}

QuickAddResult todo(std::string title) { return QuickAddResult::todo(std::move(title)); }

struct Case {
    const char* text;
    std::optional<QuickAddResult> expected;
    Date now = thursday;
    std::string zone = newYork;
};

void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(c.text, c.now, c.zone), c.expected);
    }
}

TEST(QuickAddParser, EmptyTextGivesNothingAndTextWithoutATimeATodo) {
    expectAll({
        {"", std::nullopt},
        {"   \t\n ", std::nullopt},
        {"!!!", std::nullopt},
        {" ! ! ", std::nullopt},
        {"buy milk", todo("buy milk")},
        {"  buy   milk\t", todo("buy milk")},
        {"buy \t milk", todo("buy milk")},
        {"buy milk!", todo("buy milk")},
        // A repeat phrase alone does not make a reminder, and stays in the title.
        {"water plants every day", todo("water plants every day")},
        {"backup laptop   monthly", todo("backup laptop monthly")},
        // Ordinary words and bare numbers are no dates.
        {"may I borrow the car", todo("may I borrow the car")},
        {"buy sun cream", todo("buy sun cream")},
        {"next steps for the project", todo("next steps for the project")},
        {"march forward", todo("march forward")},
        {"sat down", todo("sat down")},
        {"call 555 1234", todo("call 555 1234")},
    });
}

TEST(QuickAddParser, RelativeOffsetsCountFromNow) {
    expectAll({
        {"stretch in 30 minutes", reminder("stretch", thursday + 1800)},
        {"in an hour call bank", reminder("call bank", thursday + 3600)},
        {"in 2 days", reminder("Reminder", thursday + 2 * 86400)},
        // An offset wins over a date phrase, which then stays in the title.
        {"call bank tomorrow in 2 hours", reminder("call bank tomorrow", thursday + 7200)},
        // "in 0 minutes" is no offset, and nothing else says when.
        {"in 0 minutes", todo("in 0 minutes")},
        {"in 0 minutes call at 5pm", reminder("0 minutes call", ny(2026, 3, 5, 17, 0))},
    });
}

TEST(QuickAddParser, DatePhrasesBecomeDueDates) {
    expectAll({
        {"call bank tomorrow 5pm", reminder("call bank", ny(2026, 3, 6, 17, 0))},
        {"call bank tomorrow 5pm!!", reminder("call bank", ny(2026, 3, 6, 17, 0))},
        // A time alone: today, or tomorrow once it has passed (now counts as passed).
        {"call at 5pm", reminder("call", ny(2026, 3, 5, 17, 0))},
        {"call at 8am", reminder("call", ny(2026, 3, 6, 8, 0))},
        {"call at 10:00", reminder("call", ny(2026, 3, 6, 10, 0))},
        {"pay the babysitter at midnight", reminder("pay the babysitter", ny(2026, 3, 6, 0, 0))},
        // A day alone: 9:00, or the next full hour on a today that is past 9:00.
        {"call mom friday", reminder("call mom", ny(2026, 3, 6, 9, 0))},
        {"call mom today", reminder("call mom", ny(2026, 3, 5, 11, 0))},
        {"call mom today", reminder("call mom", ny(2026, 3, 5, 9, 0)), ny(2026, 3, 5, 7, 30)},
        {"call mom today", reminder("call mom", ny(2026, 3, 5, 10, 0)), ny(2026, 3, 5, 9, 0)},
        {"rent on the 5th", reminder("rent", ny(2026, 3, 5, 11, 0))},
        {"pay bills end of month", reminder("pay bills", ny(2026, 3, 31, 9, 0))},
        {"clean the garage this weekend", reminder("clean the garage", ny(2026, 3, 7, 9, 0))},
        // A day alone in the past stays there.
        {"call mom yesterday", reminder("call mom", ny(2026, 3, 4, 9, 0))},
        // A phrase with both a day and a time keeps the detector's instant, past or not.
        {"call bank tomorrow morning", reminder("call bank", ny(2026, 3, 6, 9, 0))},
        {"call bank tonight", reminder("call bank", ny(2026, 3, 5, 20, 0))},
        {"call bank tonight", reminder("call bank", ny(2026, 3, 5, 20, 0)), ny(2026, 3, 5, 23, 0)},
        {"call bank yesterday 5pm", reminder("call bank", ny(2026, 3, 4, 17, 0))},
        {"taxes 2025-12-01 at 9am", reminder("taxes", ny(2025, 12, 1, 9, 0))},
        // Only a date phrase: the fallback title.
        {"tomorrow at 5pm", reminder("Reminder", ny(2026, 3, 6, 17, 0))},
        // Titles lose the words that only introduced the phrase.
        {"dentist on friday at 9:30am", reminder("dentist", ny(2026, 3, 6, 9, 30))},
        {"the report tomorrow", reminder("report", ny(2026, 3, 6, 9, 0))},
        {"call the bank tomorrow", reminder("call the bank", ny(2026, 3, 6, 9, 0))},
        {"tomorrow: call bank -", reminder("call bank", ny(2026, 3, 6, 9, 0))},
        {"movie night saturday at 8pm", reminder("movie night", ny(2026, 3, 7, 20, 0))},
        {"dinner at 7 tonight", reminder("dinner", ny(2026, 3, 5, 19, 0))},
        {"haircut next saturday at 10am", reminder("haircut", ny(2026, 3, 14, 10, 0))},
    });
}

// The hour the user typed, with or without a.m. or p.m.: after "at" or before
// "o'clock" a bare hour is a time, 1 to 6 in the afternoon, 7 to 11 in the
// morning, 12 at noon, unless a leading zero or a part of the day says
// otherwise; the phrase leaves the title; a time without a day that has passed
// today is tomorrow. Any other number stays text.
TEST(QuickAddParser, HearsTheHourTyped) {
    using R = RepeatRule;
    const Date saturday = ny(2026, 3, 7, 10, 0);
    const Date early = ny(2026, 3, 5, 7, 45);
    const std::string tokyo = "Asia/Tokyo";
    const std::string kolkata = "Asia/Kolkata";
    const std::string london = "Europe/London";
    expectAll({
        {"meeting at 9", reminder("meeting", ny(2026, 3, 6, 9, 0))},
        {"every weekday at 8 stand-up", reminder("stand-up", ny(2026, 3, 6, 8, 0), R::weekdays)},
        {"call mum at 5 tomorrow", reminder("call mum", ny(2026, 3, 6, 17, 0))},
        {"dentist on tuesday at 3", reminder("dentist", ny(2026, 3, 10, 15, 0))},
        {"pick up kids at 3:15", reminder("pick up kids", ny(2026, 3, 5, 15, 15))},
        {"call bank at 4:30", reminder("call bank", ny(2026, 3, 5, 16, 30))},
        // Not passed yet: today.
        {"meeting at 9", reminder("meeting", ny(2026, 3, 5, 9, 0)), early},
        {"every weekday at 8 stand-up", reminder("stand-up", ny(2026, 3, 5, 8, 0), R::weekdays), early},
        // Now itself counts as passed.
        {"dentist at 10", reminder("dentist", ny(2026, 3, 6, 10, 0))},
        {"meet at 5", reminder("meet", ny(2026, 3, 5, 17, 0))},
        {"at 6", reminder("Reminder", ny(2026, 3, 5, 18, 0))},
        {"lunch at 12", reminder("lunch", ny(2026, 3, 5, 12, 0))},
        {"At 1 call dad", reminder("Call dad", ny(2026, 3, 5, 13, 0))},
        {"call at 9:45", reminder("call", ny(2026, 3, 6, 9, 45))},
        {"brunch @ 11 with Sam", reminder("brunch with Sam", ny(2026, 3, 5, 11, 0))},
        {"tea at 4 o'clock", reminder("tea", ny(2026, 3, 5, 16, 0))},
        {"tea 4 o'clock tomorrow", reminder("tea", ny(2026, 3, 6, 16, 0))},
        {"tea at 4 o\u2019clock", reminder("tea", ny(2026, 3, 5, 16, 0))},
        {"party dec 24 at 7", reminder("party", ny(2026, 12, 24, 7, 0))},
        {"pay rent on the 1st at 9", reminder("pay rent", ny(2026, 4, 1, 9, 0))},
        // A leading zero, or hour 0 or 13 to 23: the 24-hour clock.
        {"pills at 07:30", reminder("pills", ny(2026, 3, 6, 7, 30))},
        {"pills 03:15", reminder("pills", ny(2026, 3, 6, 3, 15))},
        {"night bus 00:30", reminder("night bus", ny(2026, 3, 6, 0, 30))},
        {"call 17:00", reminder("call", ny(2026, 3, 5, 17, 0))},
        // A part of the day decides.
        {"call tonight at 9", reminder("call", ny(2026, 3, 5, 21, 0))},
        {"run tomorrow morning at 6", reminder("run", ny(2026, 3, 6, 6, 0))},
        {"run at 6 in the morning", reminder("run", ny(2026, 3, 6, 6, 0))},
        {"call at 11 at night", reminder("call", ny(2026, 3, 5, 23, 0))},
        // With a repeat: the first occurrence at that hour.
        {"gym every monday at 6", reminder("gym", ny(2026, 3, 9, 18, 0), R::weekly)},
        {"water plants every day at 8", reminder("water plants", ny(2026, 3, 6, 8, 0), R::daily)},
        {"every weekday at 8 stand-up", reminder("stand-up", ny(2026, 3, 9, 8, 0), R::weekdays), saturday},
        {"rent monthly on the 1st at 9", reminder("rent", ny(2026, 4, 1, 9, 0), R::monthly)},
        // Numbers that are no hours stay in the text.
        {"buy 2 apples", todo("buy 2 apples")},
        {"read chapter 12", todo("read chapter 12")},
        {"top 10 list", todo("top 10 list")},
        {"gate at 13", todo("gate at 13")},
        {"meet at 0", todo("meet at 0")},
        {"buy 2 apples every day", todo("buy 2 apples every day")},
        {"buy 5 apples tomorrow", reminder("buy 5 apples", ny(2026, 3, 6, 9, 0))},
        {"room 12 at 5pm", reminder("room 12", ny(2026, 3, 5, 17, 0))},
        {"read chapter 12 at 9", reminder("read chapter 12", ny(2026, 3, 6, 9, 0))},
        // In other zones, and across the change to summer time.
        {"call mum at 5 tomorrow", reminder("call mum", at(tokyo, 2026, 3, 6, 17, 0)), at(tokyo, 2026, 3, 5, 10, 0),
         tokyo},
        {"pick up kids at 3:15", reminder("pick up kids", at(kolkata, 2026, 3, 5, 15, 15)),
         at(kolkata, 2026, 3, 5, 10, 0), kolkata},
        {"call at 1:30", reminder("call", at(london, 2026, 3, 29, 13, 30)), at(london, 2026, 3, 29, 9, 0), london},
        {"pills at 01:30", reminder("pills", testing::utc(2026, 3, 29, 1, 30)), at(london, 2026, 3, 28, 9, 0), london},
        {"pills at 02:30", reminder("pills", testing::utc(2026, 3, 8, 7, 30)), saturday},
        {"meeting at 9", reminder("meeting", ny(2026, 3, 8, 9, 0)), saturday},
    });
}

// A day of the month is read with or without "the"; once it has gone by this
// month it is next month's. An ordinal that counts something stays in the title.
TEST(QuickAddParser, ReadsADayOfTheMonthWithOrWithoutThe) {
    const Date friday = ny(2026, 3, 6, 10, 0);
    expectAll({
        {"pay rent on 5th at 3pm", reminder("pay rent", ny(2026, 4, 5, 15, 0)), friday},
        {"pay rent on the 5th at 3pm", reminder("pay rent", ny(2026, 4, 5, 15, 0)), friday},
        {"pay rent 5th", reminder("pay rent", ny(2026, 4, 5, 9, 0)), friday},
        {"pay rent by 31st", reminder("pay rent", ny(2026, 3, 31, 9, 0)), friday},
        {"dinner 21st at 7pm", reminder("dinner", ny(2026, 3, 21, 19, 0)), friday},
        {"call bank 3pm on 22nd", reminder("call bank", ny(2026, 3, 22, 15, 0)), friday},
        // Today: the next full hour.
        {"pay rent on 6th", reminder("pay rent", ny(2026, 3, 6, 11, 0)), friday},
        {"visit the 3rd floor at 5pm", reminder("visit the 3rd floor", ny(2026, 3, 6, 17, 0)), friday},
        {"finish 2nd draft tomorrow", reminder("finish 2nd draft", ny(2026, 3, 7, 9, 0)), friday},
        {"my 21st birthday", todo("my 21st birthday"), friday},
        {"5th avenue at 5pm", reminder("5th avenue", ny(2026, 3, 6, 17, 0)), friday},
    });
}

TEST(QuickAddParser, RepeatPhrasesSetTheRuleAndTheFirstOccurrence) {
    const Date saturday = ny(2026, 3, 7, 10, 0);
    expectAll({
        {"water plants every day at 8am", reminder("water plants", ny(2026, 3, 6, 8, 0), RepeatRule::daily)},
        {"gym every monday at 7am", reminder("gym", ny(2026, 3, 9, 7, 0), RepeatRule::weekly)},
        {"review every friday", reminder("review", ny(2026, 3, 6, 9, 0), RepeatRule::weekly)},
        // Typed on a Saturday, a weekday reminder starts on Monday.
        {"standup every weekday at 9am", reminder("standup", ny(2026, 3, 9, 9, 0), RepeatRule::weekdays), saturday},
        {"standup on weekdays 7pm", reminder("standup", ny(2026, 3, 9, 19, 0), RepeatRule::weekdays), saturday},
        // The date moves to the named weekday.
        {"yoga every friday 2026-03-02 at 7am", reminder("yoga", ny(2026, 3, 6, 7, 0), RepeatRule::weekly)},
        // A repeating reminder whose date has passed starts at its first occurrence after now.
        {"pay rent monthly 2026-01-31", reminder("pay rent", ny(2026, 3, 31, 9, 0), RepeatRule::monthly)},
        {"journal daily yesterday 9pm", reminder("journal", ny(2026, 3, 5, 21, 0), RepeatRule::daily)},
        {"review weekly yesterday 9am", reminder("review", ny(2026, 3, 11, 9, 0), RepeatRule::weekly)},
    });
}

// Sentence punctuation after a cut phrase: the word that introduced the phrase
// goes all the same, and the marks go with the phrase at either end of the
// title; between two parts of the title a clause mark stays with the part
// before. Punctuation that belongs to the title's own words stays.
TEST(QuickAddParser, PunctuationLeftByACutPhraseLeavesNoRubbish) {
    expectAll({
        {"Dentist on Friday.", reminder("Dentist", ny(2026, 3, 6, 9, 0))},
        {"Pick up kids at 3.", reminder("Pick up kids", ny(2026, 3, 5, 15, 0))},
        {"meet Tom at 10:00 tomorrow.", reminder("meet Tom", ny(2026, 3, 6, 10, 0))},
        {"call mom at 5?", reminder("call mom", ny(2026, 3, 5, 17, 0))},
        {"stretch in 30 minutes.", reminder("stretch", thursday + 1800)},
        {"book flights tomorrow at 9am...", reminder("book flights", ny(2026, 3, 6, 9, 0))},
        {"call mom (tomorrow at 5pm)", reminder("call mom", ny(2026, 3, 6, 17, 0))},
        {"call mom on friday (about cake)", reminder("call mom (about cake)", ny(2026, 3, 6, 9, 0))},
        {"Email Dr. Smith at 4pm", reminder("Email Dr. Smith", ny(2026, 3, 5, 16, 0))},
        {"Finish ch. 3 reading tomorrow", reminder("Finish ch. 3 reading", ny(2026, 3, 6, 9, 0))},
        {"buy milk, eggs. tomorrow", reminder("buy milk, eggs.", ny(2026, 3, 6, 9, 0))},
    });
    // Every mark, after a phrase at the end, at the start and in the middle.
    for (const std::string mark : {".", "?", "?!", "...", "\xE2\x80\xA6", ",", ";", ":", ".)"}) {
        SCOPED_TRACE(mark);
        EXPECT_EQ(parse("call mom at 5" + mark), reminder("call mom", ny(2026, 3, 5, 17, 0)));
        EXPECT_EQ(parse("tomorrow at 9am" + mark + " call mom"), reminder("call mom", ny(2026, 3, 6, 9, 0)));
        const std::string between = mark == ".)" ? "" : mark;
        EXPECT_EQ(parse("call mom on friday" + mark + " bring cake"),
                  reminder("call mom" + between + " bring cake", ny(2026, 3, 6, 9, 0)));
    }
}

// Every written form of every weekday names that day, with the time after it
// kept, and repeats on it after "every"; typed on Thursday 5 March at 10:00.
// Brackets or quotes of every kind that held only the cut phrase, and the
// words that introduced it, go with it, wherever they stand; ones that hold
// anything else stay. An apostrophe inside a word is no quote.
TEST(QuickAddParser, BracketsThatHeldOnlyTheCutPhraseGoWithIt) {
    const std::vector<std::pair<std::string, std::string>> enclosures{
        {"(", ")"}, {"[", "]"},           {"{", "}"},           {"\"", "\""},
        {"'", "'"}, {"\u201C", "\u201D"}, {"\u2018", "\u2019"}, {"\u00AB", "\u00BB"},
    };
    const std::vector<std::pair<std::string, Date>> phrases{
        {"by Friday", ny(2026, 3, 6, 9, 0)},
        {"at 5pm", ny(2026, 3, 5, 17, 0)},
        {"tomorrow at 5pm", ny(2026, 3, 6, 17, 0)},
        {"on the 20th", ny(2026, 3, 20, 9, 0)},
    };
    for (const auto& [open, close] : enclosures) {
        for (const auto& [phrase, due] : phrases) {
            const std::string enclosed = open + phrase + close;
            SCOPED_TRACE(enclosed);
            EXPECT_EQ(parse(std::string("Submit expenses ") + enclosed), reminder("Submit expenses", due));
            EXPECT_EQ(parse(std::string("Submit expenses ") + enclosed + ", then file them"),
                      reminder("Submit expenses, then file them", due));
            EXPECT_EQ(parse(enclosed + " submit expenses"), reminder("submit expenses", due));
            EXPECT_EQ(parse(std::string("Submit expenses (") + enclosed + ")"), reminder("Submit expenses", due));
        }
        const std::string aside = open + "about cake" + close;
        SCOPED_TRACE(aside);
        EXPECT_EQ(parse(std::string("call mom ") + aside + " on friday"),
                  reminder(std::string("call mom ") + aside, ny(2026, 3, 6, 9, 0)));
    }
    expectAll({
        {"Call mom (at 5pm)", reminder("Call mom", ny(2026, 3, 5, 17, 0))},
        {"Call Tom's mum 'at 5pm'", reminder("Call Tom's mum", ny(2026, 3, 5, 17, 0))},
        {"Call Tom\u2019s mum \u2018at 5pm\u2019", reminder("Call Tom\u2019s mum", ny(2026, 3, 5, 17, 0))},
        {"Submit 'Tom's form' tomorrow", reminder("Submit 'Tom's form'", ny(2026, 3, 6, 9, 0))},
        // Left open to the end, a bracket holds the rest.
        {"Submit expenses (by Friday", reminder("Submit expenses", ny(2026, 3, 6, 9, 0))},
        {"Submit (expenses by Friday", reminder("Submit (expenses", ny(2026, 3, 6, 9, 0))},
    });
}

// A cut phrase's possessive goes with it, and the word before it stays: it
// introduced the title's next word, not the phrase. A title whose first word
// was cut starts with a capital when the text did, unless its new first word
// has one of its own.
TEST(QuickAddParser, APossessiveGoesWithItsWord) {
    expectAll({
        {"Tomorrow's plan: call Mike", reminder("Plan: call Mike", ny(2026, 3, 6, 9, 0))},
        {"Tomorrow\u2019s plan: call Mike", reminder("Plan: call Mike", ny(2026, 3, 6, 9, 0))},
        {"tomorrow's plan: call Mike", reminder("plan: call Mike", ny(2026, 3, 6, 9, 0))},
        {"Prepare for tonight's dinner", reminder("Prepare for dinner", ny(2026, 3, 5, 20, 0))},
        {"Print Friday's agenda", reminder("Print agenda", ny(2026, 3, 6, 9, 0))},
        {"Check the Friday evening's menu", reminder("Check the menu", ny(2026, 3, 6, 18, 0))},
        {"Call Tom's mum tomorrow", reminder("Call Tom's mum", ny(2026, 3, 6, 9, 0))},
        {"Tomorrow call mom", reminder("Call mom", ny(2026, 3, 6, 9, 0))},
        {"Tomorrow iPhone repair", reminder("iPhone repair", ny(2026, 3, 6, 9, 0))},
        {"TOMORROW call mom", reminder("Call mom", ny(2026, 3, 6, 9, 0))},
    });
}

// A part-of-day word right after a word of the title is part of its name;
// after a day, or after "in the", "every" and the like, it says when.
TEST(QuickAddParser, APartOfDayNounStaysInTheTitle) {
    expectAll({
        {"Quiz night at 8pm", reminder("Quiz night", ny(2026, 3, 5, 20, 0))},
        {"Movie night 7pm", reminder("Movie night", ny(2026, 3, 5, 19, 0))},
        {"Game night at 7:30pm", reminder("Game night", ny(2026, 3, 5, 19, 30))},
        {"Book club evening 6:30pm tomorrow", reminder("Book club evening", ny(2026, 3, 6, 18, 30))},
        {"Quiz night", todo("Quiz night")},
        {"tomorrow night at 8", reminder("Reminder", ny(2026, 3, 6, 20, 0))},
        {"Friday morning", reminder("Reminder", ny(2026, 3, 6, 9, 0))},
        {"quiz Friday night at 8", reminder("quiz", ny(2026, 3, 6, 20, 0))},
        {"call mom in the morning at 7", reminder("call mom", ny(2026, 3, 6, 7, 0))},
        {"stretch every evening at 6", reminder("stretch", ny(2026, 3, 5, 18, 0))},
        {"morning at 7 call mom", reminder("call mom", ny(2026, 3, 6, 7, 0))},
    });
}

// The hour said before a part of the day, as the user meets it; every part
// of the day and way of writing the hour is checked against zoneinfo in the
// quick-add tool's table.
TEST(QuickAddParser, ReadsAnHourBeforeAPartOfTheDayThatHasIt) {
    const Date lateAtNight = ny(2026, 3, 5, 23, 50);
    expectAll({
        {"Gym 6 in the morning", reminder("Gym", ny(2026, 3, 6, 6, 0))},
        {"call dad 9 in the evening", reminder("call dad", ny(2026, 3, 5, 21, 0))},
        {"Take pills 10 at night", reminder("Take pills", ny(2026, 3, 5, 22, 0))},
        {"call him 9 tonight", reminder("call him", ny(2026, 3, 5, 21, 0))},
        {"run 6 tomorrow morning", reminder("run", ny(2026, 3, 6, 6, 0))},
        {"run at 6 tomorrow morning", reminder("run", ny(2026, 3, 6, 6, 0))},
        // A number that is no hour of that part of the day counts something.
        {"Read chapter 3 tonight", reminder("Read chapter 3", ny(2026, 3, 5, 20, 0)), lateAtNight},
        {"Watch season 4 tonight", reminder("Watch season 4", ny(2026, 3, 5, 20, 0))},
        {"Read chapter 3 tomorrow night", reminder("Read chapter 3", ny(2026, 3, 6, 20, 0))},
        {"Watch 12 in the morning", reminder("Watch 12", ny(2026, 3, 6, 9, 0))},
        {"tonight 3 chapters", reminder("3 chapters", ny(2026, 3, 5, 20, 0))},
        {"buy 2 apples in the morning", reminder("buy 2 apples", ny(2026, 3, 6, 9, 0))},
    });
}

TEST(QuickAddParser, ReadsEveryWrittenFormOfAWeekday) {
    struct Day {
        std::vector<std::string> forms;
        int date; // in March 2026: the next such day with 16:00 still to come
    };
    const std::vector<Day> days{
        {{"Sunday", "Sun"}, 8},
        {{"Monday", "Mon"}, 9},
        {{"Tuesday", "Tue", "Tues"}, 10},
        {{"Wednesday", "Wed", "Weds"}, 11},
        {{"Thursday", "Thu", "Thur", "Thurs"}, 5},
        {{"Friday", "Fri"}, 6},
        {{"Saturday", "Sat"}, 7},
    };
    for (const Day& day : days) {
        for (const std::string& form : day.forms) {
            std::vector<std::string> written{form};
            if (form.size() < 6) written.push_back(form + ".");
            for (const std::string& name : written) {
                SCOPED_TRACE(name);
                const Date due = ny(2026, 3, day.date, 16, 0);
                EXPECT_EQ(parse("call Ann " + name + " at 4pm"), reminder("call Ann", due));
                EXPECT_EQ(parse("call Ann " + name + " 4pm"), reminder("call Ann", due));
                EXPECT_EQ(parse("yoga every " + name + " at 4pm"), reminder("yoga", due, RepeatRule::weekly));
            }
        }
    }
    expectAll({
        {"physio Tues 2pm", reminder("physio", ny(2026, 3, 10, 14, 0))},
        {"dentist Thurs at 2", reminder("dentist", ny(2026, 3, 5, 14, 0))},
        {"team lunch Fri. at noon", reminder("team lunch", ny(2026, 3, 6, 12, 0))},
        {"dentist Tue.", reminder("dentist", ny(2026, 3, 10, 9, 0))},
        // Alone, an abbreviation that is also a word stays a word.
        {"Tom weds Ann", todo("Tom weds Ann")},
    });
}

TEST(QuickAddParser, EveryReminderIsHighPriorityAndATrailingBangChangesNothing) {
    EXPECT_EQ(parse("call mom tomorrow!!"), parse("call mom tomorrow"));
    EXPECT_EQ(parse("call mom tomorrow ! !"), parse("call mom tomorrow"));
    const auto result = parse("call mom tomorrow");
    ASSERT_TRUE(result && result->isReminder());
    EXPECT_TRUE(result->reminderDraft()->isHighPriority);
    EXPECT_EQ(result->reminderDraft()->note, std::nullopt);
}

// Trailing "!" go one by one, with the spaces and tabs before each, but not
// across a line break, and not a "!" that is part of a larger character.
TEST(QuickAddParser, DropsTrailingExclamationMarksOnly) {
    expectAll({
        {"buy milk!!!", todo("buy milk")},
        {"buy milk ! !\t!  ", todo("buy milk")},
        {"!buy milk!", todo("!buy milk")},
        {"buy milk!\n!", todo("buy milk!")},
        {"buy milk!\n ", todo("buy milk")},
        // U+0600 joins the "!" after it into one character.
        {"buy milk \u0600!", todo("buy milk \u0600!")},
        {"buy milk \u0600!!", todo("buy milk \u0600!")},
        {"buy milk!\u0301", todo("buy milk!\u0301")},
        {"call mom tomorrow!! ", reminder("call mom", ny(2026, 3, 6, 9, 0))},
        {"\t! ! !", std::nullopt},
    });
    // A long run still leaves the words before it.
    EXPECT_EQ(parse("buy milk" + std::string(200000, '!')), todo("buy milk"));
    std::string spaced = "buy milk";
    for (int i = 0; i < 50000; ++i) spaced += " !\t";
    EXPECT_EQ(parse(spaced), todo("buy milk"));
}

// A control character typed or pasted into a word separates the words around
// it, as a space would; it never reaches a title.
TEST(QuickAddParser, AControlCharacterSeparatesWords) {
    expectAll({
        {"call\u001Fmom tomorrow at 5pm", reminder("call mom", ny(2026, 3, 6, 17, 0))},
        {"call\u0007mom tomorrow at 5pm", reminder("call mom", ny(2026, 3, 6, 17, 0))},
        {"call\u007Fmom\u009B tomorrow", reminder("call mom", ny(2026, 3, 6, 9, 0))},
        {"dentist on\u001Ffriday", reminder("dentist", ny(2026, 3, 6, 9, 0))},
        {"call mom\u001F at 5pm", reminder("call mom", ny(2026, 3, 5, 17, 0))},
        {"at\u001F5pm call mom", reminder("call mom", ny(2026, 3, 5, 17, 0))},
        {"buy\u001Fmilk", todo("buy milk")},
        {"\u0001buy milk\u0002!", todo("buy milk")},
        {"\u001F", std::nullopt},
        {"\u0007 \u001F", std::nullopt},
        // Joiners inside an emoji are no control characters.
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 dinner at 5pm",
         reminder("\U0001F468\u200D\U0001F469\u200D\U0001F467 dinner", ny(2026, 3, 5, 17, 0))},
    });
    // A NUL byte is a control character too.
    EXPECT_EQ(parse(std::string("buy\0milk", 8)), todo("buy milk"));
}

TEST(QuickAddParser, KeepsWallClockTimesOnDaylightSavingDays) {
    const Date saturday = ny(2026, 3, 7, 10, 0);
    expectAll({
        // Passed today: the same wall-clock time on the day the clocks change.
        {"call at 9am", reminder("call", ny(2026, 3, 8, 9, 0)), saturday},
        {"call sunday", reminder("call", ny(2026, 3, 8, 9, 0)), saturday},
        // A skipped time moves forward by the gap.
        {"call tomorrow 2:30am", reminder("call", testing::utc(2026, 3, 8, 7, 30)), saturday},
        // An offset counts plain seconds: a day from 10:00 is 11:00 after the change.
        {"call in 1 day", reminder("call", ny(2026, 3, 8, 11, 0)), saturday},
        // A daily reminder at a time that falls in the gap: the first one moves,
        // and the next day's, at the hour typed, anchors the rest.
        {"meds daily at 2:30am",
         anchored(reminder("meds", testing::utc(2026, 3, 8, 7, 30), RepeatRule::daily), ny(2026, 3, 9, 2, 30)),
         saturday},
        // The days after the change have the hour typed.
        {"standup every weekday at 2:30am", reminder("standup", ny(2026, 3, 9, 2, 30), RepeatRule::weekdays), saturday},
        {"pills at 2:30am", reminder("pills", ny(2026, 3, 9, 2, 30)), ny(2026, 3, 8, 10, 0)},
        // 1:30 happens twice when the clocks go back: the first one.
        {"call at 1:30am", reminder("call", testing::utc(2026, 11, 1, 5, 30)), ny(2026, 10, 31, 10, 0)},
    });
}

TEST(QuickAddParser, NextFullHourFollowsHalfHourZones) {
    const std::string kolkata = "Asia/Kolkata";
    const Date now = at(kolkata, 2026, 3, 5, 10, 17);
    EXPECT_EQ(parse("call mom today", now, kolkata), reminder("call mom", at(kolkata, 2026, 3, 5, 11, 0)));
    const std::string lordHowe = "Australia/Lord_Howe";
    const Date howe = at(lordHowe, 2026, 1, 5, 10, 17);
    EXPECT_EQ(parse("call mom today", howe, lordHowe), reminder("call mom", at(lordHowe, 2026, 1, 5, 11, 0)));
}

TEST(QuickAddParser, APhraseEndingInsideACharacterIsNoPhrase) {
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // thumbs up with a skin tone
    const std::string tone = "\xF0\x9F\x8F\xBD";                  // the modifier alone glues onto "m"
    expectAll({
        {("call mom at 5pm" + tone).c_str(), todo("call mom at 5pm" + tone)},
        {("stretch in 5 minutes" + tone).c_str(), todo("stretch in 5 minutes" + tone)},
        // A whole emoji beside a phrase is fine, and is counted as one character.
        {("gym tomorrow " + thumb).c_str(), reminder("gym " + thumb, ny(2026, 3, 6, 9, 0))},
        {(thumb + " gym every day at 8am").c_str(), reminder(thumb + " gym", ny(2026, 3, 6, 8, 0), RepeatRule::daily)},
        {"cafe\xCC\x81 tomorrow 5pm", reminder("cafe\xCC\x81", ny(2026, 3, 6, 17, 0))},
    });
}

TEST(QuickAddParser, AFixedCalendarReadsItsOwnZone) {
    const Date now = testing::utc(2026, 3, 5, 12, 0);
    EXPECT_EQ(parse("call tomorrow 9am", now, "Asia/Tokyo"), reminder("call", testing::utc(2026, 3, 6, 0, 0)));
    EXPECT_EQ(parse("call tomorrow 9am", now, "Europe/London"), reminder("call", testing::utc(2026, 3, 6, 9, 0)));
}

// The app keeps one parser; after the user's zone changes, the next parse
// reads the new zone.
TEST(QuickAddParser, ByDefaultEachParseUsesTheCurrentSystemZone) {
    const QuickAddParser parser;
    const Date now = testing::utc(2026, 3, 5, 12, 0);

    testing::ScopedTimeZone zone("Asia/Tokyo");
    const auto inTokyo = parser.parse("call tomorrow 9am", now);
    EXPECT_EQ(parser.calendar().timeZone().identifier(), "Asia/Tokyo");

    zone.set("America/Los_Angeles");
    const auto inLosAngeles = parser.parse("call tomorrow 9am", now);

    EXPECT_EQ(inTokyo, reminder("call", testing::utc(2026, 3, 6, 0, 0)));
    EXPECT_EQ(inLosAngeles, reminder("call", testing::utc(2026, 3, 6, 17, 0)));
}

TEST(QuickAddParser, ALongPasteParsesWithoutTrouble) {
    std::string prose;
    while (prose.size() < 10000) prose += "lorem ipsum dolor sit amet, at the office on ";
    const auto withDate = parse(prose + "tomorrow 5pm");
    ASSERT_TRUE(withDate && withDate->isReminder());
    EXPECT_EQ(withDate->reminderDraft()->dueDate, ny(2026, 3, 6, 17, 0));

    std::string dangling;
    while (dangling.size() < 10000) dangling += "at the ";
    EXPECT_EQ(parse(dangling + "tomorrow"), reminder("Reminder", ny(2026, 3, 6, 9, 0)));

    for (const std::string& piece :
         {std::string("!"), std::string("1/"), std::string("5pm "), std::string("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"),
          std::string("every "), std::string("\xCC\x81"), std::string("in 5 "), std::string("\x1f "),
          std::string("(at "), std::string("'s "), std::string("5 tonight) ")}) {
        std::string paste;
        while (paste.size() < 10000) paste += piece;
        SCOPED_TRACE(piece);
        const auto result = parse(paste);
        if (result && result->isReminder()) {
            EXPECT_FALSE(result->reminderDraft()->title.empty());
        }
        if (result && result->isTodo()) {
            EXPECT_FALSE(result->todoTitle()->empty());
        }
    }
}

} // namespace
} // namespace bramlo
