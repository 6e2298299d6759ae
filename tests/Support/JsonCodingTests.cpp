#include "Support/JsonCoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bramlo {
namespace {

using json::Value;

TEST(JsonCoding, DatesAcceptWholeAndFractionalNumbersOnly) {
    const Value v = Value::parse(R"({"a": 792000000, "b": 792000000.5, "c": "792000000", "d": null, "e": true})");
    EXPECT_EQ(json::requireDate(v, "a").referenceSeconds(), 792000000.0);
    EXPECT_EQ(json::requireDate(v, "b").referenceSeconds(), 792000000.5);
    EXPECT_THROW(json::requireDate(v, "c"), CodingError);
    EXPECT_THROW(json::requireDate(v, "d"), CodingError);
    EXPECT_THROW(json::requireDate(v, "e"), CodingError);
    EXPECT_THROW(json::requireDate(v, "missing"), CodingError);
    EXPECT_FALSE(json::optionalDate(v, "d"));
    EXPECT_FALSE(json::optionalDate(v, "missing"));
    EXPECT_THROW(json::optionalDate(v, "c"), CodingError);
}

TEST(JsonCoding, NonFiniteDatesAreNeverWritten) {
    EXPECT_THROW(json::dateValue(Date::fromReferenceSeconds(std::nan(""))), CodingError);
    EXPECT_THROW(json::dateValue(Date::fromReferenceSeconds(std::numeric_limits<double>::infinity())), CodingError);
    EXPECT_EQ(json::dateValue(Date::fromReferenceSeconds(1.5)).dump(), "1.5");
}

TEST(JsonCoding, IntegersRejectFractionsBooleansAndOverflow) {
    const Value v = Value::parse(
        R"({"i": 3, "neg": -2, "whole": 3.0, "frac": 3.5, "bool": true, "str": "3", "big": 18446744073709551615, "huge": 1e300})");
    EXPECT_EQ(json::requireInteger(v, "i"), 3);
    EXPECT_EQ(json::requireInteger(v, "neg"), -2);
    EXPECT_EQ(json::requireInteger(v, "whole"), 3);
    for (const char* key : {"frac", "bool", "str", "big", "huge", "missing"}) {
        EXPECT_THROW(json::requireInteger(v, key), CodingError) << key;
    }
}

TEST(JsonCoding, StringsBooleansAndIdsAreTypeChecked) {
    const Value v = Value::parse(
        R"({"s": "x", "one": 1, "t": true, "id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "bad": "nope", "n": null})");
    EXPECT_EQ(json::requireString(v, "s"), "x");
    EXPECT_THROW(json::requireString(v, "one"), CodingError);
    EXPECT_TRUE(json::requireBool(v, "t"));
    EXPECT_THROW(json::requireBool(v, "one"), CodingError);
    EXPECT_EQ(json::requireUuid(v, "id").string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_THROW(json::requireUuid(v, "bad"), CodingError);
    EXPECT_FALSE(json::optionalString(v, "n"));
    EXPECT_THROW(json::optionalString(v, "one"), CodingError);
}

TEST(JsonCoding, ErrorsNameTheKey) {
    const Value v = Value::parse(R"({"isDone": 1})");
    try {
        json::requireBool(v, "isDone");
        FAIL();
    } catch (const CodingError& e) {
        EXPECT_NE(std::string(e.what()).find("\"isDone\""), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace bramlo
