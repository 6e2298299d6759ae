#include "AppCore/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace bramlo {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits starting at `from`.
std::size_t digitsFrom(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - from;
}

// Whether the text has exactly the shape described in the header.
bool isPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t whole = digitsFrom(text, i);
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = digitsFrom(text, i + 1);
        i += 1 + fraction;
    }
    if (whole + fraction == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponent = digitsFrom(text, i);
        if (exponent == 0) return false;
        i += exponent;
    }
    return i == text.size();
}

} // namespace

std::optional<double> parseDecimalNumber(std::string_view text) {
    if (!isPlainDecimal(text)) return std::nullopt;
    // from_chars takes no leading "+"; the shape is already checked.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace bramlo
