/*
 * Tests encoding reminders to JSON and decoding them back. A fully set reminder must survive a
 * round trip through text; empty optionals must be left out on writing and accepted as null on
 * reading. Extra keys, lowercase ids, integer dates and unknown zone names are accepted. Wrong
 * types, unknown or miscased repeat rules, missing required keys, a non-object and non-finite
 * dates must throw CodingError.
 */
#include "Reminders/ReminderJson.h"

#include "TestSupport/Reminders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bramlo {
namespace {

using testing::utc;

Reminder fullReminder() {
    Reminder r(*Uuid::parse("0F5B4C8E-2C1D-4E3A-9B7F-6A5D4C3B2A19"), "Call bank", "Ask about fees", utc(2026, 3, 6, 17),
               *TimeZone::named("America/New_York"), RepeatRule::monthly, true, utc(2026, 3, 5));
    // A quarter-second fraction checks that dates keep sub-second precision.
    r.dueDate = utc(2026, 4, 6, 17) + 0.25;
    r.snoozedUntil = utc(2026, 4, 6, 17, 15);
    r.completedAt = utc(2026, 4, 7);
    r.lastPresentedAt = utc(2026, 4, 6, 17, 1);
    return r;
}

TEST(ReminderJson, RoundTripsEveryField) {
    const Reminder r = fullReminder();
    const Json::Value v = toJson(r);
    // Twelve keys: the eight always written plus the four optionals this reminder sets.
    EXPECT_EQ(v.size(), 12u);
    EXPECT_EQ(v["id"], "0F5B4C8E-2C1D-4E3A-9B7F-6A5D4C3B2A19");
    EXPECT_EQ(v["repeatRule"], "monthly");
    // Goes through dump and parse, so the text form is exercised too.
    EXPECT_EQ(reminderFromJson(Json::Value::parse(v.dump())), r);
}

TEST(ReminderJson, OptionalsAreLeftOutWhenEmpty) {
    const Reminder r = testing::reminderAt(utc(2026, 1, 1, 9));
    const Json::Value v = toJson(r);
    EXPECT_EQ(v.size(), 8u);
    for (const char* key : {"note", "snoozedUntil", "completedAt", "lastPresentedAt"})
        EXPECT_FALSE(v.contains(key)) << key;
    EXPECT_EQ(reminderFromJson(v), r);
}

TEST(ReminderJson, AcceptsNullOptionalsIntegersAndExtraKeys) {
    // A lowercase id, integer dates, an unknown zone name and an extra "colour" key are all
    // accepted.
    const auto v = Json::Value::parse(R"({
        "id": "0f5b4c8e-2c1d-4e3a-9b7f-6a5d4c3b2a19", "title": "t", "note": null,
        "anchorDate": 700000000, "dueDate": 700000000.5, "timeZoneID": "Mars/Base",
        "repeatRule": "none", "isHighPriority": false, "createdAt": 1, "colour": "blue",
        "snoozedUntil": null, "completedAt": null, "lastPresentedAt": null})");
    const Reminder r = reminderFromJson(v);
    EXPECT_FALSE(r.note);
    EXPECT_EQ(r.dueDate.referenceSeconds(), 700000000.5);
    EXPECT_EQ(r.timeZoneID, "Mars/Base"); // kept as written
}

TEST(ReminderJson, RejectsDamagedRecords) {
    const Json::Value good = toJson(fullReminder());
    struct Case {
        const char* name;
        Json::Value patch;
    };
    const Case cases[] = {
        {"missing id", {{"id", nullptr}}},
        {"bad id", {{"id", "not-a-uuid"}}},
        {"title as number", {{"title", 3}}},
        {"rule in other case", {{"repeatRule", "Daily"}}},
        {"rule unknown", {{"repeatRule", "yearly"}}},
        {"date as string", {{"dueDate", "700000000"}}},
        {"priority as number", {{"isHighPriority", 1}}},
        {"note as number", {{"note", 5}}},
    };
    for (const Case& c : cases) {
        Json::Value v = good;
        for (auto& [key, value] : c.patch.items()) {
            // A null patch in a "missing" case deletes the key; every other patch overwrites it
            // with the bad value.
            if (value.is_null() && std::string(c.name).rfind("missing", 0) == 0) v.erase(key);
            else v[key] = value;
        }
        EXPECT_THROW(reminderFromJson(v), CodingError) << c.name;
    }
    // Each required key is removed in turn.
    for (const char* key :
         {"title", "anchorDate", "dueDate", "timeZoneID", "repeatRule", "isHighPriority", "createdAt"}) {
        Json::Value v = good;
        v.erase(key);
        EXPECT_THROW(reminderFromJson(v), CodingError) << key;
    }
    EXPECT_THROW(reminderFromJson(Json::Value::array()), CodingError);
}

TEST(ReminderJson, NonFiniteDatesAreAnErrorNotNull) {
    Reminder r = fullReminder();
    // A NaN date must make encoding throw rather than be written as null.
    r.snoozedUntil = Date::fromReferenceSeconds(std::nan(""));
    EXPECT_THROW(toJson(r), CodingError);
}

} // namespace
} // namespace bramlo
