#pragma once

// Bramlo's own icon set: line drawings on a 24-unit grid with round caps and
// joins, a few solid dots and stars, each compiled into one outline so that a
// translucent tint covers it evenly where its lines cross. Symbols are tinted
// like text and take the weight of the text beside them.
//
// The interface names the symbols by the same dotted names the rest of the
// program uses ("moon.zzz", "arrow.down.circle").

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>

#include <array>
#include <optional>
#include <string_view>

namespace bramlo {

enum class BramloSymbol {
    checkmark,
    alarm,
    repeat,
    exclamationmark,
    moonZzz,
    checklist,
    plus,
    gearshape,
    sparkles,
    power,
    calendar,
    trash,
    bellBadge,
    moon,
    network,
    arrowDownCircle,
    infoCircle,
    wandAndStars,
};

const std::array<BramloSymbol, 18>& allSymbols();
std::string_view symbolName(BramloSymbol symbol);
std::optional<BramloSymbol> symbolNamed(std::string_view name);

// The grid every symbol is drawn on.
inline constexpr double symbolGrid = 24;

// The symbol's filled outline on the grid, its lines as thick as `weight`
// makes them (regular 1.75 units, heavy 2.9). Made once per symbol and weight.
const QPainterPath& symbolOutline(BramloSymbol symbol, QFont::Weight weight = QFont::Normal);

// The side of the square a symbol takes beside text of `fontPixelSize`.
double symbolSizeForFont(int fontPixelSize);

// Fills the symbol into the square `box` in `color`.
void paintSymbol(QPainter& painter, BramloSymbol symbol, const QRectF& box, const QColor& color,
                 QFont::Weight weight = QFont::Normal);

// The symbol on a transparent pixmap of `size` logical pixels at `devicePixelRatio`.
QPixmap symbolPixmap(BramloSymbol symbol, int size, const QColor& color, double devicePixelRatio = 1.0,
                     QFont::Weight weight = QFont::Normal);

} // namespace bramlo
