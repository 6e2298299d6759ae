#pragma once

// Every fill, stroke and clip of the buddy renderers, painted on the calling
// thread.
//
// Qt's raster engine spreads every translucent or gradient fill of some size
// over its GUI thread pool and waits for the pieces; on a busy or virtual
// machine that handshake costs several times the fill itself, and its
// antialiased fills cost a fixed amount per scanline of every shape. A buddy
// has some thirty such shapes per frame. So the coverage of each area is
// worked out here (CoverageRasterizer), coloured pixel by pixel, and put down
// with one unscaled image blend, which the engine does on this thread. Both
// renderers share it, so they draw alike to the pixel.

#include "BuddyRender/FillShading.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <optional>

namespace bramlo {

class SoftwareFill {
public:
    SoftwareFill() = delete;

    struct Stroke {
        QPainterPath path;      // the outline that is stroked
        FillShading shading;
        double width = 1;
        Qt::PenCapStyle cap = Qt::RoundCap;
        Qt::PenJoinStyle join = Qt::RoundJoin;
    };

    enum class Opacity {
        eachOperation, // fill and stroke each at the opacity, the stroke over the fill
        whole,         // fill and stroke composed first, then the result at the opacity
    };

    // Paints the shading inside `fill` (by the path's fill rule), then the
    // stroke over it, all cut to `clip` when given, at `opacity`, in the
    // painter's current coordinates; the painter's own opacity applies on top.
    static void paint(QPainter& painter, const QPainterPath& fill, const FillShading& shading,
                      const std::optional<Stroke>& stroke, const QPainterPath* clip, double opacity,
                      Opacity mode);
};

} // namespace bramlo
