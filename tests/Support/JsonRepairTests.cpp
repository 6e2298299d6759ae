#include "Support/JsonRepair.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace bramlo {
namespace {

const std::string mark = "\xEF\xBF\xBD"; // U+FFFD

// Each damaged sequence inside a string, and what it becomes: one mark per
// maximal subpart, the well-formed text around it untouched.
TEST(JsonRepair, EachIllFormedSequenceInAStringBecomesOneMarkPerMaximalSubpart) {
    struct Case {
        const char* name;
        std::string inside;   // between the quotes
        std::string expected; // the same after the repair
        std::size_t replaced;
    };
    const std::vector<Case> cases = {
        {"well formed", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 0},
        {"stray continuation byte", "a\x80 b", "a" + mark + " b", 1},
        {"two stray bytes", "\xFF\xFE", mark + mark, 2},
        {"lead byte before ASCII", "\xC3(", mark + "(", 1},
        {"cut short at the end", "ab\xE2\x82", "ab" + mark, 1},
        {"overlong slash", "\xC0\xAF", mark + mark, 2},
        {"overlong three bytes", "\xE0\x80\xAF", mark + mark + mark, 3},
        {"surrogate", "\xED\xA0\x80", mark + mark + mark, 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", mark + mark + mark + mark, 4},
        {"four bytes cut after three", "\xF0\x9F\x98 x", mark + " x", 1},
        {"escaped quote before damage", "\\\"\xFF\\\\", "\\\"" + mark + "\\\\", 1},
        {"escaped pair", "\\ud83d\\uDE00 x", "\\ud83d\\uDE00 x", 0},
        {"lone high surrogate escape", "cut \\ud83d", "cut " + mark, 1},
        {"lone low surrogate escape", "\\uDE00!", mark + "!", 1},
        {"two highs", "\\uD800\\uDBFF", mark + mark, 2},
        {"high before an escape that is no low", "\\uD800\\u0041", mark + "\\u0041", 1},
        {"escaped backslash before u", "\\\\ud800", "\\\\ud800", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto repaired = JsonRepair::replacingInvalidUtf8("{\"title\": \"" + c.inside + "\", \"n\": 1}");
        EXPECT_EQ(repaired.text, "{\"title\": \"" + c.expected + "\", \"n\": 1}");
        EXPECT_EQ(repaired.replaced, c.replaced);
        EXPECT_EQ(JsonRepair::invalidSequences("[\"" + c.inside + "\"]"), c.replaced);
        // What comes out of a repair is text nlohmann reads.
        EXPECT_TRUE(nlohmann::json::accept(repaired.text));
    }
}

// Not valid JSON (no escape takes a letter that isn't ASCII), but the letter
// after the backslash is mended or kept like any other, never split.
TEST(JsonRepair, ACharacterAfterABackslashIsKeptWhole) {
    const auto repaired = JsonRepair::replacingInvalidUtf8("[\"\\\xC3\xA9\\\xFF\"]");
    EXPECT_EQ(repaired.text, "[\"\\\xC3\xA9\\" + mark + "\"]");
    EXPECT_EQ(repaired.replaced, 1u);
}

TEST(JsonRepair, BytesOutsideStringsAreLeftAsTheyAre) {
    const std::string text = "{\"a\": 1\xFF}";
    const auto repaired = JsonRepair::replacingInvalidUtf8(text);
    EXPECT_EQ(repaired.text, text);
    EXPECT_EQ(repaired.replaced, 0u);
}

} // namespace
} // namespace bramlo
