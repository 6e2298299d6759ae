/*
 * Registers one global shortcut and turns its presses into onPress_ calls. On Wayland it hands the
 * shortcut to a PortalShortcut and follows its state. On X11 it first undoes any earlier
 * registration, finds the key codes for the key symbol and the NumLock modifier bit, then grabs
 * every code on every screen's root in the four lock combinations, keeping the grab only if all
 * succeed, and installs a native event filter. handleEvent() picks the grabbed presses out of Qt's
 * X events and suppresses auto-repeat, and pressed() defers the callback to the event loop.
 */
#include "Platform/linux/HotKey.h"

#include "Platform/linux/PortalShortcut.h"
#include "Platform/linux/SessionType.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMetaObject>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace bramlo {
namespace {

constexpr std::uint32_t numLockKeySym = 0xff7f;
// The X error code a grab gets when another client already grabbed the same key and modifiers.
constexpr std::uint8_t badAccess = 10;

// Qt's own X connection, so grabbed presses arrive in its event stream, where the native filter
// sees them; null without a GUI application or X11.
xcb_connection_t* qtConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    // Under the offscreen platform the interface exists without a connection.
    return x11 != nullptr ? x11->connection() : nullptr;
}

using KeySymbols = std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)>;

std::vector<std::uint8_t> keyCodesFor(xcb_key_symbols_t* symbols, std::uint32_t keySym) {
    std::vector<std::uint8_t> codes;
    // The returned array is malloc'd and ends at XCB_NO_SYMBOL; a symbol found on several keys
    // yields several codes, and each of them is grabbed.
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> list(xcb_key_symbols_get_keycode(symbols, keySym), &std::free);
    for (const xcb_keycode_t* code = list.get(); code != nullptr && *code != XCB_NO_SYMBOL; ++code) {
        codes.push_back(*code);
    }
    return codes;
}

// The modifier NumLock sets: whichever of the eight holds a NumLock key
// (Mod2 on nearly every layout).
std::uint16_t numLockMask(xcb_connection_t* connection, xcb_key_symbols_t* symbols) {
    const std::vector<std::uint8_t> numLockCodes = keyCodesFor(symbols, numLockKeySym);
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    // Without a modifier mapping from the server, Mod2 is assumed.
    if (!mapping) return XCB_MOD_MASK_2;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    // The mapping has eight rows of keycodes_per_modifier codes, row i for modifier bit i (Shift,
    // Lock, Control, Mod1 to Mod5); a NumLock code in row 4 gives 1 << 4 = 0x10, Mod2.
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < perModifier; ++k) {
            for (const std::uint8_t numLock : numLockCodes) {
                if (codes[modifier * perModifier + k] == numLock) return std::uint16_t(1u << modifier);
            }
        }
    }
    return XCB_MOD_MASK_2;
}

} // namespace

class HotKey::Filter final : public QAbstractNativeEventFilter {
public:
    explicit Filter(HotKey& owner) : owner_(owner) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        // Returning true consumes the event, so no Qt window receives our key.
        return eventType == "xcb_generic_event_t" && owner_.handleEvent(message);
    }

private:
    HotKey& owner_;
};

HotKey::HotKey() = default;

HotKey::~HotKey() { unregisterKey(); }

HotKey::Status HotKey::registerKey(std::uint32_t keySym, std::uint16_t modifiers) {
    if (isWaylandSession()) return registerThroughPortal();
    // Releases earlier grabs, filter and portal first, so registering again replaces the shortcut
    // rather than adding to it.
    unregisterKey();
    xcb_connection_t* connection = qtConnection();
    if (connection == nullptr || xcb_connection_has_error(connection)) return status_ = Status::failed(noX11Display);

    KeySymbols symbols(xcb_key_symbols_alloc(connection), &xcb_key_symbols_free);
    if (!symbols) return status_ = Status::failed(noX11Display);
    keyCodes_ = keyCodesFor(symbols.get(), keySym);
    if (keyCodes_.empty()) return status_ = Status::failed(keyNotOnKeyboard);
    modifiers_ = modifiers;
    const std::uint16_t numLock = numLockMask(connection, symbols.get());
    // These bits are removed from a press's state in handleEvent before it is compared with
    // modifiers_.
    ignoredLocks_ = XCB_MOD_MASK_LOCK | numLock;

    // Each screen has its own root window, and a grab holds only on the root it was made on.
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem > 0; xcb_screen_next(&roots)) {
        roots_.push_back(roots.data->root);
    }
    // Sent together, then checked: one round trip for all of them.
    struct Pending {
        Grab grab;
        std::uint32_t root;
        xcb_void_cookie_t cookie;
    };
    std::vector<Pending> pending;
    for (const std::uint32_t root : roots_) {
        for (const std::uint8_t keyCode : keyCodes_) {
            // With Alt 0x08, Lock 0x02 and NumLock 0x10 the four masks are 0x08, 0x0a, 0x18 and
            // 0x1a.
            for (const std::uint16_t locks : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), numLock,
                                              std::uint16_t(XCB_MOD_MASK_LOCK | numLock)}) {
                const std::uint16_t mask = modifiers | locks;
                // Not owner events: the press always comes to the root window,
                // even while one of our own windows has the focus.
                const auto cookie = xcb_grab_key_checked(connection, 0, root, mask, keyCode, XCB_GRAB_MODE_ASYNC,
                                                         XCB_GRAB_MODE_ASYNC);
                pending.push_back({Grab{keyCode, mask}, root, cookie});
            }
        }
    }
    std::optional<std::uint8_t> firstError;
    bool taken = false;
    // Checking a cookie waits for the server's answer; successful grabs are recorded so ungrab()
    // releases them even when others failed.
    for (const Pending& request : pending) {
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection, request.cookie),
                                                                         &std::free);
        if (!error) {
            grabs_.push_back(request.grab);
            continue;
        }
        // BadAccess on any grab means another client holds that combination and is reported as
        // taken ahead of other errors; otherwise the first error code becomes the failure code.
        if (error->error_code == badAccess) taken = true;
        if (!firstError) firstError = error->error_code;
    }
    if (taken || firstError) {
        // Half a shortcut would work only with some locks on: give back what we got.
        ungrab();
        return status_ = taken ? Status::taken() : Status::failed(*firstError);
    }
    // The filter is installed only after every grab succeeded.
    filter_ = std::make_unique<Filter>(*this);
    QCoreApplication::instance()->installNativeEventFilter(filter_.get());
    return status_ = Status::active();
}

HotKey::Status HotKey::registerThroughPortal() {
    // The desktop decides the trigger (Alt+Space is only asked for) and may
    // ask the user first: the status turns active once the portal has bound it.
    if (!portal_) {
        portal_ = std::make_unique<PortalShortcut>(QStringLiteral("quick-add"),
                                                   QStringLiteral("Open Bramlo's quick add"),
                                                   QStringLiteral("ALT+space"));
        portal_->onActivated = [this] { pressed(); };
        // Keeps status_ in step as the portal moves on; the status returned below may still be
        // failed(waylandSession) while it binds.
        portal_->onChange = [this] { status_ = portalStatus(); };
        portal_->bind();
    }
    return status_ = portalStatus();
}

HotKey::Status HotKey::portalStatus() const {
    // Idle, binding and unavailable all report failed(waylandSession).
    switch (portal_->state()) {
    case PortalShortcut::State::bound: return Status::active();
    case PortalShortcut::State::refused: return Status::failed(portalRefused);
    case PortalShortcut::State::idle:
    case PortalShortcut::State::binding:
    case PortalShortcut::State::unavailable: break;
    }
    return Status::failed(waylandSession);
}

std::string HotKey::displayTrigger() const {
    // Falls back to displayString until the portal has bound the shortcut and named a non-empty
    // trigger.
    if (portal_ && portal_->state() == PortalShortcut::State::bound && !portal_->trigger().isEmpty())
        return portal_->trigger().toStdString();
    return std::string(displayString);
}

void HotKey::unregisterKey() {
    // Dropping the portal lets the next registerThroughPortal() build and bind a fresh one.
    portal_.reset();
    // The application object may already be gone when the destructor runs at exit.
    if (filter_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
    filter_.reset();
    ungrab();
    keyCodes_.clear();
    // A release missed while unregistered must not turn the next press into a repeat.
    isDown_ = false;
}

void HotKey::ungrab() {
    // The connection is looked up only when there are grabs; each grab is released on every root
    // it was made on.
    xcb_connection_t* connection = grabs_.empty() ? nullptr : qtConnection();
    if (connection != nullptr) {
        for (const std::uint32_t root : roots_) {
            for (const Grab& grab : grabs_) xcb_ungrab_key(connection, grab.keyCode, root, grab.modifiers);
        }
        xcb_flush(connection);
    }
    grabs_.clear();
    roots_.clear();
}

bool HotKey::handleEvent(void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The high bit marks events sent by another client; masking it handles them like the server's
    // own.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(xcbEvent);
    bool isOurKey = false;
    for (const std::uint8_t code : keyCodes_) isOurKey = isOurKey || key->detail == code;
    bool onOurRoot = false;
    for (const std::uint32_t root : roots_) onOurRoot = onOurRoot || key->event == root;
    // Presses of other keys, or ones delivered to windows rather than our roots, are left for Qt.
    if (!isOurKey || !onOurRoot) return false;

    if (type == XCB_KEY_RELEASE) {
        isDown_ = false;
        // The release time lets a press with the same timestamp be recognised as auto-repeat.
        lastReleaseTime_ = key->time;
        return true;
    }
    // Compares the low eight modifier bits with the locks removed: with Alt 0x08 and NumLock 0x10
    // a state of 0x18 gives 0x08 and matches, while Ctrl+Alt 0x0c does not, and that event is not
    // consumed.
    if ((key->state & ~ignoredLocks_ & 0xff) != modifiers_) return false;
    // A held key repeats: as presses without releases, or, without detectable
    // auto-repeat, as a release and a press with the same time. One press, one call.
    const bool repeat = isDown_ || (lastReleaseTime_ != 0 && key->time == lastReleaseTime_);
    isDown_ = true;
    if (!repeat) pressed();
    return true;
}

void HotKey::pressed() {
    // After the filter returns, so that Qt has taken the key's time stamp and a
    // window raised by the callback may take the focus.
    std::weak_ptr<HotKey*> self = self_;
    // The lambda holds only a weak pointer, so it reaches onPress_ only while the HotKey still
    // exists.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
            const auto alive = self.lock();
            if (alive && (*alive)->onPress_) (*alive)->onPress_();
        },
        Qt::QueuedConnection);
}

} // namespace bramlo
