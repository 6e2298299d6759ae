/*
 * Gives each permission kind its raw name and row identifier, holds the table of five rows in
 * display order, and turns the live states from `Sources` into what each row shows. `refresh` may
 * re-read notifications asynchronously; `takeStates` then copies the notification and Focus states
 * into their observed values and asks start at login to re-read. Every callback that can arrive
 * later goes through `whileAlive`, so it does nothing once the model is gone. `state` picks the
 * row builder by kind. The buttons' actions capture `this`, which is why the model must outlive
 * the rows it fills.
 */
#include "BramloApp/settings/PermissionGuide.h"

namespace bramlo {
namespace PermissionGuide {

std::string_view rawValue(Kind kind) {
    switch (kind) {
    case Kind::notifications: return "notifications";
    case Kind::focus: return "focus";
    case Kind::startAtLogin: return "startAtLogin";
    case Kind::internet: return "internet";
    case Kind::downloads: return "downloads";
    }
    return "";
}

// For example, `Kind::focus` gives "BramloPermission-focus", the object name `PermissionRow` sets.
std::string identifier(Kind kind) { return "BramloPermission-" + std::string(rawValue(kind)); }

const std::array<Item, 5>& items() {
    static const std::array<Item, 5> rows{{
        {Kind::notifications, "Notifications", "preferences-system-notifications",
         "A backup for when your buddy can’t peek: screen locked, computer asleep or Bramlo closed. Without it, "
         "those reminders wait until you look. In Focus mode, most reminders arrive this way.",
         false},
        {Kind::focus, "Focus status", "weather-clear-night",
         "Lets Bramlo see whether Do Not Disturb is on. In Focus mode, reminders arrive as notifications while it’s "
         "off; while it’s on, or if it can’t be seen, your buddy peeks. Bramlo only sees whether it’s on.",
         false},
        {Kind::startAtLogin, "Start when you log in", "system-shutdown",
         "Reminders can only peek while Bramlo is running. This starts it after a restart so nothing is missed.",
         false},
        {Kind::internet, "Internet (outgoing only)", "network-transmit-receive",
         "Your reminders and to-dos never leave this computer.", true},
        {Kind::downloads, "Downloads folder", "folder-download",
         "Only to save a Bramlo update (.deb) when you choose to download one.", true},
    }};
    return rows;
}

} // namespace PermissionGuide

namespace {

// A button only where something will happen when it is pressed.
PermissionRowState row(std::string status, bool ok, std::string button, std::function<void()> action,
                       std::string buttonName = {}) {
    // With no action there is no button, and its text and name are dropped too. A disabled start
    // at login with no `turnOnStartAtLogin` shows "Off" and nothing to press.
    if (!action) return {std::move(status), ok, std::nullopt, nullptr, {}};
    return {std::move(status), ok, std::move(button), std::move(action), std::move(buttonName)};
}

// "Allow Notifications": the button's text and the row's title.
std::string acting(std::string_view button, PermissionGuide::Kind kind) {
    // Looks up the kind's title in the table, so "Allow" with `notifications` gives "Allow
    // Notifications". A kind missing from the table keeps the bare button text.
    for (const PermissionGuide::Item& item : PermissionGuide::items()) {
        if (item.kind == kind) return std::string(button) + " " + std::string(item.title);
    }
    return std::string(button);
}

} // namespace

PermissionsModel::PermissionsModel(Sources sources) : sources_(std::move(sources)) {}

void PermissionsModel::refresh() {
    // With a re-reader, `takeStates` runs only in its callback, and only if the model still
    // exists. Without one, the states are taken at once.
    if (sources_.rereadNotifications) sources_.rereadNotifications(whileAlive([this] { takeStates(); }));
    else takeStates();
}

void PermissionsModel::focusChanged() {
    if (sources_.focus) focus_.set(sources_.focus());
}

void PermissionsModel::takeStates() {
    // Each source is optional: an unset one leaves its value as it was, which is `notDetermined`
    // before the first read.
    if (sources_.notifications) notifications_.set(sources_.notifications());
    if (sources_.focus) focus_.set(sources_.focus());
    if (sources_.refreshStartAtLogin) sources_.refreshStartAtLogin();
}

std::function<void()> PermissionsModel::whileAlive(std::function<void()> action) const {
    // The closure holds only a weak reference to `alive_`. When the model is destroyed its shared
    // pointer goes with it, `lock` yields null and the action is skipped.
    return [alive = std::weak_ptr<bool>(alive_), action = std::move(action)] {
        if (alive.lock()) action();
    };
}

PermissionRowState PermissionsModel::state(const PermissionGuide::Item& item) {
    // Internet and downloads are marked `alwaysOn` in the table, so they always read "Allowed"
    // with no button.
    if (item.alwaysOn) return {"Allowed", true, std::nullopt, nullptr, {}};
    switch (item.kind) {
    case PermissionGuide::Kind::notifications: return notificationsRow();
    case PermissionGuide::Kind::focus: return focusRow();
    case PermissionGuide::Kind::startAtLogin: return startAtLoginRow();
    case PermissionGuide::Kind::internet:
    case PermissionGuide::Kind::downloads: break;
    }
    return {"Allowed", true, std::nullopt, nullptr, {}};
}

PermissionRowState PermissionsModel::notificationsRow() {
    switch (*notifications_) {
    case NotificationAccess::allowed: return {"Allowed", true, std::nullopt, nullptr, {}};
    case NotificationAccess::off:
        // Without a known settings page there is nothing to open: no button.
        if (!sources_.notificationSettings) return {"Off", false, std::nullopt, nullptr, {}};
        // The launcher and command are captured by value, so this action does not refer to the
        // model.
        return {"Off", false, "Open Settings",
                [launch = sources_.launch, command = *sources_.notificationSettings] { launch(command); },
                "Open notification settings"};
    case NotificationAccess::notDetermined: break;
    }
    // Ask, then look again whatever the answer: a server may have started since.
    return {"Not asked yet", false, "Allow",
            [this] {
                // The answer arrives later, so the refresh is wrapped in `whileAlive`. Without a
                // request source, the state is simply read again.
                if (sources_.requestNotifications) sources_.requestNotifications(whileAlive([this] { refresh(); }));
                else refresh();
            },
            acting("Allow", PermissionGuide::Kind::notifications)};
}

PermissionRowState PermissionsModel::focusRow() {
    switch (*focus_) {
    case FocusAccess::readable: return {"Allowed", true, std::nullopt, nullptr, {}};
    case FocusAccess::unavailable: return {"Unavailable", false, std::nullopt, nullptr, {}};
    case FocusAccess::notDetermined: break;
    }
    // There is no request for Focus; "Allow" only reads the state again.
    return {"Not asked yet", false, "Allow", [this] { refresh(); }, acting("Allow", PermissionGuide::Kind::focus)};
}

PermissionRowState PermissionsModel::startAtLoginRow() const {
    // An unset source counts as unavailable, which leaves the row without a button.
    const StartAtLoginStatus status = sources_.startAtLogin ? sources_.startAtLogin() : StartAtLoginStatus::unavailable;
    switch (status) {
    case StartAtLoginStatus::enabled: return {"On", true, std::nullopt, nullptr, {}};
    case StartAtLoginStatus::disabled:
        return row("Off", false, "Turn on", sources_.turnOnStartAtLogin,
                   acting("Turn on", PermissionGuide::Kind::startAtLogin));
    case StartAtLoginStatus::needsApproval:
        // No accessible name: the button text already says what it opens.
        return row("Needs approval", false, "Open Startup Apps", sources_.openStartupSettings);
    case StartAtLoginStatus::unavailable: break;
    }
    return {"Unavailable", false, std::nullopt, nullptr, {}};
}

} // namespace bramlo
