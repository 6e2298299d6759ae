// Veda, the polished personal assistant: a neat plum bob with a bun, a deep
// teal coat with a gold scarf, and a sparkle on her hair clip. Calm and warm.
#include "BuddyArt.h"
#include "Face.h"
#include "Ink.h"
#include "Limbs.h"
#include "Shapes.h"

#include "characters/VedaCharacter/VedaArtwork.h"

#include <QPainter>

#include <tuple>

namespace artgen {
namespace {

Tone hair() { return {QColor(0x8E, 0x4C, 0x8C), QColor(0x52, 0x27, 0x5A)}; }
Tone coat() { return {QColor(0x34, 0xA8, 0xA2), QColor(0x17, 0x63, 0x64)}; }
Tone gold() { return {QColor(0xFF, 0xD9, 0x7A), QColor(0xE0, 0xA9, 0x3A)}; }
Tone boots() { return {QColor(0x6B, 0x3A, 0x6E), QColor(0x3F, 0x1F, 0x45)}; }
Tone skin() { return {ink::skin(), ink::skinShade()}; }

const QPointF kFarShoulder(262, 612);
const QPointF kNearShoulder(530, 612);

ArmLook armLook() { return {62, coat(), 36, skin()}; }

struct Arms {
    Arm far;
    Arm near;
    bool farOverCoat = false; // hands folded in front are drawn over the coat
};

// Only her arms change between expressions: head and body stay put so the
// images can be swapped mid-animation.
Arms armsFor(Expression e) {
    const Arm farDown{kFarShoulder, {196, 700}, {186, 786}};
    switch (e) {
    case Expression::Wave: return {farDown, {kNearShoulder, {660, 600}, {690, 420}}};
    // Delighted: both hands up in a little cheer.
    case Expression::Happy: return {{kFarShoulder, {170, 640}, {128, 560}}, {kNearShoulder, {620, 640}, {664, 556}}};
    // Sad: hands folded low in front.
    case Expression::Sad:
        return {{kFarShoulder, {300, 790}, {384, 800}}, {kNearShoulder, {500, 790}, {430, 806}}, true};
    case Expression::Idle:
    case Expression::Sleepy: break;
    }
    return {farDown, {kNearShoulder, {604, 700}, {612, 786}}};
}

void paintLegs(QPainter& p) {
    for (double x : {300.0, 420.0}) fillOutlined(p, roundedRectPath(QRectF(x, 840, 64, 70), 24), boots());
    fillOutlined(p, roundedRectPath(QRectF(282, 884, 104, 54), 27), boots());
    fillOutlined(p, roundedRectPath(QRectF(404, 884, 124, 54), 27), boots());
}

void paintCoat(QPainter& p) {
    QPainterPath shape;
    shape.moveTo(300, 560);
    shape.lineTo(500, 560);
    shape.cubicTo(560, 560, 580, 610, 590, 680);
    shape.lineTo(618, 820);
    shape.cubicTo(624, 858, 600, 870, 570, 870);
    shape.lineTo(230, 870);
    shape.cubicTo(198, 870, 176, 858, 182, 820);
    shape.lineTo(210, 680);
    shape.cubicTo(220, 610, 240, 560, 300, 560);
    shape.closeSubpath();
    fillOutlined(p, shape, coat());

    // The coat's front edge and two gold buttons.
    QPainterPath seam(QPointF(430, 610));
    seam.cubicTo(436, 700, 440, 780, 444, 866);
    strokeLine(p, seam, ink::outline(), kDetailLine);
    for (double y : {690.0, 780.0}) fillOutlined(p, ellipsePath(QPointF(468, y), 15, 15), gold(), kDetailLine);
}

void paintScarf(QPainter& p) {
    QPainterPath band;
    band.moveTo(262, 560);
    band.cubicTo(320, 610, 470, 614, 540, 556);
    band.cubicTo(552, 580, 548, 600, 530, 612);
    band.cubicTo(460, 650, 330, 648, 268, 610);
    band.cubicTo(248, 596, 248, 574, 262, 560);
    band.closeSubpath();
    fillOutlined(p, band, gold());

    // A tidy knot at the front with two short tails.
    fillOutlined(p, polygonPath({{462, 624}, {498, 630}, {470, 728}, {440, 706}}), gold(), kOutline * 0.8);
    fillOutlined(p, polygonPath({{474, 622}, {522, 622}, {540, 716}, {500, 700}}), gold(), kOutline * 0.8);
    fillOutlined(p, ellipsePath(QPointF(490, 618), 34, 28), gold());
}

void paintBackHair(QPainter& p) {
    // The bun sits at the back of the head, which is to the left: she faces right.
    fillOutlined(p, ellipsePath(QPointF(170, 110), 78, 74), hair());
    fillOutlined(p, roundedRectPath(QRectF(196, 132, 58, 38), 16), gold(), kDetailLine);

    QPainterPath bob;
    bob.moveTo(156, 600);
    bob.cubicTo(90, 560, 64, 430, 70, 330);
    bob.cubicTo(78, 170, 200, 56, 380, 52);
    bob.cubicTo(560, 50, 668, 160, 664, 320);
    bob.cubicTo(662, 400, 650, 460, 624, 500);
    bob.lineTo(400, 520);
    bob.closeSubpath();
    fillOutlined(p, bob, hair());
}

void paintFace(QPainter& p) {
    fillOutlined(p, roundedRectPath(QRectF(350, 500, 100, 80), 30), Tone{ink::skinShade(), ink::skinShade()});
    QPainterPath face;
    face.moveTo(140, 320);
    face.cubicTo(140, 200, 240, 150, 380, 150);
    face.cubicTo(540, 150, 618, 220, 620, 340);
    face.cubicTo(622, 440, 560, 540, 420, 552);
    face.cubicTo(270, 560, 140, 470, 140, 320);
    face.closeSubpath();
    fillOutlined(p, face, skin());
}

// The fringe's lower edge, the only part of it that gets an outline: its top
// follows the back hair, and outlining both would draw a double line.
QPainterPath fringeEdge() {
    // Parted on the left and swept to the right, the way she looks, ending in
    // a few soft locks over the forehead.
    QPainterPath edge(QPointF(644, 404));
    edge.cubicTo(626, 306, 580, 226, 500, 204);
    edge.quadTo(470, 212, 452, 236);
    edge.quadTo(436, 204, 400, 194);
    edge.quadTo(372, 206, 356, 228);
    edge.quadTo(340, 200, 300, 198);
    edge.cubicTo(246, 214, 196, 280, 176, 352);
    edge.cubicTo(168, 380, 164, 410, 164, 444);
    return edge;
}

void paintFringe(QPainter& p) {
    QPainterPath fringe = fringeEdge();
    fringe.cubicTo(110, 420, 86, 300, 112, 210);
    fringe.cubicTo(150, 100, 260, 56, 380, 56);
    fringe.cubicTo(540, 56, 662, 150, 660, 300);
    fringe.cubicTo(660, 340, 654, 380, 644, 404);
    fringe.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(fringe, hair()));
    p.drawPath(fringe);
    strokeLine(p, fringeEdge(), ink::outline(), kOutline);

    // Strands flowing from the parting, and one soft shine, so the plum reads
    // as hair rather than a hat.
    for (const auto& [from, control, to] : {std::tuple{QPointF(236, 150), QPointF(380, 118), QPointF(548, 178)},
                                            std::tuple{QPointF(212, 196), QPointF(300, 160), QPointF(380, 168)}}) {
        QPainterPath strand(from);
        strand.quadTo(control, to);
        strokeLine(p, strand, hair().deep, kDetailLine);
    }
    QPainterPath shine(QPointF(250, 112));
    shine.quadTo(340, 86, 440, 96);
    strokeLine(p, shine, QColor(255, 255, 255, 80), 16);
}

void paintHairClip(QPainter& p) {
    p.save();
    p.translate(543, 157);
    p.rotate(28);
    fillOutlined(p, roundedRectPath(QRectF(-43, -15, 86, 30), 15), gold(), kDetailLine);
    p.restore();
}

FaceLayout vedaFace() {
    FaceLayout face;
    face.farEye = QPointF(322, 356);
    face.nearEye = QPointF(500, 356);
    face.eye = QSizeF(94, 120);
    face.mouth = QPointF(416, 456);
    face.mouthWidth = 58;
    face.farCheek = QPointF(252, 432);
    face.nearCheek = QPointF(566, 432);
    face.cheekRadius = 40;
    return face;
}

void paintSparkles(QPainter& p, Expression e, const Arms& arms) {
    // The clip always twinkles a little, except when she's sad; happy fills
    // the air with sparkles.
    if (e != Expression::Sad) sparkle(p, QPointF(612, 118), 30);
    if (e == Expression::Wave) waveMarks(p, arms.near.hand, armLook().handRadius);
    if (e == Expression::Happy) {
        sparkle(p, QPointF(716, 262), 42);
        sparkle(p, QPointF(60, 300), 30);
        sparkle(p, QPointF(700, 470), 24);
        sparkle(p, QPointF(320, 36), 18);
    }
}

void paintVeda(QPainter& p, Expression e) {
    const Arms arms = armsFor(e);
    contactShadow(p, QPointF(404, 940), 240, 30);
    paintBackHair(p);
    paintLegs(p);
    if (!arms.farOverCoat) paintArm(p, arms.far, armLook());
    paintCoat(p);
    if (arms.farOverCoat) paintArm(p, arms.far, armLook());
    paintFace(p);
    paintScarf(p);
    paintFringe(p);
    paintHairClip(p);
    drawFace(p, vedaFace(), e);
    paintArm(p, arms.near, armLook());
    paintSparkles(p, e, arms);
}

} // namespace

BuddyArt vedaArt() { return artFor(bramlo::vedaArtwork, paintVeda); }

} // namespace artgen
