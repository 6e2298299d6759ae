#include "Support/JsonRepair.h"

#include <optional>

namespace bramlo::JsonRepair {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

struct Sequence {
    bool wellFormed = false;
    // The sequence's bytes when well formed, else the maximal subpart to replace.
    std::size_t length = 1;
};

// The well-formed byte sequences of Unicode's table 3-7.
Sequence sequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead < 0x80) return {true, 1};
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return {false, 1};
    if (lead == 0xE0) low = 0xA0;
    else if (lead == 0xED) high = 0x9F; // no surrogates
    else if (lead == 0xF0) low = 0x90;  // no overlong forms
    else if (lead == 0xF4) high = 0x8F; // nothing past U+10FFFF
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (at + k >= text.size() || byte(at + k) < lo || byte(at + k) > hi) return {false, k};
    }
    return {true, length};
}

// The code unit a "\\uXXXX" escape at `at` stands for, if one is there.
std::optional<unsigned> escapedUnitAt(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    unsigned unit = 0;
    for (std::size_t k = at + 2; k < at + 6; ++k) {
        const char h = text[k];
        unsigned digit = 0;
        if (h >= '0' && h <= '9') digit = static_cast<unsigned>(h - '0');
        else if (h >= 'a' && h <= 'f') digit = static_cast<unsigned>(h - 'a' + 10);
        else if (h >= 'A' && h <= 'F') digit = static_cast<unsigned>(h - 'A' + 10);
        else return std::nullopt;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Walks the text, handing each run of bytes to `keep` and each ill-formed
// sequence inside a string to `replace`. An escaped surrogate is a character
// only as a high one followed by a low one; alone, as a string cut in the
// middle of an emoji leaves it, it is as ill-formed as a damaged byte.
template <typename Keep, typename Replace>
void scan(std::string_view text, Keep keep, Replace replace) {
    bool inString = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!inString || c == '"') {
            inString = inString ? false : c == '"';
            keep(text.substr(i, 1));
            ++i;
        } else if (const auto unit = escapedUnitAt(text, i); unit && (isHighSurrogate(*unit) || isLowSurrogate(*unit))) {
            const auto next = escapedUnitAt(text, i + 6);
            if (isHighSurrogate(*unit) && next && isLowSurrogate(*next)) {
                keep(text.substr(i, 12));
                i += 12;
            } else {
                replace();
                i += 6;
            }
        } else if (c == '\\') {
            // An escape's second character is never a quote that ends the
            // string; one that isn't ASCII is a character like any other.
            const bool asciiFollows = i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0x80;
            const std::size_t length = asciiFollows ? 2 : 1;
            keep(text.substr(i, length));
            i += length;
        } else {
            const Sequence sequence = sequenceAt(text, i);
            if (sequence.wellFormed) keep(text.substr(i, sequence.length));
            else replace();
            i += sequence.length;
        }
    }
}

} // namespace

std::size_t invalidSequences(std::string_view text) {
    std::size_t count = 0;
    scan(
        text, [](std::string_view) {}, [&] { ++count; });
    return count;
}

Repaired replacingInvalidUtf8(std::string_view text) {
    Repaired repaired;
    repaired.text.reserve(text.size());
    scan(
        text, [&](std::string_view bytes) { repaired.text.append(bytes); },
        [&] {
            repaired.text += replacementCharacter;
            ++repaired.replaced;
        });
    return repaired;
}

} // namespace bramlo::JsonRepair
