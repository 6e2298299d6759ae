/*
 * Builds one large review image: a grey sheet with a block for each buddy, followed by a row of
 * app icons. Each block renders the buddy's six images once, then lays downscaled copies out in
 * strips. strip paints a paper backing and returns the x where the next strip may start, so strips
 * on one row chain from left to right. The sheet height is computed up front from kBlockHeight and
 * kIconRowHeight, so these constants must stay in step with the rows that buddyBlock and iconRow
 * draw.
 */
#include "ContactSheet.h"

#include "AppIconArt.h"
#include "BuddyArt.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace artgen {
namespace {

constexpr int kGap = 12;
constexpr int kWidth = 2040;
// Two 320 rows, one 160 row and one 64 row, five gaps and 24 spare units: 640 + 160 + 64 + 60 + 24
// = 948. buddyBlock uses three of the gaps between its rows, and the rest separates one block from
// the next.
constexpr int kBlockHeight = 320 * 2 + 160 + 64 + 5 * kGap + 24;
// The 256 px icons plus three gaps give 292.
constexpr int kIconRowHeight = 256 + 3 * kGap;

QColor lightPaper() { return QColor(0xF4, 0xF1, 0xEC); }
QColor darkPaper() { return QColor(0x1F, 0x20, 0x26); }

// What the program sees when it draws the image small: a smooth downscale.
QImage atHeight(const QImage& image, int height) { return image.scaledToHeight(height, Qt::SmoothTransformation); }

// Black where the figure is, to judge the shape alone.
QImage silhouette(const QImage& image) {
    // After conversion to non-premultiplied ARGB32, each scanline is a run of 32-bit QRgb values.
    // Writing black with the pixel's own alpha is therefore correct at every level of
    // transparency.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) row[x] = qRgba(0, 0, 0, qAlpha(row[x]));
    }
    return out;
}

// Grey only, to judge whether an expression reads without colour.
QImage greyed(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // qGray is a weighted luminance, so two hues with the same brightness become the same
            // grey, which is exactly what this view exposes.
            const int g = qGray(row[x]);
            row[x] = qRgba(g, g, g, qAlpha(row[x]));
        }
    }
    return out;
}

// The face box and the parts of the figure that stay off screen when it peeks
// in: the first 32 % of its width at a side edge, its lowest part at the bottom.
QImage withGuides(const QImage& image, const QRectF& faceBox) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    const double w = out.width();
    const double h = out.height();
    p.setPen(QPen(QColor(0xE0, 0x20, 0x40), 1.5));
    // faceBox holds fractions, so it is multiplied by the image size. At 160 px tall, a y of 0.25
    // lands at 40 px.
    p.drawRect(QRectF(faceBox.x() * w, faceBox.y() * h, faceBox.width() * w, faceBox.height() * h));
    p.setPen(QPen(QColor(0x20, 0x70, 0xE0), 1.5, Qt::DashLine));
    p.drawLine(QPointF(0.32 * w, 0), QPointF(0.32 * w, h));
    // At the bottom edge the lowest 26.4 % stays below the screen.
    p.drawLine(QPointF(0, 0.736 * h), QPointF(w, 0.736 * h));
    return out;
}

// The width is a leading kGap plus each image's width and a trailing kGap, and the height is that
// of the tallest image. For example, two 64-wide images from x 0 give a width of 12 + 76 + 76 =
// 164, and the function returns 176, which leaves one more gap before the next strip.
int strip(QPainter& p, int x, int y, const std::vector<QImage>& images, QColor paper) {
    int width = kGap;
    for (const QImage& image : images) width += image.width() + kGap;
    int height = 0;
    for (const QImage& image : images) height = std::max(height, image.height());
    p.fillRect(x, y, width, height, paper);
    int cursor = x + kGap;
    for (const QImage& image : images) {
        p.drawImage(cursor, y, image);
        cursor += image.width() + kGap;
    }
    return x + width + kGap;
}

std::vector<QImage> sixImages(const BuddyArt& buddy) {
    std::vector<QImage> images;
    for (Expression e : kExpressions) images.push_back(renderBuddy(buddy, e));
    // Six images: the five expressions plus the idle image again in the preview slot, matching the
    // files ArtworkSet writes.
    images.push_back(images.front()); // the preview is the idle image
    return images;
}

std::vector<QImage> transformed(const std::vector<QImage>& images, int height, QImage (*how)(const QImage&) = nullptr) {
    std::vector<QImage> out;
    // The filter runs after downscaling, so silhouette and greyed judge the image at the size the
    // program shows it.
    for (const QImage& image : images) out.push_back(how ? how(atHeight(image, height)) : atHeight(image, height));
    return out;
}

void buddyBlock(QPainter& p, const BuddyArt& buddy, int top) {
    const std::vector<QImage> full = sixImages(buddy);
    int y = top;
    strip(p, 0, y, transformed(full, 320), lightPaper());
    y += 320 + kGap;
    strip(p, 0, y, transformed(full, 320), darkPaper());
    y += 320 + kGap;
    // The 160 row chains three strips through the returned x: light paper, dark paper, then the
    // idle image with its guides on white.
    int x = strip(p, 0, y, transformed(full, 160), lightPaper());
    x = strip(p, x, y, transformed(full, 160), darkPaper());
    // The guides are drawn after downscaling, so the 1.5 px lines keep their width instead of
    // shrinking with the image.
    strip(p, x, y, {withGuides(atHeight(full.front(), 160), buddy.faceBox)}, QColor(Qt::white));
    y += 160 + kGap;
    x = strip(p, 0, y, transformed(full, 64), lightPaper());
    x = strip(p, x, y, transformed(full, 64), darkPaper());
    x = strip(p, x, y, transformed(full, 64, silhouette), QColor(Qt::white));
    strip(p, x, y, transformed(full, 64, greyed), lightPaper());
}

void iconRow(QPainter& p, int top) {
    int x = 0;
    for (QColor paper : {lightPaper(), darkPaper()}) {
        for (IconTone tone : {IconTone::Light, IconTone::Dark}) {
            std::vector<QImage> sizes;
            // Each tone is shown at 16, 32, 64 and 128 px on both papers, which gives four strips
            // of four icons.
            for (int px : {16, 32, 64, 128}) sizes.push_back(renderAppIcon(tone, px));
            x = strip(p, x, top, sizes, paper);
        }
    }
    strip(p, x, top, {renderAppIcon(IconTone::Light, 256), renderAppIcon(IconTone::Dark, 256)}, lightPaper());
}

} // namespace

QImage renderContactSheet() {
    const std::vector<BuddyArt> buddies = allBuddies();
    // With the four buddies from allBuddies, the height is 4 × 948 + 292 = 4084 px.
    const int height = int(buddies.size()) * kBlockHeight + kIconRowHeight;
    QImage sheet(kWidth, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x9A, 0x9A, 0x9A));
    QPainter p(&sheet);
    int top = kGap;
    for (const BuddyArt& buddy : buddies) {
        buddyBlock(p, buddy, top);
        top += kBlockHeight;
    }
    // The icon row starts directly after the last block, inside the height reserved by
    // kIconRowHeight.
    iconRow(p, top);
    p.end();
    return sheet;
}

} // namespace artgen
