#include "BuddyCore/BuddyVoice.h"

#include <algorithm>

namespace bramlo {

std::string BuddyVoice::line(const VoiceContext& context, Personality personality, VoiceSeed seed) const {
    // The modulo stays unsigned: a seed with its top bit set must not turn into a negative variant.
    const auto count = static_cast<std::uint64_t>(std::max(variantCount(context, personality), 1));
    return line(context, personality, static_cast<int>(seed.value % count));
}

} // namespace bramlo
