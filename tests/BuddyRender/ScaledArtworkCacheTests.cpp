// The copies a view keeps of its artwork at the sizes it shows it.

#include "BuddyRender/ScaledArtworkCache.h"

#include <gtest/gtest.h>

namespace bramlo::testing {
namespace {

QImage picture() {
    QImage image(64, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 32; ++y) image.setPixel(0, y, qRgb(0, 0, 255)); // a blue left edge
    return image;
}

TEST(ScaledArtworkCacheTests, GivesEachSizeAndSideOnceAndKeepsIt) {
    const QImage source = picture();
    ScaledArtworkCache cache;
    const QImage half = cache.image(source, {32, 16}, false);
    EXPECT_EQ(half.size(), QSize(32, 16));
    EXPECT_EQ(half.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(cache.image(source, {32, 16}, false).cacheKey(), half.cacheKey()) << "the kept copy, not a new one";

    const QImage flipped = cache.image(source, {32, 16}, true);
    EXPECT_NE(flipped.cacheKey(), half.cacheKey());
    EXPECT_EQ(qBlue(half.pixel(0, 8)), qBlue(flipped.pixel(31, 8))) << "the edge changes sides";
    EXPECT_EQ(qRed(flipped.pixel(0, 8)), 255);
    EXPECT_EQ(cache.image(source, {31, 16}, false).size(), QSize(31, 16));
    EXPECT_EQ(cache.size(), 3u);

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_NE(cache.image(source, {32, 16}, false).cacheKey(), half.cacheKey());
}

TEST(ScaledArtworkCacheTests, KeepsABreathsWorthOfSizesAndDropsTheLeastRecentlyUsed) {
    const QImage source = picture();
    ScaledArtworkCache cache;
    std::vector<qint64> first;
    for (int h = 10; h < 26; ++h) first.push_back(cache.image(source, {20, h}, false).cacheKey());
    // Breathing goes back through the same sizes: every one is still there.
    for (int h = 25; h >= 10; --h) EXPECT_EQ(cache.image(source, {20, h}, false).cacheKey(), first[h - 10]) << h;
    // One more size replaces the one used longest ago (height 25), not the newest.
    cache.image(source, {20, 30}, false);
    EXPECT_EQ(cache.size(), 16u);
    EXPECT_EQ(cache.image(source, {20, 10}, false).cacheKey(), first[0]);
    EXPECT_NE(cache.image(source, {20, 25}, false).cacheKey(), first[15]);
}

TEST(ScaledArtworkCacheTests, NothingToShowGivesANullImage) {
    ScaledArtworkCache cache;
    EXPECT_TRUE(cache.image(QImage(), {10, 10}, false).isNull());
    EXPECT_TRUE(cache.image(picture(), {0, 10}, false).isNull());
    EXPECT_TRUE(ScaledArtworkCache::scaled(picture(), {10, -1}, true).isNull());
}

} // namespace
} // namespace bramlo::testing
