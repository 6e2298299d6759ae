#pragma once

// Where the peek panel sits on a screen. Screen coordinates: y grows upward.

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/BuddyTypes.h"

#include <vector>

namespace bramlo::PeekPlacement {

// The panel's frame on an edge of a screen's visible frame: flush against a
// side edge with 30 % of the free height below it, or on the bottom edge with
// 72 % of the free width to its left. Shrunk to fit, rounded down to whole
// points and kept inside the visible frame.
Rect panelFrame(PeekEdge edge, const Rect& visibleFrame, const Size& panelSize);

// The index of the first screen whose frame holds the point, edges included;
// 0 when none does.
int screenIndex(Point point, const std::vector<Rect>& screenFrames);

} // namespace bramlo::PeekPlacement
