#include "DesignSystem/ScrollToFocus.h"

#include "DesignSystem/FocusRing.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace bramlo {
namespace {

// Scrolls the area so that `control` inside it shows whole with `room` all
// round, where the area can. Qt's ensureWidgetVisible leaves a control that
// already shows where it is, its margins unheeded: one at the very edge would
// keep its ring cut off.
void showWithRoom(QScrollArea& area, const QWidget& control, int room) {
    const QWidget* content = area.widget();
    const QRect wanted = QRect(control.mapTo(content, QPoint(0, 0)), control.size()).adjusted(-room, -room, room, room);
    const QRect shown(-content->pos(), area.viewport()->size());
    const auto scroll = [](QScrollBar* bar, int wantedStart, int wantedEnd, int shownStart, int shownEnd) {
        if (wantedStart < shownStart) bar->setValue(bar->value() - (shownStart - wantedStart));
        else if (wantedEnd > shownEnd)
            bar->setValue(bar->value() + std::min(wantedEnd - shownEnd, wantedStart - shownStart));
    };
    scroll(area.verticalScrollBar(), wanted.top(), wanted.bottom(), shown.top(), shown.bottom());
    scroll(area.horizontalScrollBar(), wanted.left(), wanted.right(), shown.left(), shown.right());
}

void reveal(QWidget* focused) {
    // The ring's reach and a little of what is around the control.
    const int room = static_cast<int>(std::ceil(focusRingReach)) + 8;
    for (QWidget* outer = focused->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(outer);
        if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(focused))
            showWithRoom(*area, *focused, room);
    }
}

} // namespace

void scrollAreasFollowFocus() {
    static bool installed = false;
    if (installed || qApp == nullptr) return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (now == nullptr) return;
        reveal(now);
        // Rows made anew take the keyboard before their layout has placed
        // them: where they stand is known only once it has run.
        QMetaObject::invokeMethod(
            qApp,
            [focused = QPointer<QWidget>(now)] {
                if (focused && focused->hasFocus()) reveal(focused);
            },
            Qt::QueuedConnection);
    });
}

} // namespace bramlo
