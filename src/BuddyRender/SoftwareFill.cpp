/*
 * Paints a fill, an optional stroke and an optional clip, each coloured by a shading, by computing
 * their coverage itself and putting down the result as one premultiplied image at device pixels.
 * paint limits the work to the device pixels the shapes reach, rasterises each outline into
 * per-thread coverage buffers, composes only the stretch of each row that fill or stroke covers,
 * and hands the finished image to DevicePixels::drawImage. The mode applies opacity either to fill
 * and stroke separately or to the composed pixel once. The result image points into the thread's
 * scratch buffer, so it is drawn before paint returns.
 */
#include "BuddyRender/SoftwareFill.h"

#include "BuddyRender/CoverageRasterizer.h"
#include "BuddyRender/DevicePixels.h"
#include "BuddyRender/ShadingRows.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <utility>
#include <vector>

namespace bramlo {
namespace {

// x scaled by a / 255 in all four bytes at once (premultiplied ARGB).
inline QRgb byteMul(QRgb x, unsigned a) {
    // Red and blue sit in bytes 0 and 2, and green and alpha are shifted down into the same
    // places, so two channels are multiplied per 32-bit operation; adding the high byte and 0x80
    // before the shift rounds each product divided by 255.
    std::uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    std::uint32_t u = ((x >> 8) & 0xff00ff) * a;
    // Left unshifted: the mask keeps the results already in the green and alpha byte positions.
    u = (u + ((u >> 8) & 0xff00ff) + 0x800080);
    u &= 0xff00ff00;
    return u | t;
}

// Rounded product of two bytes as fractions of 255: 128 by 128 gives 64.
inline unsigned mul255(unsigned a, unsigned b) { return (a * b + 127) / 255; }

// Per thread, so the asynchronous mode's workers need no lock, and kept, so
// a frame allocates nothing.
struct Scratch {
    CoverageRasterizer fill;
    CoverageRasterizer stroke;
    CoverageRasterizer clip;
    std::vector<QRgb> result;
    std::vector<QRgb> fillColors;
    std::vector<QRgb> strokeColors;
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
}

// The pixels [first, last) of row y that the fill or the stroke may cover.
std::pair<int, int> coveredStretch(const CoverageRasterizer& fill, const CoverageRasterizer* stroke, int y) {
    // The union of the two stretches, so a stroke reaching past the fill is still shaded.
    auto [first, last] = fill.span(y);
    if (stroke) {
        const auto [strokeFirst, strokeLast] = stroke->span(y);
        first = std::min(first, strokeFirst);
        last = std::max(last, strokeLast);
    }
    return {first, last};
}

QRectF strokeBounds(const SoftwareFill::Stroke& stroke) {
    // Half the width on each side, plus a pixel of antialiasing, around the control points.
    const double reach = stroke.width / 2 + 1;
    return stroke.path.controlPointRect().adjusted(-reach, -reach, reach, reach);
}

// A row's pixels coloured from their coverage: the fill at `partAlpha`, the
// stroke over it at `partAlpha`, cut by the clip, then all of it at
// `wholeAlpha`.
struct RowComposer {
    unsigned partAlpha;
    unsigned wholeAlpha;

    void compose(int width, QRgb* out, const std::uint8_t* fill, const QRgb* fillColors, const std::uint8_t* stroke,
                 const QRgb* strokeColors, const std::uint8_t* clip) const {
        for (int x = 0; x < width; ++x) {
            const unsigned f = fill[x];
            const unsigned s = stroke ? stroke[x] : 0;
            // Coverage times part alpha sets how much of the fill colour the pixel takes.
            QRgb pixel = f ? byteMul(fillColors[x], mul255(f, partAlpha)) : 0;
            if (s) {
                const QRgb over = byteMul(strokeColors[x], mul255(s, partAlpha));
                // Source-over: the stroke plus the fill scaled by what the stroke leaves
                // uncovered, so a stroke of alpha 255 hides the fill entirely.
                pixel = over + byteMul(pixel, 255 - qAlpha(over));
            }
            // Clip coverage, then the whole alpha, scale the composed pixel.
            if (clip) pixel = byteMul(pixel, clip[x]);
            if (wholeAlpha != 255) pixel = byteMul(pixel, wholeAlpha);
            out[x] = pixel;
        }
    }

    // A fill and nothing else, the common case: most pixels fully covered,
    // looked up straight from the ramp.
    static void composeFill(int width, QRgb* out, const std::uint8_t* fill, const int* positions,
                            const ColorRamp& ramp) {
        for (int x = 0; x < width; ++x) {
            const unsigned f = fill[x];
            // Full coverage copies the ramp colour, none leaves the pixel transparent, partial
            // coverage scales it.
            out[x] = f == 255 ? ramp[positions[x]] : (f ? byteMul(ramp[positions[x]], f) : 0);
        }
    }
};

QPainterPath strokeOutline(const SoftwareFill::Stroke& stroke) {
    QPainterPathStroker stroker;
    stroker.setWidth(stroke.width);
    stroker.setCapStyle(stroke.cap);
    stroker.setJoinStyle(stroke.join);
    stroker.setMiterLimit(10);
    return stroker.createStroke(stroke.path);
}

} // namespace

void SoftwareFill::paint(QPainter& painter, const QPainterPath& fill, const FillShading& shading,
                         const std::optional<Stroke>& stroke, const QPainterPath* clip, double opacity, Opacity mode) {
    // The area spans fill and stroke, then is cut to the clip.
    QRectF area = fill.controlPointRect();
    if (stroke) area |= strokeBounds(*stroke);
    if (clip) area &= clip->controlPointRect();
    // An infinite or NaN coordinate gives no usable pixel range, so nothing is painted.
    if (!std::isfinite(area.x()) || !std::isfinite(area.y()) || !std::isfinite(area.width()) ||
        !std::isfinite(area.height())) {
        return; // an outline with no place on the canvas
    }
    const QRect pixels = DevicePixels::reachable(painter, area);
    // Opacity clamped to 0..1 and rounded to a byte: 0.5 gives 128.
    const unsigned alpha = unsigned(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    if (pixels.isEmpty() || alpha == 0) return;

    const QTransform device = painter.deviceTransform();
    // Maps the painter's coordinates to pixels of the area, whose top-left pixel becomes (0, 0).
    const QTransform toPixels = device * QTransform::fromTranslate(-pixels.x(), -pixels.y());
    Scratch& buffers = scratch();
    const auto rasterise = [&](CoverageRasterizer& raster, const QPainterPath& path) {
        raster.reset(pixels.size());
        raster.addPath(path, toPixels);
        raster.resolve(path.fillRule());
    };
    rasterise(buffers.fill, fill);
    if (stroke) rasterise(buffers.stroke, strokeOutline(*stroke));
    if (clip) rasterise(buffers.clip, *clip);

    // The shading is evaluated at device pixel centres mapped back into the painter's coordinates.
    const QTransform toShading = device.inverted();
    ShadingRows fillRows(shading, toShading);
    std::optional<ShadingRows> strokeRows;
    if (stroke) strokeRows.emplace(stroke->shading, toShading);
    // eachOperation puts the alpha on fill and stroke separately, so the fill shows through a
    // translucent stroke; whole puts it once on the composed pixel.
    const RowComposer composer{mode == Opacity::eachOperation ? alpha : 255, mode == Opacity::whole ? alpha : 255};
    // Without stroke or clip at full opacity, rows take the faster composeFill path.
    const bool fillOnly = !stroke && !clip && alpha == 255;

    const int width = pixels.width();
    // Zeroed on each call so rows and stretches skipped below stay transparent.
    buffers.result.assign(std::size_t(width) * std::size_t(pixels.height()), 0);
    buffers.fillColors.resize(std::size_t(width));
    buffers.strokeColors.resize(std::size_t(width));
    for (int y = 0; y < pixels.height(); ++y) {
        const std::uint8_t* fillLine = buffers.fill.row(y);
        const std::uint8_t* strokeLine = stroke ? buffers.stroke.row(y) : nullptr;
        // Only the stretch of the row that anything covers is shaded.
        const auto [first, last] = coveredStretch(buffers.fill, stroke ? &buffers.stroke : nullptr, y);
        if (first >= last) continue;
        const int count = last - first;
        // Centre of the stretch's first pixel in device coordinates.
        const double cx = pixels.x() + first + 0.5;
        const double cy = pixels.y() + y + 0.5;
        QRgb* out = buffers.result.data() + std::size_t(y) * std::size_t(width) + first;
        if (fillOnly) {
            RowComposer::composeFill(count, out, fillLine + first, fillRows.positions(cx, cy, count), fillRows.ramp());
            continue;
        }
        fillRows.row(cx, cy, count, buffers.fillColors.data());
        if (strokeRows) strokeRows->row(cx, cy, count, buffers.strokeColors.data());
        composer.compose(count, out, fillLine + first, buffers.fillColors.data(),
                         strokeLine ? strokeLine + first : nullptr, buffers.strokeColors.data(),
                         clip ? buffers.clip.row(y) + first : nullptr);
    }
    // Wraps the scratch buffer without copying it; the next paint on this thread overwrites that
    // buffer, so the image is drawn at once.
    const QImage result(reinterpret_cast<const uchar*>(buffers.result.data()), width, pixels.height(),
                        width * int(sizeof(QRgb)), QImage::Format_ARGB32_Premultiplied);
    DevicePixels::drawImage(painter, pixels.topLeft(), result);
}

} // namespace bramlo
