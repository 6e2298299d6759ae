#pragma once

// The area two outlines share, for parts that show only inside a clip.

#include "BuddyCore/BuddyPath.h"

namespace bramlo::PathClipping {

// The outline of the points inside both paths under the non-zero winding rule,
// as straight-edged closed subpaths (curves are flattened to within
// `tolerance` points). Empty when the areas do not overlap.
BuddyPath intersection(const BuddyPath& path, const BuddyPath& clip, double tolerance = 0.05);

} // namespace bramlo::PathClipping
