#pragma once

namespace bramlo {

// A span of user-visible characters (grapheme clusters) of a text, [start, end).
// The parser's phrases are cut out of the title by these, so a range never
// splits an emoji with its modifier or a letter from its combining mark.
struct TextRange {
    int start = 0;
    int end = 0;

    int length() const { return end - start; }
    bool isEmpty() const { return end <= start; }
    // Sharing at least one character; an empty range shares none.
    bool overlaps(const TextRange& other) const {
        return !isEmpty() && !other.isEmpty() && start < other.end && other.start < end;
    }

    bool operator==(const TextRange&) const = default;
};

} // namespace bramlo
