#pragma once

#include <QColor>

namespace artgen {

// Every figure is drawn in a design space 1000 units tall; its width follows the
// buddy's aspect. Pixel output only scales this space, so one set of numbers
// serves every image size.
inline constexpr double kDesignHeight = 1000.0;

// One outline weight for the whole family (1.5 % of the figure's height), and a
// lighter one for seams, pockets and other lines inside a shape.
inline constexpr double kOutline = 15.0;
inline constexpr double kDetailLine = 8.0;

// Colours shared by all four buddies, so that faces read the same whoever is chosen.
namespace ink {
inline QColor outline() { return QColor(0x3D, 0x27, 0x23); }
inline QColor irisTop() { return QColor(0x2B, 0x1A, 0x0C); }
inline QColor irisBottom() { return QColor(0x7A, 0x4A, 0x1E); }
inline QColor highlight() { return QColor(0xFF, 0xFF, 0xFF); }
inline QColor mouth() { return QColor(0x6E, 0x2F, 0x38); }
inline QColor tongue() { return QColor(0xFF, 0x8A, 0x9A); }
inline QColor brow() { return QColor(0x3A, 0x2A, 0x20); }
inline QColor cheek() { return QColor(0xFF, 0x9D, 0xAB); }
inline QColor sparkle() { return QColor(0xFF, 0xD1, 0x66); }
inline QColor sparkleDeep() { return QColor(0xF2, 0xAE, 0x3A); }
inline QColor skin() { return QColor(0xFF, 0xE9, 0xD6); }
inline QColor skinShade() { return QColor(0xF0, 0xCD, 0xB0); }
} // namespace ink

} // namespace artgen
