/*
 * Serves scaled artwork from per-thread caches so repeated frames reuse the same pixels. at looks
 * up a copy by source key, size and mirroring, and on a miss overwrites the least recently used of
 * twelve slots. Before scaling, reduced halves large sources and keeps four halved images per
 * thread, reusing slots in turn.
 */
#include "BuddyRender/ScaledArtwork.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace bramlo::ScaledArtwork {
namespace {

constexpr std::size_t kept = 12;

struct Entry {
    qint64 source = 0;
    QSize pixels;
    bool mirrored = false;
    QImage image;
    std::uint64_t lastUse = 0;
};

// The source halved while it stays at least twice the target both ways: the
// final smooth scale then averages a small image, at the same quality.
struct Reduced {
    qint64 source = 0;
    QSize atLeast;
    QImage image;
};

QImage reduced(const QImage& source, QSize pixels) {
    thread_local std::array<Reduced, 4> cache;
    thread_local std::size_t next = 0;
    QSize size = source.size();
    while (size.width() >= 4 * pixels.width() && size.height() >= 4 * pixels.height()) size /= 2;
    if (size == source.size()) return source;
    for (const Reduced& r : cache) {
        if (r.source == source.cacheKey() && r.image.size() == size) return r.image;
    }
    // Slots are overwritten in turn, the one written longest ago first.
    Reduced& slot = cache[next++ % cache.size()];
    slot = {source.cacheKey(), size, source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
    return slot.image;
}

} // namespace

const QImage& at(const QImage& source, QSize pixels, bool mirrored) {
    thread_local std::array<Entry, kept> cache;
    thread_local std::uint64_t uses = 0;
    ++uses;
    for (Entry& e : cache) {
        if (e.source == source.cacheKey() && e.pixels == pixels && e.mirrored == mirrored && !e.image.isNull()) {
            e.lastUse = uses;
            return e.image;
        }
    }
    // Unused slots have lastUse 0, so they are filled before any used entry is evicted.
    Entry& slot = *std::min_element(cache.begin(), cache.end(),
                                    [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    QImage scaled = reduced(source, pixels).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mirrored) scaled = std::move(scaled).mirrored(true, false);
    slot = {source.cacheKey(), pixels, mirrored, std::move(scaled), uses};
    return slot.image;
}

} // namespace bramlo::ScaledArtwork
