#pragma once

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

class QPainter;

namespace artgen {

// Path builders. Everything is in design units (see Ink.h).
QPainterPath ellipsePath(QPointF centre, double rx, double ry);
QPainterPath roundedRectPath(const QRectF& rect, double radius);
QPainterPath polygonPath(std::initializer_list<QPointF> points);

// A soft-ended tube along a centre line: arms, legs, tails, antenna stalks.
// The result is one simple outline, so it can be filled and outlined like any shape.
QPainterPath tube(const QPainterPath& centreLine, double width);
QPainterPath tube(QPointF from, QPointF control, QPointF to, double width);

// A light and a deep shade of one colour: the two stops of a soft fill.
struct Tone {
    QColor light;
    QColor deep;
};

// The family's two-stop gradients: light at the top (the light comes from above),
// deeper at the bottom of the shape's bounds.
QLinearGradient softFill(const QRectF& bounds, const Tone& tone);
QLinearGradient softFill(const QPainterPath& shape, const Tone& tone);

// Fills a shape with its tone's soft gradient and draws the family outline.
void fillOutlined(QPainter& p, const QPainterPath& shape, const Tone& tone, double outlineWidth = 0);

// Fills a shape and draws the family outline around it.
void fillOutlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, double outlineWidth = 0);
// Strokes a line in the outline colour (or another), round caps and joins.
void strokeLine(QPainter& p, const QPainterPath& line, QColor colour, double width);

// The one soft shadow the figure stands on.
void contactShadow(QPainter& p, QPointF centre, double rx, double ry);
// A soft round glow, for lights and sparkles.
void glow(QPainter& p, QPointF centre, double radius, QColor colour);
// A four-pointed twinkle, in the family's gold.
void sparkle(QPainter& p, QPointF centre, double radius);
// Short curved motion marks beside a waving hand.
void waveMarks(QPainter& p, QPointF hand, double radius);

} // namespace artgen
