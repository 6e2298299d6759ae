#pragma once

// The one UI typeface, Inter, at sizes in logical pixels: a 13-pixel label is
// 13 logical pixels tall at any density. Emoji in the buddies' lines come from
// Noto Color Emoji.

#include <QFont>
#include <QPainter>
#include <QString>

namespace bramlo {

inline constexpr const char* uiFontFamily = "Inter";
inline constexpr const char* emojiFontFamily = "Noto Color Emoji";

QFont bramloFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Text whose digits all take the width of the widest digit, so that a changing
// count does not make its neighbours shift. Other characters keep their own advance.
double tabularTextWidth(const QString& text, const QFont& font);
// Draws with the painter's pen, the baseline starting at `origin`.
void drawTabularText(QPainter& painter, const QPointF& origin, const QString& text, const QFont& font);

} // namespace bramlo
