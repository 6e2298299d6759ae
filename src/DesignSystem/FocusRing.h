#pragma once

// The ring a control draws while it has the keyboard. It takes the focus
// ring's own colour, which stands out at least 3:1 from the glass in light
// and in dark whatever shows through the glass, and never the brand teal,
// which is lost on the light glass and on the teal fills of ticked boxes and
// prominent buttons.

#include "DesignSystem/AppearanceColor.h"

#include <QPainterPath>
#include <QRectF>

#include <functional>

class QPainter;
class QWidget;

namespace bramlo {

// How wide the keyboard's ring is drawn.
inline constexpr double focusRingWidth = 2;
// The gap between a control's edge and a ring drawn around it.
inline constexpr double focusRingGap = 1.5;
// How far a ring drawn around a control reaches beyond the control's edge.
inline constexpr double focusRingReach = focusRingGap + focusRingWidth;

// A deep teal on light surfaces, a bright one on dark surfaces.
const AppearanceColor& focusRingColor();

// Strokes `outline` in the ring's colour for the current appearance, unfilled,
// leaving the painter's pen and brush as they were.
void strokeFocusRing(QPainter& painter, const QPainterPath& outline);

// The outline of a ring around the ellipse that fills `rect`, at the ring's
// gap; stroked with focusRingWidth it stays within focusRingReach of `rect`.
QPainterPath ellipseRingAround(const QRectF& rect);
// The same around a rectangle with continuous corners of `radius`: the ring's
// corners follow the shape's, widened by the gap. A radius of half the
// height makes a capsule's ring.
QPainterPath roundedRingAround(const QRectF& rect, double radius);

// Gives `control` the program's ring, drawn whole outside the control while
// it has the keyboard: neither the control's bounds nor those of a parent
// that hugs it cut it off. The ring is a widget made on first focus in the
// control's parent, or the nearest ancestor with room for it: it follows the
// control, takes no pointer and is no part of what assistive technology sees.
// A click that gives the control the keyboard shows no ring until a key is
// pressed on it; every other way of getting there shows it at once.
// `outline` gives the ring's path for the control's rectangle in the ring
// widget's coordinates.
void drawFocusRingOutside(QWidget* control, std::function<QPainterPath(const QRectF& control)> outline);

} // namespace bramlo
