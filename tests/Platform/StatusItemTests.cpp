#include "Platform/linux/StatusItemBadge.h"
#include "Platform/linux/StatusItemController.h"
#include "Platform/linux/PanelShade.h"
#include "Platform/linux/QtTrayEntry.h"

#include "BuddyRender/MenuBarGlyph.h"
#include "characters/BramloCharacter/BramloCharacter.h"
#include "ContrastRatio.h"
#include "PlatformTestApp.h"

#include <QDir>
#include <QPainter>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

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

// The tooltip never says all is clear over reminders that couldn't be read,
// and never leaves out that changes couldn't be saved. Every state but the
// one where all is on disk is walked for the first.
TEST(StatusItemTextsTest, TheToolTipSaysWhenRemindersCouldntBeReadOrChangesSaved) {
    struct Case {
        StorageState storage;
        int overdue;
        int waiting;
        const char* spoken;
    };
    for (const Case& c : {
             Case{StorageState::kept, 0, 4, "4 waiting"},
             Case{StorageState::unsaved, 0, 0, "couldn't save changes"},
             Case{StorageState::unsaved, 0, 4, "4 waiting \u00B7 couldn't save changes"},
             Case{StorageState::unsaved, 12, 15, "12 overdue \u00B7 couldn't save changes"},
             Case{StorageState::unavailable, 0, 0, "couldn't read your reminders"},
             Case{StorageState::unavailable, 2, 5, "couldn't read your reminders"},
         }) {
        EXPECT_EQ(StatusItemShowing::spokenValue(c.overdue, c.waiting, c.storage), c.spoken);
        EXPECT_EQ(StatusItemShowing::toolTip(c.overdue, c.waiting, c.storage), std::string("Bramlo — ") + c.spoken);
    }
    for (const StorageState storage : allCases<StorageState>) {
        if (storage == StorageState::kept) continue;
        EXPECT_EQ(StatusItemShowing::spokenValue(0, 0, storage).find("clear"), std::string::npos)
            << StatusItemShowing::spokenValue(0, 0, storage);
    }

    // The item carries the state into what the tray host and a screen reader get.
    DarkPreference preference([] { return false; });
    StatusItemController item(preference);
    item.update(0, 0, StorageState::unavailable);
    EXPECT_EQ(item.entry().toolTip(), "Bramlo — couldn't read your reminders");
    EXPECT_EQ(item.accessibleValue(), "couldn't read your reminders");
    item.update(0, 3, StorageState::unsaved);
    EXPECT_EQ(item.entry().toolTip(), QString::fromUtf8("Bramlo — 3 waiting \u00B7 couldn't save changes"));
    item.update(0, 3, StorageState::kept);
    EXPECT_EQ(item.entry().toolTip(), "Bramlo — 3 waiting");
}

// While the panel is open the tray shows no tooltip (it would cover the panel's
// footer); counts that change meanwhile are there when it comes back.
TEST(StatusItemTest, TheTooltipStaysAwayWhileThePanelIsOpen) {
    DarkPreference preference([] { return false; });
    StatusItemController item(preference);
    item.setToolTipShown(false);
    EXPECT_EQ(item.entry().toolTip(), "");
    item.update(2, 5);
    EXPECT_EQ(item.entry().toolTip(), "");
    EXPECT_EQ(item.accessibleValue(), "2 overdue");
    item.setToolTipShown(true);
    EXPECT_EQ(item.entry().toolTip(), "Bramlo — 2 overdue");
}

TEST(StatusItemTest, TheItemCarriesItsTextsAndAskedCountsOnItsIcon) {
    bool dark = false;
    DarkPreference preference([&] { return dark; });
    StatusItemController item(preference);
    EXPECT_EQ(dynamic_cast<QtTrayEntry&>(item.entry()).trayIcon().objectName(), "BramloStatusItem");
    EXPECT_EQ(item.toolTip(), "Bramlo — all clear");
    EXPECT_EQ(item.entry().toolTip(), "Bramlo — all clear");
    EXPECT_EQ(item.accessibleValue(), "all clear");
    EXPECT_FALSE(item.icon().isNull());

    item.update(0, 4);
    EXPECT_EQ(item.entry().toolTip(), "Bramlo — 4 waiting");
    EXPECT_EQ(item.accessibleValue(), "4 waiting");

    item.update(12, 15);
    EXPECT_EQ(item.entry().toolTip(), "Bramlo — 12 overdue");
    EXPECT_EQ(item.accessibleValue(), "12 overdue");
    const QImage shown = item.icon().pixmap(24, 24).toImage();
    EXPECT_FALSE(item.drawsForDarkPanel());
    EXPECT_EQ(shown, StatusItemBadge::image(24, 1, false, 12).convertToFormat(shown.format()));

    // The desktop turns dark and says nothing of its panel: the glyph is
    // redrawn in the light colour.
    dark = true;
    preference.changed();
    EXPECT_TRUE(item.drawsForDarkPanel());
    const QImage darkShown = item.icon().pixmap(24, 24).toImage();
    EXPECT_EQ(darkShown, StatusItemBadge::image(24, 1, true, 12).convertToFormat(darkShown.format()));
}

// GNOME Shell's top bar is dark whatever the theme; GNOME Classic's follows
// the theme, and other desktops (Xfce aside, which says so in xfconf) don't tell.
TEST(PanelShadeTest, OnlyDesktopsThatTellGiveThePanelsColour) {
    struct Case {
        const char* desktop;
        std::optional<bool> dark;
    };
    for (const Case& c : {Case{"GNOME", true}, Case{"ubuntu:GNOME", true}, Case{"GNOME-Classic:GNOME", std::nullopt},
                          Case{"KDE", std::nullopt}, Case{"LXQt", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(PanelShade(QString::fromLatin1(c.desktop)).isDark(), c.dark) << c.desktop;
    }
}

TEST(StatusItemTest, ClicksCallOnClickAndAnItemNoTrayShowsHasNoFrame) {
    DarkPreference preference([] { return false; });
    StatusItemController item(preference);
    item.clicked(); // nothing set: nothing happens
    int clicks = 0;
    item.setOnClick([&] { ++clicks; });
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick,
                        QSystemTrayIcon::MiddleClick}) {
        emit dynamic_cast<QtTrayEntry&>(item.entry()).trayIcon().activated(reason);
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
        const int rim = int(StatusItemBadge::rimWidth(side));
        for (const bool dark : {false, true}) {
            const bool glyph = dark;
            const QImage plain = StatusItemBadge::image(side, 1, glyph, 0);
            EXPECT_TRUE(redArea(plain).isEmpty()) << side;
            EXPECT_EQ(plain, StatusItemBadge::image(side, 1, glyph, -4)) << "no count, only the glyph";

            std::optional<QRect> oneDigit;
            std::optional<QRect> twoDigits;
            for (int count = 1; count <= 99; ++count) {
                const QImage image = StatusItemBadge::image(side, 1, glyph, count);
                const QRect badge = redArea(image);
                ASSERT_FALSE(badge.isEmpty()) << side << " " << count;
                // In the lower right corner, within the rim's room, leaving
                // the glyph's top (its eyes' row) free.
                EXPECT_EQ(badge.right(), side - 1 - rim) << side << " " << count;
                EXPECT_GE(badge.bottom(), side - 2 - rim) << side << " " << count;
                EXPECT_GT(badge.top(), side / 3) << side << " " << count;
                EXPECT_GT(whitePixelsIn(image, badge), 3) << "digits drawn: " << side << " " << count;
                auto& expected = count < 10 ? oneDigit : twoDigits;
                if (!expected) expected = badge;
                EXPECT_EQ(badge, *expected) << "the badge jumps at " << count << ", " << side << " px";
            }
            EXPECT_NE(StatusItemBadge::image(side, 1, glyph, 12), StatusItemBadge::image(side, 1, glyph, 13));
            EXPECT_LE(redArea(StatusItemBadge::image(side, 1, glyph, 250)).right(), side - 1 - rim);
        }
    }
}

using testing::contrast;

QImage composited(const QImage& icon, const QColor& background) {
    QImage result(icon.size(), QImage::Format_RGB32);
    result.fill(background);
    QImage pixels = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1); // pixel for pixel
    QPainter painter(&result);
    painter.drawImage(QPoint(0, 0), pixels);
    return result;
}

// Whatever panel the icon lands on, every pixel of the edge of glyph and
// badge has a pixel beside it (or is one) that stands out from the panel by
// 3:1 or more, so the whole outline reads: the fill where it suits the panel,
// the rim where it doesn't.
TEST(StatusItemBadgeTest, EveryPictureReadsOnDarkAndLightPanels) {
    const QColor panels[] = {QColor(0x35, 0x35, 0x35), QColor(0x00, 0x00, 0x00), QColor(0xEF, 0xF0, 0xF1),
                             QColor(0xFF, 0xFF, 0xFF)};
    for (const bool dark : {false, true}) {
        for (const int overdue : {0, 1, 9, 100}) {
            for (const int side : MenuBarGlyph::traySizes) {
                for (const double ratio : {1.0, 2.0}) {
                    const int pixels = int(side * ratio);
                    const QImage icon = StatusItemBadge::image(pixels, ratio, dark, overdue);
                    QImage ink(pixels, pixels, QImage::Format_Alpha8);
                    ink.fill(0);
                    {
                        QPainter painter(&ink);
                        painter.setRenderHint(QPainter::Antialiasing);
                        painter.scale(ratio, ratio);
                        painter.fillPath(StatusItemBadge::silhouette(side, overdue), Qt::black);
                    }
                    auto inside = [&](int x, int y) {
                        return x >= 0 && y >= 0 && x < pixels && y < pixels && qAlpha(ink.pixel(x, y)) >= 128;
                    };
                    std::vector<QPoint> edge;
                    for (int y = 0; y < pixels; ++y)
                        for (int x = 0; x < pixels; ++x)
                            if (inside(x, y) &&
                                (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
                                edge.push_back({x, y});
                    ASSERT_GT(edge.size(), std::size_t(side)) << "the glyph is drawn";

                    for (const QColor& panel : panels) {
                        const QImage seen = composited(icon, panel);
                        auto stands = [&](int x, int y) {
                            return x >= 0 && y >= 0 && x < pixels && y < pixels &&
                                   contrast(seen.pixelColor(x, y), panel) >= 3.0;
                        };
                        int faint = 0;
                        for (const QPoint p : edge) {
                            bool traced = false;
                            for (int dy = -1; dy <= 1 && !traced; ++dy)
                                for (int dx = -1; dx <= 1 && !traced; ++dx) traced = stands(p.x() + dx, p.y() + dy);
                            if (!traced) ++faint;
                        }
                        EXPECT_EQ(faint, 0)
                            << "drawn for a " << (dark ? "dark" : "light") << " panel, " << overdue << " overdue, "
                            << side << " px at " << ratio << "x, on " << panel.name().toStdString() << ": " << faint
                            << " of " << edge.size() << " edge pixels fade into the panel";
                    }
                }
            }
        }
    }
}

// A sheet of the tray pictures at 16, 22 and 24 px, drawn for light and dark
// panels, each on a dark and a light panel, to look at:
// build/.../tests/Platform/status-item/status-item-sheet.png.
TEST(StatusItemBadgeTest, SheetToLookAt) {
    const int scale = 6;
    const int counts[] = {0, 1, 7, 12, 48, 99, 100};
    const int sides[] = {16, 22, 24};
    QImage sheet(scale * (24 + 4) * int(std::size(counts)), scale * (24 + 4) * 12, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int row = 0;
    for (const bool dark : {false, true}) {
        for (const QColor panel : {QColor(0x35, 0x35, 0x35), QColor(0xEF, 0xF0, 0xF1)}) {
            for (const int side : sides) {
                for (int column = 0; column < int(std::size(counts)); ++column) {
                    const QRect cell(column * scale * 28, row * scale * 28, scale * 28, scale * 28);
                    painter.fillRect(cell, panel);
                    const QImage icon = StatusItemBadge::image(side, 1, dark, counts[column]);
                    painter.drawImage(QRect(cell.topLeft() + QPoint(2 * scale, 2 * scale), icon.size() * scale), icon);
                }
                ++row;
            }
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

namespace bramlo {
namespace {

// A tray entry that keeps what it was given.
struct RecordingTrayEntry final : TrayEntry {
    QString shownToolTip;
    QIcon pictures;
    QString themeName;
    int icons = 0;

    void show() override {}
    void setToolTip(const QString& toolTip) override { shownToolTip = toolTip; }
    QString toolTip() const override { return shownToolTip; }
    void setIcon(const QIcon& drawn, const QString& name) override {
        pictures = drawn;
        themeName = name;
        ++icons;
    }
    QIcon icon() const override { return pictures; }
    QRect geometry() const override { return {}; }
};

// The installed symbolic icon goes by name only where nothing tells the
// panel's colour (the host colours it then); where the desktop tells it, and
// with a count, the drawn pictures go alone, and follow the panel.
TEST(StatusItemTest, TheSymbolicIconGoesByNameOnlyWhereThePanelsColourIsUnknown) {
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    // The build's icon folder beside the system's, whose hicolor index lists the symbolic folder.
    QIcon::setThemeSearchPaths(
        {QStringLiteral(BRAMLO_BUILD_RESOURCES_DIR "/icons"), QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QByteArray desktopBefore = qgetenv("XDG_CURRENT_DESKTOP");
    ASSERT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(StatusItemController::symbolicIconName)));

    struct Case {
        const char* desktop;
        int overdue;
        const char* name;
    };
    for (const Case& c :
         {Case{"", 0, "bramlo-symbolic"}, Case{"KDE", 0, "bramlo-symbolic"}, Case{"GNOME", 0, ""}, Case{"", 2, ""}}) {
        SCOPED_TRACE(std::string(c.desktop) + " " + std::to_string(c.overdue));
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        DarkPreference preference([] { return false; });
        auto entry = std::make_unique<RecordingTrayEntry>();
        RecordingTrayEntry& shown = *entry;
        StatusItemController item(preference, std::move(entry));
        item.update(c.overdue, 3);
        testing::processEventsFor(0); // the theme is looked at on the next turn of the event loop
        EXPECT_EQ(shown.themeName, QString::fromLatin1(c.name));
        EXPECT_FALSE(shown.pictures.isNull()) << "pictures go always, for hosts that take only pictures";
        EXPECT_EQ(shown.shownToolTip, item.toolTip());
    }
    qputenv("XDG_CURRENT_DESKTOP", desktopBefore);
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

} // namespace
} // namespace bramlo
