#include "Reminders/ReminderJson.h"

namespace bramlo {

json::Value toJson(RepeatRule rule) { return json::Value(std::string(repeat_rule::rawValue(rule))); }

RepeatRule repeatRuleFromJson(const json::Value& value) {
    if (!value.is_string()) throw CodingError("A repeat rule should be a string but is " + std::string(value.type_name()) + ".");
    const auto text = value.get<std::string>();
    const auto rule = repeat_rule::fromRawValue(text);
    if (!rule) throw CodingError("\"" + text + "\" is not a repeat rule.");
    return *rule;
}

json::Value toJson(const Reminder& r) {
    json::Value out = json::Value::object();
    out["id"] = r.id.string();
    out["title"] = r.title;
    if (r.note) out["note"] = *r.note;
    out["anchorDate"] = json::dateValue(r.anchorDate);
    out["dueDate"] = json::dateValue(r.dueDate);
    out["timeZoneID"] = r.timeZoneID;
    out["repeatRule"] = toJson(r.repeatRule);
    if (r.snoozedUntil) out["snoozedUntil"] = json::dateValue(*r.snoozedUntil);
    out["isHighPriority"] = r.isHighPriority;
    if (r.completedAt) out["completedAt"] = json::dateValue(*r.completedAt);
    if (r.lastPresentedAt) out["lastPresentedAt"] = json::dateValue(*r.lastPresentedAt);
    out["createdAt"] = json::dateValue(r.createdAt);
    return out;
}

Reminder reminderFromJson(const json::Value& value) {
    json::requireObject(value, "A reminder");
    Reminder r;
    r.id = json::requireUuid(value, "id");
    r.title = json::requireString(value, "title");
    r.note = json::optionalString(value, "note");
    r.anchorDate = json::requireDate(value, "anchorDate");
    r.dueDate = json::requireDate(value, "dueDate");
    r.timeZoneID = json::requireString(value, "timeZoneID");
    if (!value.contains("repeatRule")) throw CodingError("The key \"repeatRule\" is missing.");
    r.repeatRule = repeatRuleFromJson(value.at("repeatRule"));
    r.snoozedUntil = json::optionalDate(value, "snoozedUntil");
    r.isHighPriority = json::requireBool(value, "isHighPriority");
    r.completedAt = json::optionalDate(value, "completedAt");
    r.lastPresentedAt = json::optionalDate(value, "lastPresentedAt");
    r.createdAt = json::requireDate(value, "createdAt");
    return r;
}

} // namespace bramlo
