#include "Reminders/QuickAddParser.h"

#include <algorithm>

namespace bramlo {
namespace {

using QuickAddUnicode::Piece;
using QuickAddUnicode::words;

bool isGap(const icu::UnicodeString& text, const Piece& word) {
    return word.end - word.start == 1 && text.charAt(word.start) == QuickAddParser::gapMarker;
}

// The dangling words are ASCII, so a word with anything else is none of them;
// comparing in place keeps a long paste from lowercasing every word.
bool isDangling(const icu::UnicodeString& text, const Piece& word) {
    const int32_t length = word.end - word.start;
    if (length > 5) return false;
    char lower[6] = {};
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text.charAt(word.start + i);
        if (c >= 0x80) return false;
        lower[i] = static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    const std::string_view key(lower, static_cast<size_t>(length));
    return std::find(QuickAddParser::danglingWords.begin(), QuickAddParser::danglingWords.end(), key) !=
           QuickAddParser::danglingWords.end();
}

// A dangling word goes when it is the first word, the last word, the word
// right before a gap, or followed by nothing but gaps; removing one can make
// another qualify. A word that qualifies keeps qualifying as others go (gaps
// are never removed), so the words that end up removed are exactly: the run
// of dangling words at the start, each run of dangling words right before a
// gap, and the dangling words among the trailing run of dangling words and
// gaps. Marking those is linear, where rescanning after every removal would be
// quadratic on a long paste.
std::vector<bool> danglingToRemove(const icu::UnicodeString& text, const std::vector<Piece>& list) {
    const size_t count = list.size();
    std::vector<bool> dangling(count);
    for (size_t i = 0; i < count; ++i) dangling[i] = isDangling(text, list[i]);
    std::vector<bool> remove(count, false);
    for (size_t i = 0; i < count && dangling[i]; ++i) remove[i] = true;
    for (size_t i = 0; i < count; ++i) {
        if (!isGap(text, list[i])) continue;
        for (size_t j = i; j > 0 && dangling[j - 1]; --j) remove[j - 1] = true;
    }
    for (size_t i = count; i > 0; --i) {
        if (dangling[i - 1]) remove[i - 1] = true;
        else if (!isGap(text, list[i - 1])) break;
    }
    return remove;
}

bool isTitleEdge(UChar32 c) {
    switch (c) {
    case u',':
    case u';':
    case u':':
    case u'-':
    case u'\u2013':
    case u'\u2014': return true;
    default: return QuickAddUnicode::isSpaceOrTab(c);
    }
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The words of the text joined with single spaces, as UTF-8.
std::string joinedWords(const icu::UnicodeString& text) {
    icu::UnicodeString joined;
    for (const Piece& word : words(text)) {
        if (!joined.isEmpty()) joined.append(u' ');
        joined.append(text, word.start, word.end - word.start);
    }
    return utf8(joined);
}

} // namespace

std::string QuickAddParser::cleanTitle(std::string_view text, std::vector<TextRange> ranges) {
    return cleanTitle(QuickAddText::fromUTF8(text), std::move(ranges));
}

std::string QuickAddParser::cleanTitle(const QuickAddText& text, std::vector<TextRange> ranges) {
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    const int count = text.characterCount();
    icu::UnicodeString out;
    const auto appendCharacters = [&](int from, int to) {
        const int32_t start = text.utf16Offset(from);
        out.append(text.utf16(), start, text.utf16Offset(to) - start);
    };
    int cursor = 0;
    for (const TextRange& range : ranges) {
        const int start = std::clamp(range.start, 0, count);
        // A range that starts inside one already cut out is ignored as a whole.
        if (start < cursor) continue;
        appendCharacters(cursor, start);
        out.append(u' ').append(gapMarker);
        cursor = std::clamp(range.end, start, count);
    }
    appendCharacters(cursor, count);

    const std::vector<Piece> list = words(out);
    const std::vector<bool> remove = danglingToRemove(out, list);
    icu::UnicodeString title;
    for (size_t i = 0; i < list.size(); ++i) {
        if (remove[i]) continue;
        // Also a marker stuck to punctuation ("<gap>."), so none ever reaches a title.
        const Piece& word = list[i];
        const char16_t* units = out.getBuffer();
        const bool hasGap = std::find(units + word.start, units + word.end, gapMarker) != units + word.end;
        if (!hasGap) {
            if (!title.isEmpty()) title.append(u' ');
            title.append(out, word.start, word.end - word.start);
            continue;
        }
        icu::UnicodeString kept;
        for (int32_t at = word.start; at < word.end; ++at) {
            if (units[at] != gapMarker) kept.append(units[at]);
        }
        if (kept.isEmpty()) continue;
        if (!title.isEmpty()) title.append(u' ');
        title.append(kept);
    }
    return utf8(QuickAddUnicode::trimmed(title, isTitleEdge));
}

std::string QuickAddParser::collapseSpaces(std::string_view text) {
    return joinedWords(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
}

std::string QuickAddParser::collapseSpaces(const QuickAddText& text) { return joinedWords(text.utf16()); }

} // namespace bramlo
