/*
 * Rasterises one small mask per radius and density, caches it, and nine-slices it over any target,
 * so a single drawn outline serves rounded rects of every size.
 */
#include "DesignSystem/ContinuousCornerMask.h"

#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/PaintDensity.h"

#include <QPaintDevice>

#include <cmath>
#include <map>
#include <utility>

namespace bramlo::ContinuousCornerMask {

// A radius of 10 reaches 10 × 1.6 = 16, so e is 16.
int capInset(double radius) { return static_cast<int>(std::ceil(radius * continuousCornerReach)); }

const QImage& image(double radius, double devicePixelRatio) {
    // Keyed on the exact pair of doubles and never pruned; references handed out stay valid
    // because std::map never moves its elements.
    static std::map<std::pair<double, double>, QImage> cache;
    const auto key = std::make_pair(radius, devicePixelRatio);
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    // The caps plus a one-pixel stretchable middle: radius 10 gives 16 + 1 + 16 = 33.
    const int side = 2 * capInset(radius) + 1;
    // Rounded up so a fractional density still covers the whole square: 33 × 1.25 = 41.25 becomes
    // 42.
    const int pixels = static_cast<int>(std::ceil(side * devicePixelRatio));
    QImage mask(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(devicePixelRatio);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(continuousRoundedRect(QRectF(0, 0, side, side), radius));
    painter.end();
    // Returns the copy stored in the cache, not the local image.
    return cache.emplace(key, std::move(mask)).first->second;
}

void draw(QPainter& painter, const QRectF& target, double radius) {
    const double dpr = paintDensity(painter);
    const QImage& mask = image(radius, dpr);
    const double e = capInset(radius);
    // Slices in logical units of the mask (1 = the stretchable middle) and of the target.
    const double maskCuts[4] = {0, e, e + 1, 2 * e + 1};
    // Clamped at zero, so a target narrower than both caps gets no middle column at all.
    const double middleX = std::max(0.0, target.width() - 2 * e);
    const double middleY = std::max(0.0, target.height() - 2 * e);
    // A target smaller than the two caps shares its width between them.
    const double capX = std::min(e, target.width() / 2);
    const double capY = std::min(e, target.height() / 2);
    const double targetCutsX[4] = {target.left(), target.left() + capX, target.left() + capX + middleX, target.right()};
    const double targetCutsY[4] = {target.top(), target.top() + capY, target.top() + capY + middleY, target.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF to(QPointF(targetCutsX[column], targetCutsY[row]),
                            QPointF(targetCutsX[column + 1], targetCutsY[row + 1]));
            // Skips slices with no area, such as the middle column when middleX is 0.
            if (to.isEmpty()) continue;
            // Corner slices of a too-small target show the part of the cap nearest the corner.
            const double fromLeft = column == 2 ? maskCuts[3] - to.width() : maskCuts[column];
            const double fromTop = row == 2 ? maskCuts[3] - to.height() : maskCuts[row];
            // The middle slice is one mask pixel wide, stretched over the target's whole middle.
            const double fromWidth = column == 1 ? 1 : std::min(to.width(), e);
            const double fromHeight = row == 1 ? 1 : std::min(to.height(), e);
            // The source rectangle is in device pixels, hence the scaling by dpr.
            const QRectF from(fromLeft * dpr, fromTop * dpr, fromWidth * dpr, fromHeight * dpr);
            painter.drawImage(to, mask, from);
        }
    }
}

} // namespace bramlo::ContinuousCornerMask
