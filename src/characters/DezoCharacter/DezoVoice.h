#pragma once

// Dezo, a gentle, cat-like planner: soft-spoken, unhurried, all paws and leaves.

#include "BuddyCore/ScriptedVoice.h"
#include "BuddyCore/VoiceRules.h"

#include <string>
#include <string_view>

namespace bramlo {

class DezoVoice final : public ScriptedVoice {
public:
    static constexpr int maxTitleLength = 36;
    static constexpr std::string_view fallback = "Mew.";

    static std::string shorten(std::string_view title) { return VoiceRules::shortenTitle(title, maxTitleLength); }

private:
    const VoiceScript& script() const override;
};

} // namespace bramlo
