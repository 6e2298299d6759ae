#pragma once

// Pop-up menus and pickers' lists in the design system's look: a rounded card
// in the window colour of the light or dark scheme with a hairline rim, the
// design system's font, rows with rounded teal highlights. The corners are
// round only where a compositor can show them; elsewhere they stay square
// rather than black.

#include <QPoint>
#include <QString>

class QComboBox;
class QContextMenuEvent;
class QMenu;

namespace bramlo {

// What asked for a menu: the pointer, or the keyboard (or assistive technology, which counts as the keyboard).
enum class MenuOpening { byPointer, byKeyboard };
// A context menu asked for with the menu key or Shift+F10 comes from the keyboard.
MenuOpening contextMenuOpening(const QContextMenuEvent& event);

// The style sheet for the current appearance; `forComboBox` scopes it to a combo box's list.
QString bramloMenuStyleSheet(bool forComboBox = false);

// Styles a menu before it first shows (and its submenus, as they are added before).
void styleMenu(QMenu& menu);
// Pops `menu` up at `globalPosition`. Asked for from the keyboard, it opens
// with its first item highlighted and holding the keyboard, so that a screen
// reader reads it and Return picks it; the pointer leaves it unhighlighted.
void popUpMenu(QMenu& menu, QPoint globalPosition, MenuOpening opening);

// Styles the list a combo box pops up; it follows later changes of the
// appearance. Escape closes the list and nothing else, and no item of the
// closed list goes on claiming the keyboard.
void styleComboPopup(QComboBox& box);
// Gives a combo box styled so its own look, `own`, keeping the list's: a
// plain setStyleSheet would drop the list's look for the style's own menu
// (unreadable in dark, where Return reopens it).
void setComboBoxStyleSheet(QComboBox& box, const QString& own);

} // namespace bramlo
