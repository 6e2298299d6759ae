#include "Reminders/QuickAddEnclosures.h"

#include <array>
#include <optional>
#include <vector>

#include <unicode/uchar.h>

namespace bramlo::QuickAddEnclosures {
namespace {

using QuickAddUnicode::Piece;

struct Enclosure {
    UChar32 open;
    UChar32 close;
};

constexpr std::array<Enclosure, 8> enclosures{{
    {u'(', u')'},
    {u'[', u']'},
    {u'{', u'}'},
    {u'"', u'"'},
    {u'\'', u'\''},
    {0x201C, 0x201D}, // “ ”
    {0x2018, 0x2019}, // ‘ ’
    {0x00AB, 0x00BB}, // « »
}};

// Marks that also stand inside words: the apostrophe, straight or curly.
bool mayBeApostrophe(UChar32 c) { return c == u'\'' || c == 0x2019; }

bool isLetterOrDigit(UChar32 c) { return u_isalnum(c) != 0; }

UChar32 before(const icu::UnicodeString& text, int32_t at) {
    return at > 0 ? text.char32At(text.moveIndex32(at, -1)) : U_SENTINEL;
}

UChar32 after(const icu::UnicodeString& text, int32_t at) {
    const int32_t next = text.moveIndex32(at, 1);
    return next < text.length() ? text.char32At(next) : U_SENTINEL;
}

// The enclosure the mark at `at` opens. A quote that is also its own closing
// mark opens only at the start of a word.
std::optional<size_t> opens(const icu::UnicodeString& text, int32_t at, char16_t gap) {
    const UChar32 c = text.char32At(at);
    for (size_t kind = 0; kind < enclosures.size(); ++kind) {
        if (enclosures[kind].open != c) continue;
        if (enclosures[kind].close != c) return kind;
        // Right after a cut phrase it is the phrase's possessive ("<gap>'s").
        const UChar32 previous = before(text, at);
        if (!isLetterOrDigit(previous) && previous != gap) return kind;
    }
    return std::nullopt;
}

// Whether the mark at `at` closes the enclosure of that kind; an apostrophe
// followed by a letter is inside a word ("Tom’s").
bool closes(const icu::UnicodeString& text, int32_t at, size_t kind) {
    const UChar32 c = text.char32At(at);
    if (enclosures[kind].close != c) return false;
    return !mayBeApostrophe(c) || !isLetterOrDigit(after(text, at));
}

// Whether what stands between the marks is only cut phrases, punctuation and fillers, with one cut at least.
bool holdsOnlyACut(const icu::UnicodeString& text, int32_t start, int32_t end, char16_t gap, IsFiller isFiller) {
    if (text.indexOf(gap, start, end - start) < 0) return false;
    const icu::UnicodeString inside(text, start, end - start);
    for (const Piece& word : QuickAddUnicode::words(inside)) {
        Piece core = word;
        const auto isEdge = [&](UChar32 c) { return c == gap || u_ispunct(c); };
        while (core.start < core.end && isEdge(inside.char32At(core.start))) {
            core.start = inside.moveIndex32(core.start, 1);
        }
        while (core.end > core.start && isEdge(inside.char32At(inside.moveIndex32(core.end, -1)))) {
            core.end = inside.moveIndex32(core.end, -1);
        }
        if (core.start < core.end && !isFiller(inside, core)) return false;
    }
    return true;
}

// Everything from `from` on becomes one gap, apart from the words before it.
void replaceWithGap(icu::UnicodeString& text, int32_t from, char16_t gap) {
    text.truncate(from);
    if (!text.isEmpty() && !u_isUWhiteSpace(text.char32At(text.length() - 1))) text.append(u' ');
    text.append(gap);
}

} // namespace

icu::UnicodeString withoutEmptied(const icu::UnicodeString& text, char16_t gap, IsFiller isFiller) {
    struct Open {
        size_t kind;
        int32_t at;                  // offset of the opening mark in `out`
        bool holdsAKeptPair = false; // a pair inside it stays, so it does too
    };
    icu::UnicodeString out;
    std::vector<Open> open;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (!open.empty() && closes(text, i, open.back().kind)) {
            const Open pair = open.back();
            open.pop_back();
            const int32_t inside = out.moveIndex32(pair.at, 1);
            // Looking inside only pairs that may go keeps a deep nest linear.
            if (!pair.holdsAKeptPair && holdsOnlyACut(out, inside, out.length(), gap, isFiller)) {
                replaceWithGap(out, pair.at, gap);
                continue;
            }
            if (!open.empty()) open.back().holdsAKeptPair = true;
        } else if (const auto kind = opens(text, i, gap)) {
            open.push_back({*kind, out.length(), false});
        }
        out.append(c);
    }
    // One left open to the end of the text ("submit expenses (by friday")
    // encloses the rest.
    if (!open.empty() && !open.back().holdsAKeptPair &&
        holdsOnlyACut(out, out.moveIndex32(open.back().at, 1), out.length(), gap, isFiller)) {
        replaceWithGap(out, open.back().at, gap);
    }
    return out;
}

} // namespace bramlo::QuickAddEnclosures
