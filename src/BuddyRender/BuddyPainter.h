#pragma once

// The canvas renderer's drawing routine: fits an area of a character's canvas
// into a target and paints each part with its fill, clip, stroke and opacity.
// Shapes go through SoftwareFill, images through the painter. Stateless; safe
// on any thread that owns its QPainter (the asynchronous render mode paints
// on a worker thread).

#include "BuddyCore/BuddyPart.h"
#include "BuddyRender/FillShading.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

class QPainter;
class QTransform;

namespace bramlo {

class ScaledArtworkCache;

namespace BuddyPainter {

// Paints the parts (back to front) so that `area` of canvas space fills
// `size` of the painter's coordinates at the largest uniform scale,
// centred. An area without width or height draws nothing. Effect parts are
// left out unless `showsEffects`. The painter's state is restored after.
// Artwork lands on whole device pixels; a view that draws again and again
// passes the `artwork` copies it keeps, which must not be shared between
// threads.
void draw(const std::vector<BuddyPart>& parts, QPainter& painter, const Rect& area, const QSizeF& size,
          bool showsEffects, ScaledArtworkCache* artwork = nullptr);

// Whether `draw` paints the same pixels for both lists, on a painter whose
// transform before the drawing is `device` (the view's offset in its window
// and its pixel density): the same parts, or artwork only moved or resized
// within the whole pixels it lands on. A view skips such frames.
bool drawsAlike(const std::vector<BuddyPart>& before, const std::vector<BuddyPart>& after, const Rect& area,
                const QSizeF& size, bool showsEffects, const QTransform& device);

// What `draw` with the same arguments can touch, in the painter's
// coordinates, antialiased edges included; empty when it draws nothing.
// A view that repaints only this (and what the last drawing touched)
// leaves its neighbours alone.
QRectF paintedBounds(const std::vector<BuddyPart>& parts, const Rect& area, const QSizeF& size, bool showsEffects);

// The shading of a paint, in canvas coordinates. An image paint shades
// nothing (transparent): images are drawn as images.
FillShading shading(const BuddyPaint& paint);

} // namespace BuddyPainter

} // namespace bramlo
