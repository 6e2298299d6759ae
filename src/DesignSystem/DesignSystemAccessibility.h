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

// Leaves a decorative (or hidden) widget out of what assistive technology
// sees, or takes it back in. Call it first before the parent is looked at;
// the parent must be a plain QWidget.
void hideFromAccessibility(QWidget* widget, bool hidden = true);

// Combo boxes are named by their accessible name (their label) and carry the choice as their value.

// A group of texts read as one element of `role`, named by its accessible name.
// Call it before anything else about the widget reaches accessibility (even a name).
void readAsOne(QWidget* widget, QAccessible::Role role);

} // namespace bramlo
