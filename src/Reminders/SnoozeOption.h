#pragma once

#include "Support/Date.h"
#include "Support/RawValue.h"
#include "Support/ZonedCalendar.h"

#include <array>
#include <optional>
#include <string_view>

namespace bramlo {

// The user's snooze choices, in the order the snooze menus list them.
enum class SnoozeOption { fiveMinutes, fifteenMinutes, oneHour, tomorrow };

template <>
inline constexpr std::array<SnoozeOption, 4> allCases<SnoozeOption>{SnoozeOption::fiveMinutes,
                                                                    SnoozeOption::fifteenMinutes, SnoozeOption::oneHour,
                                                                    SnoozeOption::tomorrow};

// The hour a "tomorrow" snooze wakes at.
inline constexpr int snoozeTomorrowHour = 9;
// Before this hour "tomorrow" means the coming morning of the same calendar day:
// someone snoozing at 01:00 means after they've slept.
inline constexpr int snoozeNightOwlCutoffHour = 5;

std::string_view rawValue(SnoozeOption option);
// "5 minutes", "15 minutes", "1 hour", "Tomorrow".
std::string_view title(SnoozeOption option);
// 5, 15, 60; nothing for tomorrow.
std::optional<int> minutes(SnoozeOption option);

// The instant a reminder snoozed at `from` fires again.
Date wakeDate(SnoozeOption option, Date from, const ZonedCalendar& calendar);

} // namespace bramlo
