#include "Reminders/DateDetector.h"
#include "Reminders/QuickAddParser.h"
#include "TestSupport/Dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bramlo {
namespace {

using testing::at;
using testing::calendarIn;

const std::string newYork = "America/New_York";

std::vector<DetectedDate> detect(const std::string& text, Date now, const std::string& zone = newYork) {
    return DateDetector::detect(icu::UnicodeString::fromUTF8(text), now, calendarIn(zone));
}

// The phrase text of an ASCII input (UTF-16 offsets are byte offsets there).
std::string phraseOf(const std::string& text, const DetectedDate& found) {
    return text.substr(static_cast<size_t>(found.start), static_cast<size_t>(found.end - found.start));
}

struct Wall {
    int year, month, day, hour, minute;
};

struct FormCase {
    const char* text;
    const char* phrase;
    Wall expected; // wall clock in New York
    bool hasDay;
    bool hasTime;
};

// Thursday 5 March 2026, 10:00 in New York; clocks go forward on Sunday the 8th.
const Date thursday = at(newYork, 2026, 3, 5, 10, 0);

TEST(DateDetector, RecognisesEachPhraseFormWithItsInstantAndRange) {
    const FormCase cases[] = {
        // Days alone stand at noon of their day.
        {"call bank today", "today", {2026, 3, 5, 12, 0}, true, false},
        {"call bank tomorrow", "tomorrow", {2026, 3, 6, 12, 0}, true, false},
        {"call bank yesterday", "yesterday", {2026, 3, 4, 12, 0}, true, false},
        {"call bank tonight", "tonight", {2026, 3, 5, 20, 0}, true, true},
        {"call bank friday", "friday", {2026, 3, 6, 12, 0}, true, false},
        {"call bank Fri", "Fri", {2026, 3, 6, 12, 0}, true, false},
        {"call bank this friday", "this friday", {2026, 3, 6, 12, 0}, true, false},
        {"call bank next friday", "next friday", {2026, 3, 13, 12, 0}, true, false},
        {"call bank next sat", "next sat", {2026, 3, 14, 12, 0}, true, false},
        {"clean the garage this weekend", "this weekend", {2026, 3, 7, 12, 0}, true, false},
        {"trip next weekend", "next weekend", {2026, 3, 14, 12, 0}, true, false},
        {"call bank on tuesday", "tuesday", {2026, 3, 10, 12, 0}, true, false},
        // Month and day, either order, ordinals, a year.
        {"party dec 24", "dec 24", {2026, 12, 24, 12, 0}, true, false},
        {"party Dec. 24", "Dec. 24", {2026, 12, 24, 12, 0}, true, false},
        {"party 24 dec", "24 dec", {2026, 12, 24, 12, 0}, true, false},
        {"party december 24th", "december 24th", {2026, 12, 24, 12, 0}, true, false},
        {"party the 24th of December", "the 24th of December", {2026, 12, 24, 12, 0}, true, false},
        {"party dec 24, 2027", "dec 24, 2027", {2027, 12, 24, 12, 0}, true, false},
        {"party 24 dec 2027 ok", "24 dec 2027", {2027, 12, 24, 12, 0}, true, false},
        {"party sept 5", "sept 5", {2026, 9, 5, 12, 0}, true, false},
        {"party march 5", "march 5", {2026, 3, 5, 12, 0}, true, false},   // today
        {"party march 4", "march 4", {2027, 3, 4, 12, 0}, true, false},   // gone by: next year
        {"party feb 29", "feb 29", {2028, 2, 29, 12, 0}, true, false},    // next leap year
        {"may 5 1200 guests", "may 5", {2026, 5, 5, 12, 0}, true, false}, // a count is no year
        {"rent on the 5th", "the 5th", {2026, 3, 5, 12, 0}, true, false},
        {"rent on the 4th", "the 4th", {2026, 4, 4, 12, 0}, true, false},
        {"rent on the 31st", "the 31st", {2026, 3, 31, 12, 0}, true, false},
        {"rent on 5th", "5th", {2026, 3, 5, 12, 0}, true, false},
        {"rent on 4th", "4th", {2026, 4, 4, 12, 0}, true, false},
        {"rent by 31st please", "31st", {2026, 3, 31, 12, 0}, true, false},
        {"rent 22nd at 3pm", "22nd at 3pm", {2026, 3, 22, 15, 0}, true, true},
        {"rent friday 13th", "friday 13th", {2026, 3, 13, 12, 0}, true, false},
        {"taxes 2026-04-15", "2026-04-15", {2026, 4, 15, 12, 0}, true, false},
        {"taxes 2025-04-15", "2025-04-15", {2025, 4, 15, 12, 0}, true, false}, // a year is kept, even past
        {"taxes 4/15", "4/15", {2026, 4, 15, 12, 0}, true, false},
        {"taxes 15/4", "15/4", {2026, 4, 15, 12, 0}, true, false}, // 15 cannot be a month
        {"taxes 4/15/2027", "4/15/2027", {2027, 4, 15, 12, 0}, true, false},
        {"party friday, dec 4", "friday, dec 4", {2026, 12, 4, 12, 0}, true, false},
        // Times alone are on today, even when passed.
        {"call at 5pm", "5pm", {2026, 3, 5, 17, 0}, false, true},
        {"call at 5 PM", "5 PM", {2026, 3, 5, 17, 0}, false, true},
        {"call at 5:30pm", "5:30pm", {2026, 3, 5, 17, 30}, false, true},
        {"call at 5:30 p.m. ok", "5:30 p.m.", {2026, 3, 5, 17, 30}, false, true},
        {"call at 5 a.m", "5 a.m", {2026, 3, 5, 5, 0}, false, true},
        {"call at 12am", "12am", {2026, 3, 5, 0, 0}, false, true},
        {"call at 12pm", "12pm", {2026, 3, 5, 12, 0}, false, true},
        {"call at 17:00", "17:00", {2026, 3, 5, 17, 0}, false, true},
        {"call at 9:05", "9:05", {2026, 3, 5, 9, 5}, false, true},
        {"lunch at noon", "noon", {2026, 3, 5, 12, 0}, false, true},
        {"pay at midnight", "midnight", {2026, 3, 6, 0, 0}, false, true}, // the end of today
        {"run in the morning", "morning", {2026, 3, 5, 9, 0}, false, true},
        {"nap this afternoon", "this afternoon", {2026, 3, 5, 15, 0}, true, true},
        {"walk in the evening", "evening", {2026, 3, 5, 18, 0}, false, true},
        {"read at night", "night", {2026, 3, 5, 20, 0}, false, true},
        // Together, in either order, with or without "at", "on" or a comma.
        {"call bank tomorrow at 5pm", "tomorrow at 5pm", {2026, 3, 6, 17, 0}, true, true},
        {"call bank tomorrow, 5pm", "tomorrow, 5pm", {2026, 3, 6, 17, 0}, true, true},
        {"call bank monday 9am", "monday 9am", {2026, 3, 9, 9, 0}, true, true},
        {"party dec 24 at 7pm", "dec 24 at 7pm", {2026, 12, 24, 19, 0}, true, true},
        {"call bank 5pm tomorrow", "5pm tomorrow", {2026, 3, 6, 17, 0}, true, true},
        {"call bank 9am on friday", "9am on friday", {2026, 3, 6, 9, 0}, true, true},
        {"call bank noon tomorrow", "noon tomorrow", {2026, 3, 6, 12, 0}, true, true},
        {"call bank tonight at 9pm", "tonight at 9pm", {2026, 3, 5, 21, 0}, true, true},
        {"call bank tomorrow morning", "tomorrow morning", {2026, 3, 6, 9, 0}, true, true},
        {"call bank tomorrow morning at 7am", "tomorrow morning at 7am", {2026, 3, 6, 7, 0}, true, true},
        {"call bank friday night", "friday night", {2026, 3, 6, 20, 0}, true, true},
        {"call bank friday midnight", "friday midnight", {2026, 3, 7, 0, 0}, true, true},
        {"brunch sun 11am", "sun 11am", {2026, 3, 8, 11, 0}, true, true},
        {"brunch 11am sun", "11am sun", {2026, 3, 8, 11, 0}, true, true},
        {"brunch @ 11am", "11am", {2026, 3, 5, 11, 0}, false, true},
        // A bare hour is a time within a part of the day, which says a.m. or p.m.
        {"dinner at 7 tonight", "7 tonight", {2026, 3, 5, 19, 0}, true, true},
        {"dinner tonight at 7:30", "tonight at 7:30", {2026, 3, 5, 19, 30}, true, true},
        {"dinner 7:30 tonight", "7:30 tonight", {2026, 3, 5, 19, 30}, true, true},
        {"party tonight at 12", "tonight at 12", {2026, 3, 6, 0, 0}, true, true},
        {"call at 6 this evening", "6 this evening", {2026, 3, 5, 18, 0}, true, true},
        {"nap this afternoon at 3", "this afternoon at 3", {2026, 3, 5, 15, 0}, true, true},
        {"run tomorrow morning at 7", "tomorrow morning at 7", {2026, 3, 6, 7, 0}, true, true},
        {"out friday night at 8", "friday night at 8", {2026, 3, 6, 20, 0}, true, true},
        {"walk in the evening at 7", "evening at 7", {2026, 3, 5, 19, 0}, false, true},
        // A part-of-day word that is part of a name gives way to the real phrase.
        {"morning run at 6am", "6am", {2026, 3, 5, 6, 0}, false, true},
        {"movie night saturday at 8pm", "saturday at 8pm", {2026, 3, 7, 20, 0}, true, true},
    };
    // The parser's day pattern does not know "end of month"; it then takes the
    // phrase as a day without a time all the same (see the parser's tests).
    const FormCase endOfMonth{"pay bills end of the month", "end of the month", {2026, 3, 31, 12, 0}, true, false};
    {
        const auto found = detect(endOfMonth.text, thursday);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(phraseOf(endOfMonth.text, found[0]), endOfMonth.phrase);
        EXPECT_EQ(found[0].date, at(newYork, 2026, 3, 31, 12, 0));
    }
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = detect(c.text, thursday);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(phraseOf(c.text, found[0]), c.phrase);
        const Wall& w = c.expected;
        EXPECT_EQ(found[0].date, at(newYork, w.year, w.month, w.day, w.hour, w.minute));
        EXPECT_EQ(found[0].hasDay, c.hasDay);
        EXPECT_EQ(found[0].hasTime, c.hasTime);
        // The parser reads day and time from the phrase with its own patterns; the two must agree.
        EXPECT_EQ(QuickAddParser::mentionsDay(c.phrase), c.hasDay);
        EXPECT_EQ(QuickAddParser::mentionsTime(c.phrase), c.hasTime);
    }
}

TEST(DateDetector, LeavesOrdinaryWordsAndBareNumbersAlone) {
    for (const char* text : {
             "may I borrow the car",
             "buy sun cream",
             "next steps for the project",
             "march forward",
             "sat down",
             "we wed in the fall",
             "this is it",
             "buy 2 apples",
             "read chapter 12",
             "top 10 list",
             "gate at 13",
             "meet at 0",
             "meet at 24",
             "meet at 5.5",
             "at5",
             "flat 5 o",
             "13 o'clock",
             "call 555 1234",
             "call 555-1234",
             "read the 3rd chapter",
             "5th avenue",
             "the 3rd floor",
             "my 21st birthday",
             "100th",
             "0th",
             "32nd",
             "5th5",
             "take 1.5pm",
             "17pm",
             "25:00",
             "9:75",
             "10:300",
             "17:00:00",
             "feb 30",
             "2026-13-01",
             "2026-02-30",
             "13/45",
             "1/2/3",
             "at5pm",
             "5pmish",
             "mon\xC3\xA9taire",
             "tomorrows",
             "in 5 minutes",
             "every day",
             "weekdays",
             "4/31",
             "the 32nd",
             "0am",
             "weekend plans",
             "this week",
         }) {
        SCOPED_TRACE(text);
        const auto found = detect(text, thursday);
        for (const DetectedDate& d : found) ADD_FAILURE() << "found \"" << phraseOf(text, d) << "\"";
    }
}

// Without a.m. or p.m. a bare hour is a time only after "at" or before
// "o'clock"; an hour from 1 to 12 without a leading zero is in the waking day,
// and a part of the day in the phrase decides over that. The parser's time
// pattern sees none of the bare hours; the detector's word is what counts.
TEST(DateDetector, ReadsAnHourWithoutAmOrPmInTheDaytime) {
    const FormCase cases[] = {
        {"meeting at 9", "9", {2026, 3, 5, 9, 0}, false, true}, // passed: the parser moves it to tomorrow
        {"call mum at 5 tomorrow", "5 tomorrow", {2026, 3, 6, 17, 0}, true, true},
        {"call bank tomorrow at 5", "tomorrow at 5", {2026, 3, 6, 17, 0}, true, true},
        {"dentist on tuesday at 3", "tuesday at 3", {2026, 3, 10, 15, 0}, true, true},
        {"every weekday at 8 stand-up", "8", {2026, 3, 5, 8, 0}, false, true},
        {"pick up kids at 3:15", "3:15", {2026, 3, 5, 15, 15}, false, true},
        {"call bank at 4:30", "4:30", {2026, 3, 5, 16, 30}, false, true},
        {"pick up kids 3:15", "3:15", {2026, 3, 5, 15, 15}, false, true}, // minutes make a time without "at"
        {"party dec 24 at 7", "dec 24 at 7", {2026, 12, 24, 7, 0}, true, true},
        {"rent 22nd at 1", "22nd at 1", {2026, 3, 22, 13, 0}, true, true},
        {"brunch @ 11", "11", {2026, 3, 5, 11, 0}, false, true},
        {"brunch @11", "11", {2026, 3, 5, 11, 0}, false, true},
        {"AT 2 call", "2", {2026, 3, 5, 14, 0}, false, true},
        // Where the waking day turns: 1 to 6 afternoon, 7 to 11 morning, 12 noon.
        {"at 1", "1", {2026, 3, 5, 13, 0}, false, true},
        {"at 6", "6", {2026, 3, 5, 18, 0}, false, true},
        {"at 6:59", "6:59", {2026, 3, 5, 18, 59}, false, true},
        {"at 7", "7", {2026, 3, 5, 7, 0}, false, true},
        {"at 9:45", "9:45", {2026, 3, 5, 9, 45}, false, true},
        {"at 11", "11", {2026, 3, 5, 11, 0}, false, true},
        {"at 12", "12", {2026, 3, 5, 12, 0}, false, true},
        {"at 12:30", "12:30", {2026, 3, 5, 12, 30}, false, true},
        // A leading zero, hour 0 or 13 to 23: the 24-hour clock as written.
        {"at 07:30", "07:30", {2026, 3, 5, 7, 30}, false, true},
        {"pills 03:15", "03:15", {2026, 3, 5, 3, 15}, false, true},
        {"at 09", "09", {2026, 3, 5, 9, 0}, false, true},
        {"bus 0:30", "0:30", {2026, 3, 5, 0, 30}, false, true},
        {"bus 00:30", "00:30", {2026, 3, 5, 0, 30}, false, true},
        {"at 13:00", "13:00", {2026, 3, 5, 13, 0}, false, true},
        {"at 23:59", "23:59", {2026, 3, 5, 23, 59}, false, true},
        // "o'clock" makes an hour with or without "at", and goes with it.
        {"tea at 4 o'clock", "4 o'clock", {2026, 3, 5, 16, 0}, false, true},
        {"tea 4 o'clock tomorrow", "4 o'clock tomorrow", {2026, 3, 6, 16, 0}, true, true},
        {"tea 10 oclock", "10 oclock", {2026, 3, 5, 10, 0}, false, true},
        // A part of the day in the phrase decides.
        {"call tonight at 9", "tonight at 9", {2026, 3, 5, 21, 0}, true, true},
        {"call at 9 tonight", "9 tonight", {2026, 3, 5, 21, 0}, true, true},
        {"run tomorrow morning at 6", "tomorrow morning at 6", {2026, 3, 6, 6, 0}, true, true},
        {"run at 6 in the morning", "6 in the morning", {2026, 3, 5, 6, 0}, false, true},
        {"run tomorrow at 6 in the morning", "tomorrow at 6 in the morning", {2026, 3, 6, 6, 0}, true, true},
        {"run at 6 in the morning tomorrow", "6 in the morning tomorrow", {2026, 3, 6, 6, 0}, true, true},
        {"call at 5 in the afternoon", "5 in the afternoon", {2026, 3, 5, 17, 0}, false, true},
        {"call at 8 in the evening", "8 in the evening", {2026, 3, 5, 20, 0}, false, true},
        {"call at 11 at night", "11 at night", {2026, 3, 5, 23, 0}, false, true},
        {"call at 12 at night", "12 at night", {2026, 3, 6, 0, 0}, false, true},
        {"pills 3:15 this morning", "3:15 this morning", {2026, 3, 5, 3, 15}, true, true},
        {"run at 6:30 in the morning", "6:30 in the morning", {2026, 3, 5, 6, 30}, false, true},
        // A.m. or p.m. still decides over the waking day and over "in the ...".
        {"call at 3am", "3am", {2026, 3, 5, 3, 0}, false, true},
        {"call at 9pm", "9pm", {2026, 3, 5, 21, 0}, false, true},
        {"call at 9pm in the morning", "9pm in the morning", {2026, 3, 5, 21, 0}, false, true},
        // A number that only follows the phrase is left alone.
        {"tomorrow, 5 forms", "tomorrow", {2026, 3, 6, 12, 0}, true, false},
        {"buy 5 apples tomorrow", "tomorrow", {2026, 3, 6, 12, 0}, true, false},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = detect(c.text, thursday);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(phraseOf(c.text, found[0]), c.phrase);
        const Wall& w = c.expected;
        EXPECT_EQ(found[0].date, at(newYork, w.year, w.month, w.day, w.hour, w.minute));
        EXPECT_EQ(found[0].hasDay, c.hasDay);
        EXPECT_EQ(found[0].hasTime, c.hasTime);
    }
    // A typographic apostrophe (U+2019) is one UTF-16 unit: "4 o'clock" written with it is units 7 to 16.
    const auto curly = detect("tea at 4 o\u2019clock", thursday);
    ASSERT_EQ(curly.size(), 1u);
    EXPECT_EQ(curly[0].start, 7);
    EXPECT_EQ(curly[0].end, 16);
    EXPECT_EQ(curly[0].date, at(newYork, 2026, 3, 5, 16, 0));
}

TEST(DateDetector, FindsEveryPhraseInOrderWithoutOverlap) {
    const std::string text = "gym 7am, dentist friday at 3pm, party 12/24";
    const auto found = detect(text, thursday);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(phraseOf(text, found[0]), "7am");
    EXPECT_EQ(phraseOf(text, found[1]), "friday at 3pm");
    EXPECT_EQ(phraseOf(text, found[2]), "12/24");
}

TEST(DateDetector, ReportsRangesInUtf16Units) {
    // "é" is one unit, "😀" two: "tomorrow" starts at unit 8.
    const auto found = detect("caf\xC3\xA9 \xF0\x9F\x98\x80 tomorrow", thursday);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].start, 8);
    EXPECT_EQ(found[0].end, 16);
}

// On the named weekday itself a bare name means today unless its time has
// come; "next" is that day of next week.
TEST(DateDetector, WeekdayNamedOnThatSameWeekday) {
    const Date monday = at(newYork, 2026, 3, 9, 10, 0);
    struct Case {
        const char* text;
        Wall expected;
    };
    for (const Case& c : {
             Case{"monday", {2026, 3, 9, 12, 0}},
             Case{"monday 11am", {2026, 3, 9, 11, 0}},
             Case{"monday 9am", {2026, 3, 16, 9, 0}},
             Case{"monday 10am", {2026, 3, 16, 10, 0}}, // exactly now counts as come
             Case{"this monday 9am", {2026, 3, 16, 9, 0}},
             Case{"monday morning", {2026, 3, 16, 9, 0}},
             Case{"monday evening", {2026, 3, 9, 18, 0}},
             Case{"next monday", {2026, 3, 16, 12, 0}},
             Case{"next monday 11am", {2026, 3, 16, 11, 0}},
             Case{"sunday", {2026, 3, 15, 12, 0}},
         }) {
        SCOPED_TRACE(c.text);
        const auto found = detect(c.text, monday);
        ASSERT_EQ(found.size(), 1u);
        const Wall& w = c.expected;
        EXPECT_EQ(found[0].date, at(newYork, w.year, w.month, w.day, w.hour, w.minute));
    }
}

// "next <day>" and "next weekend" are in next week, which starts on Monday;
// "this weekend" is today at the weekend.
TEST(DateDetector, NextWeekStartsOnMonday) {
    struct Case {
        Wall now;
        const char* text;
        Wall expected;
    };
    for (const Case& c : {
             Case{{2026, 3, 5, 10, 0}, "next monday", {2026, 3, 9, 12, 0}}, // Thursday
             Case{{2026, 3, 5, 10, 0}, "next sunday", {2026, 3, 15, 12, 0}},
             Case{{2026, 3, 8, 10, 0}, "next monday", {2026, 3, 9, 12, 0}}, // Sunday: the week ends today
             Case{{2026, 3, 8, 10, 0}, "next sunday", {2026, 3, 15, 12, 0}},
             Case{{2026, 3, 9, 10, 0}, "next sunday", {2026, 3, 22, 12, 0}}, // Monday
             Case{{2026, 3, 7, 10, 0}, "this weekend", {2026, 3, 7, 12, 0}}, // Saturday
             Case{{2026, 3, 8, 10, 0}, "this weekend", {2026, 3, 8, 12, 0}}, // Sunday
             Case{{2026, 3, 8, 10, 0}, "next weekend", {2026, 3, 14, 12, 0}},
             Case{{2026, 3, 9, 10, 0}, "next weekend", {2026, 3, 21, 12, 0}},
         }) {
        SCOPED_TRACE(c.text);
        const Wall& n = c.now;
        const auto found = detect(c.text, at(newYork, n.year, n.month, n.day, n.hour, n.minute));
        ASSERT_EQ(found.size(), 1u);
        const Wall& w = c.expected;
        EXPECT_EQ(found[0].date, at(newYork, w.year, w.month, w.day, w.hour, w.minute));
    }
}

TEST(DateDetector, RollsDatesOverMonthAndYearEnds) {
    const Date newYearsEve = at(newYork, 2026, 12, 31, 22, 0);
    EXPECT_EQ(detect("tomorrow 9am", newYearsEve)[0].date, at(newYork, 2027, 1, 1, 9, 0));
    EXPECT_EQ(detect("dec 24", newYearsEve)[0].date, at(newYork, 2027, 12, 24, 12, 0));
    EXPECT_EQ(detect("the 30th", newYearsEve)[0].date, at(newYork, 2027, 1, 30, 12, 0));
    // From 31 January, "the 30th" skips February.
    EXPECT_EQ(detect("the 30th", at(newYork, 2027, 1, 31, 9, 0))[0].date, at(newYork, 2027, 3, 30, 12, 0));
}

TEST(DateDetector, KeepsTheWallClockAcrossDaylightSavingChanges) {
    // 2:30 does not exist on 8 March 2026 in New York: it moves forward by the gap.
    const auto spring = detect("tomorrow 2:30am", at(newYork, 2026, 3, 7, 10, 0));
    ASSERT_EQ(spring.size(), 1u);
    EXPECT_EQ(spring[0].date, at(newYork, 2026, 3, 8, 3, 30));
    EXPECT_EQ(spring[0].date, testing::utc(2026, 3, 8, 7, 30));
    // 1:30 happens twice on 1 November 2026: the first one (still daylight time).
    const auto autumn = detect("tomorrow 1:30am", at(newYork, 2026, 10, 31, 10, 0));
    ASSERT_EQ(autumn.size(), 1u);
    EXPECT_EQ(autumn[0].date, testing::utc(2026, 11, 1, 5, 30));
    // A day across the change keeps its wall-clock time.
    EXPECT_EQ(detect("monday 9am", at(newYork, 2026, 3, 7, 10, 0))[0].date, testing::utc(2026, 3, 9, 13, 0));
}

TEST(DateDetector, ReadsTheWallClockOfTheCalendarsZone) {
    const Date now = testing::utc(2026, 3, 5, 12, 0);
    EXPECT_EQ(detect("tomorrow 9am", now, "Asia/Tokyo")[0].date, testing::utc(2026, 3, 6, 0, 0));
    EXPECT_EQ(detect("tomorrow 9am", now, "America/Los_Angeles")[0].date, testing::utc(2026, 3, 6, 17, 0));
    // 12:00 UTC is already Friday in Auckland: "friday" is today there.
    EXPECT_EQ(detect("friday 5pm", now, "Pacific/Auckland")[0].date, testing::utc(2026, 3, 6, 4, 0));
}

} // namespace
} // namespace bramlo
