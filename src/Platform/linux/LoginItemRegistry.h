#pragma once

// The system's record of programs that start when the user logs in, as far as
// this program's own entry goes. LaunchAtLogin keeps the state the settings
// show; this is the part that touches the system, doubled in tests.

namespace bramlo {

enum class LoginItemState { notRegistered, enabled, requiresApproval, notFound };

class LoginItemRegistry {
public:
    virtual ~LoginItemRegistry() = default;

    virtual LoginItemState state() = 0;
    // Both throw an exception whose message a person can act on; a failure
    // leaves the system's state as it was.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
    // Shows the desktop's own list of startup programs, where one is known.
    virtual void openSettings() = 0;
};

} // namespace bramlo
