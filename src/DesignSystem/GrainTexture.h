#pragma once

// The faint noise that keeps glass from looking like flat plastic: a grey tile
// of soft noise (each texel the mean of two uniform bytes, so mid-greys are
// commonest), made from a fixed seed so every run shows the same grain.

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cstdint>

namespace bramlo::GrainTexture {

inline constexpr int tileSize = 128;
inline constexpr std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
// The tile is drawn at this scale: one texel covers half a logical pixel.
inline constexpr double tileScale = 2;

// A size × size RGBX image in sRGB: for each pixel in row order two outputs a
// and b of SplitMix64 seeded with `seed`, grey v = ((a & 255) + (b & 255)) >> 1,
// bytes v, v, v, 255. Null when the size is not positive or memory runs out.
QImage image(int size, std::uint64_t seed);

// The tile of tileSize and `seed`, made on first use and kept.
const QImage& shared();

// Tiles the shared grain over `rect` from its top-left corner in cells of
// tileSize / tileScale logical pixels, without interpolation. The caller sets
// blending and opacity.
void drawTiles(QPainter& painter, const QRectF& rect);

} // namespace bramlo::GrainTexture
