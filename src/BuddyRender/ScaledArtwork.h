#pragma once

// Artwork images at the pixel size they are shown at. Painting a large image
// scaled and filtered samples all of it anew with every frame, and Qt spreads
// that work over its thread pool, which costs more in waking threads than it
// saves for a buddy-sized picture. A live buddy shows one image at a handful
// of sizes (breathing, squashing), so each thread keeps its last few scaled
// copies; a drawing then is a plain copy of pixels.

#include <QImage>
#include <QSize>

namespace bramlo::ScaledArtwork {

// `source` smoothly scaled to exactly `pixels`, flipped left to right when
// `mirrored`. The reference stays valid until the next call on this thread.
const QImage& at(const QImage& source, QSize pixels, bool mirrored);

} // namespace bramlo::ScaledArtwork
