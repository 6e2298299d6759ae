/*
 * One function: the character's parts for the clamped pose, filtered by a single predicate.
 */
#include "BuddyRender/LayerParts.h"

#include <algorithm>

namespace bramlo {

std::vector<BuddyPart> layerParts(const BuddyCharacter& character, const BuddyPose& pose, const BuddyStage& stage,
                                  const BuddyPalette& palette, bool showsEffects) {
    std::vector<BuddyPart> parts = character.parts(pose.clamped(), stage, palette);
    // erase_if keeps the remaining parts in their back-to-front order.
    if (!showsEffects) std::erase_if(parts, [](const BuddyPart& part) { return part.isEffect; });
    return parts;
}

} // namespace bramlo
