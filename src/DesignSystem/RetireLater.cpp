#include "DesignSystem/RetireLater.h"

#include <QLayout>
#include <QWidget>

namespace bramlo {
namespace {

// The layout item holding `widget`, searched through nested layouts; true when found and taken.
bool takeFrom(QLayout& layout, QWidget* widget) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == widget) {
            delete layout.takeAt(i);
            return true;
        }
        if (QLayout* inner = item->layout(); inner && takeFrom(*inner, widget)) return true;
    }
    return false;
}

} // namespace

void retireLater(QWidget* widget) {
    if (widget == nullptr) return;
    widget->hide();
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout()) takeFrom(*parent->layout(), widget);
    widget->deleteLater();
}

} // namespace bramlo
