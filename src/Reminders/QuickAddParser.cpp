#include "Reminders/QuickAddParser.h"

namespace bramlo {
namespace {

using QuickAddUnicode::isSpaceOrTab;
using QuickAddUnicode::isWhiteSpace;
using QuickAddUnicode::trimmed;

// Without its trailing "!" marks, each taken with the spaces and tabs before
// it: "call mom tomorrow!!" is "call mom tomorrow". A "!" that is part of a
// larger character (after U+0600, say) stays. The text is cut by offsets, with
// the character boundaries found once, so a long run of marks costs linear
// time rather than a copy of the text per mark.
icu::UnicodeString withoutTrailingExclamations(const icu::UnicodeString& text) {
    int32_t end = text.length();
    if (end == 0 || text.charAt(end - 1) != u'!') return text;
    // The boundaries before each position do not depend on what follows it,
    // so those of the whole text hold for every shorter one.
    const std::vector<int32_t> boundaries = QuickAddUnicode::characterBoundaries(text);
    auto after = boundaries.end(); // first boundary past the offset asked about; only moves back
    const auto isBoundary = [&](int32_t offset) {
        while (after != boundaries.begin() && *(after - 1) > offset) --after;
        return after != boundaries.begin() && *(after - 1) == offset;
    };
    int32_t start = 0;
    while (end > start && text.charAt(end - 1) == u'!' && isBoundary(end - 1)) {
        --end;
        while (start < end && isSpaceOrTab(text.char32At(start))) start = text.moveIndex32(start, 1);
        while (end > start) {
            const int32_t before = text.moveIndex32(end, -1);
            if (!isSpaceOrTab(text.char32At(before))) break;
            end = before;
        }
    }
    return icu::UnicodeString(text, start, end - start);
}

// Trimmed, with control characters as spaces and trailing "!" dropped.
icu::UnicodeString preparedInput(std::string_view text) {
    auto whole = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    QuickAddUnicode::separateAtControls(whole);
    return withoutTrailingExclamations(trimmed(whole, isWhiteSpace));
}

} // namespace

ZonedCalendar QuickAddParser::calendar() const {
    if (fixedCalendar_) return *fixedCalendar_;
    return ZonedCalendar(SystemZone::current());
}

std::optional<QuickAddResult> QuickAddParser::parse(std::string_view input, Date now) const {
    // One calendar for the whole parse, in the zone that is current now; a
    // fixed one is used in place rather than copied.
    std::optional<ZonedCalendar> current;
    const ZonedCalendar& zoned = fixedCalendar_ ? *fixedCalendar_ : current.emplace(SystemZone::current());
    const QuickAddText text(preparedInput(input));
    if (text.utf16().isEmpty()) return std::nullopt;

    std::vector<TextRange> ranges;
    const auto repeat = repeatRule(text);
    if (repeat) ranges.push_back(repeat->range);

    std::optional<When> when;
    if (const auto offset = relativeOffset(text)) {
        const Date date = now + offset->seconds;
        when = When{date, Recurrence::readingOf(date, zoned).time};
        ranges.push_back(offset->range);
    } else if (const auto detected = detectDate(text, ranges, now, zoned)) {
        ranges.push_back(detected->range);
        when = dueDate(*detected, now, zoned, repeat.has_value());
    }
    // No time: a to-do named by the whole text, repeat phrase and all.
    if (!when) return QuickAddResult::todo(collapseSpaces(text));

    std::string title = reminderTitle(text, ranges);
    const RepeatRule rule = repeat ? repeat->rule : RepeatRule::none;
    if (repeat && repeat->weekday) when = alignedToWeekday(*when, *repeat->weekday, zoned);
    FirstRepeat first{when->date, std::nullopt};
    if (rule != RepeatRule::none) first = firstRepeat(*when, rule, now, zoned);
    if (title.empty()) title = std::string(fallbackTitle);
    // Everything typed into quick add is high priority.
    ReminderDraft draft{std::move(title), std::nullopt, first.due, rule, true};
    draft.anchorDate = first.anchor;
    return QuickAddResult::reminder(std::move(draft));
}

} // namespace bramlo
