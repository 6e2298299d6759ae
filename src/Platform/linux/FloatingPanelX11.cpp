/*
 * Makes a Qt window on X11 behave as a floating panel by talking to the X server through xcb. The
 * panel is on every desktop, kept out of the taskbar and pager, kept above other windows, and
 * limited by an input shape to where it takes clicks. prepareBeforeMap writes the properties a
 * window manager reads when the window first maps, and applyAfterMap sends the same requests as
 * client messages to the root for a window that is already managed. Focus is requested with a
 * server timestamp, and rememberFocus and giveFocusBack hand the keyboard back afterwards. Methods
 * guarded by isAvailable() send nothing when the constructor found no connection, no window or a
 * broken connection.
 */
#include "Platform/linux/FloatingPanelX11.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace bramlo {
namespace {

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Uses the connection Qt itself uses, so the ids from winId() are valid on it. Returns null
// outside a QGuiApplication or when the native X11 interface is absent.
xcb_connection_t* qtConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Costs one round trip per call, and a failed reply gives XCB_ATOM_NONE rather than an error.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// Sends a 32-bit client message about `window` to the root, with the substructure masks a window
// manager listens on; the five words are the message data.
void sendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) event.data.data32[i] = data[i];
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// The window with the keyboard: none, the pointer's root or a window.
std::optional<xcb_window_t> inputFocus(xcb_connection_t* c) {
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    if (!reply) return std::nullopt;
    return reply->focus;
}

} // namespace

FloatingPanelX11::FloatingPanelX11(QWindow* window) : qwindow_(window) {
    xcb_connection_t* c = qtConnection();
    if (c == nullptr || window == nullptr || xcb_connection_has_error(c)) return;
    connection_ = c;
    // winId() creates the native window if it doesn't exist yet, so window_ is a real X id from
    // here on.
    window_ = static_cast<std::uint32_t>(window->winId());
}

void FloatingPanelX11::prepareBeforeMap() {
    if (!isAvailable()) return;
    // Writing _NET_WM_DESKTOP before mapping puts the window on every desktop from the moment it
    // first appears.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom(connection_, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // Qt keeps the states it does not manage itself when it maps the window.
    const std::uint32_t states[] = {atom(connection_, "_NET_WM_STATE_SKIP_TASKBAR"),
                                    atom(connection_, "_NET_WM_STATE_SKIP_PAGER"),
                                    atom(connection_, "_NET_WM_STATE_STICKY")};
    // APPEND adds the three states to any list already set instead of replacing it.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, atom(connection_, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, 3, states);
    applyInputRegion();
    xcb_flush(connection_);
}

void FloatingPanelX11::sendState(bool add, const char* first, const char* second) {
    // The data words are the action (1 add, 0 remove), the first state, an optional second state
    // (0 when absent) and source 1.
    sendToRoot(connection_, window_, atom(connection_, "_NET_WM_STATE"),
               {add ? 1u : 0u, atom(connection_, first), second ? atom(connection_, second) : 0u, 1u, 0u});
}

void FloatingPanelX11::applyAfterMap() {
    if (!isAvailable()) return;
    // Sends allDesktops with source 1, the same desktop request prepareBeforeMap wrote as a
    // property.
    sendToRoot(connection_, window_, atom(connection_, "_NET_WM_DESKTOP"), {allDesktops, 1u, 0u, 0u, 0u});
    sendState(true, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
    sendState(true, "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY");
    applyInputRegion();
    xcb_flush(connection_);
}

void FloatingPanelX11::setInputRegion(const std::optional<std::vector<QRect>>& rects) {
    region_ = rects;
    if (!isAvailable()) return;
    applyInputRegion();
    xcb_flush(connection_);
}

void FloatingPanelX11::applyInputRegion() {
    if (!region_) {
        // No input shape: the whole window, as X11 has it by default.
        xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0, XCB_PIXMAP_NONE);
        return;
    }
    // The region is in Qt's logical pixels and the shape is in device pixels. For example, at
    // ratio 1.5 the rect (1,1,3,3) gives x0 = floor(1.5) = 1 and x1 = ceil(6) = 6, so its width is
    // 5.
    const double ratio = qwindow_->devicePixelRatio();
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& r : *region_) {
        // Outward to whole device pixels, so the region never shrinks.
        const auto x0 = static_cast<std::int16_t>(std::floor(r.x() * ratio));
        const auto y0 = static_cast<std::int16_t>(std::floor(r.y() * ratio));
        const auto x1 = static_cast<std::int32_t>(std::ceil((r.x() + r.width()) * ratio));
        const auto y1 = static_cast<std::int32_t>(std::ceil((r.y() + r.height()) * ratio));
        // Rectangles that collapse to nothing are skipped. If none are left, an empty input shape
        // is set and the window takes no input at all.
        if (x1 <= x0 || y1 <= y0) continue;
        rectangles.push_back({x0, y0, static_cast<std::uint16_t>(x1 - x0), static_cast<std::uint16_t>(y1 - y0)});
    }
    xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window_, 0, 0,
                         static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
}

void FloatingPanelX11::activate() {
    qwindow_->requestActivate();
    if (!isAvailable()) return;
    // The time comes from the server, so the window manager can compare it with its own times;
    // XCB_CURRENT_TIME is used only when no timestamp can be had.
    const std::uint32_t time = serverTime().value_or(XCB_CURRENT_TIME);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom(connection_, "_NET_WM_USER_TIME"),
                        XCB_ATOM_CARDINAL, 32, 1, &time);
    // Source 1: a request of the application, with the time of the user's action.
    sendToRoot(connection_, window_, atom(connection_, "_NET_ACTIVE_WINDOW"), {1u, time, 0u, 0u, 0u});
    xcb_flush(connection_);
}

void FloatingPanelX11::rememberFocus() {
    if (!isAvailable()) return;
    // Focus on the panel itself is never stored, so a second call while the panel is focused keeps
    // the earlier window.
    const std::optional<xcb_window_t> focus = inputFocus(connection_);
    if (focus && *focus != window_) previousFocus_ = *focus;
}

void FloatingPanelX11::giveFocusBack(const QWindow* successor) {
    // The remembered window is taken out first, so even an early return leaves none behind for a
    // later call.
    const std::optional<std::uint32_t> previous = std::exchange(previousFocus_, std::nullopt);
    // The user may have clicked elsewhere meanwhile: the keyboard is theirs to place then.
    if (!isAvailable() || inputFocus(connection_) != window_) return;
    // No window had it (focus None would drop every key): it follows the pointer.
    xcb_window_t to = previous.value_or(XCB_NONE);
    // A visible successor wins over the remembered window.
    if (successor != nullptr && successor->isVisible()) to = static_cast<xcb_window_t>(successor->winId());
    if (to == XCB_NONE) to = XCB_INPUT_FOCUS_POINTER_ROOT;
    if (to != XCB_INPUT_FOCUS_POINTER_ROOT) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, to), nullptr),
            &std::free);
        // A window that is gone or not viewable can't take the focus, so the focus falls back to
        // the pointer root.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) to = XCB_INPUT_FOCUS_POINTER_ROOT;
    }
    // Checked: the window may still go between the look and the request, and
    // Qt would report the error of an unchecked one as its own.
    const std::uint32_t time = serverTime().value_or(XCB_CURRENT_TIME);
    // The revert mode is pointer root too, so if `to` goes away later the keyboard follows the
    // pointer. The error reply is freed and not reported.
    std::free(xcb_request_check(connection_,
                                xcb_set_input_focus_checked(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, to, time)));
}

// Gets a current server timestamp without using Qt's connection. On a private connection with its
// own input-only window, both made once and kept in statics, it appends nothing to a property and
// waits for the PropertyNotify, whose time field is the server's time. It blocks until that event
// arrives.
std::optional<std::uint32_t> FloatingPanelX11::serverTime() {
    if (qtConnection() == nullptr) return std::nullopt;
    static xcb_connection_t* own = nullptr;
    static xcb_window_t probe = 0;
    static xcb_atom_t property = XCB_ATOM_NONE;
    if (own == nullptr) {
        own = xcb_connect(nullptr, nullptr);
        // A failed connection is closed and reset, so the next call tries again.
        if (xcb_connection_has_error(own)) {
            xcb_disconnect(own);
            own = nullptr;
            return std::nullopt;
        }
        probe = xcb_generate_id(own);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(own, XCB_COPY_FROM_PARENT, probe, rootOf(own), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        property = atom(own, "_BRAMLO_TIMESTAMP");
    }
    // A zero-length append leaves the data unchanged but still makes the server send
    // PropertyNotify.
    xcb_change_property(own, XCB_PROP_MODE_APPEND, probe, property, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(own);
    while (xcb_generic_event_t* event = xcb_wait_for_event(own)) {
        // The high bit marks events sent by another client; masking it off lets such a
        // PropertyNotify count as well.
        const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        const std::uint32_t time = found ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
        std::free(event);
        if (found) return time;
    }
    return std::nullopt;
}

} // namespace bramlo
