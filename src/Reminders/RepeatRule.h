#pragma once

#include "Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace bramlo {

// Whether and how a reminder comes back after it is completed.
enum class RepeatRule { none, daily, weekdays, weekly, monthly };

// The five rules in the order the editor lists them.
template <>
inline constexpr std::array<RepeatRule, 5> allCases<RepeatRule>{RepeatRule::none, RepeatRule::daily,
                                                                RepeatRule::weekdays, RepeatRule::weekly,
                                                                RepeatRule::monthly};

// The stored form: "none", "daily", "weekdays", "weekly", "monthly".
std::string_view rawValue(RepeatRule rule);
// What the user sees: "Never", "Every day", "Weekdays", "Every week", "Every month".
std::string_view displayName(RepeatRule rule);

} // namespace bramlo
