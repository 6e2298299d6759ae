#include "BramloApp/menu/PointerRetrace.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace bramlo {
namespace {

// Widgets are placed one layout level per turn of the event loop; the pointer is traced over them in their places.
void settleLayouts() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

} // namespace

void retracePointer(QWidget* window) {
    QWindow* handle = window != nullptr && window->isVisible() ? window->windowHandle() : nullptr;
    if (handle == nullptr) return;
    const QWidget* popup = QApplication::activePopupWidget();
    if ((popup != nullptr && popup != window) || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    settleLayouts();
    const QPoint global = QCursor::pos();
    const QPointF local = handle->mapFromGlobal(QPointF(global));
    if (!QRectF(QPointF(0, 0), QSizeF(handle->size())).contains(local)) return;
    // Out and in again: whatever thought the pointer was over it hears it left,
    // and what is under it now hears it came.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(handle, &leave);
    QEnterEvent enter(local, local, QPointF(global));
    QCoreApplication::sendEvent(handle, &enter);
    // A row that came under the pointer has just made its hover controls: one
    // of them may be where the pointer is.
    settleLayouts();
    QMouseEvent move(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                     QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(handle, &move);
}

} // namespace bramlo
