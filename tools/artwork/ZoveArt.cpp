// Dado (identifier "zove"), the programmer's buddy: indigo hoodie with a code
// sticker, mint headphones, a cowlick that won't lie down and a mug of coffee
// that never leaves his hand. Relaxed and a little cheeky; the widest, squarest
// of the four.
#include "BuddyArt.h"
#include "Face.h"
#include "Ink.h"
#include "Limbs.h"
#include "Shapes.h"

#include "characters/ZoveCharacter/ZoveArtwork.h"

#include <QPainter>

#include <utility>

namespace artgen {
namespace {

// The hood's light stop is the hoodie's deep stop, so the folded hood reads as the same cloth in
// shadow.
Tone hoodie() { return {QColor(0x6D, 0x7B, 0xE0), QColor(0x41, 0x4C, 0xA6)}; }
Tone hood() { return {QColor(0x41, 0x4C, 0xA6), QColor(0x33, 0x3C, 0x86)}; }
Tone mint() { return {QColor(0x8C, 0xF0, 0xC8), QColor(0x3C, 0xB5, 0x8C)}; }
Tone earCup() { return {QColor(0x4E, 0x54, 0x63), QColor(0x2A, 0x2E, 0x38)}; }
Tone hair() { return {QColor(0x6A, 0x45, 0x30), QColor(0x3C, 0x25, 0x19)}; }
Tone mug() { return {QColor(0xFF, 0x8A, 0x78), QColor(0xE0, 0x55, 0x4A)}; }
Tone denim() { return {QColor(0x4A, 0x5A, 0x7A), QColor(0x2E, 0x38, 0x52)}; }
Tone sneaker() { return {QColor(0xFF, 0xFF, 0xFF), QColor(0xDC, 0xE0, 0xEA)}; }
Tone skin() { return {ink::skin(), ink::skinShade()}; }

const QPointF kFarShoulder(232, 548);
const QPointF kNearShoulder(636, 548);
// The far arm comes forward to hold the mug in front of the tummy.
const Arm kMugArm{kFarShoulder, {250, 700}, {350, 704}};

// Sleeve 70 units wide in the hoodie tone, with a hand of radius 38.
ArmLook armLook() { return {70, hoodie(), 38, skin()}; }

// The near hand is tucked in the pocket at rest and comes out for everything else.
struct NearArm {
    Arm arm;
    // True only for Idle and Sleepy; paintZove then draws this arm before the pocket and without a
    // hand.
    bool inPocket = false;
};

// Wave, Happy and Sad leave inPocket at its default false; Idle and Sleepy fall through to a pose
// whose hand at (566,752) lies inside the pocket band, y 700 to 806.
NearArm nearArmFor(Expression e) {
    switch (e) {
    case Expression::Wave: return {{kNearShoulder, {770, 560}, {760, 390}}};
    case Expression::Happy: return {{kNearShoulder, {788, 600}, {740, 470}}}; // a fist pump
    case Expression::Sad: return {{kNearShoulder, {700, 660}, {690, 770}}};
    case Expression::Idle:
    case Expression::Sleepy: break;
    }
    return {{kNearShoulder, {690, 660}, {566, 752}}, true};
}

void paintLegs(QPainter& p) {
    // Legs span y 836 to 906 and the shoes from 880, so each shoe drawn afterwards covers the
    // ankle end.
    for (double x : {318.0, 452.0}) fillOutlined(p, roundedRectPath(QRectF(x, 836, 86, 70), 20), denim());
    for (const QRectF& shoe : {QRectF(296, 880, 128, 58), QRectF(440, 880, 150, 58)}) {
        fillOutlined(p, roundedRectPath(shoe, 29), sneaker());
        // A short slash up and to the right of the shoe's centre; for the first shoe, centred at
        // (360,909), it runs from (336,913) to (380,901).
        QPainterPath stripe(shoe.center() + QPointF(-24, 4));
        stripe.lineTo(shoe.center() + QPointF(20, -8));
        strokeLine(p, stripe, mint().deep, kDetailLine * 1.4);
    }
}

void paintCodeSticker(QPainter& p) {
    fillOutlined(p, roundedRectPath(QRectF(506, 566, 96, 62), 18), mint(), kDetailLine);
    // Angle brackets and a slash, drawn as strokes so no font is involved.
    QPainterPath glyph;
    // Each moveTo starts a new subpath, so the left bracket, right bracket and slash stay unjoined
    // strokes.
    glyph.moveTo(536, 582);
    glyph.lineTo(522, 597);
    glyph.lineTo(536, 612);
    glyph.moveTo(572, 582);
    glyph.lineTo(586, 597);
    glyph.lineTo(572, 612);
    glyph.moveTo(562, 580);
    glyph.lineTo(546, 614);
    strokeLine(p, glyph, hood().deep, 7);
}

// Spans the hoodie body's extent, x 160 to 706 and y 480 to 872.
QRectF hoodieBounds() { return QRectF(160, 480, 546, 392); }

void paintHoodie(QPainter& p) {
    QPainterPath body;
    body.moveTo(290, 480);
    body.lineTo(580, 480);
    body.cubicTo(650, 480, 690, 520, 694, 600);
    body.lineTo(706, 820);
    body.cubicTo(708, 856, 684, 872, 650, 872);
    body.lineTo(216, 872);
    body.cubicTo(182, 872, 158, 856, 160, 820);
    body.lineTo(172, 600);
    body.cubicTo(176, 520, 220, 480, 290, 480);
    body.closeSubpath();
    fillOutlined(p, body, hoodie());

    // The hem sits at y 820, where the straight sides give way to the rounded bottom corners.
    QPainterPath hem(QPointF(168, 820));
    hem.lineTo(698, 820);
    strokeLine(p, hem, ink::outline(), kDetailLine);
    paintCodeSticker(p);
}

// The kangaroo pocket is painted over the tucked-in hand, which hides its end.
void paintPocket(QPainter& p) {
    // Left open at the bottom: drawPath fills it as if closed, but the stroke outlines only the
    // sides and the top.
    QPainterPath pocket;
    pocket.moveTo(262, 806);
    pocket.lineTo(300, 700);
    pocket.lineTo(590, 700);
    pocket.lineTo(630, 806);
    p.setPen(Qt::NoPen);
    // The gradient is taken over the whole hoodie rather than the pocket's own bounds, so the
    // pocket's fill matches the cloth behind it and hides the tucked arm's end without a visible
    // step.
    p.setBrush(softFill(hoodieBounds(), hoodie()));
    p.drawPath(pocket);
    strokeLine(p, pocket, ink::outline(), kDetailLine);
}

// The hood lies folded behind the neck.
void paintHood(QPainter& p) { fillOutlined(p, roundedRectPath(QRectF(236, 430, 400, 120), 60), hood()); }

void paintDrawstrings(QPainter& p) {
    for (const auto& [top, tip] :
         {std::pair{QPointF(350, 530), QPointF(338, 624)}, std::pair{QPointF(498, 530), QPointF(506, 616)}}) {
        QPainterPath cord(top);
        // The control point sits halfway down, nudged 6 units left, so each cord bows slightly
        // leftward.
        cord.quadTo(QPointF(top.x() - 6, (top.y() + tip.y()) / 2), tip);
        strokeLine(p, cord, ink::outline(), 16);
        // The thin mint stroke over the 16-unit dark one leaves a 4.5-unit rim on each side.
        strokeLine(p, cord, mint().light, 7);
        fillOutlined(p, ellipsePath(tip, 10, 13), mint(), kDetailLine * 0.8);
    }
}

void paintMug(QPainter& p, bool steaming) {
    if (steaming) {
        for (double x : {394.0, 442.0}) {
            QPainterPath wisp(QPointF(x, 596));
            wisp.cubicTo(x - 22, 572, x + 22, 554, x, 530);
            strokeLine(p, wisp, QColor(255, 255, 255, 220), 12);
        }
    }
    QPainterPath handle;
    // A path's default odd-even fill makes the inner circle a hole, giving a ring 20 units thick;
    // the mug body, starting at x 352, then covers its right half.
    handle.addEllipse(QPointF(352, 678), 38, 38);
    handle.addEllipse(QPointF(352, 678), 18, 18);
    fillOutlined(p, handle, mug(), kOutline * 0.8);
    fillOutlined(p, roundedRectPath(QRectF(352, 606, 132, 142), 24), mug());
    QPainterPath band(QPointF(358, 680));
    band.lineTo(478, 680);
    strokeLine(p, band, QColor(255, 255, 255, 200), 16);
}

void paintHead(QPainter& p) {
    // The far ear cup peeks out behind the right side of the head.
    fillOutlined(p, roundedRectPath(QRectF(622, 240, 64, 132), 30), earCup());
    // Both stops are the same shade, so the neck is flat; the head drawn next covers its top.
    fillOutlined(p, roundedRectPath(QRectF(370, 460, 120, 70), 30), Tone{ink::skinShade(), ink::skinShade()});
    fillOutlined(p, roundedRectPath(QRectF(112, 104, 544, 392), 176), skin());
}

void paintHair(QPainter& p) {
    QPainterPath mop;
    // The crown curves from (130,300) to (648,290), the fringe points zigzag back leftward, and
    // closeSubpath joins (176,214) straight back to the start.
    mop.moveTo(130, 300);
    mop.cubicTo(104, 170, 220, 82, 390, 84);
    mop.cubicTo(560, 86, 664, 170, 648, 290);
    // A ragged fringe: he cuts it himself.
    for (const QPointF& point : {QPointF(612, 200), QPointF(574, 226), QPointF(542, 168), QPointF(490, 204),
                                 QPointF(454, 150), QPointF(400, 192), QPointF(362, 150), QPointF(302, 196),
                                 QPointF(264, 164), QPointF(208, 222), QPointF(176, 214)})
        mop.lineTo(point);
    mop.closeSubpath();
    fillOutlined(p, mop, hair());
}

void paintHeadphones(QPainter& p) {
    QPainterPath arc(QPointF(126, 290));
    arc.cubicTo(96, 120, 250, 46, 400, 48);
    arc.cubicTo(540, 50, 650, 120, 652, 250);
    // The band is a 32-unit tube; the near ear cup drawn next covers its left end, and the far cup
    // was painted behind the head.
    fillOutlined(p, tube(arc, 32), mint());
    fillOutlined(p, roundedRectPath(QRectF(66, 236, 108, 170), 48), earCup());
    // The cushion is inset 26 units on each side of the ear cup.
    fillOutlined(p, roundedRectPath(QRectF(92, 262, 56, 118), 28), mint(), kDetailLine);
}

// Pokes up past the headphone band.
void paintCowlick(QPainter& p) {
    // Drawn after the headphones, so the tuft lies over the band.
    QPainterPath tuft(QPointF(420, 96));
    tuft.cubicTo(400, 40, 470, 8, 540, 30);
    tuft.cubicTo(520, 44, 500, 40, 490, 54);
    tuft.cubicTo(520, 52, 530, 64, 528, 76);
    tuft.cubicTo(500, 66, 476, 74, 470, 96);
    tuft.closeSubpath();
    fillOutlined(p, tuft, hair());
}

FaceLayout zoveFace() {
    FaceLayout face;
    face.farEye = QPointF(336, 318);
    face.nearEye = QPointF(512, 318);
    face.eye = QSizeF(94, 118);
    face.mouth = QPointF(428, 410);
    face.mouthWidth = 62;
    face.farCheek = QPointF(262, 392);
    face.nearCheek = QPointF(584, 392);
    face.cheekRadius = 42;
    return face;
}

void paintExtras(QPainter& p, Expression e, const NearArm& near) {
    // The marks sit beside the raised near hand; at radius 38 the arcs are about 55 and 70 units
    // out.
    if (e == Expression::Wave) waveMarks(p, near.arm.hand, armLook().handRadius);
    if (e == Expression::Happy) {
        sparkle(p, QPointF(780, 300), 36);
        sparkle(p, QPointF(64, 150), 30);
        sparkle(p, QPointF(720, 120), 22);
    }
}

// Parts are painted back to front, so each call covers what came before it. It keeps no state, so
// expressions can be drawn in any order.
void paintZove(QPainter& p, Expression e) {
    const NearArm near = nearArmFor(e);
    ArmLook tucked = armLook();
    // A hand radius of zero makes paintArm draw only the sleeve; both the pocketed arm and the mug
    // arm use this look.
    tucked.handRadius = 0;

    contactShadow(p, QPointF(436, 940), 290, 30);
    paintLegs(p);
    paintHoodie(p);
    // Drawn before the pocket, which then covers the sleeve's end.
    if (near.inPocket) paintArm(p, near.arm, tucked);
    paintPocket(p);
    paintHood(p);
    paintHead(p);
    paintHair(p);
    paintHeadphones(p);
    paintCowlick(p);
    drawFace(p, zoveFace(), e);
    paintDrawstrings(p);
    paintArm(p, kMugArm, tucked);
    // Cold coffee is a sad thing: the steam stops when Dado is down.
    paintMug(p, e != Expression::Sad);
    // The mug hand is drawn after the mug, so it rests over the handle's lower part.
    fillOutlined(p, ellipsePath(kMugArm.hand, armLook().handRadius, armLook().handRadius), skin());
    // An arm out of the pocket comes last and overlaps the body, face and mug.
    if (!near.inPocket) paintArm(p, near.arm, armLook());
    paintExtras(p, e, near);
}

} // namespace

BuddyArt zoveArt() { return artFor(bramlo::zoveArtwork, paintZove); }

} // namespace artgen
