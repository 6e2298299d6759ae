#pragma once

// Whether the program starts when the user logs in: the state behind the
// settings switch, the permissions guide and the welcome answer. Toolkit-free;
// the system is reached through a LoginItemRegistry.

#include "Support/ChangeObservers.h"
#include "Platform/linux/LoginItemRegistry.h"

#include <memory>
#include <optional>
#include <string>

namespace bramlo {

class LaunchAtLogin {
public:
    enum class Status { enabled, disabled, needsApproval, unavailable };

    // An instance that is not enabled never touches the system and reports
    // itself unavailable: demo and test launches must leave the user's startup
    // programs alone. Reads the current state at once.
    LaunchAtLogin(bool enabled, std::shared_ptr<LoginItemRegistry> registry);

    Status status() const { return status_; }
    // Why the last change failed, until a change succeeds.
    const std::optional<std::string>& lastError() const { return lastError_; }
    bool enabled() const { return enabled_; }
    // The user asked to start at login, even while the system still waits for approval.
    bool isOn() const { return status_ == Status::enabled || status_ == Status::needsApproval; }

    void refresh();
    void set(bool on);
    void openSystemSettings();

    // Told when the status or the last error changes.
    ChangeObservers& observers() { return observers_; }

    static Status statusFor(LoginItemState state);

private:
    void setLastError(std::optional<std::string> error);

    Status status_ = Status::disabled;
    std::optional<std::string> lastError_;
    const bool enabled_;
    std::shared_ptr<LoginItemRegistry> registry_;
    ChangeObservers observers_;
};

} // namespace bramlo
