#pragma once

// The brand colours of the vector character, for the light and the dark
// appearance. In light appearance the rim is fully transparent, so the hood,
// sprout and ears get no outline; in dark appearance a pale teal outlines them.

#include "BuddyCore/BuddyPalette.h"

namespace bramlo::BramloPalette {

// #2EC4B6, the design system's teal.
const RGBA& brandTeal();
const BuddyPalette& light();
const BuddyPalette& dark();

} // namespace bramlo::BramloPalette
