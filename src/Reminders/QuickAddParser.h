#pragma once

#include "Reminders/QuickAddResult.h"
#include "Reminders/QuickAddText.h"
#include "Reminders/QuickAddTextRange.h"
#include "Reminders/Recurrence.h"
#include "Reminders/RepeatRule.h"
#include "Support/Date.h"
#include "Support/ZonedCalendar.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/regex.h>

namespace bramlo {

// Turns one line of plain English ("call bank tomorrow 5pm", "stretch in 30
// minutes", "water plants every day at 8am") into a reminder draft or a to-do
// title: with a time it is a reminder, without one a to-do.
//
// A repeat phrase, then a relative offset ("in 30 minutes") or else a date
// phrase found by our date detector are recognised, cut out of the text, and
// what is left is tidied into the title.
//
// The parser is a small value. Its patterns and tables are shared constants,
// built once on first use (safe under concurrent first use). `now` comes with
// every call.
//
// Time zone: by default every parse reads the zone the user's clock is in at
// that moment (SystemZone::current()), so after the user moves to another zone
// "tomorrow 9am" means 9:00 there; the reminder made from the draft is stamped
// with the current zone too, and a calendar fixed at start-up would put its
// wall-clock time in the wrong place. Tests and tools pass a fixed calendar.
class QuickAddParser {
public:
    // A repeat phrase: its rule, the text it takes up (later cut from the
    // title), and for "every <day name>" the weekday (1 = Sunday ... 7 = Saturday).
    struct RepeatMatch {
        RepeatRule rule = RepeatRule::none;
        TextRange range;
        std::optional<int> weekday;
        bool operator==(const RepeatMatch&) const = default;
    };

    // A relative offset such as "in 30 minutes": its length and the text it takes up.
    struct RelativeOffset {
        double seconds = 0;
        TextRange range;
        bool operator==(const RelativeOffset&) const = default;
    };

    // The hour given to a day named without a time.
    static constexpr int defaultHour = 9;
    // The title of a reminder whose text was nothing but when.
    static constexpr std::string_view fallbackTitle = "Reminder";
    // Put where a phrase was cut out, so a word left dangling beside the cut is
    // recognised; never part of a title.
    static constexpr char16_t gapMarker = u'\u001F';

    static constexpr std::string_view timeSource =
        R"((\d{1,2}(:\d{2})?\s*(a\.?m\.?|p\.?m\.?)\b)|(\b\d{1,2}:\d{2}\b)|\b(noon|midnight|tonight|morning|afternoon|evening|night)\b)";
    static constexpr std::string_view daySource =
        R"(\b(today|tomorrow|tonight|yesterday|mon|tue|wed|thu|fri|sat|sun|monday|tuesday|wednesday|thursday|friday|saturday|sunday|next|this|jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec|january|february|march|april|june|july|august|september|october|november|december|tues|weds|thur|thurs)\b|\d{4}-\d{2}-\d{2}|\d{1,2}/\d{1,2}|\b\d{1,2}(st|nd|rd|th)\b)";
    static constexpr std::string_view relativeSource =
        R"(\bin\s+(\d{1,3}|an?|one|two|three|five|ten|fifteen|thirty)\s*(minutes?|mins?|m|hours?|hrs?|h|days?|d)\b)";
    // Tried in this order; the first pattern that matches anywhere wins.
    static constexpr std::array<std::pair<std::string_view, RepeatRule>, 5> repeatSources{{
        {R"(\bevery\s+week\s?days?\b|\bon\s+weekdays\b|\bweekdays\b)", RepeatRule::weekdays},
        {R"(\bevery\s+day\b|\bdaily\b|\beveryday\b)", RepeatRule::daily},
        {R"(\bevery\s+(sunday|monday|tuesday|wednesday|thursday|friday|saturday|sun|mon|tues?|weds?|thu|thurs?|fri|sat)\b)",
         RepeatRule::weekly},
        {R"(\bevery\s+week\b|\bweekly\b)", RepeatRule::weekly},
        {R"(\bevery\s+month\b|\bmonthly\b)", RepeatRule::monthly},
    }};

    // Compiled case-insensitive from the sources above.
    static const icu::RegexPattern& timePattern();
    static const icu::RegexPattern& dayPattern();
    static const icu::RegexPattern& relativePattern();
    static const std::array<std::pair<const icu::RegexPattern*, RepeatRule>, 5>& repeatPatterns();

    // Amounts of a relative offset written as words.
    static constexpr std::array<std::pair<std::string_view, int>, 9> numberWords{{
        {"a", 1},
        {"an", 1},
        {"one", 1},
        {"two", 2},
        {"three", 3},
        {"five", 5},
        {"ten", 10},
        {"fifteen", 15},
        {"thirty", 30},
    }};
    // Words that mean nothing once the phrase they introduced is gone.
    static constexpr std::array<std::string_view, 11> danglingWords{"at",   "on",   "by",    "for", "in", "from",
                                                                    "next", "this", "every", "the", "@"};

    // Follows the system zone: each parse uses the zone current at that moment.
    QuickAddParser() = default;
    // Keeps to the given calendar whatever the system zone does.
    explicit QuickAddParser(ZonedCalendar calendar) : fixedCalendar_(std::move(calendar)) {}

    // The calendar a parse started now would use.
    ZonedCalendar calendar() const;
    void setCalendar(ZonedCalendar calendar) { fixedCalendar_ = std::move(calendar); }

    // Nothing when the text is empty after trimming (and dropping trailing "!").
    std::optional<QuickAddResult> parse(std::string_view text, Date now) const;

    static std::optional<RepeatMatch> repeatRule(std::string_view text);
    static std::optional<RepeatMatch> repeatRule(const QuickAddText& text);
    static std::optional<RelativeOffset> relativeOffset(std::string_view text);
    static std::optional<RelativeOffset> relativeOffset(const QuickAddText& text);
    static std::string cleanTitle(std::string_view text, std::vector<TextRange> ranges);
    static std::string cleanTitle(const QuickAddText& text, std::vector<TextRange> ranges);

    // Whether the pattern matches anywhere in the text.
    static bool matches(const icu::RegexPattern& pattern, std::string_view text);
    static bool mentionsTime(std::string_view text);
    static bool mentionsDay(std::string_view text);
    // Runs of white space become one space; none is left at either end.
    static std::string collapseSpaces(std::string_view text);
    static std::string collapseSpaces(const QuickAddText& text);

private:
    // A date phrase the parser will use: the instant the detector gave, the
    // characters it covers, whether it mentions a time of day and a day, and
    // the time of day it means.
    struct Detected {
        Date date;
        TextRange range;
        bool hasTime = false;
        bool hasDay = false;
        TimeOfDay time;
    };

    // An instant and the wall-clock time it was meant to be at. They part
    // where a clock change skips the hour: 2:30 typed for the night the clocks
    // go forward is due at 3:30, and a later day must get 2:30 again.
    struct When {
        Date date;
        TimeOfDay time;
    };

    // The first occurrence of a repeating reminder, and when that first one had
    // to leave the hour typed, an occurrence at that hour to anchor the rest.
    struct FirstRepeat {
        Date due;
        std::optional<Date> anchor;
    };

    // The cleaned title, starting with a capital when the text did and its first word was cut
    // ("Tomorrow's plan: call Mike" is "Plan: call Mike").
    static std::string reminderTitle(const QuickAddText& text, std::vector<TextRange> ranges);
    static std::optional<Detected> detectDate(const QuickAddText& text, const std::vector<TextRange>& excluding,
                                              Date now, const ZonedCalendar& calendar);
    static std::optional<When> dueDate(const Detected& detected, Date now, const ZonedCalendar& calendar, bool repeats);
    static When alignedToWeekday(When when, int weekday, const ZonedCalendar& calendar);
    static FirstRepeat firstRepeat(When when, RepeatRule rule, Date now, const ZonedCalendar& calendar);

    std::optional<ZonedCalendar> fixedCalendar_;
};

} // namespace bramlo
