#pragma once

// The engine's toolkit-free drawing values as Qt sees them.

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/BuddyPalette.h"
#include "BuddyCore/BuddyPath.h"
#include "BuddyCore/RGBA.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QWidget;

namespace bramlo {

// Parts fill with the non-zero rule; Qt's paths default to even-odd, which
// would open holes wherever two pieces of one part overlap.
QPainterPath toQPainterPath(const BuddyPath& path, Qt::FillRule rule = Qt::WindingFill);

inline QColor toQColor(const RGBA& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}
inline QPointF toQPointF(Point p) { return {p.x, p.y}; }
inline QRectF toQRectF(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
inline Rect toRect(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The appearance a widget is shown in: dark when its window colour is dark.
// Qt widgets inherit their palette from their parents, so this follows an
// appearance set anywhere above them.
ColorScheme colorScheme(const QWidget& widget);

} // namespace bramlo
