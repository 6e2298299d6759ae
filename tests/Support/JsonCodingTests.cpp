/*
 * Checks the Json helpers that read typed fields from a parsed value and write dates. Each require
 * helper throws CodingError on a missing key or a wrong type. Each optional helper returns nothing
 * for null or a missing key but still throws on a wrong type. Error messages carry the key.
 */
#include "Support/JsonCoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bramlo {
namespace {

using Json::Value;

TEST(JsonCoding, DatesAcceptWholeAndFractionalNumbersOnly) {
    const Value v = Value::parse(R"({"a": 792000000, "b": 792000000.5, "c": "792000000", "d": null, "e": true})");
    EXPECT_EQ(Json::requireDate(v, "a").referenceSeconds(), 792000000.0);
    EXPECT_EQ(Json::requireDate(v, "b").referenceSeconds(), 792000000.5);
    // A numeric string is not read as a date; only JSON numbers are.
    EXPECT_THROW(Json::requireDate(v, "c"), CodingError);
    EXPECT_THROW(Json::requireDate(v, "d"), CodingError);
    EXPECT_THROW(Json::requireDate(v, "e"), CodingError);
    EXPECT_THROW(Json::requireDate(v, "missing"), CodingError);
    // Null and a missing key both read as no date.
    EXPECT_FALSE(Json::optionalDate(v, "d"));
    EXPECT_FALSE(Json::optionalDate(v, "missing"));
    EXPECT_THROW(Json::optionalDate(v, "c"), CodingError);
}

TEST(JsonCoding, NonFiniteDatesAreNeverWritten) {
    // NaN and infinity cannot be written, and a finite fraction is written as a plain number.
    EXPECT_THROW(Json::dateValue(Date::fromReferenceSeconds(std::nan(""))), CodingError);
    EXPECT_THROW(Json::dateValue(Date::fromReferenceSeconds(std::numeric_limits<double>::infinity())), CodingError);
    EXPECT_EQ(Json::dateValue(Date::fromReferenceSeconds(1.5)).dump(), "1.5");
}

TEST(JsonCoding, IntegersRejectFractionsBooleansAndOverflow) {
    const Value v = Value::parse(
        R"({"i": 3, "neg": -2, "whole": 3.0, "frac": 3.5, "bool": true, "str": "3", "big": 18446744073709551615, "huge": 1e300})");
    EXPECT_EQ(Json::requireInteger(v, "i"), 3);
    EXPECT_EQ(Json::requireInteger(v, "neg"), -2);
    // 3.0 is whole, so it reads as the integer 3.
    EXPECT_EQ(Json::requireInteger(v, "whole"), 3);
    // A fraction, a boolean, a string, the out-of-range 18446744073709551615 and 1e300 are each
    // rejected.
    for (const char* key : {"frac", "bool", "str", "big", "huge", "missing"}) {
        EXPECT_THROW(Json::requireInteger(v, key), CodingError) << key;
    }
}

TEST(JsonCoding, StringsBooleansAndIdsAreTypeChecked) {
    const Value v = Value::parse(
        R"({"s": "x", "one": 1, "t": true, "id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "bad": "nope", "n": null})");
    EXPECT_EQ(Json::requireString(v, "s"), "x");
    EXPECT_THROW(Json::requireString(v, "one"), CodingError);
    EXPECT_TRUE(Json::requireBool(v, "t"));
    EXPECT_THROW(Json::requireBool(v, "one"), CodingError);
    // IDs parse from lower case and print in upper case.
    EXPECT_EQ(Json::requireUuid(v, "id").string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_THROW(Json::requireUuid(v, "bad"), CodingError);
    EXPECT_FALSE(Json::optionalString(v, "n"));
    EXPECT_THROW(Json::optionalString(v, "one"), CodingError);
}

TEST(JsonCoding, ErrorsNameTheKey) {
    const Value v = Value::parse(R"({"isDone": 1})");
    try {
        Json::requireBool(v, "isDone");
        FAIL();
    } catch (const CodingError& e) {
        // The message names the key in quotes, so a failing field can be found.
        EXPECT_NE(std::string(e.what()).find("\"isDone\""), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace bramlo
