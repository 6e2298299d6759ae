/*
 * Builds the named values one occasion's placeholders take, then substitutes them into script
 * lines. forContext checks which occasion the context holds and sets only that occasion's names,
 * shortening titles and choosing singular or plural nouns through VoiceRules. fill scans a line
 * once, asking value for each braced name.
 */
#include "BuddyCore/VoicePlaceholders.h"

#include "BuddyCore/VoiceRules.h"

#include <algorithm>

namespace bramlo {
VoicePlaceholders VoicePlaceholders::forContext(const VoiceContext& context, int maxTitleLength) {
    VoicePlaceholders p;
    const auto& occasion = context.occasion();
    if (const auto* s = std::get_if<VoiceContext::LaunchSummary>(&occasion)) {
        p.set("w", std::to_string(s->waiting));
        p.set("things", std::string(VoiceRules::noun(s->waiting, "thing", "things")));
        p.set("o", std::to_string(s->overdue));
    } else if (const auto* d = std::get_if<VoiceContext::ReminderDue>(&occasion)) {
        p.set("title", VoiceRules::shortenTitle(d->title, maxTitleLength));
    } else if (const auto* m = std::get_if<VoiceContext::MissedWhileAway>(&occasion)) {
        p.set("n", std::to_string(m->count));
        p.set("reminders", std::string(VoiceRules::noun(m->count, "reminder", "reminders")));
    } else if (const auto* z = std::get_if<VoiceContext::Snoozed>(&occasion); z && z->minutes) {
        p.set("span", VoiceRules::snoozeSpan(*z->minutes));
    } else if (const auto* a = std::get_if<VoiceContext::Added>(&occasion)) {
        p.set("title", VoiceRules::shortenTitle(a->title, maxTitleLength));
    }
    return p;
}

std::optional<std::string_view> VoicePlaceholders::value(std::string_view name) const {
    // A linear search, so a name set twice answers with its first value.
    const auto found = std::find_if(values_.begin(), values_.end(), [name](const auto& v) { return v.first == name; });
    if (found == values_.end()) return std::nullopt;
    return std::string_view(found->second);
}

std::string VoicePlaceholders::fill(std::string_view line) const {
    std::string out;
    out.reserve(line.size() + 32);
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t open = line.find('{', i);
        const std::size_t close = open == std::string_view::npos ? open : line.find('}', open + 1);
        // No further complete pair: the rest of the line, unmatched brace included, is copied
        // after the loop.
        if (close == std::string_view::npos) break;
        const auto replacement = value(line.substr(open + 1, close - open - 1));
        out.append(line.substr(i, open - i));
        if (replacement) {
            out.append(*replacement);
            i = close + 1;
        } else {
            out.push_back('{');
            // Only the brace is kept and the scan resumes after it, so "{{title}}" with title "T"
            // becomes "{T}".
            i = open + 1;
        }
    }
    out.append(line.substr(std::min(i, line.size())));
    return out;
}

void VoicePlaceholders::set(std::string_view name, std::string value) { values_.emplace_back(name, std::move(value)); }

} // namespace bramlo
