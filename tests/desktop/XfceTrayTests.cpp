// The whole program's tray icon in Debian's real Xfce 4.18 panel (xfconfd,
// xfwm4, xfce4-panel along the bottom with its status tray at the left end):
// the panel shows the icon with its count and our tool tip, a click
// (Activate) opens the menu panel, and no tool tip of the panel's stays over
// the menu panel afterwards. (A right click there opens the panel's own menu
// for its tray: xfce4-panel 4.18 calls ContextMenu on no item without a menu
// of its own; TrayDesktopTests calls it as other hosts do.)

#include "DesktopTest.h"
#include "Persistence/StoreContents.h"
#include "ProgramScreen.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TextFiles.h"
#include "XWindows.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);
const QString panelRole = QStringLiteral("BramloMenuPanelWindow");
const QString toolTipType = QStringLiteral("_NET_WM_WINDOW_TYPE_TOOLTIP");

std::string transcript(const ProgramRun& run) { return run.transcript().toStdString(); }

bool panelOpen(const ProgramRun& program) {
    for (const ProgramWindow& window : program.windows())
        if (window.role == panelRole) return true;
    return false;
}

// Pixels of the badge's red around `centre`.
int badgePixelsAround(QPoint centre) {
    const QRect around = QRect(centre - QPoint(16, 16), QSize(32, 32)) & QGuiApplication::primaryScreen()->geometry();
    const QImage shot = screenshot(around);
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
        }
    return red;
}

Reminder overdueReminder(std::string title) {
    return Reminder(Uuid::random(), std::move(title), std::nullopt, Date::now() - 3600, TimeZone::utc(),
                    RepeatRule::none, false, Date::now());
}

TEST(XfceTrayTest, ClicksOpenThePanelAndLeaveNoToolTipOverIt) {
    shell(QStringLiteral("xdotool mousemove 700 300 mousemove 702 302")); // not away
    ProgramRun program(bramlo);
    writeText(program.configHome() / "Bramlo" / "settings.json",
              R"({"hasCompletedWelcome": true, "focusModeEnabled": false})");
    writeText(program.dataHome() / "Bramlo" / "Bramlo.json",
              encodeStoreContents(
                  StoreContents{1, {overdueReminder("Call the bank"), overdueReminder("Pay rent")}, {}}));
    program.start();
    ASSERT_TRUE(program.waitForErrorLine(QStringLiteral("Launched: "), 20000)) << transcript(program);

    std::optional<QPoint> icon;
    // The count is drawn into the icon the panel shows. The work area leaves
    // the panel out once the window manager has said so.
    QRect workArea;
    const bool counted = waitUntil([&] {
        workArea = QGuiApplication::primaryScreen()->availableGeometry();
        return (icon = trayIconCentre(workArea)) && badgePixelsAround(*icon) > 4;
    });
    if (!counted) keepForFailure(QStringLiteral("No icon with a count"), wholeScreen());
    ASSERT_TRUE(counted) << "no icon with a count on the panel below " << workArea.bottom() << ": "
                         << (icon ? std::to_string(icon->x()) + "," + std::to_string(icon->y()) : "none") << " "
                         << (icon ? badgePixelsAround(*icon) : -1) << "\n"
                         << transcript(program);

    // Every click, not only the first.
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        // Resting on the icon, the pointer brings up the panel's tool tip with our text.
        shell(QStringLiteral("xdotool mousemove 1 1 sleep 0.2 mousemove %1 %2").arg(icon->x()).arg(icon->y()));
        EXPECT_TRUE(waitUntil([] { return !mappedWindowsOfType(toolTipType).empty(); }))
            << "the panel showed no tool tip over the icon";

        shell(QStringLiteral("xdotool click 1"));
        ASSERT_TRUE(waitUntil([&] { return panelOpen(program); })) << transcript(program);
        const auto panel = program.waitForWindowWithRole(panelRole);
        ASSERT_TRUE(panel);
        const QRect panelFrame = frameOf(panel->id);
        // A while with the panel open and the pointer still on the icon: no
        // tool tip comes back, over the panel or anywhere.
        for (int look = 0; look < 10; ++look) {
            const std::vector<QRect> toolTips = mappedWindowsOfType(toolTipType);
            if (!toolTips.empty()) keepForFailure(QStringLiteral("A tool tip over the panel"), wholeScreen());
            ASSERT_TRUE(toolTips.empty()) << "a tool tip at " << toolTips.front().x() << "," << toolTips.front().y()
                                          << (toolTips.front().intersects(panelFrame) ? ", over the panel" : "");
            spin(150);
        }
        shell(QStringLiteral("xdotool key Escape"));
        ASSERT_TRUE(waitUntil([&] { return !panelOpen(program); })) << transcript(program);
    }
    EXPECT_TRUE(program.isRunning());
}

} // namespace
} // namespace bramlo::testing
