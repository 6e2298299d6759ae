/*
 * Builds the family's paths in design units and paints them with one shared look. The path
 * builders return plain QPainterPaths, and tube turns a centre line into a single outline that
 * fills like any shape. softFill makes the two-stop slanted gradient; the Tone overload of
 * fillOutlined wraps it in a brush and hands it to the QBrush overload. fillOutlined, strokeLine
 * and glow set the painter's pen and brush and leave them set, so later drawing must set its own;
 * contactShadow saves and restores because it also changes the transform.
 */
#include "Shapes.h"

#include "Ink.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QRadialGradient>

namespace artgen {

QPainterPath ellipsePath(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath roundedRectPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The first point starts the path and each later one adds a straight edge; closeSubpath then joins
// the last point back to the first, so three points give a triangle.
QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) path.moveTo(point);
        else path.lineTo(point);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath tube(const QPainterPath& centreLine, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroker's raw outline overlaps itself on curves; simplifying it leaves
    // one clean contour, so the outline pen never draws seams inside the tube.
    return stroker.createStroke(centreLine).simplified();
}

// One quadratic curve: the tube bends toward control without passing through it, and the round
// caps reach half the width past each end.
QPainterPath tube(QPointF from, QPointF control, QPointF to, double width) {
    QPainterPath line(from);
    line.quadTo(control, to);
    return tube(line, width);
}

// The gradient axis runs from 30 % across the top edge to 60 % across the bottom, so for bounds
// (0,0,100,200) it goes from (30,0) to (60,200).
QLinearGradient softFill(const QRectF& bounds, const Tone& tone) {
    // Slightly slanted, as if lit from the upper left.
    QLinearGradient gradient(bounds.topLeft() + QPointF(bounds.width() * 0.3, 0),
                             bounds.bottomLeft() + QPointF(bounds.width() * 0.6, 0));
    gradient.setColorAt(0, tone.light);
    gradient.setColorAt(1, tone.deep);
    return gradient;
}

QLinearGradient softFill(const QPainterPath& shape, const Tone& tone) { return softFill(shape.boundingRect(), tone); }

void fillOutlined(QPainter& p, const QPainterPath& shape, const Tone& tone, double outlineWidth) {
    fillOutlined(p, shape, QBrush(softFill(shape, tone)), outlineWidth);
}

void fillOutlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, double outlineWidth) {
    // Zero or a negative width, the default, means the family weight kOutline.
    const double width = outlineWidth > 0 ? outlineWidth : kOutline;
    p.setPen(QPen(ink::outline(), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
}

void strokeLine(QPainter& p, const QPainterPath& line, QColor colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
}

void contactShadow(QPainter& p, QPointF centre, double rx, double ry) {
    p.save();
    p.translate(centre);
    // Scaling y by ry/rx squashes the circle drawn below into an ellipse rx wide and ry tall,
    // which a radial gradient alone cannot shape; for 240 and 30 the factor is 0.125, and rx must
    // not be zero.
    p.scale(1.0, ry / rx);
    QRadialGradient shade(QPointF(0, 0), rx);
    // The outline brown fades from alpha 86 at the centre to 52 at 55 % of the radius and to
    // nothing at the rim.
    shade.setColorAt(0.0, QColor(0x3D, 0x27, 0x23, 86));
    shade.setColorAt(0.55, QColor(0x3D, 0x27, 0x23, 52));
    shade.setColorAt(1.0, QColor(0x3D, 0x27, 0x23, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

void glow(QPainter& p, QPointF centre, double radius, QColor colour) {
    QRadialGradient halo(centre, radius);
    QColor edge = colour;
    // Same colour at zero alpha, so the glow fades out rather than darkening toward black.
    edge.setAlpha(0);
    halo.setColorAt(0, colour);
    halo.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius, radius);
}

void sparkle(QPainter& p, QPointF centre, double radius) {
    const double x = centre.x();
    const double y = centre.y();
    // The curve controls sit this close to the centre and pull each side inward, giving four sharp
    // points; radius 30 gives a pinch of 4.8.
    const double pinch = radius * 0.16;
    QPainterPath star;
    star.moveTo(x, y - radius);
    star.quadTo(x + pinch, y - pinch, x + radius, y);
    star.quadTo(x + pinch, y + pinch, x, y + radius);
    star.quadTo(x - pinch, y + pinch, x - radius, y);
    star.quadTo(x - pinch, y - pinch, x, y - radius);
    star.closeSubpath();
    fillOutlined(p, star, Tone{ink::sparkle(), ink::sparkleDeep()}, kDetailLine * 0.8);
}

void waveMarks(QPainter& p, QPointF hand, double radius) {
    for (int i = 0; i < 2; ++i) {
        // Two arcs at 1.45 and 1.83 times the hand radius; for 38 that is about 55 and 70. Each
        // starts at 35 degrees and sweeps 50 degrees clockwise, so both sit to the right of the
        // hand.
        const double r = radius * (1.45 + 0.38 * i);
        QPainterPath arc;
        arc.arcMoveTo(QRectF(hand.x() - r, hand.y() - r, 2 * r, 2 * r), 35);
        arc.arcTo(QRectF(hand.x() - r, hand.y() - r, 2 * r, 2 * r), 35, -50);
        strokeLine(p, arc, ink::outline(), kDetailLine);
    }
}

} // namespace artgen
