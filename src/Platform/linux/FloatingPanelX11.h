#pragma once

// The X11 side of the peek's floating window, which Qt does not offer: an
// input shape that lets clicks through outside given rectangles, a place on
// every virtual desktop without a taskbar or pager entry, and activation that
// a window manager's focus-stealing prevention lets through. Every call does
// nothing off X11 (Wayland without XWayland, the offscreen platform).

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

class QWindow;
struct xcb_connection_t;

namespace bramlo {

class FloatingPanelX11 {
public:
    // For a window whose platform window exists (after QWidget::winId()).
    explicit FloatingPanelX11(QWindow* window);

    bool isAvailable() const { return connection_ != nullptr && window_ != 0; }

    // Before the window is mapped: on all desktops, out of taskbars and pagers.
    void prepareBeforeMap();
    // After it is mapped: the same through the window manager's messages, and
    // the input shape again, since a reparenting manager copies it to its
    // frame only when it changes after the map.
    void applyAfterMap();

    // Clicks land only inside these rectangles (logical pixels of the window);
    // none means the whole window, an empty list nowhere.
    void setInputRegion(const std::optional<std::vector<QRect>>& rects);
    const std::optional<std::vector<QRect>>& inputRegion() const { return region_; }

    // Asks for the keyboard with a fresh server timestamp, which is later than
    // the key press that asked for the window, so the manager grants it.
    void activate();
    // Notes the window that has the keyboard now, unless it is this one, for
    // giveFocusBack() to return it to.
    void rememberFocus();
    // While this window has the keyboard: gives it to the window noted last,
    // or lets it follow the pointer, as X does without a window manager, when
    // that window has gone. Forgets the window either way. A `successor` on
    // screen takes it instead: a window of the program opened from this one.
    void giveFocusBack(const QWindow* successor = nullptr);

    // A timestamp of the X server now, learnt through a property change on a
    // connection of our own (Qt's event thread never sees it); none off X11.
    static std::optional<std::uint32_t> serverTime();

private:
    void sendState(bool add, const char* first, const char* second);
    void applyInputRegion();

    QWindow* qwindow_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::optional<std::vector<QRect>> region_;
    std::optional<std::uint32_t> previousFocus_;
};

} // namespace bramlo
