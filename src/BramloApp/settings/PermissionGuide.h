#pragma once

#include "BramloApp/settings/DesktopSettings.h"
#include "Support/ObservedValue.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bramlo {

// The "Permissions & privacy" section of the settings: each capability the
// program uses, why, its live state and the one action that moves it forward.
namespace PermissionGuide {

enum class Kind { notifications, focus, startAtLogin, internet, downloads };

// "notifications", "focus", "startAtLogin", "internet", "downloads".
std::string_view rawValue(Kind kind);
// The row's object name: "BramloPermission-" and the raw value.
std::string identifier(Kind kind);

struct Item {
    Kind kind;
    std::string_view title;
    // A freedesktop icon theme name.
    std::string_view symbol;
    std::string_view why;
    // Granted to every program; needs no action.
    bool alwaysOn;
};

// The rows in display order.
const std::array<Item, 5>& items();

inline constexpr std::string_view sectionTitle = "Permissions & privacy";
inline constexpr std::string_view neverUsed =
    "Bramlo never asks for Accessibility, Screen Recording, Contacts, Calendars, Location or the microphone, and "
    "has no ads or tracking.";

} // namespace PermissionGuide

// Whether notifications reach the desktop: a notification server answers on
// the session bus, or none does. Unknown until first asked.
enum class NotificationAccess { notDetermined, allowed, off };
// Whether the desktop's do-not-disturb state can be read.
enum class FocusAccess { notDetermined, readable, unavailable };
// The start-at-login registration (XDG autostart). Approval is never needed
// on Linux; the case is kept so the row covers every state it may be given.
enum class StartAtLoginStatus { enabled, disabled, needsApproval, unavailable };

// What one row shows: the badge (teal when ok, coral otherwise) and the
// optional button with its action.
struct PermissionRowState {
    std::string status;
    bool ok = false;
    std::optional<std::string> button;
    std::function<void()> action;
    // What a screen reader calls the button: its text with what it acts on
    // ("Allow Notifications"), where the text alone ("Allow") doesn't say.
    // Empty when the text says it all.
    std::string buttonName;
};

// The live states behind the guide, re-read when the section is shown and
// whenever the program becomes active again, so a change made in the
// desktop's settings shows as soon as the user comes back. Main thread only.
class PermissionsModel {
public:
    // Where the states come from and where the actions go. Each is asked on
    // the main thread and must answer without blocking.
    struct Sources {
        std::function<NotificationAccess()> notifications;
        // Reads the notification state afresh (a server may have started or
        // gone since it was last read), then calls back on the main thread,
        // after which `notifications` tells what was found. Unset: read
        // `notifications` as it stands.
        std::function<void(std::function<void()> done)> rereadNotifications;
        // Asks for notifications ("Allow"), then calls back once answered.
        std::function<void(std::function<void()> done)> requestNotifications;
        std::function<FocusAccess()> focus;
        std::function<StartAtLoginStatus()> startAtLogin;
        // LaunchAtLogin: re-reads its registration; turns it on.
        std::function<void()> refreshStartAtLogin;
        std::function<void()> turnOnStartAtLogin;
        // The desktop's startup-applications settings, for a registration
        // waiting for approval.
        std::function<void()> openStartupSettings;
        // The desktop's notification settings, where one is known.
        std::optional<DesktopCommand> notificationSettings;
        std::function<bool(const DesktopCommand&)> launch = DesktopSettings::launch;
    };

    explicit PermissionsModel(Sources sources);

    // Unknown until the first refresh.
    const ObservedValue<NotificationAccess>& notifications() const { return notifications_; }
    const ObservedValue<FocusAccess>& focus() const { return focus_; }

    // Reads the notification state afresh and, once it is known, the Focus
    // state, then refreshes start at login.
    void refresh();
    // Reads the Focus state again: its source says it changed.
    void focusChanged();

    // The row of an item from the states as they are now.
    // Its action refers to this model, which must outlive it.
    PermissionRowState state(const PermissionGuide::Item& item);

private:
    PermissionRowState notificationsRow();
    PermissionRowState focusRow();
    PermissionRowState startAtLoginRow() const;
    void takeStates();
    // For callbacks that may come back after the model is gone.
    std::function<void()> whileAlive(std::function<void()> action) const;

    Sources sources_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ObservedValue<NotificationAccess> notifications_{NotificationAccess::notDetermined};
    ObservedValue<FocusAccess> focus_{FocusAccess::notDetermined};
};

} // namespace bramlo
