#pragma once

// Dado, a programmer's buddy: relaxed, a little cheeky, fond of coffee and clean queues.

#include "BuddyCore/ScriptedVoice.h"
#include "BuddyCore/VoiceRules.h"

#include <string>
#include <string_view>

namespace bramlo {

class ZoveVoice final : public ScriptedVoice {
public:
    static constexpr int maxTitleLength = 36;
    static constexpr std::string_view fallback = "Yo.";

    static std::string shorten(std::string_view title) { return VoiceRules::shortenTitle(title, maxTitleLength); }

private:
    const VoiceScript& script() const override;
};

} // namespace bramlo
