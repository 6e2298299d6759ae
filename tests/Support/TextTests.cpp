#include "Support/Text.h"

#include <gtest/gtest.h>

namespace bramlo {
namespace {

TEST(Text, TrimsUnicodeWhiteSpaceAndLineBreaksOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {
             Case{"  hello \n", "hello"}, Case{"\t\r\n", ""},
             Case{"\u00A0note\u2028", "note"}, // no-break space, line separator
             Case{"a  b", "a  b"},             // inner spaces stay
             Case{"\u3000\u65E5\u672C", "\u65E5\u672C"}, Case{"caf\u00E9 ", "caf\u00E9"},
             Case{"\xff ", "\xff"}, // malformed byte kept
         }) {
        EXPECT_EQ(Text::trimmed(c.in), c.out) << c.in;
    }
}

} // namespace
} // namespace bramlo
