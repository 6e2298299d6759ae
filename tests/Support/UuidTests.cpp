/*
 * Tests Uuid. random produces distinct version 4 identifiers written in upper-case canonical form.
 * parse accepts either case, and the parsed values compare equal. Anything other than the
 * 36-character hyphenated form is refused.
 */
#include "Support/Uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bramlo {
namespace {

TEST(Uuid, RandomIdsAreVersionFourUpperCaseAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = Uuid::random().string();
        ASSERT_EQ(text.size(), 36u);
        // Index 14 is the first digit of the third group, the version digit, which must be 4.
        EXPECT_EQ(text[14], '4') << text;
        // Index 19 is the variant digit; in the standard layout it is 8, 9, A or B.
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        for (char c : text) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << text;
        seen.insert(text);
    }
    // A repeated identifier would leave fewer than 200 entries in the set.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    const auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    const auto mixed = Uuid::parse("E621E1F8-c36c-495A-93FC-0C247A3E6E5F");
    ASSERT_TRUE(lower && mixed);
    EXPECT_EQ(*lower, *mixed);
    // Written back, the lower-case input comes out in upper case.
    EXPECT_EQ(lower->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST(Uuid, RejectsEverythingButTheCanonicalForm) {
    for (const char* text : {
             "",
             "E621E1F8C36C495A93FC0C247A3E6E5F",       // no hyphens
             "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", // braces
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5",    // short
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",  // long
             "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",   // wrong separator
             "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",   // not hex
             " E621E1F8-C36C-495A-93FC-0C247A3E6E5",   // leading space
         }) {
        // The leading-space case is still 36 characters long, so it also shows that no whitespace
        // is trimmed before the check.
        EXPECT_FALSE(Uuid::parse(text)) << text;
    }
}

} // namespace
} // namespace bramlo
