#pragma once

#include <QImage>

namespace artgen {

enum class IconTone { Light, Dark };

// The application icon: Dav's face on a rounded-square tile, light or dark.
QImage renderAppIcon(IconTone tone, int pixels);

} // namespace artgen
