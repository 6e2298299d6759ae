#include "Reminders/QuickAddParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/locid.h>

namespace bramlo {
namespace {

// Ranges of the characters of `phrase` inside `text` (ASCII texts only).
TextRange rangeOf(const std::string& text, const std::string& phrase) {
    const auto at = text.find(phrase);
    EXPECT_NE(at, std::string::npos) << phrase;
    return {static_cast<int>(at), static_cast<int>(at + phrase.size())};
}

TEST(QuickAddTitle, CutsPhrasesAndTidiesWhatIsLeft) {
    struct Case {
        std::string text;
        std::vector<std::string> cut;
        std::string title;
    };
    for (const Case& c : {
             Case{"call bank tomorrow 5pm", {"tomorrow 5pm"}, "call bank"},
             // Dangling words go before a cut, at the start and at the end...
             Case{"dentist on friday", {"friday"}, "dentist"},
             Case{"the report tomorrow", {"tomorrow"}, "report"},
             Case{"remind me at 5pm on the", {"5pm"}, "remind me"},
             Case{"pay rent on the 5th", {"the 5th"}, "pay rent"},
             Case{"gym every monday at 7am", {"every ", "monday at 7am"}, "gym"},
             Case{"At 5pm call mom", {"5pm"}, "call mom"},
             // ...but not between two ordinary words.
             Case{"call the bank tomorrow", {"tomorrow"}, "call the bank"},
             Case{"notes for the meeting in 5 min", {"in 5 min"}, "notes for the meeting"},
             // Punctuation left at the ends goes; inside it stays.
             Case{"tomorrow: call bank, then lunch", {"tomorrow"}, "call bank, then lunch"},
             Case{"- call bank; tomorrow", {"tomorrow"}, "call bank"},
             Case{"tomorrow at 5pm", {"tomorrow at 5pm"}, ""},
             Case{"  spaced\t out  tomorrow ", {"tomorrow"}, "spaced out"},
         }) {
        SCOPED_TRACE(c.text);
        std::vector<TextRange> ranges;
        for (const std::string& phrase : c.cut) ranges.push_back(rangeOf(c.text, phrase));
        EXPECT_EQ(QuickAddParser::cleanTitle(c.text, ranges), c.title);
    }
    // En and em dashes are trimmed too ("tomorrow" is characters 12 to 20).
    EXPECT_EQ(QuickAddParser::cleanTitle("call bank \xE2\x80\x94 tomorrow", {{12, 20}}), "call bank");
    EXPECT_EQ(QuickAddParser::cleanTitle("tomorrow \xE2\x80\x93 call bank", {{0, 8}}), "call bank");
}

TEST(QuickAddTitle, SortsRangesAndIgnoresOnesThatStartInsideACut) {
    const std::string text = "alpha beta gamma delta";
    EXPECT_EQ(QuickAddParser::cleanTitle(text, {rangeOf(text, "delta"), rangeOf(text, "beta")}), "alpha gamma");
    // "beta gamma" is cut; "gamma delta" starts inside it and is ignored whole.
    EXPECT_EQ(QuickAddParser::cleanTitle(text, {rangeOf(text, "beta gamma"), rangeOf(text, "gamma delta")}),
              "alpha delta");
    // Ranges beyond the text are clamped rather than trusted.
    EXPECT_EQ(QuickAddParser::cleanTitle(text, {{17, 99}}), "alpha beta gamma");
}

TEST(QuickAddTitle, CountsRangesInCharacters) {
    // The thumbs-up with its skin tone is one character, as is "e" with its combining accent.
    const std::string text = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD cafe\xCC\x81 tomorrow";
    EXPECT_EQ(QuickAddParser::cleanTitle(text, {{7, 15}}), "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD cafe\xCC\x81");
}

// Plain ASCII skips the break iterator; it must count characters as the break
// iterator does, CR LF being one character.
TEST(QuickAddText, CountsAsciiCharactersAsTheBreakIteratorDoes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> reference(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    std::mt19937 random(20260307);
    const std::string often = "\r\n \ta1!";
    for (int round = 0; round < 5000; ++round) {
        std::string ascii(random() % 8, ' ');
        for (char& c : ascii) c = random() % 2 ? often[random() % often.size()] : static_cast<char>(random() % 128);
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(ascii);
        reference->setText(text);
        std::vector<int32_t> expected;
        for (int32_t at = reference->first(); at != icu::BreakIterator::DONE; at = reference->next()) {
            expected.push_back(at);
        }
        const QuickAddText quick(text);
        ASSERT_EQ(quick.characterCount(), static_cast<int>(expected.size()) - 1);
        for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(quick.utf16Offset(static_cast<int>(i)), expected[i]);
    }
}

TEST(QuickAddTitle, NeverLeavesAGapMarkerInTheTitle) {
    // A phrase cut out just before a full stop leaves the marker glued to it;
    // the stop, left on its own, goes with the phrase.
    const std::string text = "call bank tomorrow.";
    const std::string title = QuickAddParser::cleanTitle(text, {rangeOf(text, "tomorrow")});
    EXPECT_EQ(title.find('\x1f'), std::string::npos);
    EXPECT_EQ(title, "call bank");
}

// The literal reading of the dangling-word rule: scan from the last word to
// the first; remove a dangling word that is first, last, right before a gap
// or followed only by gaps; after a removal start again from the end.
std::vector<std::string> literalDanglingRemoval(std::vector<std::string> words) {
    const std::string gap = "\x1f";
    auto dangling = [](const std::string& w) {
        std::string lower = w;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        return std::find(QuickAddParser::danglingWords.begin(), QuickAddParser::danglingWords.end(), lower) !=
               QuickAddParser::danglingWords.end();
    };
    bool removed = true;
    while (removed) {
        removed = false;
        for (size_t i = words.size(); i-- > 0;) {
            if (!dangling(words[i])) continue;
            const bool onlyGapsAfter = std::all_of(words.begin() + static_cast<long>(i) + 1, words.end(),
                                                   [&](const std::string& w) { return w == gap; });
            if (i == 0 || i + 1 == words.size() || words[i + 1] == gap || onlyGapsAfter) {
                words.erase(words.begin() + static_cast<long>(i));
                removed = true;
                break;
            }
        }
    }
    std::vector<std::string> kept;
    for (const std::string& w : words) {
        if (w != gap) kept.push_back(w);
    }
    return kept;
}

// The parser removes dangling words in one linear pass; it must agree with
// the literal rule on every arrangement of words and gaps.
TEST(QuickAddTitle, DanglingWordRemovalMatchesTheLiteralRule) {
    const std::vector<std::string> vocabulary{"at", "On", "the", "@", "every", "milk", "buy", "\x1f"};
    std::mt19937 random(20260305);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> words(random() % 9);
        for (std::string& w : words) w = vocabulary[random() % vocabulary.size()];
        // Build the text so that each "\x1f" word becomes a cut range.
        std::string text;
        std::vector<TextRange> ranges;
        std::vector<std::string> plain;
        for (const std::string& w : words) {
            if (!text.empty()) text += ' ';
            if (w == "\x1f") {
                ranges.push_back({static_cast<int>(text.size()), static_cast<int>(text.size() + 3)});
                text += "CUT";
            } else {
                text += w;
            }
            plain.push_back(w);
        }
        std::string expected;
        for (const std::string& w : literalDanglingRemoval(plain)) expected += (expected.empty() ? "" : " ") + w;
        SCOPED_TRACE(text);
        ASSERT_EQ(QuickAddParser::cleanTitle(text, ranges), expected);
    }
}

TEST(QuickAddTitle, CollapseSpacesJoinsWordsWithOneSpace) {
    EXPECT_EQ(QuickAddParser::collapseSpaces("  buy \t milk\n\n and \xE2\x80\xA8 eggs  "), "buy milk and eggs");
    EXPECT_EQ(QuickAddParser::collapseSpaces(" \t "), "");
}

} // namespace
} // namespace bramlo
