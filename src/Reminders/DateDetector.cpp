#include "Reminders/DateDetector.h"

#include "Reminders/DateDetectorPhrase.h"
#include "Reminders/DateDetectorResolve.h"
#include "Reminders/DateDetectorTokens.h"

namespace bramlo::DateDetector {

std::vector<DetectedDate> detect(const icu::UnicodeString& text, Date now, const ZonedCalendar& calendar) {
    using namespace date_detector;
    const Tokens tokens(tokenize(text));
    std::vector<DetectedDate> found;
    for (size_t i = 0; i < tokens.size();) {
        const auto phrase = parsePhrase(tokens, i);
        const auto instant = phrase ? resolve(phrase->value, now, calendar) : std::nullopt;
        if (!instant) {
            ++i;
            continue;
        }
        found.push_back({*instant, tokens[i].start, tokens[phrase->next - 1].end, phrase->value.day.has_value(),
                         phrase->value.time.has_value()});
        i = phrase->next;
    }
    return found;
}

} // namespace bramlo::DateDetector
