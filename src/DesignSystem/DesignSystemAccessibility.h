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

// Multi-line fields read as one text: the viewport the text is drawn on, which
// Qt would have claim the keyboard as a nameless container, does not.

// Marks a button that opens a menu. The interfaces of such buttons present a
// menu button with a pop-up (the role QAccessible::ButtonMenu and the state
// hasPopup); call it as the button is made.
void setOpensMenu(QWidget* button);
bool opensMenu(const QWidget* button);

// A group of texts read as one element of `role`, named by its accessible name.
// Call it before anything else about the widget reaches accessibility (even a name).
void readAsOne(QWidget* widget, QAccessible::Role role);

} // namespace bramlo
