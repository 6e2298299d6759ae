// The tray item in two real trays: trayer (XEmbed), clicked with xdotool, and
// the StatusNotifierItem protocol with the fake watcher, called with gdbus as a
// panel would. BRAMLO_TRAY_XEMBED picks which.
#include "Platform/linux/StatusItemController.h"

#include "PlatformTestApp.h"
#include "TestSupport/TemporaryFolder.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bramlo {
namespace {

using testing::processEventsFor;
using testing::processEventsUntil;

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

struct TrayTest : ::testing::Test {
    DarkPreference preference{[] { return false; }};
    StatusItemController item{preference};
    int clicks = 0;

    void SetUp() override {
        item.setOnClick([this] { ++clicks; });
        item.update(3, 5);
    }
};

#ifdef BRAMLO_TRAY_XEMBED

TEST_F(TrayTest, TrayerEmbedsTheItemAndLeftAndRightClicksOpenThePanel) {
    // Until trayer takes the icon in, its window stands at the origin; trayer
    // sits at the top right.
    ASSERT_TRUE(processEventsUntil([&] {
        const auto frame = item.buttonScreenFrame();
        return frame && frame->x > 0;
    })) << "trayer never embedded the icon";
    const Rect frame = *item.buttonScreenFrame();
    EXPECT_GT(frame.width, 0);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(QPoint(int(frame.midX()), int(frame.midY()))));

    const std::string at = std::to_string(int(frame.midX())) + " " + std::to_string(int(frame.midY()));
    run("xdotool mousemove " + at + " click 1");
    ASSERT_TRUE(processEventsUntil([&] { return clicks == 1; }));
    run("xdotool mousemove " + at + " click 3");
    ASSERT_TRUE(processEventsUntil([&] { return clicks == 2; }));
    run("xdotool mousemove " + at + " click 2");
    processEventsFor(300);
    EXPECT_EQ(clicks, 2) << "a middle click is not a click on the item";
}

#else

// The item as a panel finds it: the service the watcher was told of.
std::string itemService() {
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"));
    const QStringList items = watcher.property("RegisteredStatusNotifierItems").toStringList();
    return items.isEmpty() ? std::string() : items.front().section(QLatin1Char('/'), 0, 0).toStdString();
}

// gdbus runs in the background: a call into this process must not block it.
void callItem(const std::string& service, const std::string& arguments, const std::filesystem::path& output) {
    run("gdbus call --session --dest " + service + " --object-path /StatusNotifierItem " + arguments + " > '" +
        output.string() + "' 2>&1 &");
}

TEST_F(TrayTest, APanelsActivateAndContextMenuCallsOpenThePanelAndTheToolTipReachesIt) {
    std::string service;
    ASSERT_TRUE(processEventsUntil([&] { return !(service = itemService()).empty(); }))
        << "no StatusNotifierItem on the bus";
    EXPECT_EQ(item.buttonScreenFrame(), std::nullopt) << "Qt's StatusNotifierItem tells no position";

    testing::TemporaryFolder folder;
    callItem(service, "--method org.kde.StatusNotifierItem.Activate 100 10", folder / "activate");
    ASSERT_TRUE(processEventsUntil([&] { return clicks == 1; }));
    callItem(service, "--method org.kde.StatusNotifierItem.ContextMenu 100 10", folder / "menu");
    ASSERT_TRUE(processEventsUntil([&] { return clicks == 2; }));

    const std::filesystem::path toolTip = folder / "tooltip";
    callItem(service, "--method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip", toolTip);
    ASSERT_TRUE(processEventsUntil(
        [&] { return std::filesystem::exists(toolTip) && testing::readFile(toolTip).find(')') != std::string::npos; }));
    EXPECT_NE(testing::readFile(toolTip).find("Bramlo — 3 overdue"), std::string::npos) << testing::readFile(toolTip);
}

// How often items have registered with the fake watcher.
int registrations() {
    QDBusInterface control(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/org/bramlo/Control"),
                           QStringLiteral("org.bramlo.FakeWatcher"));
    const QDBusMessage reply = control.call(QStringLiteral("Registrations"));
    return reply.arguments().value(0).toInt();
}

// The panel restarting: its watcher comes back knowing nothing, and the item
// registers with it again.
TEST_F(TrayTest, TheItemRegistersAgainWithAWatcherThatRestarts) {
    std::string service;
    ASSERT_TRUE(processEventsUntil([&] { return !(service = itemService()).empty(); }));
    const int before = registrations();
    testing::TemporaryFolder folder;
    run("gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /org/bramlo/Control "
        "--method org.bramlo.FakeWatcher.Restart > '" +
        (folder / "restart").string() + "' 2>&1 &");
    EXPECT_TRUE(processEventsUntil([&] { return registrations() == before + 1 && itemService() == service; }))
        << "the item never registered again";
    processEventsFor(300);
    EXPECT_EQ(registrations(), before + 1) << "once is enough";
}

#endif

} // namespace
} // namespace bramlo
