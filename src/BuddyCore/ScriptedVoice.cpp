/*
 * Answers voice requests from the subclass's script: it counts a row's lines, or picks one line by
 * variant and fills in its placeholders.
 */
#include "BuddyCore/ScriptedVoice.h"

#include "BuddyCore/VoicePlaceholders.h"

namespace bramlo {

int ScriptedVoice::variantCount(const VoiceContext& context, Personality personality) const {
    return static_cast<int>(script().lines(voiceRow(context), personality).size());
}

std::string ScriptedVoice::line(const VoiceContext& context, Personality personality, int variant) const {
    const VoiceScript& voiceScript = script();
    const auto lines = voiceScript.lines(voiceRow(context), personality);
    if (lines.empty()) return std::string(voiceScript.fallback);
    const int count = static_cast<int>(lines.size());
    // Wraps any variant, negatives included, into 0 to count-1: variant -1 with 3 lines gives ((-1
    // % 3) + 3) % 3 = 2.
    const int index = ((variant % count) + count) % count;
    return VoicePlaceholders::forContext(context, voiceScript.maxTitleLength)
        .fill(lines[static_cast<std::size_t>(index)]);
}

} // namespace bramlo
