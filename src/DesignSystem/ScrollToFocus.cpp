#include "DesignSystem/ScrollToFocus.h"

#include "DesignSystem/FocusRing.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>

#include <cmath>

namespace bramlo {
namespace {

void reveal(QWidget* focused) {
    // The ring's reach and a little of what is around the control.
    const int room = static_cast<int>(std::ceil(focusRingReach)) + 8;
    for (QWidget* outer = focused->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(outer);
        if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(focused))
            area->ensureWidgetVisible(focused, room, room);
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
