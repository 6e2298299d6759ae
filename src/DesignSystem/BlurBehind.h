#pragma once

// Asks the window manager to blur what lies behind part of a translucent
// window. Only KWin offers it (the _KDE_NET_WM_BLUR_BEHIND_REGION property);
// elsewhere the property is ignored and the glass shows its plain fill.

#include <QRegion>

class QWindow;

namespace bramlo {

// Each owner (a glass surface) states its own part of the window; the window
// asks for the union. An empty region withdraws the owner's part. Does nothing
// off X11.
void setBlurBehindRegion(QWindow* window, const void* owner, const QRegion& region);

} // namespace bramlo
