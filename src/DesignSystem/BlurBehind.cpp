#include "DesignSystem/BlurBehind.h"

#include "DesignSystem/X11Connection.h"

#include <xcb/xcb.h>

#include <QWindow>

#include <cmath>
#include <map>
#include <vector>

namespace bramlo {
namespace {

// Each owner's part of one window. It is a child of the window, so it goes
// with the window: no static outlives Qt's objects, which matters when Qt ends
// the process with exit() (the display went away) and static destructors run
// while windows still exist.
class OwnerRegions final : public QObject {
public:
    static OwnerRegions& of(QWindow* window) {
        for (QObject* child : window->children()) {
            if (auto* regions = dynamic_cast<OwnerRegions*>(child)) return *regions;
        }
        return *new OwnerRegions(window);
    }

    QRegion united(const void* owner, const QRegion& part) {
        if (part.isEmpty()) {
            parts_.erase(owner);
        } else {
            parts_[owner] = part;
        }
        QRegion all;
        for (const auto& [_, region] : parts_) all += region;
        return all;
    }

private:
    explicit OwnerRegions(QWindow* window) : QObject(window) {
        setObjectName(QStringLiteral("BramloBlurBehindRegions"));
    }

    std::map<const void*, QRegion> parts_;
};

} // namespace

void setBlurBehindRegion(QWindow* window, const void* owner, const QRegion& part) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window) return;
    const QRegion region = OwnerRegions::of(window).united(owner, part);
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
