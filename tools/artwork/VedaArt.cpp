// Veda, the polished personal assistant: a neat plum bob with a bun, a deep
// teal coat with a gold scarf, and a sparkle on her hair clip. Calm and warm.
#include "BuddyArt.h"
#include "Face.h"
#include "Ink.h"
#include "Shapes.h"

#include <QPainter>

#include <tuple>

namespace artgen {
namespace {

QColor hairLight() { return QColor(0x8E, 0x4C, 0x8C); }
QColor hairDeep() { return QColor(0x52, 0x27, 0x5A); }
QColor coatLight() { return QColor(0x34, 0xA8, 0xA2); }
QColor coatDeep() { return QColor(0x17, 0x63, 0x64); }
QColor goldLight() { return QColor(0xFF, 0xD9, 0x7A); }
QColor goldDeep() { return QColor(0xE0, 0xA9, 0x3A); }
QColor bootLight() { return QColor(0x6B, 0x3A, 0x6E); }
QColor bootDeep() { return QColor(0x3F, 0x1F, 0x45); }

const QPointF kFarShoulder(262, 612);
const QPointF kNearShoulder(530, 612);
constexpr double kSleeveWidth = 62;
constexpr double kHandRadius = 36;

struct ArmPose {
    QPointF elbow;
    QPointF hand;
    bool overCoat = false; // a hand folded in front is drawn over the coat
};

struct Limbs {
    ArmPose far;
    ArmPose near;
};

// Only her arms change between expressions: head and body stay put so the
// images can be swapped mid-animation.
Limbs limbsFor(Expression e)
{
    switch (e) {
    case Expression::Wave: return {{{196, 700}, {186, 786}}, {{660, 600}, {690, 420}}};
    // Delighted: both hands up in a little cheer.
    case Expression::Happy: return {{{170, 640}, {128, 560}}, {{620, 640}, {664, 556}}};
    // Sad: hands folded low in front, shoulders in.
    case Expression::Sad: return {{{300, 790}, {384, 800}, true}, {{500, 790}, {430, 806}}};
    case Expression::Idle:
    case Expression::Sleepy: break;
    }
    return {{{196, 700}, {186, 786}}, {{604, 700}, {612, 786}}};
}

void paintArm(QPainter& p, QPointF shoulder, const ArmPose& arm)
{
    const QPainterPath sleeve = tube(shoulder, arm.elbow, arm.hand, kSleeveWidth);
    fillOutlined(p, sleeve, softFill(sleeve, coatLight(), coatDeep()));
    const QPainterPath hand = ellipsePath(arm.hand, kHandRadius, kHandRadius);
    fillOutlined(p, hand, softFill(hand, ink::skin(), ink::skinShade()));
}

void paintLegs(QPainter& p)
{
    for (double x : {300.0, 420.0}) {
        const QPainterPath leg = roundedRectPath(QRectF(x, 840, 64, 70), 24);
        fillOutlined(p, leg, softFill(leg, bootLight(), bootDeep()));
    }
    const QPainterPath farBoot = roundedRectPath(QRectF(282, 884, 104, 54), 27);
    const QPainterPath nearBoot = roundedRectPath(QRectF(404, 884, 124, 54), 27);
    for (const QPainterPath& boot : {farBoot, nearBoot})
        fillOutlined(p, boot, softFill(boot, bootLight(), bootDeep()));
}

void paintCoat(QPainter& p)
{
    QPainterPath coat;
    coat.moveTo(300, 560);
    coat.lineTo(500, 560);
    coat.cubicTo(560, 560, 580, 610, 590, 680);
    coat.lineTo(618, 820);
    coat.cubicTo(624, 858, 600, 870, 570, 870);
    coat.lineTo(230, 870);
    coat.cubicTo(198, 870, 176, 858, 182, 820);
    coat.lineTo(210, 680);
    coat.cubicTo(220, 610, 240, 560, 300, 560);
    coat.closeSubpath();
    fillOutlined(p, coat, softFill(coat, coatLight(), coatDeep()));

    // The coat's front edge and two gold buttons.
    QPainterPath seam(QPointF(430, 610));
    seam.cubicTo(436, 700, 440, 780, 444, 866);
    strokeLine(p, seam, ink::outline(), kDetailLine);
    for (double y : {690.0, 780.0}) {
        const QPainterPath button = ellipsePath(QPointF(468, y), 15, 15);
        fillOutlined(p, button, softFill(button, goldLight(), goldDeep()), kDetailLine);
    }
}

void paintScarf(QPainter& p)
{
    QPainterPath band;
    band.moveTo(262, 560);
    band.cubicTo(320, 610, 470, 614, 540, 556);
    band.cubicTo(552, 580, 548, 600, 530, 612);
    band.cubicTo(460, 650, 330, 648, 268, 610);
    band.cubicTo(248, 596, 248, 574, 262, 560);
    band.closeSubpath();
    fillOutlined(p, band, softFill(band, goldLight(), goldDeep()));

    // A tidy knot at the front with two short tails.
    const QPainterPath tailA = polygonPath({{474, 622}, {522, 622}, {540, 716}, {500, 700}});
    const QPainterPath tailB = polygonPath({{462, 624}, {498, 630}, {470, 728}, {440, 706}});
    for (const QPainterPath& tail : {tailB, tailA})
        fillOutlined(p, tail, softFill(tail, goldLight(), goldDeep()), kOutline * 0.8);
    const QPainterPath knot = ellipsePath(QPointF(490, 618), 34, 28);
    fillOutlined(p, knot, softFill(knot, goldLight(), goldDeep()));
}

void paintBackHair(QPainter& p)
{
    // The bun sits at the back of the head, which is to the left: she faces right.
    const QPainterPath bun = ellipsePath(QPointF(170, 110), 78, 74);
    fillOutlined(p, bun, softFill(bun, hairLight(), hairDeep()));
    const QPainterPath tie = roundedRectPath(QRectF(196, 132, 58, 38), 16);
    fillOutlined(p, tie, softFill(tie, goldLight(), goldDeep()), kDetailLine);

    QPainterPath hair;
    hair.moveTo(156, 600);
    hair.cubicTo(90, 560, 64, 430, 70, 330);
    hair.cubicTo(78, 170, 200, 56, 380, 52);
    hair.cubicTo(560, 50, 668, 160, 664, 320);
    hair.cubicTo(662, 400, 650, 460, 624, 500);
    hair.lineTo(400, 520);
    hair.closeSubpath();
    fillOutlined(p, hair, softFill(hair, hairLight(), hairDeep()));
}

void paintFace(QPainter& p)
{
    const QPainterPath neck = roundedRectPath(QRectF(350, 500, 100, 80), 30);
    fillOutlined(p, neck, softFill(neck, ink::skinShade(), ink::skinShade()));

    QPainterPath face;
    face.moveTo(140, 320);
    face.cubicTo(140, 200, 240, 150, 380, 150);
    face.cubicTo(540, 150, 618, 220, 620, 340);
    face.cubicTo(622, 440, 560, 540, 420, 552);
    face.cubicTo(270, 560, 140, 470, 140, 320);
    face.closeSubpath();
    fillOutlined(p, face, softFill(face, ink::skin(), ink::skinShade()));
}

// The fringe's outline: its top follows the back hair, so only the edge that
// crosses the face gets the outline pen; otherwise the two shapes would show a
// double line where they meet.
QPainterPath fringeEdge()
{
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

void paintFringe(QPainter& p)
{
    QPainterPath fringe = fringeEdge();
    fringe.cubicTo(110, 420, 86, 300, 112, 210);
    fringe.cubicTo(150, 100, 260, 56, 380, 56);
    fringe.cubicTo(540, 56, 662, 150, 660, 300);
    fringe.cubicTo(660, 340, 654, 380, 644, 404);
    fringe.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(fringe, hairLight(), hairDeep()));
    p.drawPath(fringe);
    strokeLine(p, fringeEdge(), ink::outline(), kOutline);

    // Strands flowing from the parting, and one soft shine, so the dark plum
    // reads as hair rather than a hat.
    for (const auto& [from, control, to] :
         {std::tuple{QPointF(236, 150), QPointF(380, 118), QPointF(548, 178)},
          std::tuple{QPointF(212, 196), QPointF(300, 160), QPointF(380, 168)}}) {
        QPainterPath strand(from);
        strand.quadTo(control, to);
        strokeLine(p, strand, hairDeep(), kDetailLine);
    }
    QPainterPath shine(QPointF(250, 112));
    shine.quadTo(340, 86, 440, 96);
    strokeLine(p, shine, QColor(255, 255, 255, 80), 16);

    const QPainterPath clip = roundedRectPath(QRectF(500, 142, 86, 30), 15);
    p.save();
    p.translate(543, 157);
    p.rotate(28);
    p.translate(-543, -157);
    fillOutlined(p, clip, softFill(clip, goldLight(), goldDeep()), kDetailLine);
    p.restore();
}

FaceLayout vedaFace()
{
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

void paintSparkles(QPainter& p, Expression e, const Limbs& limbs)
{
    // The clip always twinkles a little; happy fills the air with sparkles.
    if (e != Expression::Sad)
        sparkle(p, QPointF(612, 118), 30);
    if (e == Expression::Wave)
        waveMarks(p, limbs.near.hand, kHandRadius);
    if (e == Expression::Happy) {
        sparkle(p, QPointF(716, 262), 42);
        sparkle(p, QPointF(60, 300), 30);
        sparkle(p, QPointF(700, 470), 24);
        sparkle(p, QPointF(320, 36), 18);
    }
}

void paintVeda(QPainter& p, Expression e)
{
    const Limbs limbs = limbsFor(e);
    contactShadow(p, QPointF(404, 940), 240, 30);
    paintBackHair(p);
    paintLegs(p);
    if (!limbs.far.overCoat)
        paintArm(p, kFarShoulder, limbs.far);
    paintCoat(p);
    if (limbs.far.overCoat)
        paintArm(p, kFarShoulder, limbs.far);
    paintFace(p);
    paintScarf(p);
    paintFringe(p);
    drawFace(p, vedaFace(), e);
    paintArm(p, kNearShoulder, limbs.near);
    paintSparkles(p, e, limbs);
}

} // namespace

BuddyArt vedaArt()
{
    return {"veda", 481, 601, 1, QRectF(0.14, 0.14, 0.60, 0.38), paintVeda};
}

} // namespace artgen
