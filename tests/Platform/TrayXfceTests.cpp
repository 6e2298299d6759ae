// The tray item in Debian's real Xfce 4.18 panel (xfconfd, xfwm4, xfce4-panel
// with its status tray at the bottom of the screen): the panel is cropped out
// of a screenshot and the icon must stand out from it, on the default dark
// panel and on a light one, with and without a count. The program's own
// preference is light throughout, as it is where no portal tells otherwise.
#include "Platform/linux/StatusItemController.h"
#include "Platform/linux/StatusNotifierItem.h"

#include "ContrastRatio.h"
#include "PlatformTestApp.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdlib>
#include <optional>
#include <string>

namespace bramlo {
namespace {

using testing::processEventsUntil;

using testing::contrast;
using testing::luminance;

// The panel as it shows now: the strip along the bottom of the screen in the
// panel's colour, the colour, and the box of whatever is drawn on it.
struct PanelShot {
    QImage strip;
    QColor background;
    QRect icon; // in the strip
};

PanelShot shootPanel() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage whole = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    PanelShot shot;
    if (whole.isNull()) return shot;
    // The tray is the panel's only item and sits at its left end; the right
    // end is bare panel.
    const int bottom = whole.height() - 1;
    const int bare = whole.width() - 3;
    shot.background = whole.pixelColor(bare, bottom);
    int top = bottom;
    while (top > 0 && whole.pixelColor(bare, top - 1) == shot.background) --top;
    shot.strip = whole.copy(0, top, whole.width(), whole.height() - top);
    for (int y = 0; y < shot.strip.height(); ++y)
        for (int x = 0; x < shot.strip.width(); ++x)
            if (shot.strip.pixelColor(x, y) != shot.background) shot.icon |= QRect(x, y, 1, 1);
    return shot;
}

// Pixels of the icon that stand out from the panel by 3:1 or more, and how
// far they reach across the icon's box.
struct Legibility {
    int standing = 0;
    QRect reach;
};

Legibility legibility(const PanelShot& shot) {
    Legibility result;
    for (int y = shot.icon.top(); y <= shot.icon.bottom(); ++y)
        for (int x = shot.icon.left(); x <= shot.icon.right(); ++x)
            if (contrast(shot.strip.pixelColor(x, y), shot.background) >= 3.0) {
                ++result.standing;
                result.reach |= QRect(x, y, 1, 1);
            }
    return result;
}

void setPanelDark(bool dark) {
    const std::string command = std::string("xfconf-query -c xfce4-panel -p /panels/dark-mode -s ") +
                                (dark ? "true" : "false");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The strip around the icon, four times as large, to look at.
QImage closeUp(const PanelShot& shot) {
    const QRect around = shot.icon.adjusted(-24, 0, 24, 0).intersected(shot.strip.rect());
    const QRect rows(around.left(), 0, around.width(), shot.strip.height());
    return shot.strip.copy(rows).scaled(rows.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

TEST(TrayXfceTest, TheIconStandsOutOnTheDarkAndTheLightPanel) {
    ASSERT_EQ(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), "XFCE");
    DarkPreference preference([] { return false; });
    std::optional<StatusItemController> item;
    {
#ifdef __SANITIZE_ADDRESS__
        // Qt's tray icon reads the introspection of xfce4-panel's watcher and
        // loses part of the parse inside QtDBus, once per process. The fast
        // unwinder stops inside the library, so no suppression can name it;
        // our own constructor is checked by the other tray tests.
        __lsan::ScopedDisabler qtKeepsThis;
#endif
        item.emplace(preference);
    }
    const bool update = qEnvironmentVariableIntValue("BRAMLO_UPDATE_SCREENSHOTS") == 1;
    QDir().mkpath(BRAMLO_PLATFORM_OUTPUT_DIR);

    for (const bool dark : {true, false}) {
        setPanelDark(dark);
        ASSERT_TRUE(processEventsUntil([&] { return item->drawsForDarkPanel() == dark; }))
            << "the item never learnt the panel's colour from xfconf";
        std::vector<QImage> closeUps;
        for (const int overdue : {0, 3}) {
            item->update(overdue, 5);
            PanelShot shot;
            PanelShot lastSeen;
            // The panel redraws on its own time: wait for a stable, nonempty
            // picture in the panel's new colour.
            const bool shown = processEventsUntil([&] {
                const PanelShot first = shootPanel();
                lastSeen = first;
                if (first.icon.width() < 12 || (luminance(first.background) < 0.2) != dark) return false;
                testing::processEventsFor(200);
                shot = shootPanel();
                return shot.strip == first.strip;
            });
            if (!shown) {
                // What the panel showed last, to tell a panel that never came
                // from one in the wrong colour or one that kept redrawing.
                const QString seen = QDir(BRAMLO_PLATFORM_OUTPUT_DIR).filePath("tray-xfce-last-seen.png");
                lastSeen.strip.save(seen);
                FAIL() << "the panel never showed the icon steadily in its " << (dark ? "dark" : "light")
                       << " colour; last seen: background " << lastSeen.background.name().toStdString()
                       << ", drawn box " << lastSeen.icon.width() << "x" << lastSeen.icon.height()
                       << ", strip " << lastSeen.strip.height() << " px high (" << seen.toStdString() << ")";
            }
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + " panel, " + std::to_string(overdue) + " overdue");
            const Legibility seen = legibility(shot);
            // The whole head reads, not only a badge: pixels that stand out
            // reach across nearly all of the icon's box.
            EXPECT_GE(seen.standing, 30);
            EXPECT_GE(seen.reach.width(), shot.icon.width() * 8 / 10);
            EXPECT_GE(seen.reach.height(), shot.icon.height() * 8 / 10);
            closeUps.push_back(closeUp(shot));
        }
        QImage picture(closeUps[0].width() + closeUps[1].width(), closeUps[0].height(), QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.drawImage(0, 0, closeUps[0]);
        painter.drawImage(closeUps[0].width(), 0, closeUps[1]);
        painter.end();
        const QString name = QStringLiteral("tray-xfce-%1.png").arg(dark ? "dark" : "light");
        EXPECT_TRUE(picture.save(QStringLiteral(BRAMLO_PLATFORM_OUTPUT_DIR "/") + name));
        if (update) picture.save(QStringLiteral(BRAMLO_PLATFORM_SCREENSHOT_DIR "/") + name);
    }
}

// The colour the icon is drawn in: the one most of its pixels have, leaving
// the panel's own out (edges blend into it; the fill is one colour).
std::optional<QColor> inkOf(const PanelShot& shot) {
    std::map<QRgb, int> counts;
    for (int y = shot.icon.top(); y <= shot.icon.bottom(); ++y)
        for (int x = shot.icon.left(); x <= shot.icon.right(); ++x)
            if (shot.strip.pixelColor(x, y) != shot.background) ++counts[shot.strip.pixel(x, y)];
    if (counts.empty()) return std::nullopt;
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

// The icon as the panel draws it reads on the panel's colour: its ink is
// light on the dark panel and dark on the light one, by 3:1 or more.
bool inkSuitsThePanel(const PanelShot& shot, bool dark) {
    const std::optional<QColor> ink = inkOf(shot);
    // The icon alone differs from the panel, with panel above and below it:
    // while the tray's own background is still in the other colour, the
    // whole height of the tray differs.
    if (!ink || shot.icon.width() < 8 || shot.icon.width() > 32 || shot.icon.top() < 1 ||
        shot.icon.bottom() > shot.strip.height() - 2)
        return false;
    return (luminance(*ink) > luminance(shot.background)) == dark && contrast(*ink, shot.background) >= 3.0;
}

bool hasBadge(const PanelShot& shot) {
    for (int y = shot.icon.top(); y <= shot.icon.bottom(); ++y)
        for (int x = shot.icon.left(); x <= shot.icon.right(); ++x) {
            const QColor c = shot.strip.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) return true;
        }
    return false;
}

// The panel turning dark or light while the item shows, nothing overdue, as
// the panel draws it: in the build tree, and installed (the build's icon
// folder among the data folders of panel and program alike), where the
// symbolic icon could be sent by name.
TEST(TrayXfceTest, TheIconFollowsThePanelTurningDarkOrLight) {
    ASSERT_EQ(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), "XFCE");
    const bool installed = QIcon::hasThemeIcon(QString::fromLatin1(StatusItemController::symbolicIconName));
#ifdef BRAMLO_TRAY_INSTALLED_ICON
    ASSERT_TRUE(installed) << "the symbolic icon isn't among the data folders";
#else
    ASSERT_FALSE(installed);
#endif
    struct Switch {
        bool fromDark;
        bool toDark;
    };
    for (const Switch turn : {Switch{true, false}, Switch{false, true}}) {
        const std::string name = std::string(turn.fromDark ? "dark" : "light") + " to " +
                                 (turn.toDark ? "dark" : "light");
        SCOPED_TRACE(name);
        setPanelDark(turn.fromDark);
        DarkPreference preference([] { return false; });
        std::optional<StatusItemController> item;
        {
#ifdef __SANITIZE_ADDRESS__
            __lsan::ScopedDisabler qtKeepsThis; // see above
#endif
            item.emplace(preference);
        }
        auto* sni = dynamic_cast<StatusNotifierItem*>(&item->entry());
        ASSERT_NE(sni, nullptr) << "the panel's tray is a StatusNotifierItem host";
        ASSERT_TRUE(processEventsUntil([&] { return item->drawsForDarkPanel() == turn.fromDark; }));
        // A count first, then none: once the panel shows the badge gone, it
        // has read the item as it stands, whatever it does with what it read.
        item->update(3, 5);
        PanelShot shot;
        ASSERT_TRUE(processEventsUntil([&] { return hasBadge(shot = shootPanel()); }));
        item->update(0, 2);
        ASSERT_TRUE(processEventsUntil([&] {
            shot = shootPanel();
            return !hasBadge(shot) && inkSuitsThePanel(shot, turn.fromDark);
        })) << "before the switch: ink "
            << inkOf(shot).value_or(QColor()).name().toStdString() << " on " << shot.background.name().toStdString();

        // xfce4-panel sometimes redraws a named icon of its own accord as it
        // turns, sometimes not: the switch goes to and fro three times.
        for (const bool dark : {turn.toDark, turn.fromDark, turn.toDark}) {
            setPanelDark(dark);
            const bool followed = processEventsUntil([&] {
                shot = shootPanel();
                return (luminance(shot.background) < 0.2) == dark && inkSuitsThePanel(shot, dark);
            });
            const QString kept = QStringLiteral(BRAMLO_PLATFORM_OUTPUT_DIR "/tray-xfce-switch-%1-%2.png")
                                     .arg(dark ? "to-dark" : "to-light", installed ? "installed" : "build-tree");
            closeUp(shot).save(kept);
            EXPECT_TRUE(followed) << "turned " << (dark ? "dark" : "light") << ", the panel drew the icon in "
                                  << inkOf(shot).value_or(QColor()).name().toStdString() << " on "
                                  << shot.background.name().toStdString() << " (" << kept.toStdString() << ")";
            if (!followed) break;
        }
    }
}

} // namespace
} // namespace bramlo
