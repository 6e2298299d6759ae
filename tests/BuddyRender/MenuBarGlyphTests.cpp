// The tray glyph at the tray's sizes: the head filled even-odd, so the face
// is open, the eyes solid, and nothing reaches the margin.

#include "TestSupport/ImageComparison.h"
#include "TestSupport/RenderTestApp.h"

#include "BuddyRender/MenuBarGlyph.h"
#include "characters/BramloCharacter/BramloCharacter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bramlo::testing {
namespace {

// A point of the glyph's rig space in an icon of `side` points: the design box
// (14, -4, 172 x 182) is fitted into the icon less its half-point margin.
QPoint pixelOf(double x, double y, double side, double ratio) {
    // The half-point margin on each side leaves side − 1 points for the design box's 182-point
    // height; at side 22, s = 21/182 ≈ 0.115.
    const double s = (side - 1) / 182;
    // (100, 87) is the centre of the design box, so it lands on the icon's centre; the product is
    // scaled by the density and truncated. The hood point (30, 100) at 22 px and 1x gives (11 −
    // 8.08, 11 + 1.5), so pixel (2, 12).
    return QPoint(int((side / 2 + (x - 100) * s) * ratio), int((side / 2 + (y - 87) * s) * ratio));
}

const MenuBarGlyph bramloGlyph(&BramloCharacter::glyph);

TEST(MenuBarGlyph, FillsTheHeadEvenOddAtEveryTraySize) {
    ensureRenderTestApp();
    // Written only for viewing: nothing is asserted about the large image.
    saveRenderOutput(bramloGlyph.image(QSizeF(128, 128), 1), "glyph/large-128"); // to look at
    for (int side : MenuBarGlyph::traySizes) {
        for (double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(::testing::Message() << side << " px at " << ratio << "x");
            const QImage image = bramloGlyph.image(QSizeF(side, side), ratio, Qt::black);
            ASSERT_EQ(image.size(), QSize(side, side) * ratio);
            EXPECT_EQ(image.devicePixelRatio(), ratio);
            saveRenderOutput(image, QStringLiteral("glyph/%1@%2x").arg(side).arg(ratio));
            // Converts a rig point to a pixel through pixelOf, so every check below follows the
            // fit at each size and density.
            const auto alphaAt = [&](double x, double y) { return qAlpha(image.pixel(pixelOf(x, y, side, ratio))); };
            EXPECT_GT(alphaAt(30, 100), 200) << "hood beside the face";
            EXPECT_GT(alphaAt(73, 113), 200) << "left eye";
            EXPECT_GT(alphaAt(127, 113), 200) << "right eye";
            // Below the eyes the face is inside both outlines, and even-odd leaves it open; a
            // non-zero fill would cover it.
            EXPECT_LT(alphaAt(100, 140), 60) << "the face is open";
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner stays clear";
            // QColor::black() is the CMYK black channel, so 255 means the hood is drawn in pure
            // black.
            EXPECT_EQ(image.pixelColor(pixelOf(30, 100, side, ratio)).black(), 255) << "drawn in the given colour";
        }
    }
}

TEST(MenuBarGlyph, TakesItsColourLikeATemplate) {
    ensureRenderTestApp();
    const QImage white = bramloGlyph.image(QSizeF(22, 22), 1, Qt::white);
    EXPECT_EQ(white.pixelColor(pixelOf(30, 100, 22, 1)), QColor(Qt::white));

    const QIcon icon = bramloGlyph.icon();
    // A mask icon carries only shape, and its colour comes from the platform.
    EXPECT_TRUE(icon.isMask()) << "a desktop that tints tray icons may recolour it";
    for (int side : MenuBarGlyph::traySizes) {
        EXPECT_EQ(icon.actualSize(QSize(side, side)), QSize(side, side));
        EXPECT_FALSE(icon.pixmap(QSize(side, side), 2.0).isNull());
    }
}

TEST(MenuBarGlyph, ARectangleWithoutRoomGivesAClearImage) {
    ensureRenderTestApp();
    const QImage tiny = bramloGlyph.image(QSizeF(1, 1), 1);
    EXPECT_EQ(qAlpha(tiny.pixel(0, 0)), 0);
    // A density of 0 must still give an image.
    EXPECT_FALSE(bramloGlyph.image(QSizeF(18, 18), 0).isNull()) << "a bad density counts as 1";
    // With no glyph source, every byte of the image must stay zero.
    const QImage shapeless = MenuBarGlyph(nullptr).image(QSizeF(18, 18), 1);
    EXPECT_EQ(shapeless.size(), QSize(18, 18));
    EXPECT_TRUE(std::all_of(shapeless.constBits(), shapeless.constBits() + shapeless.sizeInBytes(), [](uchar byte) {
        return byte == 0;
    })) << "no shape, nothing drawn";
}

} // namespace
} // namespace bramlo::testing
