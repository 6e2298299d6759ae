/*
 * Builds the grain tile from a seeded generator, keeps one shared copy and tiles it over
 * rectangles. drawTiles relies on shared(), which makes the tile on first use.
 */
#include "DesignSystem/GrainTexture.h"

#include "DesignSystem/SplitMix64.h"

#include <QColorSpace>

namespace bramlo::GrainTexture {

QImage image(int size, std::uint64_t seed) {
    if (size <= 0) return {};
    QImage tile(size, size, QImage::Format_RGBX8888);
    if (tile.isNull()) return {};
    tile.setColorSpace(QColorSpace(QColorSpace::SRgb));
    SplitMix64 random{seed};
    for (int y = 0; y < size; ++y) {
        std::uint8_t* pixel = tile.scanLine(y);
        for (int x = 0; x < size; ++x, pixel += 4) {
            const std::uint64_t a = random.next();
            const std::uint64_t b = random.next();
            // The mean of two low bytes stays within 0–255 and favours middle values. For example,
            // 10 and 201 give 211 >> 1 = 105.
            const auto v = static_cast<std::uint8_t>(((a & 255) + (b & 255)) >> 1);
            pixel[0] = v;
            pixel[1] = v;
            pixel[2] = v;
            pixel[3] = 255;
        }
    }
    return tile;
}

const QImage& shared() {
    static const QImage tile = image(tileSize, seed);
    return tile;
}

void drawTiles(QPainter& painter, const QRectF& rect) {
    const QImage& tile = shared();
    if (tile.isNull()) return;
    // 128 / 2 gives cells of 64 logical pixels. The last row and column can reach past `rect`;
    // maskedGrain cuts that away with its mask.
    const double cell = tileSize / tileScale;
    painter.save();
    // Without smoothing, each texel stays a crisp square instead of being blurred when scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (double y = rect.top(); y < rect.bottom(); y += cell) {
        for (double x = rect.left(); x < rect.right(); x += cell) painter.drawImage(QRectF(x, y, cell, cell), tile);
    }
    painter.restore();
}

} // namespace bramlo::GrainTexture
