#pragma once

// The ring a control draws while it has the keyboard.

#include <QColor>
#include <QPainterPath>

class QPainter;

namespace bramlo {

// How wide the keyboard's ring is drawn.
inline constexpr double focusRingWidth = 1.5;

// Strokes `outline` with `color` at `opacity`, unfilled, leaving the painter's
// pen and brush as they were.
void paintFocusRing(QPainter& painter, const QPainterPath& outline, QColor color, float opacity);

} // namespace bramlo
