#pragma once

#include <QAccessible>

class QWidget;

namespace bramlo {

// Teaches Qt's accessibility how to present the design system's controls
// (roles and states that their base classes don't give). Idempotent; every
// control calls it when it is made.
void installBramloAccessibility();

// Makes a window of the program one of the application's windows for
// assistive technology, in the role of a window, even when it is a pop-up.
void listAsWindow(QWidget* window);

// Leaves a decorative widget out of what assistive technology sees. Set it
// before the parent is first looked at; the parent must be a plain QWidget.
void hideFromAccessibility(QWidget* widget);

// A group of texts read as one element of `role`, named by its accessible name.
void readAsOne(QWidget* widget, QAccessible::Role role);

} // namespace bramlo
