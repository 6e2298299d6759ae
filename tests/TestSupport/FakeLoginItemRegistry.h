#pragma once

// A login-item registry in memory: the state a test chooses, changes that
// succeed or fail on demand, and a log of the calls.

#include "Platform/linux/LoginItemRegistry.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bramlo::testing {

class FakeLoginItemRegistry : public LoginItemRegistry {
public:
    LoginItemState current = LoginItemState::notRegistered;
    // What a successful registration leads to (a system may ask for approval).
    LoginItemState afterRegistering = LoginItemState::enabled;
    // When set, the next changes throw with this message and change nothing.
    std::optional<std::string> failure;
    std::vector<std::string> calls;

    LoginItemState state() override {
        calls.push_back("state");
        return current;
    }
    void registerItem() override {
        calls.push_back("register");
        if (failure) throw std::runtime_error(*failure);
        current = afterRegistering;
    }
    void unregisterItem() override {
        calls.push_back("unregister");
        if (failure) throw std::runtime_error(*failure);
        current = LoginItemState::notRegistered;
    }
    void openSettings() override { calls.push_back("openSettings"); }
};

} // namespace bramlo::testing
