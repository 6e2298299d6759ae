#pragma once

// The global shortcut that opens the buddy's quick-add bubble: its
// registration, its outcome for the settings window, and its presses.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bramlo {

// The outcome of registering the shortcut.
class HotKeyStatus {
public:
    enum class Kind { failed, active, taken };

    // Registration failed with this code (see HotKey for the codes on Linux);
    // code 0 before the first registration.
    static constexpr HotKeyStatus failed(std::int32_t code) { return HotKeyStatus(Kind::failed, code); }
    static constexpr HotKeyStatus active() { return HotKeyStatus(Kind::active, 0); }
    // Another program holds the same shortcut.
    static constexpr HotKeyStatus taken() { return HotKeyStatus(Kind::taken, 0); }

    constexpr Kind kind() const { return kind_; }
    constexpr std::int32_t code() const { return code_; }

    constexpr bool operator==(const HotKeyStatus&) const = default;

private:
    constexpr HotKeyStatus(Kind kind, std::int32_t code) : kind_(kind), code_(code) {}
    Kind kind_;
    std::int32_t code_;
};

class HotKeyRegistering {
public:
    using Status = HotKeyStatus;

    // The shortcut as the bubbles and the settings window show it.
    static constexpr std::string_view displayString = "Alt+Space";

    virtual ~HotKeyRegistering() = default;

    // Registers the shortcut, replacing an earlier registration; the outcome is
    // also kept in status().
    virtual Status registerKey() = 0;
    virtual void unregisterKey() = 0;
    virtual Status status() const = 0;
    // The shortcut as the settings window shows it: displayString, unless the
    // desktop chose and named another.
    virtual std::string displayTrigger() const { return std::string(displayString); }
    // Called on the main thread for every press.
    virtual void setOnPress(std::function<void()> onPress) = 0;
};

} // namespace bramlo
