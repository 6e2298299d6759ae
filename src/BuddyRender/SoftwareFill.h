#pragma once

// Every fill, stroke and clip of the buddy renderers, painted on the calling
// thread.
//
// Why not QPainter::fillPath: Qt's raster engine (qdrawhelper.cpp, the
// QT_THREAD_PARALLEL_FILLS macro, Qt 6.4) cuts every span fill of more than
// about 64 rows into pieces, hands them to QThreadPool::globalInstance() and
// waits on a semaphore for all of them. On a busy or virtual machine that
// handshake costs several times the fill itself, and the engine's
// antialiased fills also cost a fixed amount per scanline of every shape; a
// buddy has some thirty such shapes per frame. So the coverage of each area
// is worked out here (CoverageRasterizer), coloured pixel by pixel, and put
// down with one unscaled image blend, which the engine does on this thread.
// Both renderers share it, so they draw alike to the pixel.
//
// bench_buddy_render times a frame both ways (BM_BramloPainter against
// BM_BramloQPainter): when a Qt release drops the thread pool handshake, the
// figures there say whether this is still worth its keep.

#include "BuddyRender/FillShading.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <optional>

namespace bramlo {

namespace SoftwareFill {

struct Stroke {
    QPainterPath path; // the outline that is stroked
    FillShading shading;
    double width = 1;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

enum class Opacity {
    eachOperation, // fill and stroke each at the opacity, the stroke over the fill
    whole,         // fill and stroke composed first, then the result at the opacity
};

// Paints the shading inside `fill` by the path's fill rule (non-zero or
// even-odd), then the stroke over it, all cut to `clip` (by its own rule)
// when given, at `opacity`, in the painter's current coordinates; the
// painter's own opacity applies on top.
void paint(QPainter& painter, const QPainterPath& fill, const FillShading& shading, const std::optional<Stroke>& stroke,
           const QPainterPath* clip, double opacity, Opacity mode);

} // namespace SoftwareFill

} // namespace bramlo
