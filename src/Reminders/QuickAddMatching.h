#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace bramlo::QuickAddMatching {

// Code unit span of a match or of one of its groups; start -1 when a group took no part.
struct Span {
    int32_t start = -1;
    int32_t end = -1;
    bool isPresent() const { return start >= 0; }
};

struct PatternMatch {
    Span whole;
    std::vector<Span> groups; // groups[0] is capture group 1
};

// The first (leftmost) match of the pattern in the whole text.
std::optional<PatternMatch> firstMatch(const icu::RegexPattern& pattern, const icu::UnicodeString& text);

// Whether the pattern matches anywhere in the text.
bool matchesAnywhere(const icu::RegexPattern& pattern, const icu::UnicodeString& text);

// A pattern from a constant source, case-insensitive unless asked otherwise;
// a source that does not compile is a programming error and stops the program.
std::unique_ptr<icu::RegexPattern> compileConstant(std::string_view source, bool caseInsensitive = true);

} // namespace bramlo::QuickAddMatching
