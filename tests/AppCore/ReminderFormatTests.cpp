/*
 * Checks the phrases ReminderFormat gives for a reminder's time in English and German. A date
 * ahead reads as minutes within the hour, then Today, Tomorrow, a weekday within six days, and a
 * month and day beyond, with the time in the locale's clock. A due reminder reads as how late it
 * is instead, counted from its snooze end when it has one. The file also checks 12-hour clock
 * detection, the mapping from a POSIX locale string to an ICU locale, and how the user's locale is
 * taken from LC_ALL, LC_TIME and LANG.
 */
#include "AppCore/ReminderFormat.h"

#include "TestSupport/Dates.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bramlo {
namespace {

using testing::at;
using testing::calendarIn;

const char* const NY = "America/New_York";
// ICU puts a narrow no-break space between an English time and its AM or PM.
#define NNBSP "\u202F"

// One row: a now, the date to phrase, and the text expected in each of the two locales.
struct Phrase {
    Date now;
    Date date;
    std::string english; // en_US
    std::string german;  // de_DE, a 24-hour clock
};

// Formats every row with the same New York calendar in both locales, so the two expectations
// differ only in language and clock style.
void expectPhrases(const std::vector<Phrase>& phrases) {
    const ZonedCalendar calendar = calendarIn(NY);
    for (const Phrase& p : phrases) {
        SCOPED_TRACE(p.date.isoString() + " at " + p.now.isoString());
        EXPECT_EQ(ReminderFormat::when(p.date, p.now, calendar, icu::Locale("en_US")), p.english);
        EXPECT_EQ(ReminderFormat::when(p.date, p.now, calendar, icu::Locale("de_DE")), p.german);
    }
}

// Wednesday 10 June 2026, 14:00 in New York.
const Date wednesday = at(NY, 2026, 6, 10, 14);

TEST(ReminderFormatTest, MinutesAheadThenTodayWithTheTime) {
    // Minutes count whole minutes, never fewer than 1: 30 s and 119 s give 1 and 120 s gives 2.
    // Exactly an hour ahead switches to Today with the time.
    expectPhrases({
        {wednesday, wednesday, "in 1 min", "in 1 min"},
        {wednesday, wednesday + 30, "in 1 min", "in 1 min"},
        {wednesday, wednesday + 119, "in 1 min", "in 1 min"},
        {wednesday, wednesday + 120, "in 2 min", "in 2 min"},
        {wednesday, wednesday + 3599, "in 59 min", "in 59 min"},
        {wednesday, wednesday + 3600, "Today 3:00" NNBSP "PM", "Today 15:00"},
        // Earlier the same day: under a full minute ago still reads as in a minute.
        {wednesday, wednesday - 59, "in 1 min", "in 1 min"},
        {wednesday, wednesday - 60, "Today 1:59" NNBSP "PM", "Today 13:59"},
        // Late in the evening, a time more than an hour away is still today.
        {at(NY, 2026, 6, 10, 8), at(NY, 2026, 6, 10, 22, 45), "Today 10:45" NNBSP "PM", "Today 22:45"},
    });
}

TEST(ReminderFormatTest, TomorrowEvenWithinTheHour) {
    // Tomorrow wins over the minute form: forty minutes ahead, across midnight, reads as Tomorrow.
    expectPhrases({
        {at(NY, 2026, 6, 10, 23, 30), at(NY, 2026, 6, 11, 0, 10), "Tomorrow 12:10" NNBSP "AM", "Tomorrow 00:10"},
        {wednesday, at(NY, 2026, 6, 11, 23, 59), "Tomorrow 11:59" NNBSP "PM", "Tomorrow 23:59"},
    });
}

TEST(ReminderFormatTest, AWeekdayWithinSixDaysAndAMonthAndDayBeyond) {
    // Within six days means less than six full days: 5 d 23 h still gives a weekday, while exactly
    // 6 × 86,400 s gives the month form. The month form carries no year, even for a date in the
    // next year.
    expectPhrases({
        {wednesday, at(NY, 2026, 6, 12, 9, 30), "Fri 9:30" NNBSP "AM", "Fr. 09:30"},
        // Five days and 23 hours ahead.
        {wednesday, wednesday + 5 * 86'400 + 23 * 3'600, "Tue 1:00" NNBSP "PM", "Di. 13:00"},
        // Six days ahead or more.
        {wednesday, wednesday + 6 * 86'400, "Jun 16, 2:00" NNBSP "PM", "16. Juni, 14:00"},
        {wednesday, at(NY, 2027, 3, 7, 17), "Mar 7, 5:00" NNBSP "PM", "7. März, 17:00"},
        // Any earlier day reads as a weekday.
        {wednesday, at(NY, 2026, 6, 9, 9), "Tue 9:00" NNBSP "AM", "Di. 09:00"},
        {wednesday, at(NY, 2026, 5, 1, 9), "Fri 9:00" NNBSP "AM", "Fr. 09:00"},
    });
}

TEST(ReminderFormatTest, ReadsTheWallClockOfTheCalendarsZone) {
    // 18:00 UTC is 14:00 in New York and 20:00 in Berlin, the same day in both.
    const Date moment = testing::utc(2026, 6, 10, 18);
    // The calendar argument alone sets the zone for both the wall clock and the day, so the same
    // moment a week ahead prints 14:00 in New York and 20:00 in Berlin.
    EXPECT_EQ(ReminderFormat::when(moment + 7 * 86'400, moment, calendarIn(NY), icu::Locale("de_DE")),
              "17. Juni, 14:00");
    EXPECT_EQ(ReminderFormat::when(moment + 7 * 86'400, moment, calendarIn("Europe/Berlin"), icu::Locale("de_DE")),
              "17. Juni, 20:00");
}

// Seconds past due and the expected phrase, which is the same in both locales because the lateness
// texts are not localized.
struct Lateness {
    double secondsLate;
    std::string phrase;
};

TEST(ReminderFormatTest, HowLateADueReminderIs) {
    // Each unit is the whole count rounded down: under 120 s reads Now, then minutes up to the
    // hour, hours below a day, then days, so 47 h 59 min is still 1 d.
    const std::vector<Lateness> cases{
        {0, "Now"},
        {119, "Now"},
        {120, "2 min late"},
        {59 * 60 + 59, "59 min late"},
        {3600, "1 h late"},
        {23 * 3600 + 59 * 60, "23 h late"},
        {24 * 3600, "1 d late"},
        {47 * 3600 + 59 * 60, "1 d late"},
        {400 * 86'400, "400 d late"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        // The reminder overload, with the reminder due secondsLate before now.
        const Reminder reminder = testing::reminderAt(wednesday - c.secondsLate, NY);
        EXPECT_EQ(ReminderFormat::when(reminder, wednesday, calendarIn(NY), icu::Locale("en_US")), c.phrase);
        EXPECT_EQ(ReminderFormat::when(reminder, wednesday, calendarIn(NY), icu::Locale("de_DE")), c.phrase);
    }
}

TEST(ReminderFormatTest, ASnoozedReminderReadsFromItsSnoozeEnd) {
    // Due three hours ago but snoozed to ten minutes ahead, so the phrase counts from snoozedUntil
    // rather than dueDate.
    Reminder reminder = testing::reminderAt(wednesday - 3 * 3600, NY);
    reminder.snoozedUntil = wednesday + 600;
    EXPECT_EQ(ReminderFormat::when(reminder, wednesday, calendarIn(NY), icu::Locale("en_US")), "in 10 min");
    reminder.snoozedUntil = wednesday - 300;
    // A snooze end five minutes past turns the phrase into lateness measured from that end.
    EXPECT_EQ(ReminderFormat::when(reminder, wednesday, calendarIn(NY), icu::Locale("en_US")), "5 min late");
    // A snooze that ends before the due date still counts.
    reminder.dueDate = wednesday + 86'400;
    EXPECT_EQ(ReminderFormat::when(reminder, wednesday, calendarIn(NY), icu::Locale("en_US")), "5 min late");
    // Not snoozed, due ahead: the date form.
    const Reminder ahead = testing::reminderAt(wednesday + 86'400, NY);
    // en_GB uses a 24-hour clock, so tomorrow at 14:00 reads with no AM or PM.
    EXPECT_EQ(ReminderFormat::when(ahead, wednesday, calendarIn(NY), icu::Locale("en_GB")), "Tomorrow 14:00");
}

TEST(ReminderFormatTest, TheClockStyleIsTheOneTheWhenTextsUse) {
    // The editor shows its time in this style: it must agree with the lists' "6:00 PM" or "18:00".
    const struct {
        const char* locale;
        bool twelveHour;
    } cases[] = {{"en_US", true},  {"en_US_POSIX", true}, {"en_GB", false}, {"de_DE", false},
                 {"fr_FR", false}, {"en_AU", true},       {"ko_KR", true},  {"ja_JP", false}};
    // usesTwelveHourClock must agree per locale with the clock style the phrase tests above print;
    // the POSIX locale counts as 12-hour, like en_US.
    for (const auto& c : cases)
        EXPECT_EQ(ReminderFormat::usesTwelveHourClock(icu::Locale(c.locale)), c.twelveHour) << c.locale;
}

TEST(ReminderFormatTest, TheUsersLocaleComesFromTheEnvironmentAsTheCLibraryReadsIt) {
    // localeFromPosix drops the encoding after the point and the modifier after @, and maps C,
    // C.UTF-8 and POSIX to en_US_POSIX.
    EXPECT_EQ(ReminderFormat::localeFromPosix("de_DE.UTF-8"), icu::Locale("de_DE"));
    EXPECT_EQ(ReminderFormat::localeFromPosix("en_GB.UTF-8@euro"), icu::Locale("en_GB"));
    EXPECT_EQ(ReminderFormat::localeFromPosix("C"), icu::Locale("en_US_POSIX"));
    EXPECT_EQ(ReminderFormat::localeFromPosix("C.UTF-8"), icu::Locale("en_US_POSIX"));
    EXPECT_EQ(ReminderFormat::localeFromPosix("POSIX"), icu::Locale("en_US_POSIX"));

    struct Environment {
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        const char* locale;
    };
    // The lookup order is a nonempty LC_ALL, then LC_TIME, then LANG. An empty value is skipped as
    // if unset, and with all three unset the locale is en_US_POSIX.
    const std::vector<Environment> environments{
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
        {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", "en_GB"},
        {"fr_FR.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8", "fr_FR"},
        {"", "", "de_DE.UTF-8", "de_DE"},
        {nullptr, nullptr, nullptr, "en_US_POSIX"},
    };
    // A null value unsets the variable, so each row also clears whatever the previous row set.
    const auto put = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    for (const auto& e : environments) {
        SCOPED_TRACE(e.locale);
        put("LC_ALL", e.lcAll);
        put("LC_TIME", e.lcTime);
        put("LANG", e.lang);
        EXPECT_EQ(ReminderFormat::userLocale(), icu::Locale(e.locale));
    }
    put("LC_ALL", nullptr);
    put("LC_TIME", "en_GB.UTF-8");
    const testing::ScopedTimeZone zone(NY);
    // The overload without calendar or locale uses the process time zone and the locale from the
    // environment: LC_TIME set to en_GB under New York time prints 16:00 on a 24-hour clock.
    EXPECT_EQ(ReminderFormat::when(wednesday + 7200, wednesday), "Today 16:00");
    // Leaves LC_TIME and LANG unset at the end.
    put("LC_TIME", nullptr);
    put("LANG", nullptr);
}

} // namespace
} // namespace bramlo
