#pragma once

// What every buddy's voice answers: how many lines it has for an occasion and
// personality, and each of those lines.

#include "BuddyCore/BuddyTypes.h"
#include "BuddyCore/VoiceContext.h"

#include <cstdint>
#include <string>

namespace bramlo {

// A random number drawn per appearance. It is its own type so that a seed can
// never be mistaken for a variant number at a call site.
struct VoiceSeed {
    std::uint64_t value = 0;
};

class BuddyVoice {
public:
    virtual ~BuddyVoice() = default;

    // The number of lines the voice has for the occasion and personality.
    virtual int variantCount(const VoiceContext& context, Personality personality) const = 0;

    // One of those lines. Any variant lands on a line (negative and large
    // numbers wrap around), and an occasion without lines gives the voice's
    // fallback, so this never fails.
    virtual std::string line(const VoiceContext& context, Personality personality, int variant) const = 0;

    // The line a seed picks: the seed modulo the number of lines. The same
    // seed always gives the same line. A voice that overrides the variant
    // overload brings this one back with `using BuddyVoice::line;`.
    std::string line(const VoiceContext& context, Personality personality, VoiceSeed seed) const;

protected:
    BuddyVoice() = default;
    // Voices are copied as their own type only, never sliced through the base.
    BuddyVoice(const BuddyVoice&) = default;
    BuddyVoice& operator=(const BuddyVoice&) = default;
};

} // namespace bramlo
