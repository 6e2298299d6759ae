#include "Todos/TodoJson.h"

#include "TestSupport/Dates.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::utc;

Todo fullTodo() {
    return Todo(*Uuid::parse("6A1F3C2E-9B8D-4E7F-A1B2-C3D4E5F60718"), "Buy milk", true, utc(2026, 3, 2, 9) + 0.5,
                utc(2026, 3, 1), 7, utc(2026, 2, 28, 8));
}

TEST(TodoJson, RoundTripsAndLeavesOutEmptyOptionals) {
    const Todo full = fullTodo();
    const Json::Value v = toJson(full);
    EXPECT_EQ(v.size(), 7u);
    EXPECT_EQ(v["id"], "6A1F3C2E-9B8D-4E7F-A1B2-C3D4E5F60718");
    EXPECT_EQ(v["sortIndex"], 7);
    // Going through dump and parse checks the written text, not just the in-memory value; the half
    // second added to one date has to survive as well.
    EXPECT_EQ(todoFromJson(Json::Value::parse(v.dump())), full);

    Todo open = full;
    open.isDone = false;
    open.doneAt.reset();
    open.dueDate.reset();
    const Json::Value w = toJson(open);
    // Seven keys minus doneAt and dueDate leaves five: a missing optional is omitted, not written
    // as null.
    EXPECT_EQ(w.size(), 5u);
    EXPECT_FALSE(w.contains("doneAt"));
    EXPECT_FALSE(w.contains("dueDate"));
    EXPECT_EQ(todoFromJson(w), open);
}

TEST(TodoJson, ReadsNullOptionalsLowerCaseIdsAndIgnoresOtherKeys) {
    const Todo t = todoFromJson(Json::Value::parse(R"({
        "id": "6a1f3c2e-9b8d-4e7f-a1b2-c3d4e5f60718", "title": "t", "isDone": false,
        "doneAt": null, "dueDate": null, "sortIndex": -2, "createdAt": 3.0, "priority": "high"})"));
    EXPECT_EQ(t.id, fullTodo().id);
    EXPECT_FALSE(t.doneAt);
    EXPECT_FALSE(t.dueDate);
    EXPECT_EQ(t.sortIndex, -2);
    // createdAt given as 3.0 is read back as that many reference seconds, unconverted.
    EXPECT_EQ(t.createdAt.referenceSeconds(), 3.0);
}

TEST(TodoJson, RejectsMissingKeysAndWrongTypes) {
    const Json::Value good = toJson(fullTodo());
    struct Case {
        const char* name;
        const char* key;
        Json::Value value;
    };
    // Each case damages one key of an otherwise valid record, so the thrown error can only come
    // from that key.
    const Case cases[] = {
        {"no id", "id", nullptr},
        {"no title", "title", nullptr},
        {"no isDone", "isDone", nullptr},
        {"no sortIndex", "sortIndex", nullptr},
        {"no createdAt", "createdAt", nullptr},
        {"id not a UUID", "id", "6A1F3C2E"},
        {"title as number", "title", 5},
        {"isDone as 1", "isDone", 1},
        {"isDone as text", "isDone", "true"},
        {"fractional sortIndex", "sortIndex", 3.5},
        {"sortIndex as text", "sortIndex", "3"},
        {"sortIndex beyond 64 bits", "sortIndex", 9223372036854775808ULL},
        {"sortIndex as huge double", "sortIndex", 1e30},
        {"date as text", "createdAt", "2026-03-01T00:00:00Z"},
        {"optional date as text", "doneAt", "yesterday"},
        {"optional date as bool", "dueDate", false},
    };
    for (const Case& c : cases) {
        Json::Value damaged = good;
        // A null value in the table means removing the key, which lets one table cover both
        // missing keys and wrong types.
        if (c.value.is_null()) damaged.erase(c.key);
        else damaged[c.key] = c.value;
        EXPECT_THROW(todoFromJson(damaged), CodingError) << c.name;
    }
    EXPECT_THROW(todoFromJson(Json::Value::array()), CodingError);
}

} // namespace
} // namespace bramlo
