#pragma once

// Keeping the control with the keyboard in view inside a scroll area.
//
// Qt scrolls an area to its focus only for Tab pressed inside the area. The
// keyboard also arrives from outside it (Tab from the control before the
// area, Shift+Tab from the one after), from code that puts it back after the
// content was rebuilt, and from the pointer; each of those can leave the
// control out of sight while a screen reader announces it.

class QScrollArea;

namespace bramlo {

// From now on, whenever a control inside the area's content takes the
// keyboard, however it got there, the area scrolls so that the control shows
// whole with its focus ring. Once more after the event loop turns, when
// content that was rebuilt around it has its final places.
void scrollToFocus(QScrollArea& area);

} // namespace bramlo
