#include "Reminders/QuickAddParser.h"

#include <algorithm>

#include <unicode/uchar.h>

namespace bramlo {
namespace {

using QuickAddUnicode::Piece;
using QuickAddUnicode::words;

// A gap, alone or with nothing but punctuation around it: "<gap>." where a
// sentence ended right after the phrase cut out, "(<gap>)" where brackets held
// only the phrase. A word next to it dangles just as beside a bare gap.
bool isGap(const icu::UnicodeString& text, const Piece& word) {
    bool hasMarker = false;
    for (int32_t at = word.start; at < word.end; at = text.moveIndex32(at, 1)) {
        const UChar32 c = text.char32At(at);
        if (c == QuickAddParser::gapMarker) hasMarker = true;
        else if (!u_ispunct(c)) return false;
    }
    return hasMarker;
}

bool isOpeningMark(UChar32 c) {
    const int8_t type = u_charType(c);
    return type == U_START_PUNCTUATION || type == U_INITIAL_PUNCTUATION;
}

// Marks that end a clause or a sentence: after a phrase cut from the middle
// of a title they still part what comes before from what follows.
bool isClauseMark(UChar32 c) {
    switch (c) {
    case u',':
    case u';':
    case u':':
    case u'.':
    case u'?':
    case u'!':
    case u'\u2026': return true;
    default: return false;
    }
}

// The marks after the last gap of a gap word when they are all clause marks
// ("<gap>," gives ","); empty otherwise.
icu::UnicodeString clauseMarksAfterGap(const icu::UnicodeString& text, const Piece& word) {
    int32_t from = word.end;
    while (from > word.start && text.charAt(from - 1) != QuickAddParser::gapMarker) --from;
    const icu::UnicodeString marks(text, from, word.end - from);
    for (int32_t at = 0; at < marks.length(); at = marks.moveIndex32(at, 1)) {
        if (!isClauseMark(marks.char32At(at))) return {};
    }
    return marks;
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
        // An opening bracket stays glued to the gap, so that "(<gap>)" is
        // recognised as punctuation the cut left on its own.
        const bool opening = !out.isEmpty() && isOpeningMark(out.char32At(out.length() - 1));
        if (!opening) out.append(u' ');
        out.append(gapMarker);
        cursor = std::clamp(range.end, start, count);
    }
    appendCharacters(cursor, count);

    const std::vector<Piece> list = words(out);
    const std::vector<bool> remove = danglingToRemove(out, list);
    // Punctuation a cut phrase leaves on its own goes, except that a clause
    // mark between two parts of the title stays with the part before it
    // ("dentist on friday, bring forms" is "dentist, bring forms").
    size_t lastWord = list.size();
    for (size_t i = list.size(); i > 0; --i) {
        if (!remove[i - 1] && !isGap(out, list[i - 1])) {
            lastWord = i - 1;
            break;
        }
    }
    icu::UnicodeString title;
    for (size_t i = 0; i < list.size(); ++i) {
        if (remove[i]) continue;
        const Piece& word = list[i];
        if (isGap(out, word)) {
            if (title.isEmpty() || lastWord == list.size() || i > lastWord) continue;
            const icu::UnicodeString marks = clauseMarksAfterGap(out, word);
            if (!marks.isEmpty() && !u_ispunct(title.char32At(title.length() - 1))) title.append(marks);
            continue;
        }
        // Also a marker stuck to a word ("<gap>'s"), so none ever reaches a title.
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
