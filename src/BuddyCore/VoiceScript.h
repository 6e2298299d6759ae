#pragma once

// A voice written down: for each row, the calm lines and the playful lines,
// with placeholders for what the occasion carries (see VoicePlaceholders.h).

#include "BuddyCore/BuddyTypes.h"
#include "BuddyCore/VoiceRow.h"

#include <span>
#include <string_view>
#include <vector>

namespace bramlo {

struct ScriptRow {
    VoiceRow row;
    std::vector<std::string_view> calm;
    std::vector<std::string_view> playful;
};

struct VoiceScript {
    // Titles are cut to this many user-perceived characters before they are spoken.
    int maxTitleLength = 36;
    // Said only when a row has no lines, so a gap in a script is never silence.
    std::string_view fallback;
    std::vector<ScriptRow> rows;

    // The lines of the row for the personality; empty when the script lacks them.
    std::span<const std::string_view> lines(VoiceRow row, Personality personality) const;
};

} // namespace bramlo
