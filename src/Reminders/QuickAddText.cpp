#include "Reminders/QuickAddText.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace bramlo {
namespace {

// Character (grapheme cluster) boundaries. Break iterators are not thread-safe,
// so each thread keeps its own; creating one per call would cost more than a
// whole parse.
icu::BreakIterator* characterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

// Without ICU's break data, fall back to code points: surrogate pairs still never split.
std::vector<int32_t> codePointBoundaries(const icu::UnicodeString& text) {
    std::vector<int32_t> boundaries{0};
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        if (i > 0) boundaries.push_back(i);
    }
    if (text.length() > 0) boundaries.push_back(text.length());
    return boundaries;
}

std::vector<int32_t> characterBoundaries(const icu::UnicodeString& text) {
    icu::BreakIterator* iterator = characterIterator();
    if (iterator == nullptr) return codePointBoundaries(text);
    iterator->setText(text);
    std::vector<int32_t> boundaries;
    for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next()) {
        boundaries.push_back(at);
    }
    if (boundaries.empty()) boundaries.push_back(0);
    return boundaries;
}

} // namespace

QuickAddText::QuickAddText(icu::UnicodeString text)
    : text_(std::move(text)), boundaries_(characterBoundaries(text_)) {}

QuickAddText QuickAddText::fromUTF8(std::string_view utf8) {
    return QuickAddText(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))));
}

std::string QuickAddText::utf8() const {
    std::string out;
    text_.toUTF8String(out);
    return out;
}

std::optional<TextRange> QuickAddText::characterRange(int32_t utf16Start, int32_t utf16End) const {
    if (utf16Start < 0 || utf16End < utf16Start) return std::nullopt;
    const auto startAt = std::lower_bound(boundaries_.begin(), boundaries_.end(), utf16Start);
    if (startAt == boundaries_.end() || *startAt != utf16Start) return std::nullopt;
    const auto endAt = std::lower_bound(startAt, boundaries_.end(), utf16End);
    if (endAt == boundaries_.end() || *endAt != utf16End) return std::nullopt;
    return TextRange{static_cast<int>(startAt - boundaries_.begin()), static_cast<int>(endAt - boundaries_.begin())};
}

int32_t QuickAddText::utf16Offset(int character) const {
    const int clamped = std::clamp(character, 0, characterCount());
    return boundaries_[static_cast<size_t>(clamped)];
}

icu::UnicodeString QuickAddText::substring(const TextRange& range) const {
    const int32_t start = utf16Offset(range.start);
    const int32_t end = std::max(start, utf16Offset(range.end));
    return icu::UnicodeString(text_, start, end - start);
}

namespace quick_add_text {

bool isCharacterBoundary(const icu::UnicodeString& text, int32_t offset) {
    if (offset <= 0 || offset >= text.length()) return offset == 0 || offset == text.length();
    icu::BreakIterator* iterator = characterIterator();
    if (iterator == nullptr) return !(U16_IS_TRAIL(text.charAt(offset)) && U16_IS_LEAD(text.charAt(offset - 1)));
    iterator->setText(text);
    return iterator->isBoundary(offset);
}

bool isWhiteSpace(UChar32 c) { return u_isUWhiteSpace(c); }

bool isSpaceOrTab(UChar32 c) { return c == u'\t' || u_charType(c) == U_SPACE_SEPARATOR; }

std::vector<icu::UnicodeString> words(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> out;
    int32_t wordStart = -1;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const bool space = isWhiteSpace(text.char32At(i));
        if (space && wordStart >= 0) {
            out.emplace_back(text, wordStart, i - wordStart);
            wordStart = -1;
        } else if (!space && wordStart < 0) {
            wordStart = i;
        }
    }
    if (wordStart >= 0) out.emplace_back(text, wordStart);
    return out;
}

icu::UnicodeString trimmed(const icu::UnicodeString& text, bool (*strip)(UChar32)) {
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && strip(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start) {
        const int32_t before = text.moveIndex32(end, -1);
        if (!strip(text.char32At(before))) break;
        end = before;
    }
    return icu::UnicodeString(text, start, end - start);
}

} // namespace quick_add_text
} // namespace bramlo
