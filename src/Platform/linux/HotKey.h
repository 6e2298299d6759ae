#pragma once

// Alt+Space for the whole X11 session: a passive key grab on the root window,
// in every combination of the NumLock and CapsLock locks so the shortcut works
// whichever is on. Presses reach Qt's X connection, where a native event
// filter picks them out. On a Wayland session, where a grab would see keys
// only while a Bramlo window has the focus, the desktop portal's global
// shortcuts bind it instead, where the desktop offers them.

#include "Platform/linux/HotKeyRegistering.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bramlo {

class PortalShortcut;

class HotKey final : public HotKeyRegistering {
public:
    // Codes of failed(): X protocol error codes (1 to 255) or one of these.
    static constexpr std::int32_t noX11Display = -1;
    // Under Wayland an X11 grab sees keys only while an X11 window has focus:
    // not a global shortcut, so it is not claimed as one. Also the status
    // while the portal binds the shortcut, and where no portal offers it.
    static constexpr std::int32_t waylandSession = -2;
    static constexpr std::int32_t keyNotOnKeyboard = -3;
    // The desktop portal, or the user in its dialog, declined the shortcut.
    static constexpr std::int32_t portalRefused = -4;

    // X11 key symbol of the space bar and the Mod1 (Alt) modifier mask.
    static constexpr std::uint32_t spaceKeySym = 0x20;
    static constexpr std::uint16_t altModifier = 0x0008;

    HotKey();
    // Releases the grab; later presses reach nobody.
    ~HotKey() override;
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    Status registerKey() override { return registerKey(spaceKeySym, altModifier); }
    Status registerKey(std::uint32_t keySym, std::uint16_t modifiers);
    void unregisterKey() override;
    Status status() const override { return status_; }
    void setOnPress(std::function<void()> onPress) override { onPress_ = std::move(onPress); }
    // The portal's own words for the trigger once it has bound the shortcut.
    std::string displayTrigger() const override;

    // What the event filter does with one X event; true when it was our press
    // (or its release, or a repeat), which no window then sees. Public so tests
    // can hand it events the X server would not send.
    bool handleEvent(void* xcbEvent);

private:
    class Filter;
    struct Grab {
        std::uint8_t keyCode;
        std::uint16_t modifiers;
    };

    void ungrab();
    void pressed();
    Status registerThroughPortal();
    Status portalStatus() const;

    Status status_ = Status::failed(0);
    std::function<void()> onPress_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<PortalShortcut> portal_;
    std::vector<Grab> grabs_;
    std::vector<std::uint8_t> keyCodes_;
    std::uint16_t modifiers_ = 0;
    std::uint16_t ignoredLocks_ = 0;
    std::vector<std::uint32_t> roots_;
    bool isDown_ = false;
    std::uint32_t lastReleaseTime_ = 0;
    // Presses run from the event loop after the filter returns; a press queued
    // before the HotKey went away finds this expired and does nothing.
    std::shared_ptr<HotKey*> self_ = std::make_shared<HotKey*>(this);
};

} // namespace bramlo
