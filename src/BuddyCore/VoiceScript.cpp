/*
 * Finds the first row with the asked enum value and returns a view of its calm lines, or otherwise
 * its playful ones.
 */
#include "BuddyCore/VoiceScript.h"

#include <algorithm>

namespace bramlo {

std::span<const std::string_view> VoiceScript::lines(VoiceRow row, Personality personality) const {
    const auto found = std::find_if(rows.begin(), rows.end(), [row](const ScriptRow& r) { return r.row == row; });
    if (found == rows.end()) return {};
    return personality == Personality::calm ? std::span(found->calm) : std::span(found->playful);
}

} // namespace bramlo
