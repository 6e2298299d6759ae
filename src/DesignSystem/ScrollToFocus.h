#pragma once

// Keeping the control with the keyboard in view inside scroll areas.
//
// Qt scrolls an area to its focus only for Tab pressed inside the area. The
// keyboard also arrives from outside it (Tab from the control before the
// area, Shift+Tab from the one after), from code that puts it back after the
// content was rebuilt, and from the pointer; each of those can leave the
// control out of sight while a screen reader announces it.

namespace bramlo {

// From now on, in every window of the program: whenever a control inside a
// scroll area's content takes the keyboard, however it got there, the area
// (and each area around it) scrolls so that the control shows whole with its
// focus ring; once more after the event loop turns, when content rebuilt
// around it has its final places. Installing it again does nothing.
void scrollAreasFollowFocus();

} // namespace bramlo
