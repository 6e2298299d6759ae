#pragma once

// Veda, a polished personal assistant: warm, composed, a touch of sparkle.

#include "BuddyCore/ScriptedVoice.h"
#include "BuddyCore/VoiceRules.h"

#include <string>
#include <string_view>

namespace bramlo {

class VedaVoice final : public ScriptedVoice {
public:
    static constexpr int maxTitleLength = 36;
    static constexpr std::string_view fallback = "Hello.";

    static std::string shorten(std::string_view title) { return VoiceRules::shortenTitle(title, maxTitleLength); }

private:
    const VoiceScript& script() const override;
};

} // namespace bramlo
