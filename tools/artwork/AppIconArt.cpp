/*
 * Renders the application icon at any square pixel size by painting on a fixed 1000-unit design
 * square that the painter scales down to the requested size. renderAppIcon clears a transparent
 * premultiplied image and paints back to front: the tile for the chosen tone, the antenna, the
 * head with its visor, and last the shared face with the idle expression. Only the tile depends on
 * the tone, so the two icons differ in their background alone.
 */
#include "AppIconArt.h"

#include "Face.h"
#include "Ink.h"
#include "Shapes.h"

#include <QPainter>

namespace artgen {
namespace {

// The icon is designed on a 1000-unit square. It has to read at 16 px, so its
// outline is more than twice the buddies' and the face is seen straight on.
constexpr double kIconDesign = 1000.0;
constexpr double kIconOutline = 34.0;

void paintTile(QPainter& p, IconTone tone) {
    // The tile is inset 40 units on every side, so at 512 px it leaves about 20 px of transparent
    // margin around the rounded square.
    const QPainterPath shape = roundedRectPath(QRectF(40, 40, 920, 920), 220);
    const bool light = tone == IconTone::Light;
    const Tone tile = light ? Tone{QColor(0xFF, 0xF8, 0xEE), QColor(0xF6, 0xDD, 0xC2)}
                            : Tone{QColor(0x43, 0x48, 0x58), QColor(0x1D, 0x20, 0x29)};
    p.setPen(Qt::NoPen);
    p.setBrush(softFill(shape, tile));
    p.drawPath(shape);
}

void paintAntenna(QPainter& p) {
    // The stalk starts at y 250, below the head's top edge at 240, so the head painted afterwards
    // hides the stalk's base.
    const QPainterPath stalk = tube(QPointF(500, 250), QPointF(500, 200), QPointF(500, 150), 44);
    fillOutlined(p, stalk, Tone{QColor(0x8C, 0x95, 0xA2), QColor(0x5F, 0x68, 0x75)}, kIconOutline * 0.7);
    glow(p, QPointF(500, 150), 110, QColor(0xFF, 0xB2, 0x5C, 150));
    const QPainterPath bulb = ellipsePath(QPointF(500, 150), 62, 62);
    fillOutlined(p, bulb, Tone{QColor(0xFF, 0xB2, 0x5C), QColor(0xF0, 0x78, 0x22)}, kIconOutline * 0.8);
}

void paintHead(QPainter& p) {
    const QPainterPath head = roundedRectPath(QRectF(110, 240, 780, 620), 230);
    fillOutlined(p, head, Tone{QColor(0xEC, 0xEF, 0xF3), QColor(0xA9, 0xB2, 0xBE)}, kIconOutline);
    const QPainterPath visor = roundedRectPath(QRectF(180, 310, 640, 480), 180);
    fillOutlined(p, visor, Tone{QColor(0xFF, 0xFA, 0xF2), QColor(0xF1, 0xE3, 0xD2)}, kIconOutline * 0.6);
}

FaceLayout iconFace() {
    FaceLayout face;
    face.farEye = QPointF(382, 530);
    face.nearEye = QPointF(618, 530);
    face.eye = QSizeF(138, 180);
    face.mouth = QPointF(500, 688);
    face.mouthWidth = 104;
    face.farCheek = QPointF(282, 668);
    face.nearCheek = QPointF(718, 668);
    face.cheekRadius = 62;
    // drawFace multiplies the far eye's width and the far cheek's radius by this, so 1.0 keeps
    // both sides equal, as a face seen straight on needs.
    face.farNarrowing = 1.0;
    return face;
}

} // namespace

QImage renderAppIcon(IconTone tone, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate after this stays in design units. At 16 px the scale is 0.016, so the
    // 34-unit outline comes out at about 0.54 px.
    p.scale(pixels / kIconDesign, pixels / kIconDesign);
    paintTile(p, tone);
    paintAntenna(p);
    paintHead(p);
    // The face comes last so it sits on top of the visor painted by paintHead.
    drawFace(p, iconFace(), Expression::Idle);
    p.end();
    return image;
}

} // namespace artgen
