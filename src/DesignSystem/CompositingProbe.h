#pragma once

// Whether a compositing manager runs on the display the application uses.

#include <optional>

namespace bramlo {

// On X11, whether the _NET_WM_CM_S<screen> selection has an owner; nothing on
// platforms where it cannot be asked (Wayland always composites; the offscreen
// platform draws into images, where translucency always works).
std::optional<bool> probeCompositingManager();

} // namespace bramlo
