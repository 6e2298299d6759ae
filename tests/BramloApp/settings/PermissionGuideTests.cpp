// The permissions guide's rows: texts, states, actions, and where the
// desktop's notification settings are opened from.

#include "BramloApp/settings/PermissionGuide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bramlo {
namespace {

using PermissionGuide::Kind;

// Returns the row of a kind. It throws if no row has that kind, so a missing row fails the test
// instead of reading past the list.
const PermissionGuide::Item& item(Kind kind) {
    for (const PermissionGuide::Item& row : PermissionGuide::items()) {
        if (row.kind == kind) return row;
    }
    throw std::logic_error("no such row");
}

// Builds PermissionsModel sources whose lambdas read this recorder's fields when they are called.
// Tests can therefore change a field between refreshes, and the counters show which sources were
// used.
struct Recorder {
    int notificationProbes = 0;
    int startAtLoginRefreshes = 0;
    int turnOns = 0;
    std::vector<DesktopCommand> launched;
    NotificationAccess notifications = NotificationAccess::allowed;
    FocusAccess focus = FocusAccess::readable;
    StartAtLoginStatus startAtLogin = StartAtLoginStatus::disabled;

    // settings is the notification settings command; nullopt means none is known.
    PermissionsModel::Sources sources(std::optional<DesktopCommand> settings) {
        PermissionsModel::Sources result;
        result.notifications = [this] {
            ++notificationProbes;
            return notifications;
        };
        result.focus = [this] { return focus; };
        result.startAtLogin = [this] { return startAtLogin; };
        result.refreshStartAtLogin = [this] { ++startAtLoginRefreshes; };
        result.turnOnStartAtLogin = [this] { ++turnOns; };
        // Present but empty, which is enough for the needsApproval row to offer its button.
        result.openStartupSettings = [] {};
        result.notificationSettings = std::move(settings);
        // Records each command and always reports a successful launch.
        result.launch = [this](const DesktopCommand& command) {
            launched.push_back(command);
            return true;
        };
        return result;
    }
};

// Five rows in a fixed order, each with a "BramloPermission-" identifier; internet and downloads
// are the always-on rows.
TEST(PermissionGuideTest, FiveRowsInOrderWithTheirIdentifiers) {
    std::vector<std::string> identifiers;
    for (const PermissionGuide::Item& row : PermissionGuide::items())
        identifiers.push_back(PermissionGuide::identifier(row.kind));
    EXPECT_EQ(identifiers, (std::vector<std::string>{"BramloPermission-notifications", "BramloPermission-focus",
                                                     "BramloPermission-startAtLogin", "BramloPermission-internet",
                                                     "BramloPermission-downloads"}));
    EXPECT_TRUE(item(Kind::internet).alwaysOn);
    EXPECT_TRUE(item(Kind::downloads).alwaysOn);
    EXPECT_FALSE(item(Kind::notifications).alwaysOn);
    // No row speaks of the Mac or its disk images.
    for (const PermissionGuide::Item& row : PermissionGuide::items()) {
        for (const std::string_view text : {row.title, row.why}) {
            EXPECT_EQ(text.find("Mac"), std::string_view::npos) << text;
            EXPECT_EQ(text.find(".dmg"), std::string_view::npos) << text;
        }
    }
}

TEST(PermissionGuideTest, RowsFollowTheLiveStates) {
    Recorder recorder;
    PermissionsModel model(recorder.sources(DesktopCommand{"xfce4-notifyd-config", {}}));

    // Before the first refresh nothing is known yet. Both rows offer "Allow";
    // a screen reader hears what each allows.
    EXPECT_EQ(model.state(item(Kind::notifications)).status, "Not asked yet");
    EXPECT_EQ(model.state(item(Kind::notifications)).buttonName, "Allow Notifications");
    EXPECT_EQ(model.state(item(Kind::focus)).button, "Allow");
    EXPECT_EQ(model.state(item(Kind::focus)).buttonName, "Allow Focus status");

    model.refresh();
    // A refresh also refreshes the start-at-login status, exactly once.
    EXPECT_EQ(recorder.startAtLoginRefreshes, 1);
    struct Expected {
        Kind kind;
        std::string status;
        bool ok;
        std::optional<std::string> button;
    };
    const auto check = [&](const std::vector<Expected>& rows) {
        for (const Expected& e : rows) {
            const PermissionRowState state = model.state(item(e.kind));
            EXPECT_EQ(state.status, e.status) << PermissionGuide::rawValue(e.kind);
            EXPECT_EQ(state.ok, e.ok) << PermissionGuide::rawValue(e.kind);
            EXPECT_EQ(state.button, e.button) << PermissionGuide::rawValue(e.kind);
            // A row has an action exactly when it shows a button.
            EXPECT_EQ(static_cast<bool>(state.action), e.button.has_value()) << PermissionGuide::rawValue(e.kind);
        }
    };
    check({{Kind::notifications, "Allowed", true, std::nullopt},
           {Kind::focus, "Allowed", true, std::nullopt},
           {Kind::startAtLogin, "Off", false, "Turn on"},
           {Kind::internet, "Allowed", true, std::nullopt},
           {Kind::downloads, "Allowed", true, std::nullopt}});
    // The accessible name again joins the button text and the row title.
    EXPECT_EQ(model.state(item(Kind::startAtLogin)).buttonName, "Turn on Start when you log in");

    // All three sources change; the next refresh must pick up each new value.
    recorder.notifications = NotificationAccess::off;
    recorder.focus = FocusAccess::unavailable;
    recorder.startAtLogin = StartAtLoginStatus::enabled;
    model.refresh(); // the program became active again
    EXPECT_EQ(model.state(item(Kind::notifications)).buttonName, "Open notification settings");
    check({{Kind::notifications, "Off", false, "Open Settings"},
           {Kind::focus, "Unavailable", false, std::nullopt},
           {Kind::startAtLogin, "On", true, std::nullopt}});

    // No refresh comes before these checks, yet the start-at-login row shows the new status, so
    // state reads that source each time it is asked.
    recorder.startAtLogin = StartAtLoginStatus::unavailable;
    check({{Kind::startAtLogin, "Unavailable", false, std::nullopt}});
    recorder.startAtLogin = StartAtLoginStatus::needsApproval;
    check({{Kind::startAtLogin, "Needs approval", false, "Open Startup Apps"}});
}

// No notification settings command and no startup settings opener: the needsApproval row keeps its
// status but offers no button.
TEST(PermissionGuideTest, NoButtonWithoutSomethingToDo) {
    Recorder recorder;
    PermissionsModel::Sources sources = recorder.sources(std::nullopt);
    // Assigning nullptr empties the std::function, which counts as no opener.
    sources.openStartupSettings = nullptr;
    recorder.startAtLogin = StartAtLoginStatus::needsApproval;
    PermissionsModel model(std::move(sources));
    const PermissionRowState state = model.state(item(Kind::startAtLogin));
    EXPECT_EQ(state.status, "Needs approval");
    EXPECT_EQ(state.button, std::nullopt);
}

TEST(PermissionGuideTest, ButtonsDoTheirOneThing) {
    Recorder recorder;
    recorder.notifications = NotificationAccess::off;
    PermissionsModel model(recorder.sources(DesktopCommand{"gnome-control-center", {"notifications"}}));
    model.refresh();
    // The "Open Settings" action launches the desktop command exactly as given, with its
    // arguments.
    model.state(item(Kind::notifications)).action();
    EXPECT_EQ(recorder.launched, (std::vector<DesktopCommand>{{"gnome-control-center", {"notifications"}}}));
    // The "Turn on" action turns start at login on once.
    model.state(item(Kind::startAtLogin)).action();
    EXPECT_EQ(recorder.turnOns, 1);

    // "Allow" asks again: a server that started since is found.
    PermissionsModel fresh(recorder.sources(std::nullopt));
    recorder.notifications = NotificationAccess::allowed;
    const int probes = recorder.notificationProbes;
    fresh.state(item(Kind::notifications)).action();
    EXPECT_EQ(recorder.notificationProbes, probes + 1);
    EXPECT_EQ(fresh.state(item(Kind::notifications)).status, "Allowed");

    // Without a known settings page the "Off" row offers nothing to open.
    recorder.notifications = NotificationAccess::off;
    // With no known settings command, the "Off" notifications row has no button.
    fresh.refresh();
    EXPECT_EQ(fresh.state(item(Kind::notifications)).button, std::nullopt);
}

TEST(DesktopSettingsTest, KnownDesktopsWithTheirSettingsInstalled) {
    // installed returns a predicate that says whether a program name is in the given list.
    const auto installed = [](std::vector<std::string> programs) {
        return [programs](std::string_view program) {
            return std::find(programs.begin(), programs.end(), program) != programs.end();
        };
    };
    const auto all = installed({"gnome-control-center", "systemsettings", "systemsettings5", "xfce4-notifyd-config"});
    // "ubuntu:GNOME" is a colon-separated desktop list, and its GNOME entry is matched. KDE
    // prefers systemsettings and falls back to systemsettings5. No match is found for a desktop
    // whose program is missing, for an unknown desktop, for an empty name, or for a name that only
    // starts with GNOME.
    EXPECT_EQ(DesktopSettings::notifications("ubuntu:GNOME", all),
              (DesktopCommand{"gnome-control-center", {"notifications"}}));
    EXPECT_EQ(DesktopSettings::notifications("KDE", all), (DesktopCommand{"systemsettings", {"kcm_notifications"}}));
    EXPECT_EQ(DesktopSettings::notifications("KDE", installed({"systemsettings5"})),
              (DesktopCommand{"systemsettings5", {"kcm_notifications"}}));
    EXPECT_EQ(DesktopSettings::notifications("XFCE", all), (DesktopCommand{"xfce4-notifyd-config", {}}));
    EXPECT_EQ(DesktopSettings::notifications("GNOME", installed({})), std::nullopt);
    EXPECT_EQ(DesktopSettings::notifications("MATE", all), std::nullopt);
    EXPECT_EQ(DesktopSettings::notifications("", all), std::nullopt);
    EXPECT_EQ(DesktopSettings::notifications("GNOME-Flashback", all), std::nullopt);
}

} // namespace
} // namespace bramlo

namespace bramlo {
namespace {

// The notification state is read afresh on every refresh, not taken from what
// was known at launch, and "Allow" asks before it looks again. Answers come
// later, as they do over the bus; one that comes after the model is gone is
// dropped.
TEST(PermissionGuideTest, RefreshReadsNotificationsAfreshAndAllowAsksFirst) {
    Recorder recorder;
    std::vector<std::string> events;
    std::vector<std::function<void()>> pending;
    // Adds bus hooks whose completion callbacks wait in pending instead of running, so the test
    // decides when each answer arrives.
    auto sourcesWithBus = [&] {
        PermissionsModel::Sources sources = recorder.sources(std::nullopt);
        sources.rereadNotifications = [&](std::function<void()> done) {
            events.push_back("reread");
            pending.push_back(std::move(done));
        };
        sources.requestNotifications = [&](std::function<void()> done) {
            events.push_back("request");
            pending.push_back(std::move(done));
        };
        return sources;
    };
    // Expects exactly one waiting answer. It moves the answer out and clears the list before
    // running it, so any answer that done queues next, such as the reread after a request,
    // survives for the next call.
    auto answer = [&] {
        ASSERT_EQ(pending.size(), 1u);
        auto done = std::move(pending.front());
        pending.clear();
        done();
    };

    // Launched before any notification server: the first look finds none.
    recorder.notifications = NotificationAccess::off;
    PermissionsModel model(sourcesWithBus());
    // The first refresh only starts a reread; the state is filled in when the answer arrives.
    model.refresh();
    // Until the reread answers, the status stays at its first value and start at login is not
    // refreshed either.
    EXPECT_EQ(model.state(item(Kind::notifications)).status, "Not asked yet") << "nothing known before the answer";
    EXPECT_EQ(recorder.startAtLoginRefreshes, 0);
    answer();
    EXPECT_EQ(model.state(item(Kind::notifications)).status, "Off");
    EXPECT_EQ(recorder.startAtLoginRefreshes, 1);

    // A server starts; the program becomes active again.
    recorder.notifications = NotificationAccess::allowed;
    model.refresh();
    answer();
    EXPECT_EQ(model.state(item(Kind::notifications)).status, "Allowed");
    // Each refresh started a reread; neither one was a request.
    EXPECT_EQ(events, (std::vector<std::string>{"reread", "reread"}));

    // "Allow": ask, and only once answered look again.
    events.clear();
    PermissionsModel fresh(sourcesWithBus());
    // "Allow" first sends a request. Only when that answers does it reread, and only that second
    // answer makes the status "Allowed".
    fresh.state(item(Kind::notifications)).action();
    EXPECT_EQ(events, std::vector<std::string>{"request"});
    answer();
    EXPECT_EQ(events, (std::vector<std::string>{"request", "reread"}));
    answer();
    EXPECT_EQ(fresh.state(item(Kind::notifications)).status, "Allowed");

    // An answer after the guide is gone changes nothing and reaches nothing.
    {
        // This model starts a reread and is destroyed with that answer still pending.
        PermissionsModel gone(sourcesWithBus());
        gone.refresh();
    }
    const int refreshes = recorder.startAtLoginRefreshes;
    // The late answer runs after the model is gone and must not reach it: the start-at-login
    // refresh count stays unchanged.
    answer();
    EXPECT_EQ(recorder.startAtLoginRefreshes, refreshes);
}

} // namespace
} // namespace bramlo
