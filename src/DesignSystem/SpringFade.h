#pragma once

// A widget fading in from transparent on a spring, through an opacity effect
// that is removed once the spring settles, so that the widget then paints
// straight onto what lies behind it again.

#include "DesignSystem/Spring.h"

class QWidget;

namespace bramlo::SpringFade {

// Starts the fade; called again while one runs, it starts over from transparent.
void fadeIn(QWidget* widget, Spring spring);

} // namespace bramlo::SpringFade
