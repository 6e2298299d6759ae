/*
 * Maps each repeat rule to its stored text and to its label for the user, with one switch for each
 * mapping.
 */
#include "Reminders/RepeatRule.h"

#include "Support/RawValue.h"

namespace bramlo {

std::string_view rawValue(RepeatRule rule) {
    switch (rule) {
    case RepeatRule::none: return "none";
    case RepeatRule::daily: return "daily";
    case RepeatRule::weekdays: return "weekdays";
    case RepeatRule::weekly: return "weekly";
    case RepeatRule::monthly: return "monthly";
    }
    // Reached only for a value outside the five enumerators, such as one cast from an integer; it
    // falls back to the "none" text.
    return "none";
}

std::string_view displayName(RepeatRule rule) {
    switch (rule) {
    case RepeatRule::none: return "Never";
    case RepeatRule::daily: return "Every day";
    case RepeatRule::weekdays: return "Weekdays";
    case RepeatRule::weekly: return "Every week";
    case RepeatRule::monthly: return "Every month";
    }
    return "Never";
}

} // namespace bramlo
