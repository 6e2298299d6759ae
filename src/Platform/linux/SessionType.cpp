/*
 * Reports a Wayland session when the session type is exactly "wayland" or a Wayland display is
 * named.
 */
#include "Platform/linux/SessionType.h"

#include <cstdlib>
#include <cstring>

namespace bramlo {

bool isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // Either test is enough on its own, and an empty WAYLAND_DISPLAY counts as unset.
    return (type != nullptr && std::strcmp(type, "wayland") == 0) || (display != nullptr && *display != '\0');
}

} // namespace bramlo
