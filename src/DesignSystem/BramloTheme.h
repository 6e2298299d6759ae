#pragma once

// The constants of Bramlo's visual language. Every window, panel and bubble
// takes its colours, radii, spacings and springs from here.

#include "DesignSystem/AppearanceColor.h"
#include "DesignSystem/Spring.h"

#include <QColor>

#include <cstdint>

namespace bramlo {

// A 24-bit sRGB colour: red in bits 16 to 23, green 8 to 15, blue 0 to 7.
// Bits above 23 are ignored.
QColor colorFromHex(std::uint32_t hex, double opacity = 1.0);

namespace BramloTheme {

inline constexpr std::uint32_t tealHex = 0x2EC4B6;

QColor teal(); // the brand accent
QColor cream();
QColor sunshine();
// Accent text and symbols; darker on light backgrounds, brighter on dark ones.
// Each reads at 4.5:1 on the glass over any desktop and on a chip of its tint.
const AppearanceColor& tealInk();
// Lateness, overdue and high-priority accents, text included.
const AppearanceColor& coral();
// A filled accent with text on it: a menu's highlighted row, selected text,
// the prominent button. The brand teal is lost on a light surface (1.8:1) and
// white on it can't be read (2.1:1), so light takes a deep teal under white
// and dark the bright teal under near-black. Either text reads at 4.5:1 or
// more on its fill, and the fill stands out 3:1 from the surface around it.
const AppearanceColor& accentFill();
const AppearanceColor& onAccentFill();

// The opacity of the grain over glass surfaces.
inline constexpr double grainOpacity = 0.035;

// Corner radii in logical pixels.
namespace Radius {
inline constexpr double panel = 26;
inline constexpr double bubble = 22;
inline constexpr double row = 12;
inline constexpr double chip = 8;
} // namespace Radius

// Spacings in logical pixels.
namespace Spacing {
inline constexpr double xs = 4;
inline constexpr double s = 8;
inline constexpr double m = 12;
inline constexpr double l = 16;
inline constexpr double xl = 24;
} // namespace Spacing

namespace Motion {
inline constexpr Spring snappy{0.32, 0.82};
inline constexpr Spring gentle{0.5, 0.86};
inline constexpr Spring bouncy{0.42, 0.64};
} // namespace Motion

} // namespace BramloTheme
} // namespace bramlo
