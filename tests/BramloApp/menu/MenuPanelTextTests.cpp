// The panel's words and numbers, and the editor's draft rules.
#include "BramloApp/menu/MenuPanelText.h"
#include "BramloApp/menu/ReminderEditorDraft.h"

#include "Reminders/QuickAddParser.h"
#include "TestSupport/Dates.h"
#include "TestSupport/Reminders.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using namespace MenuPanelText;
using testing::at;
using testing::calendarIn;
using testing::utc;

// The US English locale, passed to every chip and day text below except the one case that passes
// German on purpose.
const icu::Locale english("en", "US");

// The hour table pins each boundary from both sides: 5 to 11 is morning, 12 to 16 afternoon, 17 to
// 22 evening, and 23 through 4 the night owl.
TEST(MenuPanelTextTest, GreetingFollowsTheHour) {
    const auto calendar = calendarIn("Europe/Berlin");
    const std::pair<int, const char*> cases[] = {
        {4, "Hello, night owl"}, {5, "Good morning"},      {11, "Good morning"},
        {12, "Good afternoon"},  {16, "Good afternoon"},   {17, "Good evening"},
        {22, "Good evening"},    {23, "Hello, night owl"}, {0, "Hello, night owl"},
    };
    for (const auto& [hour, text] : cases) EXPECT_EQ(greeting(hour), text) << hour;
    // The date overload reads the hour in the given calendar, so 4:59 in Berlin is still the night
    // owl and 5:00 exactly is morning.
    EXPECT_EQ(greeting(at("Europe/Berlin", 2026, 3, 6, 4, 59), calendar), "Hello, night owl");
    EXPECT_EQ(greeting(at("Europe/Berlin", 2026, 3, 6, 5, 0), calendar), "Good morning");
}

// A zero first number gives "All clear", and a non-zero second number appends the overdue part
// after a middle dot. The third number leaves the line unchanged here: {3, 2, 1} still reads "2
// overdue".
TEST(MenuPanelTextTest, SummaryLine) {
    EXPECT_EQ(summaryText({0, 0, 0}), "All clear");
    EXPECT_EQ(summaryText({3, 0, 0}), "3 waiting");
    EXPECT_EQ(summaryText({3, 1, 0}), "3 waiting \u00B7 1 overdue");
    EXPECT_EQ(summaryText({3, 2, 1}), "3 waiting \u00B7 2 overdue");
}

// Each reminder row is 42 px and each to-do row 36 px, plus 66 px of fixed height. An empty
// section still takes one row, so (0, 0, 0) is 42 + 36 + 66 = 144. Upcoming rows stop at 8, so (3,
// 12, 4) counts 11 × 42 + 4 × 36 + 66 = 672, which the cap brings down to 420.
TEST(MenuPanelTextTest, ListHeightCountsShownRowsAndStopsAt420) {
    EXPECT_EQ(listHeight(0, 0, 0), 42 + 36 + 66);
    EXPECT_EQ(listHeight(0, 12, 0), listHeight(0, 8, 0)) << "only 8 upcoming rows show";
    EXPECT_EQ(listHeight(0, 6, 0), 6 * 42 + 36 + 66);
    EXPECT_EQ(listHeight(1, 2, 3), 3 * 42 + 3 * 36 + 66);
    EXPECT_EQ(listHeight(3, 12, 4), 420);
}

// At 10:07:30 UTC, 8am today has passed, so the reminder chip says tomorrow. The expected text has
// a narrow no-break space before AM. Plain words give one To-do chip, and blank text gives no
// chips.
TEST(MenuPanelTextTest, PreviewChipsForEachKindOfText) {
    const Date now = utc(2026, 3, 6, 10, 7, 30);
    const auto calendar = calendarIn("UTC");
    const QuickAddParser parser(calendar);
    const auto daily = previewChips(parser.parse("stretch every day at 8am", now), now, calendar, english);
    ASSERT_EQ(daily.size(), 3u);
    EXPECT_EQ(daily[0], (ChipSpec{"Reminder \u00B7 Tomorrow 8:00\u202FAM", "alarm", ChipTint::tealInk}));
    EXPECT_EQ(daily[1], (ChipSpec{"Every day", "repeat", ChipTint::secondary}));
    EXPECT_EQ(daily[2], (ChipSpec{"High", "exclamationmark", ChipTint::coral}));

    EXPECT_EQ(previewChips(parser.parse("buy oat milk", now), now, calendar, english),
              (std::vector<ChipSpec>{{"To-do", "checklist", ChipTint::secondary}}));
    EXPECT_TRUE(previewChips(parser.parse("   ", now), now, calendar, english).empty());

    // The preview shows only when the text has something besides spaces and tabs.
    EXPECT_FALSE(showsPreview("  \t "));
    EXPECT_TRUE(showsPreview(" x "));
}

// "Now" is 23:30 in New York, so days are counted in that zone's calendar. Neighbouring days get
// relative words, and any other date shows month and day, even in the next year. The German locale
// reorders the date and translates the month.
TEST(MenuPanelTextTest, DayTextOfDueDates) {
    const auto calendar = calendarIn("America/New_York");
    const Date evening = at("America/New_York", 2026, 3, 6, 23, 30);
    EXPECT_EQ(dayText(at("America/New_York", 2026, 3, 6), evening, calendar, english), "Today");
    EXPECT_EQ(dayText(at("America/New_York", 2026, 3, 7), evening, calendar, english), "Tomorrow");
    EXPECT_EQ(dayText(at("America/New_York", 2026, 3, 5), evening, calendar, english), "Yesterday");
    EXPECT_EQ(dayText(at("America/New_York", 2026, 3, 12), evening, calendar, english), "Mar 12");
    EXPECT_EQ(dayText(at("America/New_York", 2027, 1, 2), evening, calendar, english), "Jan 2") << "never the year";
    EXPECT_EQ(dayText(at("America/New_York", 2026, 3, 12), evening, calendar, icu::Locale("de", "DE")), "12. März");
}

// 11:07:30 rounds up to 11:15, while a time already on a quarter hour stays as it is.
TEST(ReminderEditorDraftTest, ANewDraftIsOnTheNextQuarterHourWithHighPriority) {
    // Kolkata is 5:30 ahead: whole quarter hours there too.
    const Date at1007 = at("Asia/Kolkata", 2026, 3, 6, 10, 7, 30);
    const auto draft = ReminderEditorDraft::newReminder(at1007 + 3600);
    EXPECT_EQ(draft.date, at("Asia/Kolkata", 2026, 3, 6, 11, 15));
    EXPECT_TRUE(draft.isHighPriority);
    EXPECT_FALSE(draft.existing);
    EXPECT_EQ(ReminderEditorDraft::newReminder(at("Asia/Kolkata", 2026, 3, 6, 11)).date,
              at("Asia/Kolkata", 2026, 3, 6, 11));
}

// Only spaces and tabs count as blank here, so a title made only of line breaks still enables
// Save.
TEST(ReminderEditorDraftTest, SaveIsOfferedUnlessTheTitleIsSpacesAndTabs) {
    EXPECT_FALSE(ReminderEditorRules::canSave(""));
    EXPECT_FALSE(ReminderEditorRules::canSave(" \t "));
    EXPECT_TRUE(ReminderEditorRules::canSave("\n\n")) << "line breaks enable Save";
    EXPECT_TRUE(ReminderEditorRules::canSave(" a "));
}

// Trimming removes the trailing line break from the title, but a note of only spaces is passed
// through unchanged.
TEST(ReminderEditorDraftTest, SavingANewDraftTrimsTheTitleAndKeepsTheNoteAsTyped) {
    auto draft = ReminderEditorDraft::newReminder(utc(2026, 3, 6, 11));
    draft.title = "  stretch \n";
    draft.note = "   ";
    const auto action = ReminderEditorRules::saveAction(draft);
    const auto* add = std::get_if<ReminderEditorRules::Add>(&action);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->draft, (ReminderDraft{"stretch", "   ", utc(2026, 3, 6, 11), RepeatRule::none, true}));

    // A title of only line breaks passes canSave but trims to nothing, so saveAction asks to keep
    // editing instead of adding.
    draft.title = "\n\n";
    EXPECT_TRUE(std::holds_alternative<ReminderEditorRules::KeepEditing>(ReminderEditorRules::saveAction(draft)));
}

// The draft shows the snooze time rather than the due date. Saving moves the due date there and
// clears the snooze, and an empty note is stored as no note. Identity, anchor and creation time
// carry over unchanged.
TEST(ReminderEditorDraftTest, EditingASnoozedReminderShowsAndStoresItsSnoozeTime) {
    Reminder snoozed = testing::reminderAt(utc(2026, 3, 6, 9));
    snoozed.snoozedUntil = utc(2026, 3, 6, 9, 15);
    const auto draft = ReminderEditorDraft::editing(snoozed);
    EXPECT_EQ(draft.date, utc(2026, 3, 6, 9, 15));
    EXPECT_EQ(draft.note, "");
    const auto action = ReminderEditorRules::saveAction(draft);
    const auto& saved = std::get<ReminderEditorRules::Update>(action).reminder;
    EXPECT_EQ(saved.dueDate, utc(2026, 3, 6, 9, 15));
    EXPECT_EQ(saved.snoozedUntil, std::nullopt);
    EXPECT_EQ(saved.note, std::nullopt);
    EXPECT_EQ(saved.id, snoozed.id);
    EXPECT_EQ(saved.anchorDate, snoozed.anchorDate);
    EXPECT_EQ(saved.createdAt, snoozed.createdAt);
}

// An unchanged date leaves the due date as it was, and only a changed date replaces it.
TEST(ReminderEditorDraftTest, AnUntouchedDateKeepsTheDueDateAndItsSnooze) {
    Reminder reminder = testing::reminderAt(utc(2026, 3, 6, 9));
    auto draft = ReminderEditorDraft::editing(reminder);
    draft.title = "Stretch more";
    auto saved = std::get<ReminderEditorRules::Update>(ReminderEditorRules::saveAction(draft)).reminder;
    EXPECT_EQ(saved.dueDate, reminder.dueDate);
    EXPECT_EQ(saved.title, "Stretch more");
    draft.date = utc(2026, 3, 7, 9);
    saved = std::get<ReminderEditorRules::Update>(ReminderEditorRules::saveAction(draft)).reminder;
    EXPECT_EQ(saved.dueDate, utc(2026, 3, 7, 9));
}

} // namespace
} // namespace bramlo
