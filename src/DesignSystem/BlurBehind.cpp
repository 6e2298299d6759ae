#include "DesignSystem/BlurBehind.h"

#include "DesignSystem/X11Connection.h"

#include <xcb/xcb.h>

#include <QWindow>

#include <cmath>
#include <map>
#include <vector>

namespace bramlo {
namespace {

using OwnerRegions = std::map<const void*, QRegion>;

QRegion unitedRegion(QWindow* window, const void* owner, const QRegion& part) {
    static std::map<QWindow*, OwnerRegions> regions;
    if (!regions.contains(window)) {
        QObject::connect(window, &QObject::destroyed, [window] { regions.erase(window); });
    }
    OwnerRegions& owners = regions[window];
    if (part.isEmpty()) {
        owners.erase(owner);
    } else {
        owners[owner] = part;
    }
    QRegion united;
    for (const auto& [_, region] : owners) united += region;
    return united;
}

} // namespace

void setBlurBehindRegion(QWindow* window, const void* owner, const QRegion& part) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window) return;
    const QRegion region = unitedRegion(window, owner, part);
    const std::optional<xcb_atom_t> atom = x11Atom(connection, "_KDE_NET_WM_BLUR_BEHIND_REGION");
    if (!atom) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (region.isEmpty()) {
        xcb_delete_property(connection, id, *atom);
    } else {
        // Native pixels: x, y, width, height of each rectangle.
        const double scale = window->devicePixelRatio();
        std::vector<std::uint32_t> values;
        for (const QRect& rect : region) {
            values.push_back(static_cast<std::uint32_t>(std::lround(rect.x() * scale)));
            values.push_back(static_cast<std::uint32_t>(std::lround(rect.y() * scale)));
            values.push_back(static_cast<std::uint32_t>(std::lround(rect.width() * scale)));
            values.push_back(static_cast<std::uint32_t>(std::lround(rect.height() * scale)));
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, *atom, XCB_ATOM_CARDINAL, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    }
    xcb_flush(connection);
}

} // namespace bramlo
