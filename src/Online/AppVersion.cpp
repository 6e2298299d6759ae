/*
 * Compares dotted version strings number by number and checks that a text is a plain dotted
 * decimal. isNewer has numbers() split each version at its dots and pieceValue() turn each piece
 * into a signed number, then compares the two lists position by position.
 */
#include "Online/AppVersion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace bramlo::AppVersion {
namespace {

// A piece that isn't wholly a number, or is too large for 64 bits, counts as 0.
std::int64_t pieceValue(std::string_view piece) {
    // from_chars takes a leading "-" but not a "+".
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && (piece.front() == '-' || piece.front() == '+')) return 0;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // A trailing non-digit ("0-beta") or a value out of range both give 0.
    if (error != std::errc() || end != piece.data() + piece.size()) return 0;
    return value;
}

std::vector<std::int64_t> numbers(std::string_view version) {
    std::vector<std::int64_t> result;
    std::size_t start = 0;
    // The bound includes size() so that the piece after the last dot is read; "1..2" gives pieces
    // "1", "" and "2", and so [1, 2], while an empty version gives no numbers.
    while (start <= version.size()) {
        const std::size_t dot = std::min(version.find('.', start), version.size());
        const std::string_view piece = version.substr(start, dot - start);
        if (!piece.empty()) result.push_back(pieceValue(piece));
        start = dot + 1;
    }
    return result;
}

} // namespace

std::string current() {
#ifdef BRAMLO_APP_VERSION
    const std::string_view version = BRAMLO_APP_VERSION;
#else
    const std::string_view version;
#endif
    return version.empty() ? std::string("0") : std::string(version);
}

bool isNewer(std::string_view candidate, std::string_view base) {
    const std::vector<std::int64_t> left = numbers(candidate);
    const std::vector<std::int64_t> right = numbers(base);
    // The shorter list is padded with zeros: "1.0" against "1" compares [1, 0] with [1, 0], equal,
    // so not newer.
    const std::size_t length = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < length; ++i) {
        const std::int64_t a = i < left.size() ? left[i] : 0;
        const std::int64_t b = i < right.size() ? right[i] : 0;
        if (a != b) return a > b;
    }
    return false;
}

bool isDottedDecimal(std::string_view text) {
    constexpr std::size_t longest = 32;
    if (text.empty() || text.size() > longest) return false;
    // A dot is taken only right after a digit, which refuses ".1" and "1..2"; the return refuses a
    // trailing dot, as in "1.4.".
    bool previousWasDigit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            previousWasDigit = true;
        } else if (c == '.' && previousWasDigit) {
            previousWasDigit = false;
        } else {
            return false;
        }
    }
    return previousWasDigit;
}

} // namespace bramlo::AppVersion
