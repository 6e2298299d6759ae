#pragma once

// The X11 connection Qt's xcb platform already holds, for the few window
// properties and selections we read or set ourselves.

#include <xcb/xproto.h>

#include <optional>

namespace bramlo {

// Null unless the application runs on Qt's xcb platform.
xcb_connection_t* x11Connection();
std::optional<xcb_atom_t> x11Atom(xcb_connection_t* connection, const char* name);

} // namespace bramlo
