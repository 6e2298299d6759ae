/*
 * Opens, places and closes the menu panel around a tray-icon anchor, a click point or the last
 * anchor known. open() builds fresh content, picks a work area, lets the content shrink to it, and
 * only then measures and places the panel. The work area and fixed edge it picks are kept for
 * refit(). Hides that close() did not start count as clicks outside. They arm a short window in
 * which a tray click on the same icon does not reopen the panel. While the panel is open, an
 * application-wide event filter takes Escape.
 */
#include "BramloApp/menu/MenuPanelController.h"

#include "BramloApp/menu/HeightFitting.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace bramlo {
namespace {

Rect toRect(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

// A click on the tray icon this soon after a click outside closed the panel is
// that same click handed on to the icon: it must not open the panel again.
constexpr qint64 replayedClickWindowMs = 500;

} // namespace

MenuPanelController::Desktop MenuPanelController::qtDesktop() {
    Desktop desktop;
    desktop.screens = [] {
        std::vector<ScreenArea> areas;
        for (QScreen* screen : QGuiApplication::screens())
            areas.push_back({toRect(screen->geometry()), toRect(screen->availableGeometry())});
        return areas;
    };
    desktop.primaryScreen = [] {
        const auto screens = QGuiApplication::screens();
        const auto index = screens.indexOf(QGuiApplication::primaryScreen());
        // Falls back to the first screen when the primary one is not in the list.
        return index < 0 ? std::size_t(0) : std::size_t(index);
    };
    desktop.pointer = []() -> std::optional<Point> {
        const QPoint position = QCursor::pos();
        return Point{double(position.x()), double(position.y())};
    };
    return desktop;
}

MenuPanelController::MenuPanelController(AnchorSource anchor, ContentFactory content, Desktop desktop)
    : anchor_(std::move(anchor)), makeContent_(std::move(content)), desktop_(std::move(desktop)) {
    connect(&panel_, &MenuPanelWindow::hidden, this, &MenuPanelController::panelHidden);
}

MenuPanelController::~MenuPanelController() { removeKeyMonitor(); }

// Each anchor found is remembered, so a later call with no tray rectangle and no click reuses it;
// with none ever found the result is empty.
std::optional<PanelAnchor> MenuPanelController::currentAnchor(const std::optional<Point>& click) {
    if (anchor_) {
        if (const auto rect = anchor_(); rect && !rect->isEmpty())
            return lastTrayAnchor_ = PanelAnchor{*rect, AnchorKind::trayIcon};
    }
    // A click point becomes a zero-size rectangle anchored at the pointer.
    if (click) return lastTrayAnchor_ = PanelAnchor{Rect{click->x, click->y, 0, 0}, AnchorKind::pointer};
    return lastTrayAnchor_;
}

void MenuPanelController::open(std::optional<Point> click) {
    panel_.setContent(makeContent_ ? makeContent_() : nullptr);
    const auto screens = desktop_.screens ? desktop_.screens() : std::vector<ScreenArea>{};
    const std::size_t primary = desktop_.primaryScreen ? desktop_.primaryScreen() : 0;
    const auto pointer = desktop_.pointer ? desktop_.pointer() : std::nullopt;
    const auto anchor = currentAnchor(click);
    workArea_ = MenuPanelPlacement::chosenWorkArea(screens, primary, anchor, pointer);
    // Must come before contentFittingSize(): fitting the height changes the size that is measured.
    fitContentToWorkArea();
    const Size size = panel_.contentFittingSize();
    const PanelPlacement placement = MenuPanelPlacement::place(size, screens, primary, anchor, pointer);
    // Kept so that refit() grows or shrinks the panel away from the same edge.
    fixedEdge_ = placement.fixedEdge;
    panel_.setContentFrame(placement.frame);
    panel_.show();
    panel_.raise();
    panel_.activateWindow();
    // Removed first so that the filter is installed once and the flag stays true only while it is
    // in place.
    removeKeyMonitor();
    installKeyMonitor();
}

void MenuPanelController::close() {
    // Marks the hide as this call's own, so panelHidden() does not record it as a click outside.
    closing_ = true;
    removeKeyMonitor();
    panel_.hide();
    panel_.dropContent();
    closing_ = false;
}

void MenuPanelController::toggle(std::optional<Point> click) {
    if (isOpen()) {
        close();
    } else if (!clickJustClosedPanel(click)) {
        open(click);
    }
}

// Compares the pointer recorded at the outside close, not the new click. Example: closed by a
// click on the icon 300 ms ago, with the icon's rectangle containing that pointer, edges included,
// gives true.
bool MenuPanelController::clickJustClosedPanel(const std::optional<Point>&) const {
    if (!outsideClose_.isValid() || outsideClose_.elapsed() > replayedClickWindowMs || !outsideClosePointer_)
        return false;
    const auto rect = anchor_ ? anchor_() : std::nullopt;
    return rect && rect->containsClosed(*outsideClosePointer_);
}

void MenuPanelController::refit() {
    // Uses the work area and fixed edge from the last open() and does not choose them again.
    if (!isOpen() || panel_.content() == nullptr) return;
    fitContentToWorkArea();
    const Size size = panel_.contentFittingSize();
    panel_.setContentFrame(MenuPanelPlacement::refit(panel_.contentFrame(), fixedEdge_, size, workArea_));
}

void MenuPanelController::fitContentToWorkArea() {
    auto* fitting = dynamic_cast<HeightFitting*>(panel_.content());
    if (fitting == nullptr || workArea_.height <= 0) return;
    // A short screen keeps the whole panel on it, with the gap it leaves
    // from the tray icon at either end.
    fitting->fitHeight(static_cast<int>(workArea_.height - 2 * MenuPanelPlacement::anchorGap));
}

void MenuPanelController::panelHidden() {
    if (closing_) return;
    // Hidden by Qt: a click outside the popup. The same steps as close().
    outsideClose_.start();
    outsideClosePointer_ = desktop_.pointer ? desktop_.pointer() : std::nullopt;
    removeKeyMonitor();
    panel_.dropContent();
}

void MenuPanelController::installKeyMonitor() {
    qApp->installEventFilter(this);
    keyMonitorInstalled_ = true;
}

void MenuPanelController::removeKeyMonitor() {
    if (!keyMonitorInstalled_) return;
    // Checks for a null qApp because the destructor can run while the application object is being
    // torn down.
    if (qApp != nullptr) qApp->removeEventFilter(this);
    keyMonitorInstalled_ = false;
}

bool MenuPanelController::panelHasKeyboard() const {
    // A menu opened from a row is a popup of its own: Escape is its to take.
    if (QWidget* popup = QApplication::activePopupWidget()) return popup == &panel_;
    return panel_.isActiveWindow();
}

bool MenuPanelController::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && isOpen() && panelHasKeyboard()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Claimed before any shortcut (the editor's Cancel included): Escape closes the whole panel.
            event->accept();
            if (type == QEvent::KeyPress) close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bramlo
