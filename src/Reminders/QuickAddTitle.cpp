#include "Reminders/QuickAddParser.h"

#include <algorithm>


namespace bramlo {
namespace {

using quick_add_text::words;

bool isGap(const icu::UnicodeString& word) {
    return word.length() == 1 && word.charAt(0) == QuickAddParser::gapMarker;
}

// The dangling words are ASCII, so a word with anything else is none of them;
// comparing in place keeps a long paste from lowercasing every word.
bool isDangling(const icu::UnicodeString& word) {
    if (word.length() > 5) return false;
    char lower[6] = {};
    for (int32_t i = 0; i < word.length(); ++i) {
        const char16_t c = word.charAt(i);
        if (c >= 0x80) return false;
        lower[i] = static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    const std::string_view key(lower, static_cast<size_t>(word.length()));
    return std::find(QuickAddParser::danglingWords.begin(), QuickAddParser::danglingWords.end(), key)
           != QuickAddParser::danglingWords.end();
}

// A dangling word goes when it is the first word, the last word, the word
// right before a gap, or followed by nothing but gaps; removing one can make
// another qualify. A word that qualifies keeps qualifying as others go (gaps
// are never removed), so the words that end up removed are exactly: the run
// of dangling words at the start, each run of dangling words right before a
// gap, and the dangling words among the trailing run of dangling words and
// gaps. Marking those is linear, where rescanning after every removal would be
// quadratic on a long paste.
std::vector<bool> danglingToRemove(const std::vector<icu::UnicodeString>& list) {
    const size_t count = list.size();
    std::vector<bool> dangling(count);
    for (size_t i = 0; i < count; ++i) dangling[i] = isDangling(list[i]);
    std::vector<bool> remove(count, false);
    for (size_t i = 0; i < count && dangling[i]; ++i) remove[i] = true;
    for (size_t i = 0; i < count; ++i) {
        if (!isGap(list[i])) continue;
        for (size_t j = i; j > 0 && dangling[j - 1]; --j) remove[j - 1] = true;
    }
    for (size_t i = count; i > 0; --i) {
        if (dangling[i - 1]) remove[i - 1] = true;
        else if (!isGap(list[i - 1])) break;
    }
    return remove;
}

bool isTitleEdge(UChar32 c) {
    switch (c) {
    case u',': case u';': case u':': case u'-': case u'\u2013': case u'\u2014':
        return true;
    default:
        return quick_add_text::isSpaceOrTab(c);
    }
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::string QuickAddParser::cleanTitle(std::string_view text, std::vector<TextRange> ranges) {
    return cleanTitle(QuickAddText::fromUTF8(text), std::move(ranges));
}

std::string QuickAddParser::cleanTitle(const QuickAddText& text, std::vector<TextRange> ranges) {
    std::stable_sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    const int count = text.characterCount();
    icu::UnicodeString out;
    int cursor = 0;
    for (const TextRange& range : ranges) {
        const int start = std::clamp(range.start, 0, count);
        // A range that starts inside one already cut out is ignored as a whole.
        if (start < cursor) continue;
        out.append(text.substring({cursor, start})).append(u' ').append(gapMarker);
        cursor = std::clamp(range.end, start, count);
    }
    out.append(text.substring({cursor, count}));

    const std::vector<icu::UnicodeString> list = words(out);
    const std::vector<bool> remove = danglingToRemove(list);
    icu::UnicodeString title;
    for (size_t i = 0; i < list.size(); ++i) {
        if (remove[i]) continue;
        icu::UnicodeString word(list[i]);
        // Also a marker stuck to punctuation ("<gap>."), so none ever reaches a title.
        word.findAndReplace(icu::UnicodeString(gapMarker), icu::UnicodeString());
        if (word.isEmpty()) continue;
        if (!title.isEmpty()) title.append(u' ');
        title.append(word);
    }
    return utf8(quick_add_text::trimmed(title, isTitleEdge));
}

std::string QuickAddParser::collapseSpaces(std::string_view text) {
    icu::UnicodeString joined;
    for (const icu::UnicodeString& word : words(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))))) {
        if (!joined.isEmpty()) joined.append(u' ');
        joined.append(word);
    }
    return utf8(joined);
}

} // namespace bramlo
