#pragma once

// The width written under each size of the "Bramlo sizes" window.
//
// Kept apart from the window: the design system's colours and the buddy
// engine's palette both declare a bramlo::ColorScheme, so no one file can
// include both.

#include <QLabel>

namespace bramlo {

// "48", "128", "320": the caption font in the secondary text colour, centred.
QLabel* makeGalleryCaption(int size, QWidget* parent);

} // namespace bramlo
