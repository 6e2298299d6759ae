#pragma once

namespace bramlo {

// A Wayland session, as the session's environment tells it (XDG_SESSION_TYPE,
// WAYLAND_DISPLAY). Bramlo runs on XWayland there, where X11 sees only input
// to X11 windows.
bool isWaylandSession();

} // namespace bramlo
