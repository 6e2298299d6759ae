/*
 * Scans the tokens left to right, trying to parse a phrase at each position and resolving it
 * against `now` and the calendar. A phrase that resolves is kept and the scan resumes after it;
 * otherwise the scan moves on one token. Afterwards, lone part-of-day phrases are dropped whenever
 * any other phrase was found.
 */
#include "Reminders/DateDetector.h"

#include "Reminders/DateDetectorPhrase.h"
#include "Reminders/DateDetectorResolve.h"
#include "Reminders/DateDetectorTokens.h"

#include <algorithm>

namespace bramlo::DateDetector {

std::vector<DetectedDate> detect(const icu::UnicodeString& text, Date now, const ZonedCalendar& calendar) {
    const Tokens tokens(tokenize(text));
    std::vector<DetectedDate> found;
    std::vector<bool> lonePartOfDay;
    for (size_t i = 0; i < tokens.size();) {
        const auto phrase = parsePhrase(tokens, i);
        // A phrase that parses but names no instant counts as no match.
        const auto instant = phrase ? resolve(phrase->value, now, calendar) : std::nullopt;
        if (!instant) {
            ++i;
            continue;
        }
        // The range runs from the start of the phrase's first token to the end of its last.
        found.push_back({*instant, tokens[i].start, tokens[phrase->next - 1].end, phrase->value.day.has_value(),
                         phrase->value.time.has_value(), phrase->value.time});
        lonePartOfDay.push_back(phrase->value.isLonePartOfDay);
        i = phrase->next;
    }
    // "morning run at 6am": the lone part-of-day word is part of the name.
    const bool hasOther = std::find(lonePartOfDay.begin(), lonePartOfDay.end(), false) != lonePartOfDay.end();
    // When every phrase is a lone part of day, or none was found, all are kept: "morning run" on
    // its own still gives the morning.
    if (!hasOther) return found;
    std::vector<DetectedDate> kept;
    for (size_t k = 0; k < found.size(); ++k) {
        if (!lonePartOfDay[k]) kept.push_back(found[k]);
    }
    return kept;
}

} // namespace bramlo::DateDetector
