#include "Reminders/QuickAddParser.h"

namespace bramlo {
namespace {

using quick_add_text::isSpaceOrTab;
using quick_add_text::isWhiteSpace;
using quick_add_text::trimmed;

// Whether the text's last character is a lone "!" (not one with a mark on it).
bool endsWithExclamation(const icu::UnicodeString& text) {
    const int32_t last = text.length() - 1;
    return last >= 0 && text.charAt(last) == u'!' && quick_add_text::isCharacterBoundary(text, last);
}

// Trimmed, with any run of trailing "!" dropped: "call mom tomorrow!!" is
// "call mom tomorrow".
icu::UnicodeString preparedInput(std::string_view text) {
    icu::UnicodeString t = trimmed(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), isWhiteSpace);
    while (endsWithExclamation(t)) {
        t.truncate(t.length() - 1);
        t = trimmed(t, isSpaceOrTab);
    }
    return t;
}

} // namespace

ZonedCalendar QuickAddParser::calendar() const {
    if (fixedCalendar_) return *fixedCalendar_;
    return ZonedCalendar(SystemZone::current());
}

std::optional<QuickAddResult> QuickAddParser::parse(std::string_view input, Date now) const {
    // One calendar for the whole parse, in the zone that is current now.
    const ZonedCalendar zoned = calendar();
    const QuickAddText text(preparedInput(input));
    if (text.utf16().isEmpty()) return std::nullopt;

    std::vector<TextRange> ranges;
    const auto repeat = repeatRule(text);
    if (repeat) ranges.push_back(repeat->range);

    std::optional<Date> date;
    if (const auto offset = relativeOffset(text)) {
        date = now + offset->seconds;
        ranges.push_back(offset->range);
    } else if (const auto detected = detectDate(text, ranges, now, zoned)) {
        ranges.push_back(detected->range);
        date = dueDate(*detected, now, zoned);
    }
    // No time: a to-do named by the whole text, repeat phrase and all.
    if (!date) return QuickAddResult::todo(collapseSpaces(text.utf8()));

    std::string title = cleanTitle(text, ranges);
    const RepeatRule rule = repeat ? repeat->rule : RepeatRule::none;
    if (repeat && repeat->weekday) date = alignedToWeekday(*date, *repeat->weekday, zoned);
    if (rule != RepeatRule::none) date = firstRepeat(*date, rule, now, zoned);
    if (title.empty()) title = std::string(fallbackTitle);
    // Everything typed into quick add is high priority.
    return QuickAddResult::reminder(ReminderDraft{std::move(title), std::nullopt, *date, rule, true});
}

} // namespace bramlo
