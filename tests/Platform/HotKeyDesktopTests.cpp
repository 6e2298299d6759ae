// The hot key on a real X server (Xvfb), pressed with xdotool.
#include "Platform/linux/HotKey.h"

#include "PlatformTestApp.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace bramlo {
namespace {

using testing::processEventsFor;
using testing::processEventsUntil;
using Status = HotKey::Status;

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// A second X client, as another program holding a shortcut would be.
class OtherClient {
public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        auto* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, HotKey::spaceKeySym);
        space_ = codes[0];
        std::free(codes);
        xcb_key_symbols_free(symbols);
    }
    ~OtherClient() { xcb_disconnect(connection_); }

    // The X error code, or 0 when the grab succeeded.
    int grab(std::uint16_t modifiers) {
        const auto cookie = xcb_grab_key_checked(connection_, 0, root_, modifiers, space_, XCB_GRAB_MODE_ASYNC,
                                                 XCB_GRAB_MODE_ASYNC);
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection_, cookie),
                                                                         &std::free);
        return error ? error->error_code : 0;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_keycode_t space_ = 0;
};

constexpr std::uint16_t alt = HotKey::altModifier;
constexpr std::uint16_t capsLock = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t numLock = XCB_MOD_MASK_2;

TEST(HotKeyDesktopTest, AltSpaceCallsOnPressWhateverTheLocks) {
    HotKey hotKey;
    int presses = 0;
    hotKey.setOnPress([&] { ++presses; });
    ASSERT_EQ(hotKey.registerKey(), Status::active());

    run("xdotool key alt+space");
    ASSERT_TRUE(processEventsUntil([&] { return presses == 1; }));
    run("xdotool key Num_Lock alt+space");
    ASSERT_TRUE(processEventsUntil([&] { return presses == 2; }));
    run("xdotool key Caps_Lock alt+space");
    ASSERT_TRUE(processEventsUntil([&] { return presses == 3; }));
    run("xdotool key Num_Lock alt+space Caps_Lock");
    ASSERT_TRUE(processEventsUntil([&] { return presses == 4; }));

    // Other keys and other modifiers are not the shortcut.
    run("xdotool key space ctrl+space alt+a");
    processEventsFor(300);
    EXPECT_EQ(presses, 4);
}

TEST(HotKeyDesktopTest, AShortcutHeldByAnotherProgramIsTakenAndNoneOfItIsKept) {
    HotKey hotKey;
    {
        OtherClient other;
        ASSERT_EQ(other.grab(alt), 0);
        EXPECT_EQ(hotKey.registerKey(), Status::taken());
        EXPECT_EQ(hotKey.status(), Status::taken());
        // The lock variants we did get were given back: a third program may take them.
        OtherClient third;
        EXPECT_EQ(third.grab(alt | capsLock), 0);
        EXPECT_EQ(third.grab(alt | numLock), 0);
        EXPECT_EQ(third.grab(alt | capsLock | numLock), 0);
    }
    // The other programs quit: registering again succeeds.
    EXPECT_EQ(hotKey.registerKey(), Status::active());
    OtherClient later;
    EXPECT_EQ(later.grab(alt), 10); // BadAccess: now it is ours
}

TEST(HotKeyDesktopTest, RegisteringTwiceKeepsOneGrabAndUnregisteringReleasesIt) {
    auto hotKey = std::make_unique<HotKey>();
    int presses = 0;
    hotKey->setOnPress([&] { ++presses; });
    ASSERT_EQ(hotKey->registerKey(), Status::active());
    ASSERT_EQ(hotKey->registerKey(), Status::active());
    run("xdotool key alt+space");
    ASSERT_TRUE(processEventsUntil([&] { return presses == 1; }));
    processEventsFor(200);
    EXPECT_EQ(presses, 1) << "one press, one call, however often registered";

    hotKey->unregisterKey();
    run("xdotool key alt+space");
    processEventsFor(300);
    EXPECT_EQ(presses, 1);
    {
        OtherClient other;
        EXPECT_EQ(other.grab(alt), 0);
    }

    // A press queued just before the hot key goes away reaches nobody.
    ASSERT_EQ(hotKey->registerKey(), Status::active());
    run("xdotool key alt+space");
    processEventsUntil([&] { return presses == 2; });
    hotKey.reset();
    run("xdotool key alt+space");
    processEventsFor(300);
    EXPECT_EQ(presses, 2);
    OtherClient other;
    EXPECT_EQ(other.grab(alt), 0) << "destruction released the grab";
}

TEST(HotKeyDesktopTest, AHeldKeyRepeatingIsOnePress) {
    HotKey hotKey;
    int presses = 0;
    hotKey.setOnPress([&] { ++presses; });
    ASSERT_EQ(hotKey.registerKey(), Status::active());

    // Key events as the X server sends them while the shortcut is held, both
    // ways of repeating: a press after a press, and a release and press with one time.
    auto* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, HotKey::spaceKeySym);
    const xcb_keycode_t space = codes[0];
    std::free(codes);
    xcb_key_symbols_free(symbols);
    xcb_disconnect(connection);

    auto event = [&](std::uint8_t type, std::uint32_t time, std::uint16_t state) {
        xcb_key_press_event_t key{};
        key.response_type = type;
        key.detail = space;
        key.time = time;
        key.root = root;
        key.event = root;
        key.state = state;
        return hotKey.handleEvent(&key);
    };
    EXPECT_TRUE(event(XCB_KEY_PRESS, 1000, alt));
    EXPECT_TRUE(event(XCB_KEY_PRESS, 1030, alt)); // repeat, detectable
    EXPECT_TRUE(event(XCB_KEY_RELEASE, 1060, alt));
    EXPECT_TRUE(event(XCB_KEY_PRESS, 1060, alt)); // repeat, release and press at one time
    EXPECT_TRUE(event(XCB_KEY_RELEASE, 1090, alt));
    EXPECT_TRUE(event(XCB_KEY_PRESS, 1500, alt | numLock)); // a new press, NumLock on
    EXPECT_TRUE(event(XCB_KEY_RELEASE, 1600, alt));
    EXPECT_FALSE(event(XCB_KEY_PRESS, 1700, alt | XCB_MOD_MASK_CONTROL)); // not the shortcut
    processEventsFor(200);
    EXPECT_EQ(presses, 2);
}

} // namespace
} // namespace bramlo
