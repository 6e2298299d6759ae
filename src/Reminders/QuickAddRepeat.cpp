#include "Reminders/DateDetectorLexicon.h"
#include "Reminders/QuickAddMatching.h"
#include "Reminders/QuickAddParser.h"

#include <array>
#include <string_view>
#include <vector>

#include <unicode/locid.h>

namespace bramlo {
namespace {

std::optional<int> weekdayNumber(const icu::UnicodeString& name) {
    icu::UnicodeString lower(name);
    lower.toLower(icu::Locale::getRoot());
    std::string key;
    lower.toUTF8String(key);
    return DateDetector::weekdayNumber(key);
}

// Every match of the repeat pattern of the same place holds one of these, so
// a text without any of them need not be searched.
const std::array<std::vector<std::string_view>, QuickAddParser::repeatSources.size()> repeatKeyWords{{
    {"week"},
    {"day", "daily"},
    {"every"},
    {"week"},
    {"month"},
}};

} // namespace

std::optional<QuickAddParser::RepeatMatch> QuickAddParser::repeatRule(std::string_view text) {
    return repeatRule(QuickAddText::fromUTF8(text));
}

std::optional<QuickAddParser::RepeatMatch> QuickAddParser::repeatRule(const QuickAddText& text) {
    for (size_t i = 0; i < repeatPatterns().size(); ++i) {
        const auto& [pattern, rule] = repeatPatterns()[i];
        if (!text.mayContainAny(repeatKeyWords[i])) continue;
        const auto match = QuickAddMatching::firstMatch(*pattern, text.utf16());
        if (!match) continue;
        const auto range = text.characterRange(match->whole.start, match->whole.end);
        if (!range) continue;
        // "every monday": only "every " goes; the day name stays for the date
        // detector, which reads it as the first day.
        if (rule == RepeatRule::weekly && !match->groups.empty() && match->groups[0].isPresent()) {
            const auto day = text.characterRange(match->groups[0].start, match->groups[0].end);
            if (day) {
                const icu::UnicodeString name(text.utf16(), match->groups[0].start,
                                              match->groups[0].end - match->groups[0].start);
                return RepeatMatch{rule, TextRange{range->start, day->start}, weekdayNumber(name)};
            }
        }
        return RepeatMatch{rule, *range, std::nullopt};
    }
    return std::nullopt;
}

} // namespace bramlo
