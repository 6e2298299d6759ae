/*
 * Renders a blurred shadow image of a path. The shape is filled into an alpha mask padded on every
 * side by softShadowPadding, and the mask is copied into floats. It is then blurred by three
 * rounds of box passes, each round along rows and then columns, and written out as `color` with
 * premultiplied alpha. The image carries the device pixel ratio, and its top-left sits at the
 * shape's bounds minus the padding.
 */
#include "DesignSystem/SoftShadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bramlo {
namespace {

// One box blur of the alpha channel along rows (or columns, through the
// strides), with a running sum.
void boxBlur(std::vector<float>& values, int count, int lines, int step, int lineStride, int half) {
    // Each line is copied first because the running sum must read unblurred values while the
    // blurred ones are written back in place.
    std::vector<float> line(static_cast<std::size_t>(count));
    const float scale = 1.0f / static_cast<float>(2 * half + 1);
    for (int l = 0; l < lines; ++l) {
        float* base = values.data() + static_cast<std::ptrdiff_t>(l) * lineStride;
        for (int i = 0; i < count; ++i) line[static_cast<std::size_t>(i)] = base[static_cast<std::ptrdiff_t>(i) * step];
        float sum = 0;
        // Seeds the window for position 0 over −half…half. Samples outside the line count as zero,
        // so the shadow fades to transparent at the image edges.
        for (int i = -half; i <= half; ++i) sum += (i >= 0 && i < count) ? line[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < count; ++i) {
            base[static_cast<std::ptrdiff_t>(i) * step] = sum * scale;
            // Slides the window: after writing i, drop sample i−half and add sample i+half+1.
            const int out = i - half;
            const int in = i + half + 1;
            if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
            if (in < count) sum += line[static_cast<std::size_t>(in)];
        }
    }
}

} // namespace

// Radius 8 gives 12 logical pixels of room on each side for the fade.
double softShadowPadding(double radius) { return std::ceil(radius * 1.5); }

QImage softShadow(const QPainterPath& shape, const QColor& color, double radius, double devicePixelRatio) {
    const double padding = softShadowPadding(radius);
    const QRectF bounds = shape.boundingRect().adjusted(-padding, -padding, padding, padding);
    const int width = static_cast<int>(std::ceil(bounds.width() * devicePixelRatio));
    const int height = static_cast<int>(std::ceil(bounds.height() * devicePixelRatio));
    // An empty shape or a ratio of zero yields a null image.
    if (width <= 0 || height <= 0) return {};

    QImage silhouette(width, height, QImage::Format_Alpha8);
    silhouette.fill(0);
    {
        QPainter painter(&silhouette);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.translate(-bounds.topLeft());
        painter.fillPath(shape, Qt::black);
    }
    std::vector<float> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = silhouette.constScanLine(y);
        for (int x = 0; x < width; ++x) alpha[static_cast<std::size_t>(y) * width + x] = row[x];
    }
    // Three box blurs approach a Gaussian; the shadow fades over about its radius.
    const double sigma = radius / 2 * devicePixelRatio;
    // The box half-width is derived from sigma. Radius 8 at ratio 1 gives σ = 4, then √(12·16/3 +
    // 1) ≈ 8.06, halved to 4.03, minus 0.5 is 3.53, which rounds to 4, for a 9-pixel box. It is
    // never below 1.
    const int half = std::max(1, static_cast<int>(std::lround(std::sqrt(12 * sigma * sigma / 3 + 1) / 2 - 0.5)));
    for (int pass = 0; pass < 3; ++pass) {
        // The row pass steps 1 within a line of `width`; the column pass steps `width` and moves 1
        // between columns.
        boxBlur(alpha, width, height, 1, width, half);
        boxBlur(alpha, height, width, width, 1, half);
    }
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Blurred coverage (0–255) is scaled to 0–1 and multiplied by the colour's own alpha.
            const double coverage = alpha[static_cast<std::size_t>(y) * width + x] / 255.0 * color.alphaF();
            const int a = std::clamp(static_cast<int>(std::lround(coverage * 255)), 0, 255);
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }
    shadow.setDevicePixelRatio(devicePixelRatio);
    return shadow;
}

} // namespace bramlo
