#pragma once

// The small library of outlines the vector character is made of. Every closed
// shape is wound clockwise on screen (y downward), so shapes added to one path
// fill as their union under the non-zero rule.

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/BuddyPath.h"

#include <vector>

namespace bramlo::BuddyShapes {

// The cubic circle constant.
inline constexpr double kappa = 0.55228475;

// A rounded "squircle": |x|^n + |y|^n = 1 sampled at `points` angles and joined
// smoothly; `bottomBulge` lets the lower half sag a little. No points, no path.
BuddyPath superellipse(Point center, double rx, double ry, double n, double bottomBulge, int points);
// Four quarter arcs from the top point; clockwise goes top, right, bottom, left.
BuddyPath ellipse(Point center, double rx, double ry, bool clockwise = true);
BuddyPath circle(Point center, double radius);
// A rounded rectangle with circular corners, clockwise.
BuddyPath roundedRect(const Rect& rect, double radius);
// A round-capped line as a filled area.
BuddyPath capsule(Point from, Point to, double width);
// A quadrilateral tapering from one width to the other, with round ends.
BuddyPath limb(Point from, Point to, double startWidth, double endWidth);
// A round-capped quadratic bow whose control point lies 2 bend above the
// midpoint (a positive bend arches upward).
BuddyPath arc(Point from, Point to, double bend, double width);
// The letter Z, size wide and 1.1 size high, as a round-capped stroke.
BuddyPath zee(Point origin, double size, double weight);
// A four-pointed star with its first point up.
BuddyPath sparkle(Point center, double radius, double rotation);
// A closed uniform Catmull-Rom spline through the points; fewer than three
// points give an empty path.
BuddyPath smoothClosed(const std::vector<Point>& points);

Point lerp(Point a, Point b, double t);
double lerp(double a, double b, double t);

} // namespace bramlo::BuddyShapes
