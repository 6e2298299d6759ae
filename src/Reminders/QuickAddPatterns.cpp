/*
 * Compiles the parser's constant pattern sources into ICU patterns and runs searches with them.
 * Each pattern is compiled once, into a function-local static, and a source that fails to compile
 * stops the program. Searches go through a per-thread cache of matchers, one per pattern.
 * `matchesAnywhere` and `firstMatch` both point that cached matcher at the new text and call
 * `find` once. `firstMatch` reads the spans only after that `find` succeeds.
 */
#include "Reminders/QuickAddMatching.h"
#include "Reminders/QuickAddParser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bramlo {
namespace QuickAddMatching {

std::unique_ptr<icu::RegexPattern> compileConstant(std::string_view source, bool caseInsensitive) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    const auto text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(source.data(), static_cast<int32_t>(source.size())));
    const uint32_t flags = caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(text, flags, where, status));
    // A failed compile prints the ICU error name, the offset within the source and the source
    // itself, then aborts; callers never see a null pattern.
    if (U_FAILURE(status) || !pattern) {
        std::fprintf(stderr, "quick add: pattern does not compile (%s at offset %d): %.*s\n", u_errorName(status),
                     where.offset, static_cast<int>(source.size()), source.data());
        std::abort();
    }
    return pattern;
}

namespace {

// Making a matcher costs more than most searches with it, so each thread keeps
// one per pattern and points it at each new text. A matcher holds the state of
// one search; a thread only ever runs one search at a time.
icu::RegexMatcher* reusableMatcher(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
    struct Cached {
        const icu::RegexPattern* pattern;
        std::unique_ptr<icu::RegexMatcher> matcher;
    };
    // Entries are keyed by the pattern's address and are never removed, so the cache grows by one
    // entry for each distinct pattern a thread searches with.
    thread_local std::vector<Cached> cache;
    auto found = std::find_if(cache.begin(), cache.end(), [&](const Cached& c) { return c.pattern == &pattern; });
    if (found == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> made(pattern.matcher(status));
        // No entry is cached when the matcher cannot be made, so the next call with the same
        // pattern tries again.
        if (U_FAILURE(status) || !made) return nullptr;
        cache.push_back({&pattern, std::move(made)});
        found = cache.end() - 1;
    }
    found->matcher->reset(text);
    return found->matcher.get();
}

} // namespace

bool matchesAnywhere(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher* matcher = reusableMatcher(pattern, text);
    // A matcher that could not be made counts as no match, as does a `find` that leaves an error
    // status.
    return matcher && matcher->find(status) && U_SUCCESS(status);
}

std::optional<PatternMatch> firstMatch(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher* matcher = reusableMatcher(pattern, text);
    if (!matcher || !matcher->find(status) || U_FAILURE(status)) return std::nullopt;
    PatternMatch match;
    match.whole = {matcher->start(status), matcher->end(status)};
    // ICU numbers capture groups from 1, so `groups[0]` holds group 1; a group that took no part
    // in the match gets a start of -1.
    for (int32_t group = 1; group <= matcher->groupCount(); ++group) {
        match.groups.push_back({matcher->start(group, status), matcher->end(group, status)});
    }
    // One shared status covers every start and end call, so an error in any of them drops the
    // whole match.
    if (U_FAILURE(status)) return std::nullopt;
    return match;
}

} // namespace QuickAddMatching

namespace {
using QuickAddMatching::compileConstant;
} // namespace

// Function-local statics: compiled once, on first use, safely under concurrent first use.
const icu::RegexPattern& QuickAddParser::timePattern() {
    static const auto pattern = compileConstant(timeSource);
    return *pattern;
}

const icu::RegexPattern& QuickAddParser::dayPattern() {
    static const auto pattern = compileConstant(daySource);
    return *pattern;
}

const icu::RegexPattern& QuickAddParser::relativePattern() {
    static const auto pattern = compileConstant(relativeSource);
    return *pattern;
}

const std::array<std::pair<const icu::RegexPattern*, RepeatRule>, 5>& QuickAddParser::repeatPatterns() {
    // The compiled patterns live here for the whole program. `patterns` below pairs their raw
    // pointers with the rules in the same order as `repeatSources`, so index i means the same
    // phrase in both.
    static const std::array<std::unique_ptr<icu::RegexPattern>, 5> owned = [] {
        std::array<std::unique_ptr<icu::RegexPattern>, 5> compiled;
        for (size_t i = 0; i < repeatSources.size(); ++i) compiled[i] = compileConstant(repeatSources[i].first);
        return compiled;
    }();
    static const auto patterns = [] {
        std::array<std::pair<const icu::RegexPattern*, RepeatRule>, 5> pairs{};
        for (size_t i = 0; i < repeatSources.size(); ++i) pairs[i] = {owned[i].get(), repeatSources[i].second};
        return pairs;
    }();
    return patterns;
}

bool QuickAddParser::matches(const icu::RegexPattern& pattern, std::string_view text) {
    // The UTF-8 text is converted to UTF-16 again on each call.
    return QuickAddMatching::matchesAnywhere(pattern,
                                             icu::UnicodeString::fromUTF8(
                                                 icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
}

bool QuickAddParser::mentionsTime(std::string_view text) { return matches(timePattern(), text); }

bool QuickAddParser::mentionsDay(std::string_view text) { return matches(dayPattern(), text); }

} // namespace bramlo
