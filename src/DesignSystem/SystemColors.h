#pragma once

// The desktop's semantic colours as the controls use them: text at three
// strengths and the window background, in light and dark.

#include "DesignSystem/AppearanceColor.h"

namespace bramlo::SystemColors {

const AppearanceColor& primary();
const AppearanceColor& secondary();
const AppearanceColor& tertiary();

// The window background of the current scheme: the application palette's
// window colour when the palette agrees with the scheme, else our own grey.
QColor windowBackground();

} // namespace bramlo::SystemColors
