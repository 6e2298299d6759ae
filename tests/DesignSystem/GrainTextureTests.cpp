#include "DesignSystem/GrainTexture.h"
#include "DesignSystem/SplitMix64.h"

#include "TestSupport/RenderTestApp.h"

#include <gtest/gtest.h>

#include <QColorSpace>

#include <cstring>

namespace bramlo {
namespace {

// The first outputs of SplitMix64 from the golden-ratio seed, worked out from
// the generator's definition (state += 0x9E3779B97F4A7C15, then the two
// multiply-xorshift rounds) with arbitrary-precision integers, independent of
// our implementation:
//   state 0x3C6EF372FE94F82A → 0x6E789E6AA1B965F4
//   state 0xDAA66D2C7DDF743F → 0x06C45D188009454F
//   state 0x78DDE6E5FD29F054 → 0xF88BB8A8724C81EC
//   state 0x1715609F7C746C69 → 0x1B39896A51A8749B
constexpr std::uint64_t seed = 0x9E3779B97F4A7C15ULL;

TEST(SplitMix64Generator, MatchesTheReferenceOutputs) {
    SplitMix64 random{seed};
    EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(random.next(), 0x06C45D188009454FULL);
    EXPECT_EQ(random.next(), 0xF88BB8A8724C81ECULL);
    EXPECT_EQ(random.next(), 0x1B39896A51A8749BULL);
}

TEST(GrainTile, FirstPixelsAverageTheLowBytesOfTheFirstOutputs) {
    testing::ensureRenderTestApp();
    const QImage& tile = GrainTexture::shared();
    ASSERT_EQ(tile.size(), QSize(128, 128));
    ASSERT_EQ(tile.format(), QImage::Format_RGBX8888);
    EXPECT_EQ(tile.bytesPerLine(), 128 * 4);
    EXPECT_EQ(tile.colorSpace(), QColorSpace(QColorSpace::SRgb));
    const std::uint8_t* bytes = tile.constBits();
    // Pixel 0: (0xF4 + 0x4F) >> 1 = (244 + 79) / 2 = 161.
    const std::uint8_t first[4] = {161, 161, 161, 255};
    EXPECT_EQ(std::memcmp(bytes, first, 4), 0);
    // Pixel 1 from the third and fourth outputs: (0xEC + 0x9B) >> 1 = (236 + 155) / 2 = 195.
    const std::uint8_t second[4] = {195, 195, 195, 255};
    EXPECT_EQ(std::memcmp(bytes + 4, second, 4), 0);
}

TEST(GrainTile, SameSizeAndSeedGiveTheSameBytes) {
    testing::ensureRenderTestApp();
    const QImage a = GrainTexture::image(64, 42);
    const QImage b = GrainTexture::image(64, 42);
    const QImage other = GrainTexture::image(64, 43);
    ASSERT_EQ(a.sizeInBytes(), b.sizeInBytes());
    EXPECT_EQ(std::memcmp(a.constBits(), b.constBits(), static_cast<std::size_t>(a.sizeInBytes())), 0);
    EXPECT_NE(std::memcmp(a.constBits(), other.constBits(), static_cast<std::size_t>(a.sizeInBytes())), 0);
    // A smaller tile of the shared seed is the start of the same sequence.
    const QImage small = GrainTexture::image(1, seed);
    EXPECT_EQ(small.constBits()[0], GrainTexture::shared().constBits()[0]);
}

TEST(GrainTile, NoImageWithoutASize) {
    EXPECT_TRUE(GrainTexture::image(0, seed).isNull());
    EXPECT_TRUE(GrainTexture::image(-5, seed).isNull());
}

TEST(GrainTile, SoftNoiseAroundMidGrey) {
    testing::ensureRenderTestApp();
    const QImage& tile = GrainTexture::shared();
    double sum = 0;
    int extremes = 0;
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            const int v = tile.constScanLine(y)[x * 4];
            sum += v;
            if (v < 16 || v > 239) ++extremes;
        }
    }
    EXPECT_NEAR(sum / (128.0 * 128.0), 127.5, 2.0);
    // The mean of two uniform bytes rarely lands near either end.
    EXPECT_LT(extremes, 128 * 128 / 50);
}

} // namespace
} // namespace bramlo
