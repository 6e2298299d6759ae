#pragma once

// Owns the menu panel: builds its content afresh on every opening, places it
// at the tray icon, closes it on a click elsewhere or on Escape, and resizes it
// when its content changes height, keeping the edge it hangs from in place.
// Nothing of the content survives a closing: typed quick-add text, an open
// editor and the focus all go with it. Main thread only.

#include "BramloApp/menu/MenuPanelPlacement.h"
#include "BramloApp/menu/MenuPanelWindow.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace bramlo {

class MenuPanelController final : public QObject {
    Q_OBJECT

public:
    // The tray icon's rectangle on screen, or none where the tray does not say.
    using AnchorSource = std::function<std::optional<Rect>()>;
    // A new content widget; the panel owns it from then on.
    using ContentFactory = std::function<QWidget*()>;

    // What the controller asks of the desktop; tests put in their own screens.
    struct Desktop {
        std::function<std::vector<ScreenArea>()> screens;
        std::function<std::size_t()> primaryScreen;
        std::function<std::optional<Point>()> pointer;
    };
    static Desktop qtDesktop();

    MenuPanelController(AnchorSource anchor, ContentFactory content, Desktop desktop = qtDesktop());
    ~MenuPanelController() override;

    void setAnchor(AnchorSource anchor) { anchor_ = std::move(anchor); }

    bool isOpen() const { return panel_.isVisible(); }
    // `click`: where the pointer was when the tray icon was clicked; it anchors
    // the panel when the tray gives no rectangle (StatusNotifierItem hosts).
    // Opened any other way (a peek's Open, a notification, a second start),
    // the panel goes where the tray was last seen, so it always opens by the
    // tray item; before the tray was ever seen, by the screen's taken edge.
    void open(std::optional<Point> click = std::nullopt);
    void close();
    void toggle(std::optional<Point> click = std::nullopt);
    // An open panel takes its content's new size; its fixed edge stays.
    void refit();

    MenuPanelWindow& panel() { return panel_; }
    QWidget* content() const { return panel_.content(); }
    PanelEdge fixedEdge() const { return fixedEdge_; }
    // The application-wide key handler that is installed while the panel is open (0 or 1).
    int keyMonitorCount() const { return keyMonitorInstalled_ ? 1 : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<PanelAnchor> currentAnchor(const std::optional<Point>& click);
    bool panelHasKeyboard() const;
    void installKeyMonitor();
    void removeKeyMonitor();
    void panelHidden();
    void fitContentToWorkArea();
    bool clickJustClosedPanel(const std::optional<Point>& click) const;

    AnchorSource anchor_;
    ContentFactory makeContent_;
    Desktop desktop_;
    MenuPanelWindow panel_;
    PanelEdge fixedEdge_ = PanelEdge::top;
    // The tray item's rectangle, or the click on it, when the panel last opened from it.
    std::optional<PanelAnchor> lastTrayAnchor_;
    // The work area of the screen the panel opened on; a refit stays inside it.
    Rect workArea_ = MenuPanelPlacement::fallbackWorkArea;
    bool keyMonitorInstalled_ = false;
    bool closing_ = false;
    // When a click outside closed the panel, and where.
    QElapsedTimer outsideClose_;
    std::optional<Point> outsideClosePointer_;
};

} // namespace bramlo
