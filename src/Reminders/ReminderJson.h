#pragma once

#include "Reminders/Reminder.h"
#include "Support/JsonCoding.h"

namespace bramlo {

// The JSON form of one reminder: an object keyed by the field names, optional
// fields written only when set, dates as seconds since 2001-01-01.
Json::Value toJson(const Reminder& reminder);
// Throws CodingError on a missing key, a wrong JSON type, a bad UUID or an unknown rule.
Reminder reminderFromJson(const Json::Value& value);

Json::Value toJson(RepeatRule rule);
RepeatRule repeatRuleFromJson(const Json::Value& value);

} // namespace bramlo
