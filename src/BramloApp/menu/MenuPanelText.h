#pragma once

// The menu panel's words and numbers that follow from the model alone: the
// greeting, the summary line, the lists' height, the quick-add preview's
// chips and the to-do rows' day labels. Toolkit-free, so tests read them
// directly.

#include "AppCore/StorageState.h"
#include "Reminders/QuickAddResult.h"
#include "Reminders/ReminderSchedule.h"
#include "Support/Date.h"
#include "Support/ZonedCalendar.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

namespace bramlo::MenuPanelText {

// The panel's fixed width.
inline constexpr int panelWidth = 352;
// The upcoming reminders listed after the overdue ones; the header counts them all.
inline constexpr std::size_t shownUpcoming = 8;
inline constexpr int maxListHeight = 420;
inline constexpr int reminderRowHeight = 42;
inline constexpr int todoRowHeight = 36;
// Both section headers with their padding.
inline constexpr int sectionsHeight = 66;
// The least the lists give up to a short screen: one row of each section.
inline constexpr int smallestListHeight = sectionsHeight + reminderRowHeight + todoRowHeight;

inline constexpr const char* emptyRemindersText = "No reminders yet. Try \u201cstretch in 30 minutes\u201d.";
inline constexpr const char* emptyTodosText = "Nothing to do. Enjoy it \U0001F33F";
// In place of the summary and the empty lists' hints while the reminders
// couldn't be read: the lists are empty because nothing was read, not because
// nothing waits.
inline constexpr const char* unreadableSummaryText = "Couldn't read your reminders";
inline constexpr const char* unreadableRemindersText = "Your reminders couldn't be read.";
inline constexpr const char* unreadableTodosText = "Your to-dos couldn't be read.";

// The empty sections' rows for the storage's state.
std::string emptyRemindersRow(StorageState storage);
std::string emptyTodosRow(StorageState storage);

// "Good morning" 5–11, "Good afternoon" 12–16, "Good evening" 17–22, "Hello, night owl" otherwise.
std::string greeting(int hour);
std::string greeting(Date now, const ZonedCalendar& calendar);

// "All clear", "3 waiting" or "3 waiting · 1 overdue"; while the reminders
// couldn't be read, that, whatever the counts.
std::string summaryText(const WaitingSummary& summary, StorageState storage = StorageState::kept);

// min(420, R × 42 + T × 36 + 66): R the reminder rows shown (overdue and at
// most 8 upcoming), T all to-dos; an empty section counts as one row.
int listHeight(std::size_t overdue, std::size_t upcoming, std::size_t todos);

enum class ChipTint { tealInk, secondary, coral };

struct ChipSpec {
    std::string text;
    std::string symbol;
    ChipTint tint = ChipTint::secondary;
    bool operator==(const ChipSpec&) const = default;
};

// How quick add would read the text: the reminder's time, its repeat rule and
// its high priority; "To-do"; or nothing.
std::vector<ChipSpec> previewChips(const std::optional<QuickAddResult>& parsed, Date now, const ZonedCalendar& calendar,
                                   const icu::Locale& locale);

// Whether the quick-add preview shows: the text holds more than spaces and tabs.
bool showsPreview(const std::string& text);

// "Today", "Tomorrow", "Yesterday", else the month and day in the locale ("Mar 5"), never the year.
std::string dayText(Date due, Date now, const ZonedCalendar& calendar, const icu::Locale& locale);

} // namespace bramlo::MenuPanelText
