/*
 * Pins down the VoiceRules text helpers. shortenTitle trims edge blanks, joins line breaks into
 * single spaces, counts length in user-perceived characters, cuts with an ellipsis, turns
 * malformed UTF-8 into replacement characters, and reads a blank title as "that thing". counted
 * picks the singular form only for exactly one. snoozeSpan gives minutes under an hour and whole
 * hours from sixty minutes on. The multi-code-point constants check that the length limit counts a
 * whole cluster as one character.
 */
#include "BuddyCore/VoiceRules.h"

#include <gtest/gtest.h>

#include <string>

namespace bramlo {
namespace {

// Concatenates unit times times; zero or negative times gives an empty string.
std::string repeated(std::string_view unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// One code point but three bytes in UTF-8, so it counts as a single character toward the limit.
const std::string ellipsis = "\u2026";

// Units that are one user-perceived character but several code points or bytes.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"; // ZWJ sequence, 25 bytes
const std::string thumbsUpMedium = "\U0001F44D\U0001F3FD";                               // skin-tone modifier
const std::string germanFlag = "\U0001F1E9\U0001F1EA";                                   // regional indicator pair
const std::string accentedE = "e\u0301";                                                 // combining acute accent
const std::string technologist = "\U0001F469\U0001F3FD\u200D\U0001F4BB"; // modifier inside a ZWJ sequence

// The ellipsis uses one place of the limit: 37 units with max 36 keep 35 units plus the ellipsis,
// for 36 characters in all.
TEST(VoiceRules, ShortensTitlesByUserPerceivedCharacters) {
    struct Case {
        std::string title;
        int max;
        std::string expected;
    };
    // Thirty-six characters exactly, so it passes unchanged; with "!" appended it reaches 37 and
    // loses its last letter to the ellipsis.
    const std::string letters37 = "Renew the passport before the summer"; // 36 characters
    for (const Case& c : {
             // Cluster cases: 37 families of 25 bytes each would be cut far earlier if the limit
             // counted bytes or code points, so keeping 35 shows each cluster counts as one.
             Case{repeated("a", 36), 36, repeated("a", 36)},
             Case{repeated("a", 37), 36, repeated("a", 35) + ellipsis},
             Case{letters37, 36, letters37},
             Case{letters37 + "!", 36, "Renew the passport before the summe" + ellipsis},
             // The cut lands after a space: it is trimmed before the ellipsis.
             Case{repeated("x", 34) + " yy", 36, repeated("x", 34) + ellipsis},
             Case{repeated("x", 30) + "      zz", 36, repeated("x", 30) + ellipsis},
             // Surrounding blanks are trimmed before counting.
             Case{"   " + repeated("a", 36) + "\t\n", 36, repeated("a", 36)},
             Case{repeated("b", 40), 40, repeated("b", 40)},
             Case{repeated("b", 41), 40, repeated("b", 39) + ellipsis},
             Case{repeated(family, 36), 36, repeated(family, 36)},
             Case{repeated(family, 37), 36, repeated(family, 35) + ellipsis},
             Case{repeated(thumbsUpMedium, 37), 36, repeated(thumbsUpMedium, 35) + ellipsis},
             Case{repeated(germanFlag, 37), 36, repeated(germanFlag, 35) + ellipsis},
             Case{repeated(accentedE, 36), 36, repeated(accentedE, 36)},
             Case{repeated(accentedE, 37), 36, repeated(accentedE, 35) + ellipsis},
             Case{repeated(technologist, 41), 40, repeated(technologist, 39) + ellipsis},
             Case{"Caf" + accentedE + " with Zo\u00EB " + technologist + " " + germanFlag, 36,
                  "Caf" + accentedE + " with Zo\u00EB " + technologist + " " + germanFlag},
         }) {
        // The title is streamed so that a failure shows which case broke, since the loop shares
        // one line.
        EXPECT_EQ(VoiceRules::shortenTitle(c.title, c.max), c.expected) << c.title;
    }
}

// Each kind of line break becomes a joint: \v, \f, \r, \r\n, NEL, LS and PS. A run of breaks
// collapses into one space. Tabs and spaces within a line are left alone.
TEST(VoiceRules, JoinsTheLinesOfATitleWithOneSpace) {
    struct Case {
        const char* title;
        const char* expected;
    };
    for (const Case& c : {
             Case{"Buy milk\nand eggs", "Buy milk and eggs"},
             Case{"Buy  milk", "Buy  milk"}, // spaces inside a line stay
             Case{"Buy milk\n\n\nand eggs", "Buy milk and eggs"},
             Case{"a\vb", "a b"},
             Case{"a\fb", "a b"},
             Case{"a\rb", "a b"},
             Case{"a\r\nb", "a b"},
             Case{"a\u0085b", "a b"},
             Case{"a\u2028b", "a b"},
             Case{"a\u2029b", "a b"},
             Case{"\nBuy milk\n", "Buy milk"},
             Case{"a \n b", "a   b"}, // the line's own spaces stay beside the joint
             Case{"\t Buy milk \t", "Buy milk"},
             Case{"tab\tinside", "tab\tinside"},
         }) {
        // A limit of 36 is far above every case here, so only the joining and trimming are tested.
        EXPECT_EQ(VoiceRules::shortenTitle(c.title, 36), c.expected) << c.title;
    }
}

// Line separators count as blank too, so a title made only of them reads as the placeholder.
TEST(VoiceRules, ABlankTitleReadsThatThing) {
    for (const char* title : {"", " ", "\t", "\n", "  \n \r\n\t ", "\u2028\u2029"}) {
        EXPECT_EQ(VoiceRules::shortenTitle(title, 36), "that thing") << title;
    }
}

// A lone 0xFF byte is not valid UTF-8 and becomes one U+FFFD. Each replacement counts as one
// character, so 37 of them are cut to 35 plus the ellipsis.
TEST(VoiceRules, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(VoiceRules::shortenTitle("a\xff"
                                       "b",
                                       36),
              "a\uFFFD"
              "b");
    EXPECT_EQ(VoiceRules::shortenTitle(repeated("\xff", 37), 36), repeated("\uFFFD", 35) + ellipsis);
}

// Only exactly 1 takes the singular: zero and negative counts take the plural.
TEST(VoiceRules, CountsTakeTheSingularOnlyForExactlyOne) {
    struct Case {
        int count;
        const char* expected;
    };
    for (const Case& c :
         {Case{0, "0 things"}, Case{1, "1 thing"}, Case{2, "2 things"}, Case{11, "11 things"}, Case{-1, "-1 things"}}) {
        EXPECT_EQ(VoiceRules::counted(c.count, "thing", "things"), c.expected);
    }
}

// Hours are whole hours rounded down (119 minutes gives 1 hour, 150 gives 2), and zero stays in
// minutes.
TEST(VoiceRules, SnoozeSpansReadInMinutesUnderAnHourThenWholeHours) {
    struct Case {
        int minutes;
        const char* expected;
    };
    for (const Case& c : {Case{1, "1 minute"}, Case{5, "5 minutes"}, Case{15, "15 minutes"}, Case{59, "59 minutes"},
                          Case{60, "1 hour"}, Case{90, "1 hour"}, Case{119, "1 hour"}, Case{120, "2 hours"},
                          Case{150, "2 hours"}, Case{1440, "24 hours"}, Case{0, "0 minutes"}}) {
        EXPECT_EQ(VoiceRules::snoozeSpan(c.minutes), c.expected) << c.minutes;
    }
}

} // namespace
} // namespace bramlo
