#pragma once

// The parts the layer renderer shows for a pose: the character's parts of the
// clamped pose, without effect parts unless effects are shown. Parts are not
// dropped for low opacity here; the layer view hides their slots instead, so
// every later part keeps its slot.

#include "BuddyCore/BuddyCharacter.h"

#include <vector>

namespace bramlo {

std::vector<BuddyPart> layerParts(const BuddyCharacter& character, const BuddyPose& pose, const BuddyStage& stage,
                                  const BuddyPalette& palette, bool showsEffects);

} // namespace bramlo
