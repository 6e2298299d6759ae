#pragma once

// Filled outlines of round-capped strokes, so that arms, brows, drawstrings and
// the sleep letters can be drawn (and clipped, mirrored, hit-tested) as plain
// areas like every other part.
//
// A stroke with round caps and round joins covers exactly the union of one
// stadium per segment. Every stadium is wound clockwise on screen, the same
// way as every other closed shape of the rig, so filling the pieces with the
// non-zero rule gives that union without computing it, however sharply the
// line turns. A gently bending curve gets a single outline instead (its two
// sides, joined by round caps), which is much cheaper to fill.

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/BuddyPath.h"

#include <vector>

namespace bramlo::StrokeOutline {

// The area a round-capped line of this width covers. Equal end points count
// as a line of 0.01 to the right, so the result is never empty.
BuddyPath line(Point from, Point to, double width);

// The area a polyline with round caps and round joins covers.
BuddyPath polyline(const std::vector<Point>& points, double width);

// The area a quadratic curve with round caps covers; the curve is followed
// to within a hundredth of a point. One outline while the curve nowhere bends
// tighter than half the width, else a stadium per piece.
BuddyPath quadCurve(Point from, Point control, Point to, double width);

} // namespace bramlo::StrokeOutline
