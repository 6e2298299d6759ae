/*
 * Draws the cartoon face shared by the buddies and the icon: cheeks, two eyes with brows, and a
 * mouth, placed from a FaceLayout in the caller's design units. drawFace is the only entry point.
 * It paints both blushes first, then each eye followed by its brow, then the mouth, so the
 * features sit over the cheeks. Each feature picks its shape from the Expression. Eye.inward tells
 * the lopsided shapes which side is the face's middle, and farNarrowing narrows only the far eye
 * and far cheek.
 */
#include "Face.h"

#include "Ink.h"
#include "Shapes.h"

#include <QPainter>
#include <QRadialGradient>

namespace artgen {
namespace {

// Dark at the top, warm brown below: the eye looks lit from within.
Tone iris() { return {ink::irisTop(), ink::irisBottom()}; }

struct Eye {
    QPointF centre;
    double w;
    double h;
    double inward; // +1 when the face's middle lies to the right of this eye, -1 otherwise
};

void openEye(QPainter& p, const Eye& e) {
    const QPainterPath ball = ellipsePath(e.centre, e.w / 2, e.h / 2);
    fillOutlined(p, ball, iris(), kDetailLine);
    // The one glossy highlight, up and to the right, the same in every eye.
    const QPointF shine = e.centre + QPointF(e.w * 0.16, -e.h * 0.19);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::highlight());
    // The highlight is slightly taller than wide (0.21w by 0.23w), which stays round enough to
    // read as gloss.
    p.drawEllipse(shine, e.w * 0.21, e.w * 0.23);
}

// Sad eyes: the same eye with its upper lid lowered towards the outer corner,
// and the gaze dropped, so it reads as sympathy rather than anger.
void droopyEye(QPainter& p, const Eye& e) {
    // The cut's ends lie at ±0.6w, beyond the eyeball's half-width of 0.5w, so the slanted line
    // crosses the whole ball. With Dav's h of 118, the inner end is about 40 units above centre
    // and the outer end only about 2 above, so the cut slopes down towards the outer corner.
    const double inner = e.centre.x() + e.inward * e.w * 0.6;
    const double outer = e.centre.x() - e.inward * e.w * 0.6;
    const double innerY = e.centre.y() - e.h * 0.34;
    const double outerY = e.centre.y() - e.h * 0.02;

    QPainterPath below;
    below.moveTo(inner, innerY);
    below.lineTo(outer, outerY);
    // The region reaches a full h below the centre, past the ball's bottom at h/2, so the
    // intersection removes only the top outer part.
    below.lineTo(outer, e.centre.y() + e.h);
    below.lineTo(inner, e.centre.y() + e.h);
    below.closeSubpath();

    const QPainterPath ball = ellipsePath(e.centre, e.w / 2, e.h / 2).intersected(below);
    fillOutlined(p, ball, iris(), kDetailLine);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::highlight());
    // The highlight is smaller than the open eye's and is shifted inward and downward, which
    // lowers the gaze.
    p.drawEllipse(e.centre + QPointF(e.w * 0.1 * e.inward, e.h * 0.1), e.w * 0.17, e.w * 0.17);

    QPainterPath lid;
    // The lid is drawn slightly lower than the cut, by 0.06h and 0.04h, so the thick stroke covers
    // the cut edge of the iris.
    lid.moveTo(e.centre.x() + e.inward * e.w * 0.5, innerY + e.h * 0.06);
    lid.lineTo(e.centre.x() - e.inward * e.w * 0.56, outerY + e.h * 0.04);
    strokeLine(p, lid, ink::outline(), kDetailLine * 1.4);
}

// Happy eyes: closed in upward arcs.
void smilingEye(QPainter& p, const Eye& e) {
    const QPointF c = e.centre;
    QPainterPath arc;
    arc.moveTo(c.x() - e.w * 0.5, c.y() + e.h * 0.14);
    // The ends sit 0.14h below the centre and both controls 0.36h above it, so the stroke arches
    // upward.
    arc.cubicTo(c.x() - e.w * 0.4, c.y() - e.h * 0.36, c.x() + e.w * 0.4, c.y() - e.h * 0.36, c.x() + e.w * 0.5,
                c.y() + e.h * 0.14);
    strokeLine(p, arc, ink::irisTop(), e.w * 0.17);
}

// Sleepy eyes: fully closed, lids resting in a soft downward curve with a lash
// at the outer corner. It doubles as the blink frame, so it sits exactly where
// the open eye sits.
void closedEye(QPainter& p, const Eye& e) {
    const QPointF c = e.centre;
    QPainterPath lid;
    lid.moveTo(c.x() - e.w * 0.5, c.y() + e.h * 0.04);
    // The controls here are 0.3h below the centre, so the lid curves downward, the reverse of
    // smilingEye.
    lid.cubicTo(c.x() - e.w * 0.34, c.y() + e.h * 0.3, c.x() + e.w * 0.34, c.y() + e.h * 0.3, c.x() + e.w * 0.5,
                c.y() + e.h * 0.04);
    strokeLine(p, lid, ink::irisTop(), e.w * 0.15);

    // The outer corner is on the side away from inward. The lash goes further outward and 0.1h up
    // from it.
    const double outerX = c.x() - e.inward * e.w * 0.5;
    QPainterPath lash;
    lash.moveTo(outerX, c.y() + e.h * 0.04);
    lash.lineTo(outerX - e.inward * e.w * 0.16, c.y() - e.h * 0.06);
    strokeLine(p, lash, ink::irisTop(), e.w * 0.1);
}

void eye(QPainter& p, const Eye& e, Expression expression) {
    switch (expression) {
    case Expression::Idle:
    // Wave uses the same open eye as idle, so only the brow and mouth change.
    case Expression::Wave: openEye(p, e); break;
    case Expression::Happy: smilingEye(p, e); break;
    case Expression::Sad: droopyEye(p, e); break;
    case Expression::Sleepy: closedEye(p, e); break;
    }
}

void brow(QPainter& p, const Eye& e, Expression expression) {
    const QPointF c = e.centre;
    // By default the brow sits 0.74h above the centre, clear of the eye's top at 0.5h.
    double lift = e.h * 0.74;
    double innerRise = 0;
    double arch = e.h * 0.08;
    if (expression == Expression::Wave || expression == Expression::Happy) {
        lift += e.h * 0.1;
        arch = e.h * 0.12;
    } else if (expression == Expression::Sad) {
        lift += e.h * 0.02;
        // innerRise raises the inner end and lowers the outer end by half of it each, which slants
        // the brow upward towards the middle.
        innerRise = e.h * 0.2;
        arch = e.h * 0.02;
    }
    const double half = e.w * 0.34;
    // For Dav's sad brow with h 118, lift is 89.68 and innerRise is 23.6. The inner end therefore
    // sits about 101.5 units above the centre and the outer end about 77.9.
    const QPointF inner(c.x() + e.inward * half, c.y() - lift - innerRise / 2);
    const QPointF outer(c.x() - e.inward * half, c.y() - lift + innerRise / 2);
    QPainterPath line(outer);
    // A quadratic curve's middle lies halfway to its control point, so offsetting the control by 2
    // × arch raises the brow's middle by exactly arch.
    line.quadTo((inner + outer) / 2 - QPointF(0, arch * 2), inner);
    strokeLine(p, line, ink::brow(), e.h * 0.085);
}

void blush(QPainter& p, QPointF centre, double radius, int alpha) {
    p.save();
    p.translate(centre);
    // The translate comes first, so the 0.6 vertical squash happens about the cheek's centre and
    // turns the circle into a flat oval.
    p.scale(1.0, 0.6);
    QRadialGradient rosy(QPointF(0, 0), radius);
    QColor cheek = ink::cheek();
    cheek.setAlpha(alpha);
    // The colour is solid out to 55 % of the radius and then fades to fully transparent at the
    // rim.
    rosy.setColorAt(0.0, cheek);
    rosy.setColorAt(0.55, cheek);
    cheek.setAlpha(0);
    rosy.setColorAt(1.0, cheek);
    p.setPen(Qt::NoPen);
    p.setBrush(rosy);
    p.drawEllipse(QPointF(0, 0), radius, radius);
    p.restore();
}

void smile(QPainter& p, QPointF m, double width) {
    QPainterPath line;
    // The ends are 0.06w above m and the control 0.46w below, so the curve's middle dips 0.2w
    // below m. For Dav's width of 64, that is 12.8 units.
    line.moveTo(m.x() - width / 2, m.y() - width * 0.06);
    line.quadTo(m.x(), m.y() + width * 0.46, m.x() + width / 2, m.y() - width * 0.06);
    strokeLine(p, line, ink::mouth(), width * 0.17);
}

void frown(QPainter& p, QPointF m, double width) {
    // The frown spans only 0.72 of the width. Its middle works out to 0.03w above m, while its
    // ends sit 0.14w below.
    const double half = width * 0.36;
    QPainterPath line;
    line.moveTo(m.x() - half, m.y() + width * 0.14);
    line.quadTo(m.x(), m.y() - width * 0.2, m.x() + half, m.y() + width * 0.14);
    strokeLine(p, line, ink::mouth(), width * 0.17);
}

// An open smile: a flat-topped "D" turned on its side, with a tongue.
void openSmile(QPainter& p, QPointF m, double width, double depth) {
    const double half = width / 2;
    // The top edge is a shallow curve, and the cubic underneath drops about 0.79 × depth below it
    // at its middle.
    const double top = m.y() - depth * 0.3;
    QPainterPath mouth;
    mouth.moveTo(m.x() - half, top);
    mouth.quadTo(m.x(), top + depth * 0.12, m.x() + half, top);
    mouth.cubicTo(m.x() + half * 0.9, top + depth * 1.05, m.x() - half * 0.9, top + depth * 1.05, m.x() - half, top);
    mouth.closeSubpath();

    p.save();
    // Clipping keeps the tongue ellipse, which reaches past the bottom curve, inside the mouth
    // shape.
    p.setClipPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::mouth());
    p.drawPath(mouth);
    p.setBrush(ink::tongue());
    p.drawEllipse(QPointF(m.x() + half * 0.1, top + depth * 0.92), half * 0.62, depth * 0.38);
    p.restore();
    // The outline is stroked after the restore so it is not clipped to the inside of the mouth.
    strokeLine(p, mouth, ink::outline(), kDetailLine);
}

void mouth(QPainter& p, const FaceLayout& face, Expression expression) {
    const double w = face.mouthWidth;
    switch (expression) {
    case Expression::Idle:
    case Expression::Sleepy: smile(p, face.mouth, w); break;
    // For Dav's width of 64, the wave mouth is 64 × 39.7 and the happy mouth is 83.2 × 51.2.
    case Expression::Wave: openSmile(p, face.mouth, w * 1.0, w * 0.62); break;
    case Expression::Happy: openSmile(p, face.mouth, w * 1.3, w * 0.8); break;
    case Expression::Sad: frown(p, face.mouth, w); break;
    }
}

} // namespace

void drawFace(QPainter& p, const FaceLayout& face, Expression expression) {
    const int rosiness = expression == Expression::Happy ? 215 : 165;
    blush(p, face.farCheek, face.cheekRadius * face.farNarrowing, rosiness);
    blush(p, face.nearCheek, face.cheekRadius, rosiness);

    // The far eye gets inward +1 because its middle lies to its right; every layout shown places
    // farEye left of nearEye.
    const Eye far{face.farEye, face.eye.width() * face.farNarrowing, face.eye.height(), +1};
    const Eye near{face.nearEye, face.eye.width(), face.eye.height(), -1};
    for (const Eye& e : {far, near}) {
        eye(p, e, expression);
        brow(p, e, expression);
    }
    mouth(p, face, expression);
}

} // namespace artgen
