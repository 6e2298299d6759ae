// Do-not-disturb where Xfce and GNOME keep it, read by the system monitor and
// followed live: Xfce's under Debian's real xfconfd and xfce4-notifyd,
// GNOME's in GSettings over the real dconf service. BRAMLO_DND_GNOME picks
// which. Each change must reach the monitor's facts, and through them the
// delivery rule: with the Focus-mode setting on, a normal reminder goes out
// as a notification while do-not-disturb is off, and peeks while it is on.
#include "DesktopTest.h"

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/SystemMonitor.h"
#include "Reminders/DeliveryPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace bramlo {
namespace {

using testing::waitUntil;

class FixedIdleTime : public IdleTime {
public:
    std::optional<double> seconds() override { return 0.0; }
};

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

DeliveryDecision::Kind normalReminder(const SystemMonitor& monitor) {
    const DeliveryContext context{true, monitor.systemFocusActive(), monitor.focusStatusKnown(),
                                  monitor.isScreenLocked(), monitor.idleSeconds()};
    return DeliveryPolicy::decide(false, context).kind();
}

class DoNotDisturbTest : public ::testing::Test {
protected:
    std::unique_ptr<SystemMonitor> makeMonitor() {
        SystemMonitor::Options options;
        options.idleTime = std::make_unique<FixedIdleTime>();
        return std::make_unique<SystemMonitor>(appearance, std::move(options));
    }

    DesktopAppearance appearance;
};

#ifndef BRAMLO_DND_GNOME

void setXfceDoNotDisturb(bool on) {
    run(std::string("xfconf-query -c xfce4-notifyd -p /do-not-disturb -n -t bool -s ") + (on ? "true" : "false"));
}

TEST_F(DoNotDisturbTest, XfceDoNotDisturbIsFollowedLiveAndAnUnsetPropertyIsOff) {
    ASSERT_EQ(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), "XFCE");
    auto monitor = makeMonitor();
    // xfce4-notifyd hasn't written the property yet: off, and known.
    ASSERT_TRUE(waitUntil([&] { return monitor->focusStatusKnown(); }));
    EXPECT_FALSE(monitor->systemFocusActive());
    EXPECT_EQ(normalReminder(*monitor), DeliveryDecision::Kind::notify);

    for (const bool on : {true, false, true}) {
        setXfceDoNotDisturb(on);
        ASSERT_TRUE(waitUntil([&] { return monitor->systemFocusActive() == on; })) << on;
        EXPECT_TRUE(monitor->focusStatusKnown());
        EXPECT_EQ(normalReminder(*monitor), on ? DeliveryDecision::Kind::peek : DeliveryDecision::Kind::notify);
    }

    // Removed again: off.
    run("xfconf-query -c xfce4-notifyd -p /do-not-disturb -r");
    ASSERT_TRUE(waitUntil([&] { return !monitor->systemFocusActive(); }));
    EXPECT_TRUE(monitor->focusStatusKnown());

    // A second program (a later start) reads the state as it stands.
    setXfceDoNotDisturb(true);
    auto later = makeMonitor();
    ASSERT_TRUE(waitUntil([&] { return later->focusStatusKnown(); }));
    EXPECT_TRUE(later->systemFocusActive());
}

#else

void setShowBanners(bool shown) {
    run(std::string("gsettings set org.gnome.desktop.notifications show-banners ") + (shown ? "true" : "false"));
}

TEST_F(DoNotDisturbTest, GnomeBannersOffIsDoNotDisturbFollowedLive) {
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    auto monitor = makeMonitor();
    ASSERT_TRUE(monitor->focusStatusKnown()) << "the schema is installed: its default counts";
    EXPECT_FALSE(monitor->systemFocusActive());
    EXPECT_EQ(normalReminder(*monitor), DeliveryDecision::Kind::notify);

    for (const bool dnd : {true, false, true}) {
        setShowBanners(!dnd);
        ASSERT_TRUE(waitUntil([&] { return monitor->systemFocusActive() == dnd; })) << dnd;
        EXPECT_TRUE(monitor->focusStatusKnown());
        EXPECT_EQ(normalReminder(*monitor), dnd ? DeliveryDecision::Kind::peek : DeliveryDecision::Kind::notify);
    }
    run("gsettings reset org.gnome.desktop.notifications show-banners");
    ASSERT_TRUE(waitUntil([&] { return !monitor->systemFocusActive(); }));
}

// The banner setting is installed on many desktops that never read it, and
// on Xfce without xfconfd nothing tells do-not-disturb: unknown, so Focus mode
// never holds a reminder back.
TEST_F(DoNotDisturbTest, ElsewhereAndWithoutXfconfdDoNotDisturbIsUnknown) {
    setShowBanners(false);
    for (const char* desktop : {"LXQt", "XFCE", ""}) {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        auto monitor = makeMonitor();
        testing::spin(300);
        EXPECT_FALSE(monitor->focusStatusKnown()) << desktop;
        EXPECT_EQ(normalReminder(*monitor), DeliveryDecision::Kind::peek) << desktop;
    }
}

#endif

} // namespace
} // namespace bramlo
