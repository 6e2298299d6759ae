#pragma once

// The helpers every stored or shown enumeration has, as free functions in
// namespace bramlo. Each enumeration overloads `rawValue` (and `displayName`
// where it has one) on its own type, found by argument-dependent lookup, and
// lists its cases by specialising `allCases` beside its declaration:
//
//     template <>
//     inline constexpr std::array<RepeatRule, 5> allCases<RepeatRule>{...};
//
// `fromRawValue<RepeatRule>(raw)` then parses through both.

#include <optional>
#include <string_view>

namespace bramlo {

// Only for the error message of an enumeration that doesn't list its cases.
template <typename Enum>
struct CasesNotListed;

// Every case of an enumeration, in the order it is listed or shown.
template <typename Enum>
inline constexpr CasesNotListed<Enum> allCases{};

// The case whose raw value is exactly `raw` (case matters), else nothing.
template <typename Enum>
std::optional<Enum> fromRawValue(std::string_view raw) {
    for (Enum value : allCases<Enum>) {
        if (rawValue(value) == raw) return value;
    }
    return std::nullopt;
}

} // namespace bramlo
