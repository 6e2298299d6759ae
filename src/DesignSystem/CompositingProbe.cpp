/*
 * Asks the X server whether anyone holds the compositing-manager selection for the display's
 * screen. Each step that can fail (no connection, no atom, no reply) yields nullopt rather than
 * false, so callers can tell "unknown" from "not compositing".
 */
#include "DesignSystem/CompositingProbe.h"

#include "DesignSystem/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace bramlo {
namespace {

// The screen number of DISPLAY (":0.1" → 1); 0 when it names none.
int displayScreenNumber() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return 0;
    const std::string text(display);
    const auto colon = text.rfind(':');
    // Searching for the dot only after the last colon keeps a dot in a host name from being read
    // as the screen: "host.local:0" has no screen part and gives 0.
    const auto dot = text.find('.', colon == std::string::npos ? 0 : colon);
    if (dot == std::string::npos) return 0;
    // For ":0.1" this reads "1"; text after the dot that is not a number gives 0.
    return std::atoi(text.c_str() + dot + 1);
}

} // namespace

std::optional<bool> probeCompositingManager() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return std::nullopt;
    const std::string name = "_NET_WM_CM_S" + std::to_string(displayScreenNumber());
    const std::optional<xcb_atom_t> atom = x11Atom(connection, name.c_str());
    if (!atom) return std::nullopt;
    // The reply is allocated by xcb and released with free when the pointer goes out of scope; no
    // error object is requested.
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, *atom), nullptr), &std::free);
    if (!reply) return std::nullopt;
    // XCB_NONE means nobody owns the selection, so no compositor runs.
    return reply->owner != XCB_NONE;
}

} // namespace bramlo
