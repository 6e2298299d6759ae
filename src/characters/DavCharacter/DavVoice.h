#pragma once

// Dav, the default buddy: a friendly robot who reports in scans and beeps.

#include "BuddyCore/ScriptedVoice.h"
#include "BuddyCore/VoiceRules.h"

#include <string>
#include <string_view>

namespace bramlo {

class DavVoice final : public ScriptedVoice {
public:
    static constexpr int maxTitleLength = 36;
    static constexpr std::string_view fallback = "Beep.";

    static std::string shorten(std::string_view title) { return VoiceRules::shortenTitle(title, maxTitleLength); }

private:
    const VoiceScript& script() const override;
};

} // namespace bramlo
