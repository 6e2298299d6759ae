// Dezo, the gentle cat-like planner: a soft peach cat with a cream muzzle and
// tummy, a tail that curls around, and a little mint notebook with a leaf
// bookmark held to its chest.
#include "BuddyArt.h"
#include "Face.h"
#include "Ink.h"
#include "Limbs.h"
#include "Shapes.h"

#include "characters/DezoCharacter/DezoArtwork.h"

#include <QPainter>

#include <utility>

namespace artgen {
namespace {

// Each Tone pairs a light colour with a deeper one. The tail tip uses cream's light half, and the
// leaf vein darkens leaf's deep half.
Tone fur() { return {QColor(0xFF, 0xDC, 0xBE), QColor(0xF2, 0xAE, 0x86)}; }
Tone cream() { return {QColor(0xFF, 0xF8, 0xEE), QColor(0xF8, 0xE2, 0xCA)}; }
Tone earInner() { return {QColor(0xFF, 0xB3, 0xC1), QColor(0xF4, 0xA0, 0xB2)}; }
Tone nose() { return {QColor(0xF8, 0x9A, 0xAC), QColor(0xEE, 0x78, 0x8E)}; }
Tone cover() { return {QColor(0xB4, 0xEB, 0xD6), QColor(0x72, 0xCC, 0xAC)}; }
Tone spine() { return {QColor(0x72, 0xCC, 0xAC), QColor(0x5E, 0xB4, 0x96)}; }
Tone leaf() { return {QColor(0x9A, 0xD9, 0x7E), QColor(0x55, 0xA8, 0x58)}; }
QColor tabby() { return QColor(0xEA, 0x98, 0x6C); }

// Both arms start at these fixed shoulders, so only the other two points of each Arm vary between
// expressions.
const QPointF kFarShoulder(238, 566);
const QPointF kNearShoulder(468, 566);

// paintExtras reads handRadius from this look to place the wave marks around the near paw.
ArmLook armLook() { return {58, fur(), 36, cream()}; }

// Ears and tail carry the mood along with the face: perked up for wave and
// happy, drooping when sad, at rest otherwise (the sleepy image is also the
// blink frame, so it must match idle).
enum class Mood { Rest, Perky, Droopy };

Mood moodFor(Expression e) {
    switch (e) {
    case Expression::Wave:
    case Expression::Happy: return Mood::Perky;
    case Expression::Sad: return Mood::Droopy;
    case Expression::Idle:
    case Expression::Sleepy: break;
    }
    return Mood::Rest;
}

struct Arms {
    Arm far;
    Arm near;
};

// The far paw always keeps hold of the notebook.
Arms armsFor(Expression e) {
    // The far paw ends at (306, 700). After paintNotebook's translate to (372, 672), the untilted
    // cover spans x 302 to 442, so the paw rests on its left edge.
    const Arm farOnBook{kFarShoulder, {236, 680}, {306, 700}};
    switch (e) {
    case Expression::Wave: return {farOnBook, {kNearShoulder, {596, 520}, {626, 380}}};
    case Expression::Happy: return {farOnBook, {kNearShoulder, {590, 560}, {596, 470}}};
    case Expression::Sad:
    case Expression::Idle:
    case Expression::Sleepy: break;
    }
    // Sad shares this rest pose, which puts the near paw back on the notebook; the sadness shows
    // in the ears, tail and face instead.
    return {farOnBook, {kNearShoulder, {520, 690}, {446, 700}}};
}

QPainterPath tailLine(Mood mood) {
    // Every mood starts the tail at the same root, (236, 820) inside the body's lower left, so the
    // join does not move between images.
    QPainterPath line(QPointF(236, 820));
    switch (mood) {
    case Mood::Perky:
        line.cubicTo(40, 840, 20, 620, 96, 520);
        line.cubicTo(130, 480, 178, 500, 166, 544);
        break;
    case Mood::Droopy:
        // Wrapped round the feet, the way a cat tucks in.
        line.cubicTo(100, 850, 110, 932, 300, 926);
        // The droopy tail ends at (580, 902), to the right of the near foot, whose ellipse reaches
        // only x 512.
        line.cubicTo(420, 922, 520, 922, 580, 902);
        break;
    case Mood::Rest:
        line.cubicTo(50, 850, 30, 680, 92, 610);
        line.cubicTo(124, 576, 168, 592, 160, 632);
        break;
    }
    return line;
}

void paintTail(QPainter& p, Mood mood) {
    const QPainterPath line = tailLine(mood);
    const QPainterPath tail = tube(line, 60);
    fillOutlined(p, tail, fur());
    // A cream tip, then the outline again over its edge.
    p.save();
    // The clip trims the 52-radius disc to the tail's shape. pointAtPercent(1.0) is the curve's
    // end, so the disc caps the tail's far tip.
    p.setClipPath(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(cream().light);
    p.drawEllipse(line.pointAtPercent(1.0), 52, 52);
    // The clip must be removed first. Otherwise the outline pass below would be cut to the inside
    // of the tail and lose half its width.
    p.restore();
    fillOutlined(p, tail, QBrush(Qt::NoBrush));
}

// One ear, described at rest and turned about the middle of its base for the mood.
void paintEar(QPainter& p, QPointF base1, QPointF tip, QPointF base2, double turn) {
    // The ear is rotated about the midpoint of its base. For the near ear, (400, 150) and (566,
    // 236) give a pivot of (483, 193), so the base stays roughly in place while the tip swings.
    const QPointF pivot = (base1 + base2) / 2;
    p.save();
    p.translate(pivot);
    p.rotate(turn);
    p.translate(-pivot);
    QPainterPath ear(base1);
    ear.quadTo(tip + QPointF(-30, 40), tip);
    ear.quadTo(tip + QPointF(30, 40), base2);
    ear.closeSubpath();
    fillOutlined(p, ear, fur());

    // The inner tip moves 22 % of the way from the tip towards the pivot. For the near ear, (483,
    // 193) − (520, 34) = (−37, 159), which scaled by 0.22 puts the inner tip near (512, 69).
    const QPointF inset = (pivot - tip) * 0.22;
    // The inner base points sit 28 % of the way towards the pivot, leaving a rim of fur on each
    // side.
    QPainterPath inner(base1 + (pivot - base1) * 0.28);
    inner.quadTo(tip + inset + QPointF(-16, 30), tip + inset);
    inner.quadTo(tip + inset + QPointF(16, 30), base2 + (pivot - base2) * 0.28);
    inner.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(inner, earInner()));
    p.drawPath(inner);
    // The restore undoes the rotation, so the second ear and everything after it are drawn
    // unrotated.
    p.restore();
}

void paintEars(QPainter& p, Mood mood) {
    // The opposite signs mirror the motion. With Qt's y-down rotation, droopy's 26 degrees turns
    // the near ear clockwise and the far ear counter-clockwise, so both tips swing outward and
    // down, while perky's −6 tilts both tips slightly inward.
    const double turn = mood == Mood::Droopy ? 26 : mood == Mood::Perky ? -6 : 0;
    paintEar(p, {104, 250}, {132, 42}, {270, 160}, -turn);
    paintEar(p, {400, 150}, {520, 34}, {566, 236}, turn);
}

QPainterPath headPath() {
    QPainterPath head;
    // The head spans x 80–604 and y 124–500, which covers the ear bases painted before it and the
    // top of the body painted before that.
    head.moveTo(340, 124);
    head.cubicTo(500, 124, 600, 200, 604, 320);
    head.cubicTo(608, 440, 500, 500, 350, 500);
    head.cubicTo(190, 500, 80, 440, 80, 320);
    head.cubicTo(80, 200, 180, 124, 340, 124);
    head.closeSubpath();
    return head;
}

void paintHead(QPainter& p) {
    fillOutlined(p, headPath(), fur());
    // Three soft tabby marks on the forehead.
    for (const auto& [from, to] :
         {std::pair{QPointF(356, 138), QPointF(360, 190)}, std::pair{QPointF(312, 142), QPointF(322, 182)},
          std::pair{QPointF(400, 140), QPointF(396, 182)}}) {
        QPainterPath mark(from);
        mark.lineTo(to);
        strokeLine(p, mark, tabby(), 16);
    }
    const QPainterPath muzzle = ellipsePath(QPointF(392, 418), 86, 56);
    // The muzzle has no outline, so it reads as a soft patch of colour on the fur.
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(muzzle, cream()));
    p.drawPath(muzzle);
}

void paintWhiskers(QPainter& p) {
    // The outline colour is copied so its alpha can be lowered to 170, which keeps the whiskers
    // lighter than the outlines.
    QColor line = ink::outline();
    line.setAlpha(170);
    // There are two whiskers per side, each pointing outward and slightly up or down from near the
    // cheek positions in dezoFace.
    for (const auto& [from, to] :
         {std::pair{QPointF(560, 404), QPointF(654, 386)}, std::pair{QPointF(562, 428), QPointF(658, 436)},
          std::pair{QPointF(190, 410), QPointF(100, 392)}, std::pair{QPointF(192, 432), QPointF(104, 440)}}) {
        QPainterPath whisker(from);
        whisker.lineTo(to);
        strokeLine(p, whisker, line, 6);
    }
}

void paintNose(QPainter& p) {
    // The nose spans x 372–412 and y 370–398, just above the mouth at y 426. It is drawn after
    // drawFace so it sits over the face.
    QPainterPath tip(QPointF(372, 378));
    tip.quadTo(392, 370, 412, 378);
    tip.quadTo(406, 394, 392, 398);
    tip.quadTo(378, 394, 372, 378);
    tip.closeSubpath();
    fillOutlined(p, tip, nose(), kDetailLine * 0.8);
}

void paintBody(QPainter& p) {
    QPainterPath body(QPointF(350, 470));
    body.cubicTo(460, 470, 540, 600, 548, 760);
    body.cubicTo(554, 860, 480, 906, 352, 906);
    body.cubicTo(220, 906, 150, 860, 156, 760);
    body.cubicTo(164, 600, 240, 470, 350, 470);
    body.closeSubpath();
    fillOutlined(p, body, fur());
    // The tummy ellipse is unoutlined and sits inside the body, which spans x 156–548.
    const QPainterPath tummy = ellipsePath(QPointF(364, 772), 118, 112);
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(tummy, cream()));
    p.drawPath(tummy);
}

void paintFeet(QPainter& p) {
    for (const QPointF& centre : {QPointF(282, 904), QPointF(446, 904)}) {
        fillOutlined(p, ellipsePath(centre, 66, 38), cream());
        for (double dx : {-18.0, 18.0}) {
            QPainterPath toe(centre + QPointF(dx, 10));
            toe.lineTo(centre + QPointF(dx, 30));
            strokeLine(p, toe, ink::outline(), kDetailLine * 0.8);
        }
    }
}

QPainterPath leafPath() {
    // The leaf is given in the notebook's local frame, above the cover's top edge at −86, so it
    // pokes out as a bookmark.
    QPainterPath shape(QPointF(30, -70));
    shape.cubicTo(10, -120, 40, -160, 84, -166);
    shape.cubicTo(92, -120, 70, -84, 44, -70);
    shape.closeSubpath();
    return shape;
}

// Drawn about its own centre, tilted a touch, as if just picked up.
void paintNotebook(QPainter& p) {
    p.save();
    // The translate comes before the rotate, so the −6 degree tilt turns the notebook about its
    // own centre at (372, 672).
    p.translate(372, 672);
    p.rotate(-6);
    // The leaf is painted before the cover, so the cover hides the leaf's base.
    fillOutlined(p, leafPath(), leaf(), kDetailLine);
    QPainterPath vein(QPointF(36, -72));
    vein.quadTo(50, -120, 78, -156);
    strokeLine(p, vein, leaf().deep.darker(115), 5);

    fillOutlined(p, roundedRectPath(QRectF(-70, -86, 140, 172), 18), cover());
    // The spine overlays the left 30 units of the cover, and its corner radius is smaller to fit
    // that narrower strip.
    fillOutlined(p, roundedRectPath(QRectF(-70, -86, 30, 172), 14), spine(), kDetailLine);
    // The strap runs the full height of the cover at x 40, 30 units in from the right edge.
    QPainterPath strap(QPointF(40, -86));
    strap.lineTo(40, 86);
    strokeLine(p, strap, QColor(0x3F, 0x8F, 0x74), 10);
    p.restore();
}

FaceLayout dezoFace() {
    FaceLayout face;
    face.farEye = QPointF(302, 322);
    face.nearEye = QPointF(478, 322);
    face.eye = QSizeF(90, 114);
    face.mouth = QPointF(392, 426);
    face.mouthWidth = 56;
    face.farCheek = QPointF(230, 396);
    face.nearCheek = QPointF(552, 396);
    face.cheekRadius = 40;
    return face;
}

void paintExtras(QPainter& p, Expression e, const Arms& arms) {
    if (e == Expression::Wave) waveMarks(p, arms.near.hand, armLook().handRadius);
    if (e == Expression::Happy) {
        sparkle(p, QPointF(640, 150), 36);
        sparkle(p, QPointF(60, 120), 28);
        sparkle(p, QPointF(680, 330), 22);
    }
}

void paintDezo(QPainter& p, Expression e) {
    const Mood mood = moodFor(e);
    const Arms arms = armsFor(e);
    contactShadow(p, QPointF(370, 940), 250, 30);
    // A tucked-in tail lies in front of the feet; otherwise it rises behind.
    if (mood != Mood::Droopy) paintTail(p, mood);
    paintBody(p);
    paintFeet(p);
    // Painted after the feet, the tucked tail wraps in front of them.
    if (mood == Mood::Droopy) paintTail(p, mood);
    // The ears go before the head so the head covers their bases.
    paintEars(p, mood);
    paintHead(p);
    paintWhiskers(p);
    drawFace(p, dezoFace(), e);
    paintNose(p);
    // The notebook follows the face and tummy. The arms follow the notebook so both paws lie on
    // its cover.
    paintNotebook(p);
    paintArm(p, arms.far, armLook());
    paintArm(p, arms.near, armLook());
    paintExtras(p, e, arms);
}

} // namespace

BuddyArt dezoArt() { return artFor(bramlo::dezoArtwork, paintDezo); }

} // namespace artgen
