#pragma once

// Pop-up menus and pickers' lists in the design system's look: a rounded card
// in the window colour of the light or dark scheme with a hairline rim, the
// design system's font, rows with rounded teal highlights. The corners are
// round only where a compositor can show them; elsewhere they stay square
// rather than black.

#include <QString>

class QComboBox;
class QMenu;

namespace bramlo {

// The style sheet for the current appearance; `forComboBox` scopes it to a combo box's list.
QString bramloMenuStyleSheet(bool forComboBox = false);

// Styles a menu before it first shows (and its submenus, as they are added before).
void styleMenu(QMenu& menu);
// Styles the list a combo box pops up; it follows later changes of the appearance.
void styleComboPopup(QComboBox& box);

} // namespace bramlo
