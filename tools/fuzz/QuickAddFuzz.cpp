// Feeds arbitrary bytes to the quick-add parser and the date detector, at
// instants and in zones picked by the first bytes, and checks what must hold
// for any input: no crash, no sanitizer report, sane results, and the quick
// time and day checks agreeing with the patterns.

#include "Reminders/DateDetector.h"
#include "Reminders/QuickAddMatching.h"
#include "Reminders/QuickAddMentions.h"
#include "Reminders/QuickAddParser.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <unicode/locid.h>

namespace {

using namespace bramlo;

// Zones with the awkward cases: half-hour DST, midnight DST, a skipped day, odd offsets.
constexpr std::array<const char*, 8> zones{"America/New_York", "Australia/Lord_Howe",
                                           "America/Santiago", "Pacific/Apia",
                                           "Asia/Kolkata",     "Pacific/Chatham",
                                           "Europe/London",    "UTC"};

void require(bool condition) {
    if (!condition) std::abort();
}

bool isValidUTF8(const std::string& text) {
    const icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(text);
    std::string again;
    decoded.toUTF8String(again);
    return again == text;
}

void checkDetector(const icu::UnicodeString& text, Date now, const ZonedCalendar& calendar) {
    int32_t previousEnd = 0;
    for (const DetectedDate& found : DateDetector::detect(text, now, calendar)) {
        require(found.start >= previousEnd && found.start < found.end && found.end <= text.length());
        require(found.hasDay || found.hasTime);
        require(std::isfinite(found.date.referenceSeconds()));
        previousEnd = found.end;
    }
}

void checkResult(const std::optional<QuickAddResult>& result) {
    if (!result) return;
    if (const std::string* title = result->todoTitle()) {
        require(!title->empty() && isValidUTF8(*title));
        return;
    }
    const ReminderDraft& draft = *result->reminderDraft();
    require(!draft.title.empty() && isValidUTF8(draft.title));
    require(draft.title.find('\x1f') == std::string::npos);
    require(draft.isHighPriority && std::isfinite(draft.dueDate.referenceSeconds()));
}

// The quick checks of a phrase's time and day agree with ICU's search with the patterns.
void checkMentions(const icu::UnicodeString& text) {
    icu::UnicodeString lower(text);
    lower.toLower(icu::Locale::getRoot());
    require(QuickAddMentions::mentionsTime(lower) ==
            QuickAddMatching::matchesAnywhere(QuickAddParser::timePattern(), lower));
    require(QuickAddMentions::mentionsDay(lower) ==
            QuickAddMatching::matchesAnywhere(QuickAddParser::dayPattern(), lower));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const auto calendars = [] {
        std::array<std::optional<ZonedCalendar>, zones.size()> made;
        for (size_t i = 0; i < zones.size(); ++i) {
            if (auto zone = TimeZone::named(zones[i])) made[i] = ZonedCalendar(*zone);
        }
        return made;
    }();
    const auto& calendar = calendars[data[0] % zones.size()];
    if (!calendar) return 0;
    // Any quarter hour within about two years of 2026-01-01, to cross DST changes and month ends.
    const int quarterHours = (data[1] << 8 | data[2]) % (2 * 366 * 96);
    const Date now = Date::fromUnixSeconds(1767225600.0) - 366.0 * 86400.0 + quarterHours * 900.0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

    checkResult(QuickAddParser(*calendar).parse(text, now));
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    checkDetector(unicode, now, *calendar);
    checkMentions(unicode);
    return 0;
}
