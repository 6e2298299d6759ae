/*
 * Produces the panel's display strings and its list height. These are a greeting for the hour,
 * empty-row and summary texts that switch to their unreadable variants when storage is
 * unavailable, the list height from row counts, the chips that preview a parsed quick-add, and the
 * day label of a due date. ZonedCalendar does all the day arithmetic, and ICU only spells the
 * month and day in the locale's pattern.
 */
#include "BramloApp/menu/MenuPanelText.h"

#include "AppCore/ReminderFormat.h"
#include "Reminders/RepeatRule.h"

#include <algorithm>
#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace bramlo::MenuPanelText {

std::string greeting(int hour) {
    // Hours 5–11, 12–16 and 17–22 get their greetings; 23, 0–4 and any value out of range fall
    // through to the night-owl text.
    if (hour >= 5 && hour <= 11) return "Good morning";
    if (hour >= 12 && hour <= 16) return "Good afternoon";
    if (hour >= 17 && hour <= 22) return "Good evening";
    return "Hello, night owl";
}

std::string greeting(Date now, const ZonedCalendar& calendar) { return greeting(calendar.hour(now)); }

std::string emptyRemindersRow(StorageState storage) {
    return storage == StorageState::unavailable ? unreadableRemindersText : emptyRemindersText;
}

std::string emptyTodosRow(StorageState storage) {
    return storage == StorageState::unavailable ? unreadableTodosText : emptyTodosText;
}

std::string summaryText(const WaitingSummary& summary, StorageState storage) {
    if (storage == StorageState::unavailable) return unreadableSummaryText;
    // With no waiting items the text is "All clear", even if overdue is not zero.
    if (summary.waiting == 0) return "All clear";
    std::string text = std::to_string(summary.waiting) + " waiting";
    // Three waiting with one overdue gives "3 waiting · 1 overdue"; a zero overdue count is left
    // out.
    if (summary.overdue >= 1) text += " \u00B7 " + std::to_string(summary.overdue) + " overdue";
    return text;
}

int listHeight(std::size_t overdue, std::size_t upcoming, std::size_t todos) {
    // Each section takes at least one row, for its empty text. With 2 overdue and 10 upcoming, the
    // reminder section has 2 + min(10, shownUpcoming) rows, and the total is capped at
    // maxListHeight.
    const auto reminderRows = std::max<std::size_t>(1, overdue + std::min(upcoming, shownUpcoming));
    const auto todoRows = std::max<std::size_t>(1, todos);
    const auto height = reminderRows * reminderRowHeight + todoRows * todoRowHeight + sectionsHeight;
    return static_cast<int>(std::min<std::size_t>(maxListHeight, height));
}

std::vector<ChipSpec> previewChips(const std::optional<QuickAddResult>& parsed, Date now, const ZonedCalendar& calendar,
                                   const icu::Locale& locale) {
    if (!parsed) return {};
    const ReminderDraft* draft = parsed->reminderDraft();
    // A result without a reminder draft is shown as a single to-do chip.
    if (draft == nullptr) return {{"To-do", "checklist", ChipTint::secondary}};
    std::vector<ChipSpec> chips{
        {"Reminder \u00B7 " + ReminderFormat::when(draft->dueDate, now, calendar, locale), "alarm", ChipTint::tealInk}};
    if (draft->repeatRule != RepeatRule::none)
        chips.push_back({std::string(displayName(draft->repeatRule)), "repeat", ChipTint::secondary});
    if (draft->isHighPriority) chips.push_back({"High", "exclamationmark", ChipTint::coral});
    return chips;
}

bool showsPreview(const std::string& text) {
    // True as soon as one character is not among the listed blanks; an empty string, or one of
    // only spaces and tabs, gives false.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c != ' ' && c != '\t' && c != '\v' && c != '\f' && c != '\r'; });
}

namespace {

// The month and day of a wall-clock reading in the locale's order ("Mar 5", "5. März").
std::string monthDay(const DateComponents& day, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    icu::UnicodeString pattern(u"MMM d");
    // Falls back to "MMM d" when the generator could not be created; the status is reset after
    // this so that an earlier failure does not stop the formatter.
    if (U_SUCCESS(status)) pattern = generator->getBestPattern(icu::UnicodeString(u"MMMd"), status);
    status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(pattern, locale, status);
    format.adoptTimeZone(icu::TimeZone::createTimeZone(u"Etc/UTC"));
    // Our calendar decides the day; ICU only spells it, from the same reading taken in UTC.
    const auto noon = ZonedCalendar(TimeZone::utc()).date(day.year, day.month, day.day, 12);
    icu::UnicodeString text;
    // When that noon cannot be formed, time zero is formatted instead.
    format.format(noon ? noon->unixSeconds() * 1000.0 : 0.0, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace

std::string dayText(Date due, Date now, const ZonedCalendar& calendar, const icu::Locale& locale) {
    if (calendar.isSameDay(due, now)) return "Today";
    // addingDays may give nothing; that label is then skipped and the date falls through to the
    // month and day.
    if (const auto tomorrow = calendar.addingDays(now, 1); tomorrow && calendar.isSameDay(due, *tomorrow))
        return "Tomorrow";
    if (const auto yesterday = calendar.addingDays(now, -1); yesterday && calendar.isSameDay(due, *yesterday))
        return "Yesterday";
    return monthDay(calendar.components(due), locale);
}

} // namespace bramlo::MenuPanelText
