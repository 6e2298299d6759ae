#pragma once

// A small stretchable mask of a continuous-corner rounded rectangle: a square
// of e + 1 + e logical pixels (e = the radius × 1.6, rounded up) whose corners
// are drawn once and whose one-pixel middle row and column stretch to any size.
// Masking with it costs one nine-slice draw instead of a per-frame path clip.
// Made once per radius and density and kept. Main thread only.

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace bramlo::ContinuousCornerMask {

// e: how far each corner slice reaches in from the edge.
int capInset(double radius);

// Opaque black inside the outline, transparent outside; its device pixel ratio
// is `devicePixelRatio` and its logical size (2e + 1) square.
const QImage& image(double radius, double devicePixelRatio = 1.0);

// Draws the mask stretched over `target` (nine slices: corners as they are,
// edges stretched along, the middle stretched both ways).
void draw(QPainter& painter, const QRectF& target, double radius);

} // namespace bramlo::ContinuousCornerMask
