/*
 * Mirrors the system's login-item state as a Status, read through the registry at construction and
 * on each refresh. set turns into a register or unregister call, and the exception text of a
 * failure becomes lastError. Observers hear each change of status or error, never a repeat of the
 * same value.
 */
#include "Platform/linux/LaunchAtLogin.h"

#include <exception>
#include <utility>

namespace bramlo {

// With no registry the instance counts as not enabled, so the methods that check enabled_ never
// reach a null registry.
LaunchAtLogin::LaunchAtLogin(bool enabled, std::shared_ptr<LoginItemRegistry> registry)
    : enabled_(enabled && registry), registry_(std::move(registry)) {
    refresh();
}

LaunchAtLogin::Status LaunchAtLogin::statusFor(LoginItemState state) {
    switch (state) {
    case LoginItemState::notRegistered: return Status::disabled;
    case LoginItemState::enabled: return Status::enabled;
    case LoginItemState::requiresApproval: return Status::needsApproval;
    case LoginItemState::notFound: break;
    }
    return Status::unavailable;
}

void LaunchAtLogin::refresh() {
    const Status fresh = enabled_ ? statusFor(registry_->state()) : Status::unavailable;
    if (fresh == status_) return;
    status_ = fresh;
    observers_.notify();
}

void LaunchAtLogin::set(bool on) {
    if (!enabled_) return;
    try {
        if (on) {
            registry_->registerItem();
        } else {
            registry_->unregisterItem();
        }
        setLastError(std::nullopt);
    } catch (const std::exception& error) {
        setLastError(std::string(error.what()));
    }
    // Re-reading after either outcome makes status follow what the system now reports rather than
    // what was asked for.
    refresh();
}

void LaunchAtLogin::openSystemSettings() {
    if (registry_) registry_->openSettings();
}

void LaunchAtLogin::setLastError(std::optional<std::string> error) {
    if (error == lastError_) return;
    lastError_ = std::move(error);
    observers_.notify();
}

} // namespace bramlo
