/*
 * Keeps up to sixteen scaled copies of artwork, keyed by the source's cache key, target size and
 * mirroring. image returns a match and otherwise scales anew, appending until full and then
 * replacing the least recently used entry; clear drops every copy.
 */
#include "BuddyRender/ScaledArtworkCache.h"

#include <algorithm>

namespace bramlo {

QImage ScaledArtworkCache::scaled(const QImage& source, QSize pixels, bool mirrored) {
    // A null source or empty size gives a null image, which image still stores under its key.
    if (source.isNull() || pixels.isEmpty()) return {};
    // Qt's smooth scaling averages every source pixel when it shrinks.
    QImage result = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mirrored) result = std::move(result).mirrored(true, false);
    // Converted so every result is premultiplied, whatever the source's format.
    result.convertTo(QImage::Format_ARGB32_Premultiplied);
    return result;
}

QImage ScaledArtworkCache::image(const QImage& source, QSize pixels, bool mirrored) {
    ++uses_;
    const qint64 key = source.cacheKey();
    for (Entry& e : entries_) {
        if (e.source == key && e.pixels == pixels && e.mirrored == mirrored) {
            e.lastUse = uses_;
            return e.image;
        }
    }
    Entry fresh{key, pixels, mirrored, scaled(source, pixels, mirrored), uses_};
    if (entries_.size() < kept) {
        entries_.push_back(std::move(fresh));
        return entries_.back().image;
    }
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    *oldest = std::move(fresh);
    return oldest->image;
}

void ScaledArtworkCache::clear() {
    entries_.clear();
    // Also asks the vector to give back its capacity, not only its entries.
    entries_.shrink_to_fit();
}

} // namespace bramlo
