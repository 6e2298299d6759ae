#include "BuddyCore/VoiceRules.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace bramlo::VoiceRules {
namespace {

// Every kind of line break a pasted title may carry; a CR LF pair yields an
// empty piece between its halves, which is dropped like any other.
bool isLineBreak(UChar32 c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool isSpaceOrTab(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

// The non-empty lines of the text joined with one space.
icu::UnicodeString joinedLines(const icu::UnicodeString& text) {
    icu::UnicodeString joined;
    int32_t pieceStart = 0;
    auto flushPiece = [&](int32_t pieceEnd) {
        if (pieceEnd == pieceStart) return;
        if (!joined.isEmpty()) joined.append(u' ');
        joined.append(text, pieceStart, pieceEnd - pieceStart);
    };
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        const int32_t next = i + U16_LENGTH(c);
        if (isLineBreak(c)) {
            flushPiece(i);
            pieceStart = next;
        }
        i = next;
    }
    flushPiece(text.length());
    return joined;
}

icu::UnicodeString trimmedSpacesAndTabs(const icu::UnicodeString& text) {
    int32_t begin = 0;
    while (begin < text.length() && isSpaceOrTab(text.char32At(begin))) begin += U16_LENGTH(text.char32At(begin));
    int32_t end = text.length();
    while (end > begin && isSpaceOrTab(text.char32At(end - 1))) end -= U16_LENGTH(text.char32At(end - 1));
    return icu::UnicodeString(text, begin, end - begin);
}

// The end offsets of the text's first user-perceived characters (grapheme
// clusters), at most `limit` of them. Without ICU's break data, code points
// stand in for characters rather than failing.
std::vector<int32_t> characterEnds(const icu::UnicodeString& text, int limit) {
    std::vector<int32_t> ends;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && breaks) {
        breaks->setText(text);
        for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE && std::ssize(ends) < limit;
             end = breaks->next()) {
            ends.push_back(end);
        }
        return ends;
    }
    for (int32_t i = 0; i < text.length() && std::ssize(ends) < limit;) {
        i += U16_LENGTH(text.char32At(i));
        ends.push_back(i);
    }
    return ends;
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace

std::string shortenTitle(std::string_view title, int maxLength) {
    const icu::UnicodeString oneLine = trimmedSpacesAndTabs(
        joinedLines(icu::UnicodeString::fromUTF8(icu::StringPiece(title.data(), static_cast<int32_t>(title.size())))));
    const int limit = std::max(maxLength, 1);
    // One character more than the limit is enough to know the title is too long.
    const std::vector<int32_t> ends = characterEnds(oneLine, limit + 1);
    if (std::ssize(ends) > limit) {
        const int32_t keptLength = limit > 1 ? ends[static_cast<std::size_t>(limit - 2)] : 0;
        icu::UnicodeString cut = trimmedSpacesAndTabs(icu::UnicodeString(oneLine, 0, keptLength));
        cut.append(static_cast<UChar>(0x2026));
        return toUtf8(cut);
    }
    if (oneLine.isEmpty()) return std::string(blankTitle);
    return toUtf8(oneLine);
}

std::string_view noun(int count, std::string_view singular, std::string_view plural) {
    return count == 1 ? singular : plural;
}

std::string counted(int count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(noun(count, singular, plural));
}

std::string snoozeSpan(int minutes) {
    if (minutes < 60) return counted(minutes, "minute", "minutes");
    return counted(minutes / 60, "hour", "hours");
}

} // namespace bramlo::VoiceRules
