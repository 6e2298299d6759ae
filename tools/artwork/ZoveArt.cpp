// Dado (identifier "zove"), the programmer's buddy: indigo hoodie, mint
// headphones, a messy cowlick and a mug of coffee that never leaves his hand.
// Relaxed and a little cheeky; the widest, squarest of the four.
#include "BuddyArt.h"
#include "Face.h"
#include "Ink.h"
#include "Shapes.h"

#include <QPainter>

#include <utility>

namespace artgen {
namespace {

QColor hoodieLight() { return QColor(0x6D, 0x7B, 0xE0); }
QColor hoodieDeep() { return QColor(0x41, 0x4C, 0xA6); }
QColor hoodDeep() { return QColor(0x33, 0x3C, 0x86); }
QColor mintLight() { return QColor(0x8C, 0xF0, 0xC8); }
QColor mintDeep() { return QColor(0x3C, 0xB5, 0x8C); }
QColor cupLight() { return QColor(0x4E, 0x54, 0x63); }
QColor cupDeep() { return QColor(0x2A, 0x2E, 0x38); }
QColor hairLight() { return QColor(0x6A, 0x45, 0x30); }
QColor hairDeep() { return QColor(0x3C, 0x25, 0x19); }
QColor mugLight() { return QColor(0xFF, 0x8A, 0x78); }
QColor mugDeep() { return QColor(0xE0, 0x55, 0x4A); }
QColor denimLight() { return QColor(0x4A, 0x5A, 0x7A); }
QColor denimDeep() { return QColor(0x2E, 0x38, 0x52); }
QColor sneakerLight() { return QColor(0xFF, 0xFF, 0xFF); }
QColor sneakerDeep() { return QColor(0xDC, 0xE0, 0xEA); }

const QPointF kFarShoulder(232, 548);
const QPointF kNearShoulder(636, 548);
const QPointF kMugHand(350, 704);
constexpr double kSleeveWidth = 70;
constexpr double kHandRadius = 38;

enum class NearArm { InPocket, Waving, Cheering, Hanging };

NearArm nearArmFor(Expression e)
{
    switch (e) {
    case Expression::Wave: return NearArm::Waving;
    case Expression::Happy: return NearArm::Cheering;
    case Expression::Sad: return NearArm::Hanging;
    case Expression::Idle:
    case Expression::Sleepy: break;
    }
    return NearArm::InPocket;
}

void paintLegs(QPainter& p)
{
    for (double x : {318.0, 452.0}) {
        const QPainterPath leg = roundedRectPath(QRectF(x, 836, 86, 70), 20);
        fillOutlined(p, leg, softFill(leg, denimLight(), denimDeep()));
    }
    const QPainterPath farShoe = roundedRectPath(QRectF(296, 880, 128, 58), 29);
    const QPainterPath nearShoe = roundedRectPath(QRectF(440, 880, 150, 58), 29);
    for (const QPainterPath& shoe : {farShoe, nearShoe}) {
        fillOutlined(p, shoe, softFill(shoe, sneakerLight(), sneakerDeep()));
        QPainterPath stripe(shoe.boundingRect().center() + QPointF(-24, 4));
        stripe.lineTo(shoe.boundingRect().center() + QPointF(20, -8));
        strokeLine(p, stripe, mintDeep(), kDetailLine * 1.4);
    }
}

void paintHoodie(QPainter& p)
{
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
    fillOutlined(p, body, softFill(body, hoodieLight(), hoodieDeep()));

    // Ribbed hem.
    QPainterPath hem(QPointF(168, 820));
    hem.lineTo(698, 820);
    strokeLine(p, hem, ink::outline(), kDetailLine);

    // A little code sticker on the chest: angle brackets and a slash.
    const QPainterPath badge = roundedRectPath(QRectF(506, 566, 96, 62), 18);
    fillOutlined(p, badge, softFill(badge, mintLight(), mintDeep()), kDetailLine);
    QPainterPath glyph;
    glyph.moveTo(536, 582);
    glyph.lineTo(522, 597);
    glyph.lineTo(536, 612);
    glyph.moveTo(572, 582);
    glyph.lineTo(586, 597);
    glyph.lineTo(572, 612);
    glyph.moveTo(562, 580);
    glyph.lineTo(546, 614);
    strokeLine(p, glyph, hoodDeep(), 7);
}

QPainterPath pocketPath()
{
    QPainterPath pocket;
    pocket.moveTo(300, 700);
    pocket.lineTo(590, 700);
    pocket.lineTo(630, 806);
    pocket.lineTo(262, 806);
    pocket.closeSubpath();
    return pocket;
}

void paintPocket(QPainter& p)
{
    const QPainterPath pocket = pocketPath();
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(QRectF(160, 480, 546, 392), hoodieLight(), hoodieDeep()));
    p.drawPath(pocket);
    QPainterPath seam(QPointF(262, 806));
    seam.lineTo(300, 700);
    seam.lineTo(590, 700);
    seam.lineTo(630, 806);
    strokeLine(p, seam, ink::outline(), kDetailLine);
}

void paintHood(QPainter& p)
{
    // The hood lies folded behind the neck.
    const QPainterPath hood = roundedRectPath(QRectF(236, 430, 400, 120), 60);
    fillOutlined(p, hood, softFill(hood, hoodieDeep(), hoodDeep()));
}

void paintDrawstrings(QPainter& p)
{
    for (const auto& [top, tip] : {std::pair{QPointF(350, 530), QPointF(338, 624)},
                                   std::pair{QPointF(498, 530), QPointF(506, 616)}}) {
        QPainterPath cord(top);
        cord.quadTo(QPointF(top.x() - 6, (top.y() + tip.y()) / 2), tip);
        strokeLine(p, cord, ink::outline(), 16);
        strokeLine(p, cord, mintLight(), 7);
        const QPainterPath aglet = ellipsePath(tip, 10, 13);
        fillOutlined(p, aglet, softFill(aglet, mintLight(), mintDeep()), kDetailLine * 0.8);
    }
}

void paintSleeve(QPainter& p, QPointF shoulder, QPointF elbow, QPointF hand, bool withHand)
{
    const QPainterPath sleeve = tube(shoulder, elbow, hand, kSleeveWidth);
    fillOutlined(p, sleeve, softFill(sleeve, hoodieLight(), hoodieDeep()));
    if (!withHand)
        return;
    const QPainterPath fist = ellipsePath(hand, kHandRadius, kHandRadius);
    fillOutlined(p, fist, softFill(fist, ink::skin(), ink::skinShade()));
}

void paintNearArm(QPainter& p, NearArm arm)
{
    switch (arm) {
    case NearArm::InPocket: paintSleeve(p, kNearShoulder, {690, 660}, {566, 752}, false); break;
    case NearArm::Waving: paintSleeve(p, kNearShoulder, {770, 560}, {760, 390}, true); break;
    case NearArm::Cheering: paintSleeve(p, kNearShoulder, {788, 600}, {740, 470}, true); break;
    case NearArm::Hanging: paintSleeve(p, kNearShoulder, {700, 660}, {690, 770}, true); break;
    }
}

void paintMug(QPainter& p, bool steaming)
{
    if (steaming) {
        for (double x : {394.0, 442.0}) {
            QPainterPath wisp(QPointF(x, 596));
            wisp.cubicTo(x - 22, 572, x + 22, 554, x, 530);
            strokeLine(p, wisp, QColor(255, 255, 255, 220), 12);
        }
    }
    QPainterPath handle;
    handle.addEllipse(QPointF(352, 678), 38, 38);
    handle.addEllipse(QPointF(352, 678), 18, 18);
    fillOutlined(p, handle, softFill(handle, mugLight(), mugDeep()), kOutline * 0.8);
    const QPainterPath mug = roundedRectPath(QRectF(352, 606, 132, 142), 24);
    fillOutlined(p, mug, softFill(mug, mugLight(), mugDeep()));
    QPainterPath band(QPointF(358, 680));
    band.lineTo(478, 680);
    strokeLine(p, band, QColor(255, 255, 255, 200), 16);
}

void paintBackCup(QPainter& p)
{
    // The far ear cup peeks out behind the right side of the head.
    const QPainterPath cup = roundedRectPath(QRectF(622, 240, 64, 132), 30);
    fillOutlined(p, cup, softFill(cup, cupLight(), cupDeep()));
}

void paintHead(QPainter& p)
{
    const QPainterPath neck = roundedRectPath(QRectF(370, 460, 120, 70), 30);
    fillOutlined(p, neck, softFill(neck, ink::skinShade(), ink::skinShade()));
    const QPainterPath head = roundedRectPath(QRectF(112, 104, 544, 392), 176);
    fillOutlined(p, head, softFill(head, ink::skin(), ink::skinShade()));
}

void paintHair(QPainter& p)
{
    QPainterPath hair;
    hair.moveTo(130, 300);
    hair.cubicTo(104, 170, 220, 82, 390, 84);
    hair.cubicTo(560, 86, 664, 170, 648, 290);
    hair.lineTo(612, 200);
    hair.lineTo(574, 226);
    hair.lineTo(542, 168);
    hair.lineTo(490, 204);
    hair.lineTo(454, 150);
    hair.lineTo(400, 192);
    hair.lineTo(362, 150);
    hair.lineTo(302, 196);
    hair.lineTo(264, 164);
    hair.lineTo(208, 222);
    hair.lineTo(176, 214);
    hair.closeSubpath();
    fillOutlined(p, hair, softFill(hair, hairLight(), hairDeep()));
}

// A cowlick that won't lie down, poking up past the headphone band.
void paintCowlick(QPainter& p)
{
    QPainterPath cowlick(QPointF(420, 96));
    cowlick.cubicTo(400, 40, 470, 8, 540, 30);
    cowlick.cubicTo(520, 44, 500, 40, 490, 54);
    cowlick.cubicTo(520, 52, 530, 64, 528, 76);
    cowlick.cubicTo(500, 66, 476, 74, 470, 96);
    cowlick.closeSubpath();
    fillOutlined(p, cowlick, softFill(cowlick, hairLight(), hairDeep()));
}

void paintHeadphones(QPainter& p)
{
    QPainterPath arc(QPointF(126, 290));
    arc.cubicTo(96, 120, 250, 46, 400, 48);
    arc.cubicTo(540, 50, 650, 120, 652, 250);
    const QPainterPath band = tube(arc, 32);
    fillOutlined(p, band, softFill(band, mintLight(), mintDeep()));

    const QPainterPath cup = roundedRectPath(QRectF(66, 236, 108, 170), 48);
    fillOutlined(p, cup, softFill(cup, cupLight(), cupDeep()));
    const QPainterPath ring = roundedRectPath(QRectF(92, 262, 56, 118), 28);
    fillOutlined(p, ring, softFill(ring, mintLight(), mintDeep()), kDetailLine);
}

FaceLayout zoveFace()
{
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

void paintExtras(QPainter& p, Expression e)
{
    if (e == Expression::Wave)
        waveMarks(p, QPointF(760, 390), kHandRadius);
    if (e == Expression::Happy) {
        sparkle(p, QPointF(780, 300), 36);
        sparkle(p, QPointF(64, 150), 30);
        sparkle(p, QPointF(720, 120), 22);
    }
}

void paintZove(QPainter& p, Expression e)
{
    const NearArm nearArm = nearArmFor(e);
    contactShadow(p, QPointF(436, 940), 290, 30);
    paintLegs(p);
    paintSleeve(p, kFarShoulder, {180, 640}, {230, 760}, false);
    paintHoodie(p);
    if (nearArm == NearArm::InPocket)
        paintNearArm(p, nearArm);
    paintPocket(p);
    paintHood(p);
    paintBackCup(p);
    paintHead(p);
    paintHair(p);
    paintHeadphones(p);
    paintCowlick(p);
    drawFace(p, zoveFace(), e);
    paintDrawstrings(p);
    // The far arm comes forward to hold the mug in front of the tummy; cold
    // coffee is a sad thing, so the steam stops when Dado is down.
    paintSleeve(p, kFarShoulder, {250, 700}, kMugHand, false);
    paintMug(p, e != Expression::Sad);
    const QPainterPath hand = ellipsePath(kMugHand, kHandRadius, kHandRadius);
    fillOutlined(p, hand, softFill(hand, ink::skin(), ink::skinShade()));
    if (nearArm != NearArm::InPocket)
        paintNearArm(p, nearArm);
    paintExtras(p, e);
}

} // namespace

BuddyArt zoveArt()
{
    return {"zove", 162, 191, 3, QRectF(0.12, 0.10, 0.66, 0.36), paintZove};
}

} // namespace artgen
