#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace bramlo {

// The case of a stored or shown enumeration whose raw value is exactly `raw`
// (case matters), searching `cases` with the enumeration's own `rawValue`.
template <typename Value, std::size_t N>
std::optional<Value> parseRawValue(const std::array<Value, N>& cases, std::string_view raw,
                                   std::string_view (*rawValue)(Value)) {
    for (Value value : cases) {
        if (rawValue(value) == raw) return value;
    }
    return std::nullopt;
}

} // namespace bramlo
