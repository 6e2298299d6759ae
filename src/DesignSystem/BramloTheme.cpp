/*
 * Turns hex constants into colours; each two-valued colour below is built once, on its first call,
 * kept in a function-local static and returned by reference.
 */
#include "DesignSystem/BramloTheme.h"

namespace bramlo {

QColor colorFromHex(std::uint32_t hex, double opacity) {
    // Shifts and masks pick out one byte per channel: 0x2EC4B6 gives red 0x2E, green 0xC4 and blue
    // 0xB6.
    QColor color = QColor::fromRgb((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

namespace BramloTheme {

// Shares tealHex with accentFill's second value, so the two stay the same colour.
QColor teal() { return colorFromHex(tealHex); }
QColor cream() { return colorFromHex(0xFFF3E2); }
QColor sunshine() { return colorFromHex(0xFFD166); }

const AppearanceColor& tealInk() {
    static const AppearanceColor color(colorFromHex(0x0B665D), colorFromHex(0x5FE0D3));
    return color;
}

const AppearanceColor& coral() {
    static const AppearanceColor color(colorFromHex(0x9C2B22), colorFromHex(0xFFA396));
    return color;
}

const AppearanceColor& accentFill() {
    static const AppearanceColor color(colorFromHex(0x0A6058), colorFromHex(tealHex));
    return color;
}

const AppearanceColor& onAccentFill() {
    static const AppearanceColor color(QColor(Qt::white), colorFromHex(0x0B1514));
    return color;
}

} // namespace BramloTheme
} // namespace bramlo
