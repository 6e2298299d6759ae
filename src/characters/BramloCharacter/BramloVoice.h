#pragma once

// Bramlo, the vector character: cheeky, fond of you, never above a raised eyebrow.

#include "BuddyCore/ScriptedVoice.h"
#include "BuddyCore/VoiceRules.h"

#include <string>
#include <string_view>

namespace bramlo {

class BramloVoice final : public ScriptedVoice {
public:
    static constexpr int maxTitleLength = 40;
    static constexpr std::string_view fallback = "Hi!";

    static std::string shorten(std::string_view title) { return VoiceRules::shortenTitle(title, maxTitleLength); }

private:
    const VoiceScript& script() const override;
};

} // namespace bramlo
