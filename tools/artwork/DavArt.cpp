// Dav, the default buddy: a friendly little robot. Rounded head with a cream
// visor for a face, a short antenna with a glowing tip, soft metallic greys and
// one warm orange accent (antenna light, ear bolt, heart).
#include "BuddyArt.h"
#include "Face.h"
#include "Ink.h"
#include "Limbs.h"
#include "Shapes.h"

#include "characters/DavCharacter/DavArtwork.h"

#include <QPainter>

namespace artgen {
namespace {

Tone headMetal() { return {QColor(0xEC, 0xEF, 0xF3), QColor(0xB4, 0xBC, 0xC7)}; }
Tone sideMetal() { return {QColor(0xB4, 0xBC, 0xC7), QColor(0x8E, 0x97, 0xA4)}; }
Tone bodyMetal() { return {QColor(0xD5, 0xDB, 0xE3), QColor(0x9A, 0xA4, 0xB2)}; }
Tone joint() { return {QColor(0x8C, 0x95, 0xA2), QColor(0x5F, 0x68, 0x75)}; }
Tone panel() { return {QColor(0x7E, 0x87, 0x94), QColor(0x5A, 0x62, 0x6E)}; }
Tone visor() { return {QColor(0xFF, 0xFA, 0xF2), QColor(0xF1, 0xE3, 0xD2)}; }
Tone accent() { return {QColor(0xFF, 0xB2, 0x5C), QColor(0xF0, 0x78, 0x22)}; }
Tone dimAccent() { return {QColor(0xE8, 0xB8, 0x90), QColor(0xC6, 0x8A, 0x5E)}; }
QColor accentGlow(int alpha) { return QColor(0xFF, 0xB2, 0x5C, alpha); }

const QRectF kHead(60, 95, 572, 365);
constexpr double kHeadRadius = 150;
const QRectF kVisor(128, 126, 486, 292);
const QPointF kAntennaBase(392, 97);
const QPointF kFarShoulder(222, 545);
const QPointF kNearShoulder(528, 545);

ArmLook armLook() { return {58, joint(), 42, headMetal()}; }

struct Arms {
    Arm far;
    Arm near;
};

// Only the arms move between expressions; the body and head never do, so
// switching images mid-animation never makes Dav jump.
Arms armsFor(Expression e) {
    const Arm farDown{kFarShoulder, {168, 630}, {172, 712}};
    switch (e) {
    case Expression::Wave: return {farDown, {kNearShoulder, {650, 520}, {666, 320}}};
    case Expression::Happy: return {{kFarShoulder, {140, 560}, {92, 470}}, {kNearShoulder, {610, 560}, {672, 462}}};
    case Expression::Sad: return {{kFarShoulder, {196, 640}, {200, 738}}, {kNearShoulder, {552, 640}, {550, 738}}};
    case Expression::Idle:
    case Expression::Sleepy: break;
    }
    return {farDown, {kNearShoulder, {584, 630}, {580, 712}}};
}

void paintLegs(QPainter& p) {
    for (double x : {262.0, 420.0}) fillOutlined(p, roundedRectPath(QRectF(x, 800, 78, 110), 30), joint());
    // Boots point right, the way Dav faces.
    fillOutlined(p, roundedRectPath(QRectF(236, 872, 124, 64), 32), bodyMetal());
    fillOutlined(p, roundedRectPath(QRectF(398, 872, 142, 64), 32), bodyMetal());
}

QPainterPath heartPath(QPointF c, double s) {
    QPainterPath heart;
    heart.moveTo(c.x(), c.y() + s * 0.9);
    heart.cubicTo(c.x() - s * 1.5, c.y() - s * 0.1, c.x() - s * 0.75, c.y() - s * 1.25, c.x(), c.y() - s * 0.45);
    heart.cubicTo(c.x() + s * 0.75, c.y() - s * 1.25, c.x() + s * 1.5, c.y() - s * 0.1, c.x(), c.y() + s * 0.9);
    heart.closeSubpath();
    return heart;
}

QPainterPath torsoPath() {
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
    return torso;
}

void paintBody(QPainter& p) {
    fillOutlined(p, roundedRectPath(QRectF(330, 430, 96, 80), 20), joint());
    fillOutlined(p, torsoPath(), bodyMetal());
    // The chest light: a warm heart glowing through a dark panel.
    fillOutlined(p, roundedRectPath(QRectF(322, 580, 176, 150), 44), panel(), kDetailLine);
    glow(p, QPointF(410, 655), 70, accentGlow(120));
    fillOutlined(p, heartPath(QPointF(410, 660), 38), accent(), kDetailLine);
}

void paintHead(QPainter& p) {
    // The ear bolt and the darker band beside it are the side of the head:
    // Dav is turned a little to the right.
    fillOutlined(p, ellipsePath(QPointF(64, 286), 40, 64), accent());
    const QPainterPath head = roundedRectPath(kHead, kHeadRadius);
    fillOutlined(p, head, headMetal());
    QPainterPath side;
    side.moveTo(40, 80);
    side.lineTo(112, 80);
    side.cubicTo(96, 200, 96, 360, 112, 480);
    side.lineTo(40, 480);
    side.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(side, sideMetal()));
    p.drawPath(side.intersected(head));
    strokeLine(p, head, ink::outline(), kOutline);

    fillOutlined(p, roundedRectPath(kVisor, 110), visor(), kDetailLine * 1.3);
    // A soft sheen across the top of the visor sells it as glass.
    QPainterPath sheen(QPointF(186, 168));
    sheen.quadTo(266, 140, 356, 142);
    strokeLine(p, sheen, QColor(255, 255, 255, 200), 16);
}

void paintAntenna(QPainter& p, Expression e) {
    // Sad bends the stalk over and dims the light; happy and wave make it glow brighter.
    const bool droop = e == Expression::Sad;
    const QPointF tip = droop ? QPointF(466, 62) : QPointF(404, 54);
    const QPointF bend = droop ? QPointF(386, 8) : QPointF(396, 76);
    fillOutlined(p, tube(kAntennaBase, bend, tip, 18), joint(), kDetailLine);

    const bool bright = e == Expression::Wave || e == Expression::Happy;
    if (!droop) glow(p, tip, bright ? 42 : 34, accentGlow(bright ? 190 : 120));
    fillOutlined(p, ellipsePath(tip, 23, 23), droop ? dimAccent() : accent(), kDetailLine * 1.2);
}

FaceLayout davFace() {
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

void paintExtras(QPainter& p, Expression e, const Arms& arms) {
    if (e == Expression::Wave) waveMarks(p, arms.near.hand, armLook().handRadius);
    if (e == Expression::Happy) {
        sparkle(p, QPointF(130, 70), 34);
        sparkle(p, QPointF(672, 150), 40);
        sparkle(p, QPointF(720, 330), 22);
    }
}

void paintDav(QPainter& p, Expression e) {
    const Arms arms = armsFor(e);
    contactShadow(p, QPointF(388, 940), 250, 30);
    paintArm(p, arms.far, armLook());
    paintLegs(p);
    paintBody(p);
    paintAntenna(p, e);
    paintHead(p);
    drawFace(p, davFace(), e);
    paintArm(p, arms.near, armLook());
    paintExtras(p, e, arms);
}

} // namespace

BuddyArt davArt() { return artFor(bramlo::davArtwork, paintDav); }

} // namespace artgen
