#pragma once

// A voice that speaks from its script: it picks the row for the occasion, the
// calm or playful lines of that row, one of them by variant, and fills in the
// placeholders. Each buddy's voice only supplies its script.

#include "BuddyCore/BuddyVoice.h"
#include "BuddyCore/VoiceScript.h"

namespace bramlo {

class ScriptedVoice : public BuddyVoice {
public:
    using BuddyVoice::line;

    int variantCount(const VoiceContext& context, Personality personality) const override;
    std::string line(const VoiceContext& context, Personality personality, int variant) const override;

protected:
    virtual const VoiceScript& script() const = 0;
};

} // namespace bramlo
