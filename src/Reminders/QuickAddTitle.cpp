#include "Reminders/QuickAddEnclosures.h"
#include "Reminders/QuickAddParser.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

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

// A cut phrase's possessive, "<gap>'s" (or "’s"), with nothing but
// punctuation after it: the phrase was a word of the title's own ("Prepare for
// tonight's dinner"), so the word before it introduced no phrase, and the "'s"
// goes with it.
bool isPossessiveGap(const icu::UnicodeString& text, const Piece& word) {
    const int32_t at = word.start;
    if (word.end - at < 3 || text.charAt(at) != QuickAddParser::gapMarker) return false;
    const char16_t apostrophe = text.charAt(at + 1);
    const char16_t s = text.charAt(at + 2);
    if ((apostrophe != u'\'' && apostrophe != u'\u2019') || (s != u's' && s != u'S')) return false;
    for (int32_t i = at + 3; i < word.end; i = text.moveIndex32(i, 1)) {
        if (!u_ispunct(text.char32At(i))) return false;
    }
    return true;
}

// Where a gap or a possessive gap leaves no word of the title.
bool isCut(const icu::UnicodeString& text, const Piece& word) {
    return isGap(text, word) || isPossessiveGap(text, word);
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

// The marks after the last gap of a gap word (after the "'s" of a possessive
// one) when they are all clause marks ("<gap>," gives ","); empty otherwise.
icu::UnicodeString clauseMarksAfterGap(const icu::UnicodeString& text, const Piece& word) {
    int32_t from = word.end;
    while (from > word.start && text.charAt(from - 1) != QuickAddParser::gapMarker) --from;
    if (isPossessiveGap(text, word)) from = word.start + 3;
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
        else if (!isCut(text, list[i - 1])) break;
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

// The text with a gap marker where each range was.
icu::UnicodeString withGaps(const QuickAddText& text, std::vector<TextRange> ranges) {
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
        out.append(QuickAddParser::gapMarker);
        cursor = std::clamp(range.end, start, count);
    }
    appendCharacters(cursor, count);
    return out;
}

// The words of the text with gaps that are left, without the dangling words
// and gap markers. Punctuation a cut phrase leaves on its own goes, except
// that a clause mark between two parts of the title stays with the part
// before it ("dentist on friday, bring forms" is "dentist, bring forms").
// `keepsFirstWord` tells whether the title starts with the text's first word.
icu::UnicodeString titleFromWords(const icu::UnicodeString& out, bool& keepsFirstWord) {
    constexpr char16_t gapMarker = QuickAddParser::gapMarker;
    const std::vector<Piece> list = words(out);
    const std::vector<bool> remove = danglingToRemove(out, list);
    size_t lastWord = list.size();
    for (size_t i = list.size(); i > 0; --i) {
        if (!remove[i - 1] && !isCut(out, list[i - 1])) {
            lastWord = i - 1;
            break;
        }
    }
    keepsFirstWord = false;
    icu::UnicodeString title;
    for (size_t i = 0; i < list.size(); ++i) {
        if (remove[i]) continue;
        const Piece& word = list[i];
        if (isCut(out, word)) {
            if (title.isEmpty() || lastWord == list.size() || i > lastWord) continue;
            const icu::UnicodeString marks = clauseMarksAfterGap(out, word);
            if (!marks.isEmpty() && !u_ispunct(title.char32At(title.length() - 1))) title.append(marks);
            continue;
        }
        // Also a marker stuck to a word, so none ever reaches a title.
        const char16_t* units = out.getBuffer();
        const bool hasGap = std::find(units + word.start, units + word.end, gapMarker) != units + word.end;
        if (!hasGap) {
            if (i == 0) keepsFirstWord = true;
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
    return title;
}

icu::UnicodeString cleaned(const QuickAddText& text, std::vector<TextRange> ranges, bool& keepsFirstWord) {
    const icu::UnicodeString out = QuickAddEnclosures::withoutEmptied(withGaps(text, std::move(ranges)),
                                                                      QuickAddParser::gapMarker, isDangling);
    return QuickAddUnicode::trimmed(titleFromWords(out, keepsFirstWord), isTitleEdge);
}

// Whether the text's first letter is a capital ("Tomorrow's plan"): the title
// then starts with one too, whatever word now comes first.
bool startsWithCapital(const icu::UnicodeString& text) {
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const UChar32 c = text.char32At(at);
        if (u_isalpha(c)) return u_isupper(c);
    }
    return false;
}

// "plan: call Mike" as "Plan: call Mike". A word with a capital of its own
// ("iPhone") is left as written.
void capitalizeFirstWord(icu::UnicodeString& title) {
    if (title.isEmpty() || !u_islower(title.char32At(0))) return;
    for (int32_t at = 0; at < title.length() && !u_isUWhiteSpace(title.char32At(at)); at = title.moveIndex32(at, 1)) {
        if (u_isupper(title.char32At(at)) || u_istitle(title.char32At(at))) return;
    }
    const UChar32 first = title.char32At(0);
    icu::UnicodeString upper;
    upper.append(u_totitle(first));
    title.replace(0, U16_LENGTH(first), upper);
}

} // namespace

std::string QuickAddParser::cleanTitle(std::string_view text, std::vector<TextRange> ranges) {
    return cleanTitle(QuickAddText::fromUTF8(text), std::move(ranges));
}

std::string QuickAddParser::cleanTitle(const QuickAddText& text, std::vector<TextRange> ranges) {
    bool keepsFirstWord = false;
    return utf8(cleaned(text, std::move(ranges), keepsFirstWord));
}

std::string QuickAddParser::reminderTitle(const QuickAddText& text, std::vector<TextRange> ranges) {
    bool keepsFirstWord = false;
    icu::UnicodeString title = cleaned(text, std::move(ranges), keepsFirstWord);
    if (!keepsFirstWord && startsWithCapital(text.utf16())) capitalizeFirstWord(title);
    return utf8(title);
}

std::string QuickAddParser::collapseSpaces(std::string_view text) {
    return joinedWords(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
}

std::string QuickAddParser::collapseSpaces(const QuickAddText& text) { return joinedWords(text.utf16()); }

} // namespace bramlo
