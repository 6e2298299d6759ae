/*
 * Finds the xcb connection that Qt's xcb platform holds, and interns atoms on it for code that
 * reads or sets X11 properties itself.
 */
#include "DesignSystem/X11Connection.h"

#include <xcb/xcb.h>

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace bramlo {

xcb_connection_t* x11Connection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) return nullptr;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::optional<xcb_atom_t> x11Atom(xcb_connection_t* connection, const char* name) {
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    // Blocks for the reply, which xcb allocates and std::free releases; a missing reply gives no
    // atom.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr), &std::free);
    if (!reply) return std::nullopt;
    return reply->atom;
}

} // namespace bramlo
