#pragma once

#include <QImage>

namespace artgen {

// Every buddy's six images side by side at 64, 160 and 320 px tall on light and
// dark backgrounds, their silhouettes and grey versions, and the two icons:
// the page to look at when changing any drawing.
QImage renderContactSheet();

} // namespace artgen
