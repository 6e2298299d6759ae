/*
 * Reads the amount and unit out of a relative-offset match ("in 30 minutes") and turns them into
 * seconds. Both groups are lowercased with the root locale before they are read. The amount is
 * taken as ASCII digits or else as one of `numberWords`, and the unit's first letter chooses
 * minutes, hours or days.
 */
#include "Reminders/QuickAddMatching.h"
#include "Reminders/QuickAddParser.h"

#include <array>
#include <string_view>

#include <unicode/locid.h>

namespace bramlo {
namespace {

std::string lowercased(const icu::UnicodeString& text, const QuickAddMatching::Span& span) {
    icu::UnicodeString part(text, span.start, span.end - span.start);
    part.toLower(icu::Locale::getRoot());
    std::string out;
    part.toUTF8String(out);
    return out;
}

// A whole text of ASCII digits read as a number ("007" is 7); the pattern allows at most three.
std::optional<int> decimalValue(const std::string& text) {
    // Anything longer than three characters is refused, so the value stays at most 999.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int> amountValue(const std::string& text) {
    if (auto value = decimalValue(text)) return value;
    for (const auto& [word, value] : QuickAddParser::numberWords) {
        if (word == text) return value;
    }
    return std::nullopt;
}

double unitSeconds(const std::string& unit) {
    // Only the first letter counts: "m", "min" and "minutes" are all 60 seconds, "h" and "hrs"
    // 3600, and any other unit ("d", "days") 86400.
    if (!unit.empty() && unit[0] == 'm') return 60.0;
    if (!unit.empty() && unit[0] == 'h') return 3600.0;
    return 86400.0;
}

} // namespace

std::optional<QuickAddParser::RelativeOffset> QuickAddParser::relativeOffset(std::string_view text) {
    return relativeOffset(QuickAddText::fromUTF8(text));
}

std::optional<QuickAddParser::RelativeOffset> QuickAddParser::relativeOffset(const QuickAddText& text) {
    // Every match begins with "in" and white space.
    static constexpr std::array<std::string_view, 6> keyWords{"in ", "in\t", "in\n", "in\v", "in\f", "in\r"};
    if (!text.mayContainAny(keyWords)) return std::nullopt;
    const auto match = QuickAddMatching::firstMatch(relativePattern(), text.utf16());
    // The pattern has two groups, amount then unit; fewer means no usable match.
    if (!match || match->groups.size() < 2) return std::nullopt;
    const auto& amount = match->groups[0];
    const auto& unit = match->groups[1];
    const auto range = text.characterRange(match->whole.start, match->whole.end);
    // If the whole match, the amount or the unit has no character range in the text, no offset is
    // taken.
    if (!range || !amount.isPresent() || !unit.isPresent() || !text.characterRange(amount.start, amount.end) ||
        !text.characterRange(unit.start, unit.end)) {
        return std::nullopt;
    }
    const auto value = amountValue(lowercased(text.utf16(), amount));
    // "in 0 minutes" is no offset; the text goes on to the date detector.
    if (!value || *value <= 0) return std::nullopt;
    // "in 15 mins" gives 15 × 60 = 900 seconds, and "in an hour" gives 1 × 3600.
    return RelativeOffset{*value * unitSeconds(lowercased(text.utf16(), unit)), *range};
}

} // namespace bramlo
