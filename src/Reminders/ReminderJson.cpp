/*
 * Converts reminders and their repeat rules to and from JSON objects through the Json helpers.
 * Writing sets every required key and adds optional keys only when they are set. Reading takes
 * each key in turn and throws CodingError at the first bad one, so no partly filled reminder is
 * returned.
 */
#include "Reminders/ReminderJson.h"

namespace bramlo {

// A rule is written as its raw string value, which repeatRuleFromJson maps back through
// fromRawValue.
Json::Value toJson(RepeatRule rule) { return Json::Value(std::string(rawValue(rule))); }

RepeatRule repeatRuleFromJson(const Json::Value& value) {
    // The type is checked first, so a number or null is reported with its JSON type name.
    if (!value.is_string())
        throw CodingError("A repeat rule should be a string but is " + std::string(value.type_name()) + ".");
    const auto text = value.get<std::string>();
    const auto rule = fromRawValue<RepeatRule>(text);
    // An unrecognised name is an error rather than a fallback rule.
    if (!rule) throw CodingError("\"" + text + "\" is not a repeat rule.");
    return *rule;
}

Json::Value toJson(const Reminder& r) {
    Json::Value out = Json::Value::object();
    out["id"] = r.id.string();
    out["title"] = r.title;
    // note, snoozedUntil, completedAt and lastPresentedAt are left out when unset. The optional
    // readers turn a missing key back into an empty value.
    if (r.note) out["note"] = *r.note;
    out["anchorDate"] = Json::dateValue(r.anchorDate);
    out["dueDate"] = Json::dateValue(r.dueDate);
    out["timeZoneID"] = r.timeZoneID;
    out["repeatRule"] = toJson(r.repeatRule);
    if (r.snoozedUntil) out["snoozedUntil"] = Json::dateValue(*r.snoozedUntil);
    out["isHighPriority"] = r.isHighPriority;
    if (r.completedAt) out["completedAt"] = Json::dateValue(*r.completedAt);
    if (r.lastPresentedAt) out["lastPresentedAt"] = Json::dateValue(*r.lastPresentedAt);
    out["createdAt"] = Json::dateValue(r.createdAt);
    return out;
}

Reminder reminderFromJson(const Json::Value& value) {
    Json::requireObject(value, "A reminder");
    Reminder r;
    r.id = Json::requireUuid(value, "id");
    r.title = Json::requireString(value, "title");
    r.note = Json::optionalString(value, "note");
    r.anchorDate = Json::requireDate(value, "anchorDate");
    r.dueDate = Json::requireDate(value, "dueDate");
    r.timeZoneID = Json::requireString(value, "timeZoneID");
    // repeatRule is read without a require helper, so its presence is checked here. That way a
    // missing key also ends in a CodingError.
    if (!value.contains("repeatRule")) throw CodingError("The key \"repeatRule\" is missing.");
    r.repeatRule = repeatRuleFromJson(value.at("repeatRule"));
    r.snoozedUntil = Json::optionalDate(value, "snoozedUntil");
    r.isHighPriority = Json::requireBool(value, "isHighPriority");
    r.completedAt = Json::optionalDate(value, "completedAt");
    r.lastPresentedAt = Json::optionalDate(value, "lastPresentedAt");
    r.createdAt = Json::requireDate(value, "createdAt");
    return r;
}

} // namespace bramlo
