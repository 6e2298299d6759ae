#include "Platform/linux/StatusItemBadge.h"
#include "Platform/linux/StatusItemController.h"

#include "BuddyRender/MenuBarGlyph.h"
#include "characters/BramloCharacter/BramloCharacter.h"
#include "PlatformTestApp.h"

#include <QDir>
#include <QPainter>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <optional>

namespace bramlo {
namespace {

TEST(StatusItemTextsTest, TheToolTipAndSpokenValueSayWhatIsOverdueOrWaiting) {
    struct Case {
        int overdue;
        int waiting;
        const char* spoken;
    };
    for (const Case& c : {Case{0, 0, "all clear"}, Case{0, 4, "4 waiting"}, Case{12, 15, "12 overdue"},
                          Case{1, 0, "1 overdue"}, Case{-3, -1, "all clear"}}) {
        EXPECT_EQ(StatusItemShowing::spokenValue(c.overdue, c.waiting), c.spoken);
        EXPECT_EQ(StatusItemShowing::toolTip(c.overdue, c.waiting), std::string("Bramlo — ") + c.spoken);
    }
}

// While the panel is open the tray shows no tooltip (it would cover the panel's
// footer); counts that change meanwhile are there when it comes back.
TEST(StatusItemTest, TheTooltipStaysAwayWhileThePanelIsOpen) {
    DarkPreference preference([] { return false; });
    StatusItemController item(preference);
    item.setToolTipShown(false);
    EXPECT_EQ(item.trayIcon().toolTip(), "");
    item.update(2, 5);
    EXPECT_EQ(item.trayIcon().toolTip(), "");
    EXPECT_EQ(item.accessibleValue(), "2 overdue");
    item.setToolTipShown(true);
    EXPECT_EQ(item.trayIcon().toolTip(), "Bramlo — 2 overdue");
}

TEST(StatusItemTest, TheItemCarriesItsTextsAndAskedCountsOnItsIcon) {
    bool dark = false;
    DarkPreference preference([&] { return dark; });
    StatusItemController item(preference);
    EXPECT_EQ(item.trayIcon().objectName(), "BramloStatusItem");
    EXPECT_EQ(item.toolTip(), "Bramlo — all clear");
    EXPECT_EQ(item.trayIcon().toolTip(), "Bramlo — all clear");
    EXPECT_EQ(item.accessibleValue(), "all clear");
    EXPECT_FALSE(item.icon().isNull());

    item.update(0, 4);
    EXPECT_EQ(item.trayIcon().toolTip(), "Bramlo — 4 waiting");
    EXPECT_EQ(item.accessibleValue(), "4 waiting");

    item.update(12, 15);
    EXPECT_EQ(item.trayIcon().toolTip(), "Bramlo — 12 overdue");
    EXPECT_EQ(item.accessibleValue(), "12 overdue");
    const QImage shown = item.icon().pixmap(24, 24).toImage();
    EXPECT_EQ(shown,
              StatusItemBadge::image(24, 1, StatusItemBadge::glyphColour(false), 12).convertToFormat(shown.format()));

    // The desktop turns dark: the glyph is redrawn in the light colour.
    dark = true;
    preference.changed();
    const QImage darkShown = item.icon().pixmap(24, 24).toImage();
    EXPECT_EQ(darkShown, StatusItemBadge::image(24, 1, StatusItemBadge::glyphColour(true), 12)
                             .convertToFormat(darkShown.format()));
}

TEST(StatusItemTest, ClicksCallOnClickAndAnItemNoTrayShowsHasNoFrame) {
    DarkPreference preference([] { return false; });
    StatusItemController item(preference);
    item.clicked(); // nothing set: nothing happens
    int clicks = 0;
    item.setOnClick([&] { ++clicks; });
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick,
                        QSystemTrayIcon::MiddleClick}) {
        emit item.trayIcon().activated(reason);
    }
    EXPECT_EQ(clicks, 2) << "left and right click only";
    // Offscreen there is no tray, so no rectangle.
    EXPECT_EQ(item.buttonScreenFrame(), std::nullopt);
}

// Pixels of the badge's red within an image.
QRect redArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 150 && c.green() < 90 && c.blue() < 90) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

int whitePixelsIn(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++count;
        }
    }
    return count;
}

TEST(StatusItemBadgeTest, TheCountIsDrawnInABadgeThatKeepsItsSize) {
    EXPECT_EQ(StatusItemBadge::countText(0), "");
    EXPECT_EQ(StatusItemBadge::countText(7), "7");
    EXPECT_EQ(StatusItemBadge::countText(99), "99");
    EXPECT_EQ(StatusItemBadge::countText(100), "99+");

    for (const int side : {16, 22, 24, 32}) {
        for (const bool dark : {false, true}) {
            const QColor glyph = StatusItemBadge::glyphColour(dark);
            const QImage plain = StatusItemBadge::image(side, 1, glyph, 0);
            EXPECT_TRUE(redArea(plain).isEmpty()) << side;
            EXPECT_EQ(plain, MenuBarGlyph(&BramloCharacter::glyph).image(QSizeF(side, side), 1, glyph))
                << "no count, only the glyph";

            std::optional<QRect> oneDigit;
            std::optional<QRect> twoDigits;
            for (int count = 1; count <= 99; ++count) {
                const QImage image = StatusItemBadge::image(side, 1, glyph, count);
                const QRect badge = redArea(image);
                ASSERT_FALSE(badge.isEmpty()) << side << " " << count;
                // In the lower right corner, leaving the glyph's top (its eyes' row) free.
                EXPECT_EQ(badge.right(), side - 1) << side << " " << count;
                EXPECT_GE(badge.bottom(), side - 2) << side << " " << count;
                EXPECT_GT(badge.top(), side / 3) << side << " " << count;
                EXPECT_GT(whitePixelsIn(image, badge), 3) << "digits drawn: " << side << " " << count;
                auto& expected = count < 10 ? oneDigit : twoDigits;
                if (!expected) expected = badge;
                EXPECT_EQ(badge, *expected) << "the badge jumps at " << count << ", " << side << " px";
            }
            EXPECT_NE(StatusItemBadge::image(side, 1, glyph, 12), StatusItemBadge::image(side, 1, glyph, 13));
            EXPECT_LE(redArea(StatusItemBadge::image(side, 1, glyph, 250)).right(), side - 1);
        }
    }
}

// A sheet of the tray pictures at 16, 22 and 24 px, light and dark panels, to
// look at: build/.../tests/Platform/status-item/status-item-sheet.png.
TEST(StatusItemBadgeTest, SheetToLookAt) {
    const int scale = 6;
    const int counts[] = {0, 1, 7, 12, 48, 99, 100};
    const int sides[] = {16, 22, 24};
    QImage sheet(scale * (24 + 4) * int(std::size(counts)), scale * (24 + 4) * 6, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int row = 0;
    for (const bool dark : {false, true}) {
        for (const int side : sides) {
            const QColor panel = dark ? QColor(0x24, 0x24, 0x28) : QColor(0xEC, 0xEC, 0xEC);
            for (int column = 0; column < int(std::size(counts)); ++column) {
                const QRect cell(column * scale * 28, row * scale * 28, scale * 28, scale * 28);
                painter.fillRect(cell, panel);
                const QImage icon = StatusItemBadge::image(side, 1, StatusItemBadge::glyphColour(dark), counts[column]);
                painter.drawImage(QRect(cell.topLeft() + QPoint(2 * scale, 2 * scale), icon.size() * scale), icon);
            }
            ++row;
        }
    }
    painter.end();
    QDir().mkpath(BRAMLO_PLATFORM_OUTPUT_DIR);
    EXPECT_TRUE(sheet.save(BRAMLO_PLATFORM_OUTPUT_DIR "/status-item-sheet.png"));
}

} // namespace
} // namespace bramlo

namespace bramlo {
namespace {

// The installed symbolic icon, read by Qt's SVG renderer, covers the same
// pixels as the glyph our painter draws.
TEST(SymbolicIconTest, TheSvgIsTheGlyph) {
    const QImage svg(BRAMLO_SYMBOLIC_ICON_FILE, "SVG");
    ASSERT_FALSE(svg.isNull()) << "no SVG image plugin, or no icon at " BRAMLO_SYMBOLIC_ICON_FILE;
    ASSERT_EQ(svg.size(), QSize(16, 16));
    const QImage glyph = MenuBarGlyph(&BramloCharacter::glyph).image(QSizeF(16, 16), 1, Qt::black);
    int differing = 0;
    int covered = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int a = qAlpha(svg.pixel(x, y));
            const int b = qAlpha(glyph.pixel(x, y));
            if (std::abs(a - b) > 64) ++differing;
            if (b > 128) ++covered;
        }
    }
    EXPECT_GT(covered, 40);
    EXPECT_LE(differing, 4);
}

} // namespace
} // namespace bramlo
