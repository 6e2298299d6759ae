/*
 * Checks how command-line arguments become launch options, and what sample records the demo data
 * builds. A flag is read only at its first occurrence, and only when the very next argument is
 * exactly YES, 1 or true. String options take the next argument verbatim, and the demo reminder
 * delay must be a finite plain decimal. isDemo turns true for the test and demo flags and for the
 * settings tab, but not for the appearance or the delay. The DemoData tests pin due dates built
 * from a given moment and calendar, including wall-clock steps across a clock change.
 */
#include "AppCore/DemoData.h"
#include "AppCore/LaunchOptions.h"

#include "TestSupport/Dates.h"
#include "TestSupport/Reminders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::at;
using testing::calendarIn;
using ::testing::ElementsAre;
using testing::titles;

// Puts a program path in front, so each case lists only the arguments after it, in the position
// they would hold in a real argument vector; LaunchOptions receives the whole vector.
LaunchOptions parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/bramlo");
    return LaunchOptions(arguments);
}

struct FlagCase {
    std::vector<std::string> arguments;
    bool summary;
};

TEST(LaunchOptionsTest, AFlagNeedsExactlyYesOneOrTrueRightAfterItsFirstOccurrence) {
    // Matching is case-sensitive for the name and the value, with no trimming, so yes, Yes, TRUE
    // and a leading space all fail. Only the first occurrence counts: NO then YES gives false, YES
    // then NO gives true. In the last row the first occurrence is followed by the flag itself, so
    // it reads false although a YES follows the second occurrence, and a YES before any flag is
    // ignored.
    const std::vector<FlagCase> cases{
        {{"-BramloDemoSummary", "YES"}, true},
        {{"-BramloDemoSummary", "1"}, true},
        {{"-BramloDemoSummary", "true"}, true},
        {{"-BramloDemoSummary", "yes"}, false},
        {{"-BramloDemoSummary", "Yes"}, false},
        {{"-BramloDemoSummary", "TRUE"}, false},
        {{"-BramloDemoSummary", "0"}, false},
        {{"-BramloDemoSummary", " YES"}, false},
        {{"-BramloDemoSummary"}, false},
        {{"-bramlodemosummary", "YES"}, false},
        {{"-BramloDemoSummary", "NO", "-BramloDemoSummary", "YES"}, false},
        {{"-BramloDemoSummary", "YES", "-BramloDemoSummary", "NO"}, true},
        {{"YES", "-BramloDemoSummary", "-BramloDemoSummary", "YES"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const LaunchOptions options = parse(c.arguments);
        EXPECT_EQ(options.summary, c.summary);
        // isDemo follows summary in every row because this flag is the only one given.
        EXPECT_EQ(options.isDemo(), c.summary);
    }
}

TEST(LaunchOptionsTest, EachFlagSetsItsOwnFieldAndMakesADemo) {
    // Member pointers pair each flag name with the bool field it must set, so one loop checks all
    // six flags the same way.
    const std::vector<std::pair<std::string, bool LaunchOptions::*>> flags{
        {"-BramloUITestMode", &LaunchOptions::uiTestMode},     {"-BramloUITestPeek", &LaunchOptions::peekImmediately},
        {"-BramloUITestOpenPanel", &LaunchOptions::openPanel}, {"-BramloDemoQuickAdd", &LaunchOptions::quickAdd},
        {"-BramloDemoSummary", &LaunchOptions::summary},       {"-BramloDemoGallery", &LaunchOptions::gallery},
    };
    for (const auto& [name, field] : flags) {
        SCOPED_TRACE(name);
        const LaunchOptions options = parse({name, "YES"});
        EXPECT_TRUE(options.*field);
        EXPECT_TRUE(options.isDemo());
        int set = 0;
        // Counts the fields that came out true across all six; exactly one proves that a flag sets
        // no field but its own.
        for (const auto& [other, otherField] : flags) set += (options.*otherField) ? 1 : 0;
        EXPECT_EQ(set, 1);
    }
    // With no arguments after the program path, no option is set and isDemo is false.
    EXPECT_FALSE(parse({}).isDemo());
}

TEST(LaunchOptionsTest, ValuesAreTakenAsTheyStand) {
    // A value is whatever argument comes next. Here -BramloAppearance takes the string
    // -BramloDemoSettings as its value, yet that same argument still counts as the first
    // occurrence of -BramloDemoSettings, whose value is then the third argument, so Buddies is
    // never read.
    const LaunchOptions options = parse({"-BramloAppearance", "-BramloDemoSettings", "-BramloDemoSettings", "Buddies"});
    EXPECT_EQ(options.appearance, "-BramloDemoSettings");
    EXPECT_EQ(options.settingsTab, "-BramloDemoSettings");
    EXPECT_TRUE(options.isDemo());

    // A name with nothing after it leaves the value unset, while an empty string after it is kept
    // as an empty value and still makes a demo.
    EXPECT_EQ(parse({"-BramloDemoSettings"}).settingsTab, std::nullopt);
    EXPECT_EQ(parse({"-BramloDemoSettings", ""}).settingsTab, "");
    EXPECT_TRUE(parse({"-BramloDemoSettings", ""}).isDemo());
    // The appearance alone is no demo.
    EXPECT_EQ(parse({"-BramloAppearance", "dark"}).appearance, "dark");
    EXPECT_FALSE(parse({"-BramloAppearance", "dark"}).isDemo());
}

// The command line refuses what isn't listed: every listed name must be one
// the options are read from, and each a different one.
TEST(LaunchOptionsTest, EveryListedNameIsReadIntoItsOwnField) {
    // Every listed name gets the value 1, which a flag reads as on, a string option keeps verbatim
    // and the delay parses as 1.0. So each name must yield options unequal to the defaults and to
    // those of every name before it.
    std::vector<LaunchOptions> seen;
    for (const std::string_view name : LaunchOptions::names) {
        SCOPED_TRACE(name);
        const LaunchOptions options = parse({std::string(name), "1"});
        EXPECT_NE(options, LaunchOptions());
        for (const LaunchOptions& other : seen) EXPECT_NE(options, other);
        seen.push_back(options);
    }
}

TEST(LaunchOptionsTest, TheDemoReminderDelayIsAPlainDecimalNumberAndNoDemo) {
    // Accepted text is an optional sign, digits with an optional point on either side, and an
    // optional exponent, with no surrounding spaces. Hex forms, nan and infinity names, comma
    // decimals, a bare point or exponent, a doubled sign, and values beyond a double's range
    // either way are all refused.
    const std::vector<std::pair<std::string, std::optional<double>>> cases{
        {"60", 60.0},
        {"2.5", 2.5},
        {"-5", -5.0},
        {"+7", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"0", 0.0},
        {"3e11", 3e11},
        {"", std::nullopt},
        {" 60", std::nullopt},
        {"60 ", std::nullopt},
        {"60s", std::nullopt},
        {"sixty", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"--5", std::nullopt},
        {"1,5", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"0x10", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", std::nullopt},
        // Beyond ten thousand years from now there is no calendar date.
        {"4e11", std::nullopt},
        {"-4e11", std::nullopt},
    };
    for (const auto& [text, seconds] : cases) {
        SCOPED_TRACE(text);
        const LaunchOptions options = parse({"-BramloDemoReminderInSeconds", text});
        EXPECT_EQ(options.reminderInSeconds, seconds);
        // A delay, parsed or refused, never makes isDemo true.
        EXPECT_FALSE(options.isDemo());
    }
    // The name as the last argument leaves the delay unset.
    EXPECT_EQ(parse({"-BramloDemoReminderInSeconds"}).reminderInSeconds, std::nullopt);
}

// Europe/Berlin springs forward in the night to Sunday 29 March 2026.
const char* const Berlin = "Europe/Berlin";

// The expected due dates of the second and third demo reminders for a given now, all in Berlin
// wall-clock time.
struct DemoDay {
    Date now;
    Date report;
    Date standup;
};

TEST(DemoDataTest, TheReportMovesToTomorrowAfterFourAndTheStandupToTheNextWeekday) {
    const std::vector<DemoDay> days{
        // Friday 15:00: the report today; the standup on Monday.
        {at(Berlin, 2026, 3, 27, 15), at(Berlin, 2026, 3, 27, 17), at(Berlin, 2026, 3, 30, 9, 30)},
        // Friday 16:30: the report tomorrow.
        {at(Berlin, 2026, 3, 27, 16, 30), at(Berlin, 2026, 3, 28, 17), at(Berlin, 2026, 3, 30, 9, 30)},
        // Exactly 16:00 is not later than 16:00.
        {at(Berlin, 2026, 3, 27, 16), at(Berlin, 2026, 3, 27, 17), at(Berlin, 2026, 3, 30, 9, 30)},
        // Saturday 16:30, the day before the clocks change: tomorrow is the short day.
        {at(Berlin, 2026, 3, 28, 16, 30), at(Berlin, 2026, 3, 29, 17), at(Berlin, 2026, 3, 30, 9, 30)},
        // Sunday: the standup tomorrow; Monday: on Tuesday.
        {at(Berlin, 2026, 3, 29, 8), at(Berlin, 2026, 3, 29, 17), at(Berlin, 2026, 3, 30, 9, 30)},
        {at(Berlin, 2026, 3, 30, 8), at(Berlin, 2026, 3, 30, 17), at(Berlin, 2026, 3, 31, 9, 30)},
    };
    for (const DemoDay& day : days) {
        SCOPED_TRACE(day.now.isoString());
        // The demo always builds exactly four reminders here; index 1 is the report and index 2
        // the standup, as TheSampleRecords confirms by title.
        const auto reminders = DemoData::reminders(day.now, calendarIn(Berlin));
        ASSERT_EQ(reminders.size(), 4u);
        EXPECT_EQ(reminders[1].dueDate, day.report);
        EXPECT_EQ(reminders[2].dueDate, day.standup);
    }
}

TEST(DemoDataTest, DatesKeepTheirWallClockAcrossTheSpringForward) {
    // Due dates are found by stepping calendar days in the zone rather than adding fixed seconds,
    // so a time keeps its local hour when one of the days in between is short.
    const Date friday = at(Berlin, 2026, 3, 27, 16, 30);
    const auto reminders = DemoData::reminders(friday, calendarIn(Berlin));
    // Tuesday 31 March 10:00 CEST, from Python's zoneinfo; four times 24 hours would give 11:00.
    EXPECT_EQ(reminders[3].dueDate, Date::fromUnixSeconds(1774944000));
    // Monday 30 March 9:30 CEST, from Python's zoneinfo.
    EXPECT_EQ(reminders[2].dueDate, Date::fromUnixSeconds(1774855800));

    const auto todos = DemoData::todos(friday, calendarIn(Berlin));
    // To-do due dates are whole days at midnight in the zone: index 1 falls on the day before now
    // and index 2 on the following Monday.
    EXPECT_EQ(todos[1].dueDate, at(Berlin, 2026, 3, 26));
    EXPECT_EQ(todos[2].dueDate, at(Berlin, 2026, 3, 30));
}

TEST(DemoDataTest, TheSampleRecords) {
    // Pins every field of the sample data at an ordinary noon, well away from any clock change.
    const Date now = at(Berlin, 2026, 6, 10, 12);
    const auto reminders = DemoData::reminders(now, calendarIn(Berlin));
    EXPECT_THAT(titles(reminders),
                ElementsAre("Call the bank", "Send the quarterly report", "Team standup", "Pay rent"));
    const Reminder& bank = reminders[0];
    EXPECT_EQ(bank.note, "Ask about the home loan papers");
    // The bank reminder is due 2400 seconds, forty minutes, before now, and counts as already
    // shown at its due date.
    EXPECT_EQ(bank.dueDate, now - 2400);
    EXPECT_TRUE(bank.isHighPriority);
    EXPECT_EQ(bank.lastPresentedAt, bank.dueDate);
    EXPECT_THAT((std::vector<RepeatRule>{reminders[0].repeatRule, reminders[1].repeatRule, reminders[2].repeatRule,
                                         reminders[3].repeatRule}),
                ElementsAre(RepeatRule::none, RepeatRule::none, RepeatRule::weekdays, RepeatRule::monthly));
    // Starts at 1 because index 0 is the only reminder with a note, high priority or a shown time.
    for (std::size_t i = 1; i < reminders.size(); ++i) {
        EXPECT_EQ(reminders[i].note, std::nullopt);
        EXPECT_FALSE(reminders[i].isHighPriority);
        EXPECT_EQ(reminders[i].lastPresentedAt, std::nullopt);
    }
    for (const Reminder& reminder : reminders) {
        EXPECT_EQ(reminder.createdAt, now);
        EXPECT_EQ(reminder.timeZoneID, Berlin);
        // Each sample reminder starts with its anchor date equal to its due date.
        EXPECT_EQ(reminder.anchorDate, reminder.dueDate);
    }
    EXPECT_NE(reminders[0].id, reminders[1].id);

    const auto todos = DemoData::todos(now, calendarIn(Berlin));
    EXPECT_THAT(titles(todos), ElementsAre("Buy oat milk", "Book the dentist", "Renew passport", "Water the plants"));
    EXPECT_EQ(todos[0].dueDate, std::nullopt);
    // Index 1 is overdue at this now, as its due date lies before it.
    EXPECT_TRUE(todos[1].isOverdue(now, calendarIn(Berlin)));
    EXPECT_EQ(todos[3].isDone, true);
    EXPECT_EQ(todos[3].doneAt, now);
    // sortIndex runs 0 to 3 in list order.
    for (std::size_t i = 0; i < todos.size(); ++i) EXPECT_EQ(todos[i].sortIndex, static_cast<std::int64_t>(i));

    // The peek reminder is built apart from the four samples: due 5700 seconds, 95 minutes, before
    // now, ordinary priority and not repeating.
    const Reminder peek = DemoData::peekReminder(now, calendarIn(Berlin));
    EXPECT_EQ(peek.title, "Send that email");
    EXPECT_EQ(peek.note, "The one to Quenna about Friday's launch");
    EXPECT_EQ(peek.dueDate, now - 5700);
    EXPECT_FALSE(peek.isHighPriority);
    EXPECT_EQ(peek.repeatRule, RepeatRule::none);
}

} // namespace
} // namespace bramlo
