#pragma once

// Artwork at the pixel sizes it is shown at. The buddies' artwork is drawn
// far larger than it is shown; a live buddy shows one picture at a handful of
// sizes (breathing, squashing) frame after frame. Sampling the large picture
// anew with every frame aliases its outlines, and Qt spreads that work over
// its thread pool, whose wake-ups cost more than the drawing itself. Averaged
// down once per size, each frame is a plain copy of pixels.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace bramlo {

class ScaledArtworkCache {
public:
    // `source` averaged (or, when it is smaller, interpolated) to exactly
    // `pixels`, flipped left to right when `mirrored`, premultiplied.
    static QImage scaled(const QImage& source, QSize pixels, bool mirrored);

    // As `scaled`, from the copies kept since the last clear.
    QImage image(const QImage& source, QSize pixels, bool mirrored);
    void clear();

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        qint64 source;
        QSize pixels;
        bool mirrored;
        QImage image;
        std::uint64_t lastUse;
    };

    // A breathing buddy cycles through about ten sizes at twice the density:
    // fewer copies than that would all be thrown out within one breath.
    static constexpr std::size_t kept = 16;

    std::vector<Entry> entries_;
    std::uint64_t uses_ = 0;
};

} // namespace bramlo
