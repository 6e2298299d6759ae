// Dav, the default buddy: a friendly little robot. Rounded head with a cream
// visor for a face, a short antenna with a glowing tip, soft metallic greys and
// one warm orange accent (antenna light, ear bolt, heart).
#include "BuddyArt.h"
#include "Face.h"
#include "Ink.h"
#include "Shapes.h"

#include <QPainter>

namespace artgen {
namespace {

QColor metalLight() { return QColor(0xEC, 0xEF, 0xF3); }
QColor metal() { return QColor(0xB4, 0xBC, 0xC7); }
QColor bodyLight() { return QColor(0xD5, 0xDB, 0xE3); }
QColor bodyDeep() { return QColor(0x9A, 0xA4, 0xB2); }
QColor jointLight() { return QColor(0x8C, 0x95, 0xA2); }
QColor jointDeep() { return QColor(0x5F, 0x68, 0x75); }
QColor visorLight() { return QColor(0xFF, 0xFA, 0xF2); }
QColor visorDeep() { return QColor(0xF1, 0xE3, 0xD2); }
QColor accentLight() { return QColor(0xFF, 0xB2, 0x5C); }
QColor accentDeep() { return QColor(0xF0, 0x78, 0x22); }

const QRectF kHead(60, 95, 572, 365);
const QRectF kVisor(128, 126, 486, 292);
const QPointF kAntennaBase(392, 97);
const QPointF kFarShoulder(222, 545);
const QPointF kNearShoulder(528, 545);
constexpr double kArmWidth = 58;
constexpr double kHandRadius = 42;

struct ArmPose {
    QPointF elbow; // the bend of the arm's curve
    QPointF hand;
};

struct Limbs {
    ArmPose far;
    ArmPose near;
};

// Only the arms move between expressions; the body and head never do, so
// switching images mid-animation never makes Dav jump.
Limbs limbsFor(Expression e)
{
    switch (e) {
    case Expression::Wave: return {{{168, 630}, {172, 712}}, {{650, 520}, {666, 320}}};
    case Expression::Happy: return {{{140, 560}, {92, 470}}, {{610, 560}, {672, 462}}};
    case Expression::Sad: return {{{196, 640}, {200, 738}}, {{552, 640}, {550, 738}}};
    case Expression::Idle:
    case Expression::Sleepy: break;
    }
    return {{{168, 630}, {172, 712}}, {{584, 630}, {580, 712}}};
}

void paintArm(QPainter& p, QPointF shoulder, const ArmPose& arm)
{
    const QPainterPath limb = tube(shoulder, arm.elbow, arm.hand, kArmWidth);
    fillOutlined(p, limb, softFill(limb, jointLight(), jointDeep()));
    const QPainterPath mitt = ellipsePath(arm.hand, kHandRadius, kHandRadius);
    fillOutlined(p, mitt, softFill(mitt, metalLight(), metal()));
}

void paintLegs(QPainter& p)
{
    for (double x : {262.0, 420.0}) {
        const QPainterPath leg = roundedRectPath(QRectF(x, 800, 78, 110), 30);
        fillOutlined(p, leg, softFill(leg, jointLight(), jointDeep()));
    }
    // Boots point right, the way Dav faces.
    const QPainterPath farBoot = roundedRectPath(QRectF(236, 872, 124, 64), 32);
    const QPainterPath nearBoot = roundedRectPath(QRectF(398, 872, 142, 64), 32);
    for (const QPainterPath& boot : {farBoot, nearBoot})
        fillOutlined(p, boot, softFill(boot, bodyLight(), bodyDeep()));
}

QPainterPath heartPath(QPointF c, double s)
{
    QPainterPath heart;
    heart.moveTo(c.x(), c.y() + s * 0.9);
    heart.cubicTo(c.x() - s * 1.5, c.y() - s * 0.1, c.x() - s * 0.75, c.y() - s * 1.25, c.x(),
                  c.y() - s * 0.45);
    heart.cubicTo(c.x() + s * 0.75, c.y() - s * 1.25, c.x() + s * 1.5, c.y() - s * 0.1, c.x(),
                  c.y() + s * 0.9);
    heart.closeSubpath();
    return heart;
}

void paintBody(QPainter& p)
{
    const QPainterPath neck = roundedRectPath(QRectF(330, 430, 96, 80), 20);
    fillOutlined(p, neck, softFill(neck, jointLight(), jointDeep()));

    QPainterPath torso;
    torso.moveTo(250, 490);
    torso.lineTo(500, 490);
    torso.cubicTo(560, 490, 572, 530, 572, 600);
    torso.lineTo(566, 770);
    torso.cubicTo(564, 830, 530, 850, 480, 850);
    torso.lineTo(270, 850);
    torso.cubicTo(220, 850, 186, 830, 184, 770);
    torso.lineTo(178, 600);
    torso.cubicTo(178, 530, 190, 490, 250, 490);
    torso.closeSubpath();
    fillOutlined(p, torso, softFill(torso, bodyLight(), bodyDeep()));

    const QPainterPath panel = roundedRectPath(QRectF(322, 580, 176, 150), 44);
    fillOutlined(p, panel, softFill(panel, QColor(0x7E, 0x87, 0x94), QColor(0x5A, 0x62, 0x6E)),
                 kDetailLine);
    glow(p, QPointF(410, 655), 70, QColor(0xFF, 0xB2, 0x5C, 120));
    const QPainterPath heart = heartPath(QPointF(410, 660), 38);
    fillOutlined(p, heart, softFill(heart, accentLight(), accentDeep()), kDetailLine);
}

void paintHead(QPainter& p)
{
    // The ear bolt shows the side of the head: Dav is turned a little to the right.
    const QPainterPath ear = ellipsePath(QPointF(64, 286), 40, 64);
    fillOutlined(p, ear, softFill(ear, accentLight(), accentDeep()));

    const QPainterPath head = roundedRectPath(kHead, 150);
    fillOutlined(p, head, softFill(head, metalLight(), metal()));
    // The darker band on the left is the side of the head, turned away from us.
    p.save();
    p.setClipPath(head);
    QPainterPath side;
    side.moveTo(40, 80);
    side.lineTo(112, 80);
    side.cubicTo(96, 200, 96, 360, 112, 480);
    side.lineTo(40, 480);
    side.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(side, metal(), QColor(0x8E, 0x97, 0xA4)));
    p.drawPath(side);
    p.restore();
    strokeLine(p, roundedRectPath(kHead, 150), ink::outline(), kOutline);

    const QPainterPath visor = roundedRectPath(kVisor, 110);
    fillOutlined(p, visor, softFill(visor, visorLight(), visorDeep()), kDetailLine * 1.3);

    // A soft sheen across the top of the visor sells it as glass.
    QPainterPath sheen;
    sheen.moveTo(186, 168);
    sheen.quadTo(266, 140, 356, 142);
    strokeLine(p, sheen, QColor(255, 255, 255, 200), 16);
}

void paintAntenna(QPainter& p, Expression e)
{
    // Sad droops the stalk; happy and wave light the tip up brighter.
    const bool droop = e == Expression::Sad;
    const QPointF tip = droop ? QPointF(468, 76) : QPointF(404, 54);
    const QPointF bend = droop ? QPointF(402, 44) : QPointF(396, 76);
    const QPainterPath stalk = tube(kAntennaBase, bend, tip, 18);
    fillOutlined(p, stalk, softFill(stalk, jointLight(), jointDeep()), kDetailLine);

    const bool bright = e == Expression::Wave || e == Expression::Happy;
    if (!droop)
        glow(p, tip, bright ? 42 : 34, QColor(0xFF, 0xB2, 0x5C, bright ? 190 : 120));
    const QPainterPath bulb = ellipsePath(tip, 23, 23);
    const QColor light = droop ? QColor(0xE8, 0xB8, 0x90) : accentLight();
    const QColor deep = droop ? QColor(0xC6, 0x8A, 0x5E) : accentDeep();
    fillOutlined(p, bulb, softFill(bulb, light, deep), kDetailLine * 1.2);
}

FaceLayout davFace()
{
    FaceLayout face;
    face.farEye = QPointF(318, 268);
    face.nearEye = QPointF(496, 268);
    face.eye = QSizeF(92, 118);
    face.mouth = QPointF(412, 356);
    face.mouthWidth = 64;
    face.farCheek = QPointF(248, 340);
    face.nearCheek = QPointF(562, 340);
    face.cheekRadius = 42;
    return face;
}

void paintExtras(QPainter& p, Expression e, const Limbs& limbs)
{
    if (e == Expression::Wave)
        waveMarks(p, limbs.near.hand, kHandRadius);
    if (e == Expression::Happy) {
        sparkle(p, QPointF(130, 70), 34);
        sparkle(p, QPointF(672, 150), 40);
        sparkle(p, QPointF(720, 330), 22);
    }
}

void paintDav(QPainter& p, Expression e)
{
    const Limbs limbs = limbsFor(e);
    contactShadow(p, QPointF(388, 940), 250, 30);
    paintArm(p, kFarShoulder, limbs.far);
    paintLegs(p);
    paintBody(p);
    paintAntenna(p, e);
    paintHead(p);
    drawFace(p, davFace(), e);
    paintArm(p, kNearShoulder, limbs.near);
    paintExtras(p, e, limbs);
}

} // namespace

BuddyArt davArt()
{
    return {"dav", 461, 601, 1, QRectF(0.12, 0.10, 0.66, 0.32), paintDav};
}

} // namespace artgen
