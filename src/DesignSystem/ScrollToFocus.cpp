#include "DesignSystem/ScrollToFocus.h"

#include "DesignSystem/FocusRing.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>

#include <cmath>

namespace bramlo {
namespace {

bool holds(const QScrollArea& area, const QWidget* widget) {
    const QWidget* content = area.widget();
    return widget != nullptr && content != nullptr && content->isAncestorOf(widget);
}

} // namespace

void scrollToFocus(QScrollArea& area) {
    // The ring's reach and a little of what is around the control.
    const int room = static_cast<int>(std::ceil(focusRingReach)) + 8;
    QObject::connect(qApp, &QApplication::focusChanged, &area, [&area, room](QWidget*, QWidget* now) {
        if (!holds(area, now)) return;
        area.ensureWidgetVisible(now, room, room);
        // Rows made anew take the keyboard before their layout has placed
        // them: where they stand is known only once it has run.
        QMetaObject::invokeMethod(
            &area,
            [&area, room, focused = QPointer<QWidget>(now)] {
                if (focused && focused->hasFocus() && holds(area, focused))
                    area.ensureWidgetVisible(focused, room, room);
            },
            Qt::QueuedConnection);
    });
}

} // namespace bramlo
