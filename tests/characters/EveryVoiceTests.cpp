// The rules all five voices keep: how many lines each occasion has, what a
// calm and a playful line look like, that counts, spans and titles land in
// every line, and the lines each buddy is known by.

#include "BuddyCore/VoiceRow.h"
#include "characters/BramloCharacter/BramloVoice.h"
#include "characters/DavCharacter/DavVoice.h"
#include "characters/DezoCharacter/DezoVoice.h"
#include "characters/VedaCharacter/VedaVoice.h"
#include "characters/ZoveCharacter/ZoveVoice.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace bramlo {
namespace {

// One buddy's voice with the limits it is held to: the title length past which titles are cut, the
// playful variant counts that differ from two, and the exact playful lines allowed to end in
// words.
struct VoiceUnderTest {
    std::string name; // the buddy's name as it introduces itself
    std::shared_ptr<const BuddyVoice> voice;
    int maxTitleLength;
    std::map<VoiceRow, int> playfulCounts;           // rows not listed have two playful lines
    std::set<std::string> playfulWithoutEmojiEnding; // the few playful lines that end in words
};

// Test names and failures show the buddy, not the bytes of the record.
void PrintTo(const VoiceUnderTest& v, std::ostream* os) { *os << v.name; }

// One 16-character title, short enough for every voice's limit, used both in the occasions and in
// Bramlo's listed exceptions.
const std::string title = "Water the plants";

std::vector<VoiceUnderTest> voicesUnderTest() {
    // Four voices share these counts: the clear summary has one playful line and every other row
    // has two.
    const std::map<VoiceRow, int> spriteCounts{{VoiceRow::summaryClear, 1}};
    return {
        {"Dav", std::make_shared<DavVoice>(), 36, spriteCounts, {}},
        {"Veda", std::make_shared<VedaVoice>(), 36, spriteCounts, {}},
        {"Dado", std::make_shared<ZoveVoice>(), 36, spriteCounts, {}},
        {"Dezo", std::make_shared<DezoVoice>(), 36, spriteCounts, {}},
        {"Bramlo",
         std::make_shared<BramloVoice>(),
         40,
         {{VoiceRow::dueLate, 3}, {VoiceRow::completed, 3}, {VoiceRow::snoozedTomorrow, 1}, {VoiceRow::welcome, 1}},
         {"Still haven't done “" + title + "”? Bold move.", "Remember “" + title + "”? It remembers you.",
          "Hi! I'm Bramlo 👋 I'll keep an eye on your to-dos."}},
    };
}

// One occasion per row, and the singular cases, with what every line for it must say.
struct Occasion {
    VoiceRow row;
    VoiceContext context;
    std::vector<std::string> mentions; // compared without regard to ASCII case
    // Substrings that must not appear, matched case-sensitively, so a plural after a count of one
    // shows up.
    std::vector<std::string> never;
};

std::vector<Occasion> occasions() {
    // Titles appear inside curly quotes, which is how every voice must show them.
    const std::string quoted = "“" + title + "”";
    return {
        {VoiceRow::summaryClear, VoiceContext::launchSummary(0, 0), {}, {}},
        {VoiceRow::summaryWaiting, VoiceContext::launchSummary(3, 0), {"3 things"}, {}},
        {VoiceRow::summaryWaiting, VoiceContext::launchSummary(1, 0), {"1 thing"}, {"1 things"}},
        {VoiceRow::summaryOverdue, VoiceContext::launchSummary(5, 2), {"5 things", "2"}, {}},
        {VoiceRow::summaryOverdue, VoiceContext::launchSummary(1, 1), {"1 thing"}, {"1 things"}},
        {VoiceRow::summaryOverdue, VoiceContext::launchSummary(0, 2), {"0 things", "2"}, {}},
        {VoiceRow::dueNow, VoiceContext::reminderDue(title, 0), {quoted}, {}},
        {VoiceRow::dueLate, VoiceContext::reminderDue(title, 75), {quoted}, {}},
        {VoiceRow::missed, VoiceContext::missedWhileAway(4), {"4 reminders"}, {}},
        {VoiceRow::missed, VoiceContext::missedWhileAway(1), {"1 reminder"}, {"1 reminders"}},
        {VoiceRow::snoozedTomorrow, VoiceContext::snoozed(std::nullopt), {"tomorrow"}, {}},
        {VoiceRow::snoozedSpan, VoiceContext::snoozed(15), {"15 minutes"}, {}},
        {VoiceRow::snoozedSpan, VoiceContext::snoozed(1), {"1 minute"}, {"1 minutes"}},
        {VoiceRow::snoozedSpan, VoiceContext::snoozed(60), {"1 hour"}, {"1 hours"}},
        {VoiceRow::snoozedSpan, VoiceContext::snoozed(150), {"2 hours"}, {}},
        {VoiceRow::added, VoiceContext::added(title), {quoted}, {}},
        {VoiceRow::quickAddPrompt, VoiceContext::quickAddPrompt(), {}, {}},
        {VoiceRow::completed, VoiceContext::completed(), {}, {}},
        {VoiceRow::welcome, VoiceContext::welcome(), {}, {}},
    };
}

// Collects every variant of an occasion in index order, from 0 up to the voice's variant count.
std::vector<std::string> linesOf(const BuddyVoice& voice, const VoiceContext& context, Personality personality) {
    std::vector<std::string> lines;
    for (int v = 0; v < voice.variantCount(context, personality); ++v)
        lines.push_back(voice.line(context, personality, v));
    return lines;
}

// Lowers ASCII letters only. In the default C locale the bytes of multi-byte UTF-8 characters pass
// through unchanged, thanks to the unsigned char cast.
std::string lowercased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

icu::UnicodeString utf16(const std::string& s) {
    // ICU strings hold UTF-16, so lines are converted from UTF-8 before they are split into
    // characters.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// The user-perceived characters of a line.
std::vector<icu::UnicodeString> characters(const std::string& line) {
    const icu::UnicodeString text = utf16(line);
    UErrorCode status = U_ZERO_ERROR;
    // A root-locale character break iterator yields grapheme clusters, so an emoji built from
    // several code points counts as one character.
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    EXPECT_TRUE(U_SUCCESS(status));
    breaks->setText(text);
    std::vector<icu::UnicodeString> out;
    // Walks consecutive break positions and copies each span between one break and the next. An
    // empty line yields no characters.
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        out.emplace_back(text, start, end - start);
    }
    return out;
}

bool isEmoji(const icu::UnicodeString& character) {
    // A character counts as an emoji when its first code point has the Extended_Pictographic
    // property. Later code points such as variation selectors are not examined.
    return !character.isEmpty() && u_hasBinaryProperty(character.char32At(0), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool containsEmoji(const std::string& line) {
    const auto chars = characters(line);
    return std::any_of(chars.begin(), chars.end(), isEmoji);
}

// A playful line ends in a space and one emoji.
bool endsInEmoji(const std::string& line) {
    const auto chars = characters(line);
    // For example "Done ✅" passes, while "Done✅" or a line that is only an emoji does not.
    return chars.size() >= 2 && isEmoji(chars.back()) && chars[chars.size() - 2] == u" ";
}

// Parameterised over voicesUnderTest(), so each test below runs once per buddy.
class EveryVoice : public testing::TestWithParam<VoiceUnderTest> {};

TEST_P(EveryVoice, HasOneCalmLineAndItsPlayfulCountPerOccasion) {
    const VoiceUnderTest& v = GetParam();
    for (const Occasion& o : occasions()) {
        const auto expected = v.playfulCounts.find(o.row);
        EXPECT_EQ(v.voice->variantCount(o.context, Personality::calm), 1) << static_cast<int>(o.row);
        // Rows missing from the buddy's map must have exactly two playful variants.
        EXPECT_EQ(v.voice->variantCount(o.context, Personality::playful),
                  expected == v.playfulCounts.end() ? 2 : expected->second)
            << static_cast<int>(o.row);
    }
}

TEST_P(EveryVoice, EveryLineSaysWhatItsOccasionCarries) {
    const VoiceUnderTest& v = GetParam();
    for (const Occasion& o : occasions()) {
        for (Personality personality : allCases<Personality>) {
            for (const std::string& line : linesOf(*v.voice, o.context, personality)) {
                SCOPED_TRACE(line);
                EXPECT_FALSE(line.empty());
                // A leftover brace means a template placeholder was not filled.
                EXPECT_EQ(line.find('{'), std::string::npos) << "unfilled placeholder";
                for (const std::string& m : o.mentions)
                    EXPECT_NE(lowercased(line).find(lowercased(m)), std::string::npos) << m;
                for (const std::string& n : o.never) EXPECT_EQ(line.find(n), std::string::npos) << n;
            }
        }
    }
}

TEST_P(EveryVoice, EveryLineIsOneShortLine) {
    const VoiceUnderTest& v = GetParam();
    for (const Occasion& o : occasions()) {
        for (Personality personality : allCases<Personality>) {
            const auto lines = linesOf(*v.voice, o.context, personality);
            // A set drops duplicates, so a smaller set size means two variants say the same thing.
            EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << "repeated line";
            for (const std::string& line : lines) {
                SCOPED_TRACE(line);
                EXPECT_EQ(line.find_first_of("\n\r\t\v\f"), std::string::npos);
                EXPECT_EQ(line.find("  "), std::string::npos);
                EXPECT_NE(line.front(), ' ');
                EXPECT_NE(line.back(), ' ');
                // Fits the speech bubble in two or three short rows with a short title.
                EXPECT_LE(characters(line).size(), 60u);
            }
        }
    }
}

TEST_P(EveryVoice, CalmLinesArePlainSentences) {
    const VoiceUnderTest& v = GetParam();
    for (const Occasion& o : occasions()) {
        // Only variant 0 is checked, since every calm occasion has exactly one variant.
        const std::string line = v.voice->line(o.context, Personality::calm, 0);
        EXPECT_FALSE(containsEmoji(line)) << line;
        // The line's last byte must be a period, question mark or exclamation mark, so a closing
        // curly quote or an emoji at the end would fail.
        EXPECT_NE(std::string(".?!").find(line.back()), std::string::npos) << line;
    }
}

TEST_P(EveryVoice, PlayfulLinesEndInAnEmoji) {
    const VoiceUnderTest& v = GetParam();
    std::set<std::string> wordEndings;
    for (const Occasion& o : occasions()) {
        for (const std::string& line : linesOf(*v.voice, o.context, Personality::playful)) {
            // Every playful line not ending in an emoji is collected across all occasions. The set
            // must equal the buddy's allowed exceptions exactly, with none missing and none extra.
            if (!endsInEmoji(line)) wordEndings.insert(line);
        }
    }
    EXPECT_EQ(wordEndings, v.playfulWithoutEmojiEnding);
}

TEST_P(EveryVoice, WelcomesNameOnlyTheBuddyItself) {
    const VoiceUnderTest& v = GetParam();
    for (Personality personality : allCases<Personality>) {
        for (const std::string& line : linesOf(*v.voice, VoiceContext::welcome(), personality)) {
            EXPECT_NE(line.find("I'm " + v.name), std::string::npos) << line;
        }
    }
    // A line copied from another buddy would give itself away by name.
    for (const Occasion& o : occasions()) {
        for (Personality personality : allCases<Personality>) {
            for (const std::string& line : linesOf(*v.voice, o.context, personality)) {
                for (const char* other : {"Dav", "Veda", "Dado", "Dezo", "Bramlo"}) {
                    // The literal is compared with the std::string name by value, so only the
                    // buddy's own name is skipped.
                    if (other != v.name) {
                        // A plain substring search, so another name inside a longer word would
                        // also count.
                        EXPECT_EQ(line.find(other), std::string::npos) << line;
                    }
                }
            }
        }
    }
}

TEST_P(EveryVoice, CutsTitlesAtItsOwnLength) {
    const VoiceUnderTest& v = GetParam();
    std::string longest;
    // Builds a title one longer than the limit from a repeating a-to-z run with no spaces, so the
    // cut cannot land on a space.
    for (int i = 0; i < v.maxTitleLength + 1; ++i) longest.push_back(static_cast<char>('a' + i % 26));
    const std::string fitting = longest.substr(0, static_cast<std::size_t>(v.maxTitleLength));
    // A cut title keeps the limit minus one characters and adds an ellipsis: with a limit of 36,
    // that is 35 letters plus the ellipsis.
    const std::string cut = longest.substr(0, static_cast<std::size_t>(v.maxTitleLength - 1)) + "…";
    for (Personality personality : allCases<Personality>) {
        EXPECT_NE(v.voice->line(VoiceContext::added(fitting), personality, 0).find("“" + fitting + "”"),
                  std::string::npos);
        EXPECT_NE(v.voice->line(VoiceContext::added(longest), personality, 0).find("“" + cut + "”"), std::string::npos);
        // A due reminder whose title is only whitespace shows the same fallback phrase as an added
        // one.
        EXPECT_NE(v.voice->line(VoiceContext::reminderDue(" \n ", 0), personality, 0).find("“that thing”"),
                  std::string::npos);
    }
}

// Test names take each buddy's name, so every name must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Buddies, EveryVoice, testing::ValuesIn(voicesUnderTest()),
                         [](const testing::TestParamInfo<VoiceUnderTest>& info) { return info.param.name; });

// The lines each buddy is known by, at the occasion and personality they belong to.
TEST(EveryVoice, SaysItsSignatureLines) {
    struct Case {
        std::shared_ptr<const BuddyVoice> voice;
        VoiceContext context;
        Personality personality;
        std::string line;
    };
    // Each voice is created once and shared by the rows that use it.
    const auto veda = std::make_shared<VedaVoice>();
    const auto zove = std::make_shared<ZoveVoice>();
    const auto dezo = std::make_shared<DezoVoice>();
    const auto bramlo = std::make_shared<BramloVoice>();
    const auto calm = Personality::calm;
    const auto playful = Personality::playful;
    for (const Case& c : {
             Case{veda, VoiceContext::launchSummary(0, 0), playful, "Everything is clear. You're all set. ✨"},
             Case{veda, VoiceContext::reminderDue("Tea", 60), playful, "Gentle nudge: “Tea” ✨"},
             Case{veda, VoiceContext::welcome(), playful, "I'm Veda. I'll keep your day on track ✨"},
             Case{zove, VoiceContext::reminderDue("Tea", 0), playful, "Ping: “Tea” ☕"},
             Case{zove, VoiceContext::reminderDue("Tea", 60), playful, "“Tea” is still in the backlog 👀"},
             Case{zove, VoiceContext::snoozed(5), playful, "Snoozed for 5 minutes. Back to code ☕"},
             Case{zove, VoiceContext::completed(), playful, "Merged. Queue's lighter ✅"},
             Case{dezo, VoiceContext::reminderDue("Tea", 0), playful, "Soft paw tap: “Tea” 🐾"},
             Case{dezo, VoiceContext::snoozed(60), playful, "Back in 1 hour. Rest a little 🌿"},
             Case{dezo, VoiceContext::welcome(), calm, "I'm Dezo, your gentle planner."},
             Case{bramlo, VoiceContext::reminderDue("Tea", 60), playful, "Still haven't done “Tea”? Bold move."},
             Case{bramlo, VoiceContext::reminderDue("Tea", 60), playful, "“Tea” is still waiting 😏"},
             Case{bramlo, VoiceContext::reminderDue("Tea", 60), playful, "Remember “Tea”? It remembers you."},
             Case{bramlo, VoiceContext::launchSummary(0, 0), playful, "Nothing waiting. Suspiciously tidy 👀"},
             Case{bramlo, VoiceContext::welcome(), playful, "Hi! I'm Bramlo 👋 I'll keep an eye on your to-dos."},
             Case{bramlo, VoiceContext::completed(), calm, "Done."},
         }) {
        // A signature line only has to be among the variants for its context and personality; its
        // index is not checked, which is why three Bramlo rows can share one context.
        const auto lines = linesOf(*c.voice, c.context, c.personality);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
    }
}

} // namespace
} // namespace bramlo
