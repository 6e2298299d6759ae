/*
 * Tests that deferredIcon wraps a drawing function so the real icon is drawn only when a picture
 * is first asked for. Once drawn, the deferred icon's pixmaps, sizes and device pixel ratios match
 * those of the icon drawn directly. Each test compares against StatusItemBadge::icon called with
 * the same arguments.
 */
#include "Platform/linux/DeferredIcon.h"
#include "Platform/linux/StatusItemBadge.h"

#include "PlatformTestApp.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

// Renders a square pixmap and turns it into a QImage, so two icons can be compared pixel for pixel
// with QImage equality.
QImage pictureOf(const QIcon& icon, int side) { return icon.pixmap(QSize(side, side)).toImage(); }

TEST(DeferredIconTest, NothingIsDrawnUntilAPictureIsWanted) {
    int draws = 0;
    const QIcon icon = deferredIcon([&draws] {
        ++draws;
        return StatusItemBadge::icon(true, 0);
    });
    // The copy shares the original's drawing. One draw made through the copy is reused by the
    // original's later requests, both at another side and for its sizes.
    QIcon copy = icon;
    // isNull must not force a draw, so a deferred icon reads as non-null while nothing has been
    // drawn yet.
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(pictureOf(copy, 22).isNull());
    EXPECT_EQ(draws, 1);
    pictureOf(icon, 16);
    icon.availableSizes();
    EXPECT_EQ(draws, 1);
}

TEST(DeferredIconTest, ItsPicturesAndSizesAreTheDrawnIconsOwn) {
    for (const int overdue : {0, 7, 120}) {
        const QIcon direct = StatusItemBadge::icon(false, overdue);
        const QIcon deferred = deferredIcon([overdue] { return StatusItemBadge::icon(false, overdue); });
        EXPECT_EQ(deferred.availableSizes(), direct.availableSizes());
        for (const int side : {16, 22, 24, 32, 44, 48, 64}) {
            // Sides the badge may not list directly are queried too, so every size query must be
            // answered from the drawn icon.
            EXPECT_EQ(deferred.actualSize(QSize(side, side)), direct.actualSize(QSize(side, side))) << side;
            EXPECT_EQ(pictureOf(deferred, side), pictureOf(direct, side)) << overdue << " at " << side;
        }
    }
}

// On a screen at twice the density the tray asks for pictures at ratio 2:
// the same pixels and ratio as the drawn icon gives.
TEST(DeferredIconTest, AtTwiceTheDensityItsPicturesAreTheDrawnIconsOwn) {
    for (const int overdue : {0, 7, 120}) {
        const QIcon direct = StatusItemBadge::icon(true, overdue);
        const QIcon deferred = deferredIcon([overdue] { return StatusItemBadge::icon(true, overdue); });
        for (const int side : {16, 22, 24, 32}) {
            for (const qreal ratio : {1.5, 2.0}) {
                const QPixmap want = direct.pixmap(QSize(side, side), ratio);
                const QPixmap got = deferred.pixmap(QSize(side, side), ratio);
                EXPECT_EQ(got.size(), want.size()) << overdue << " at " << side << "@" << ratio;
                EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio()) << overdue << " at " << side << "@" << ratio;
                EXPECT_EQ(got.toImage(), want.toImage()) << overdue << " at " << side << "@" << ratio;
            }
        }
    }
}

// When the drawing returns a null QIcon, the picture is null, and after that first request the
// wrapper itself reports null.
TEST(DeferredIconTest, AnEmptyDrawingMakesANullIconOnceDrawn) {
    const QIcon icon = deferredIcon([] { return QIcon(); });
    EXPECT_TRUE(pictureOf(icon, 22).isNull());
    EXPECT_TRUE(icon.isNull());
}

} // namespace
} // namespace bramlo
