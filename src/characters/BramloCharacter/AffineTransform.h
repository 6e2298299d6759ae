#pragma once

// A 2D affine map of canvas points: x' = a x + c y + tx, y' = b x + d y + ty.
// The rig poses its figure with chains of these (body lean and squash, head
// tilt, mirroring), applied to outlines and gradient points alike.

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/BuddyPath.h"

namespace bramlo {

struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles (radians) turn clockwise on screen, since y grows downward.
    static AffineTransform rotation(double radians);
    // Turns by the angle about a point instead of the origin.
    static AffineTransform rotation(double radians, Point around);

    // This transform first, then `next`.
    AffineTransform then(const AffineTransform& next) const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    BuddyPath apply(const BuddyPath& path) const;

    bool operator==(const AffineTransform&) const = default;
};

} // namespace bramlo
