/*
 * Computes WCAG 2 contrast from rendered pixels for focus-ring tests. linear and relativeLuminance
 * turn a colour into luminance, and contrastRatio compares two colours. measureRing,
 * reachingBounds and strongestContrast scan images pixel by pixel through contrastRatio, after
 * converting them to RGB32 so that pixel() reads opaque colours. The two-render functions give a
 * default result when the renders differ in size.
 */
#include "TestSupport/FocusRingMeasure.h"

#include <algorithm>
#include <cmath>

namespace bramlo::testing {
namespace {

double linear(double channel) {
    // Undoes the sRGB curve for one channel in 0..1. Dark values are scaled linearly and the rest
    // follow the 2.4 power, so 1.0 stays 1.0 and 0.5 becomes about 0.21.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The brighter luminance always goes on top, so argument order doesn't matter. White against
    // black gives 1.05 / 0.05 = 21, and a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RingMeasure measureRing(const QImage& focused, const QImage& unfocused, const QRect& around, double ratio) {
    RingMeasure measure;
    if (focused.size() != unfocused.size()) return measure;
    const QImage with = focused.convertToFormat(QImage::Format_RGB32);
    const QImage without = unfocused.convertToFormat(QImage::Format_RGB32);
    bool above = false, below = false, left = false, right = false;
    const QPoint centre = around.center();
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const double contrast = contrastRatio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y)));
            measure.best = std::max(measure.best, contrast);
            // best is updated before this check, so it reports the strongest pixel even when no
            // pixel reaches the ratio.
            if (contrast < ratio) continue;
            ++measure.reaching;
            // A side counts where the ring crosses the line through the control's centre.
            const bool inColumn = std::abs(x - centre.x()) <= around.width() / 4;
            const bool inRow = std::abs(y - centre.y()) <= around.height() / 4;
            above = above || (inColumn && y <= around.top() + 2);
            below = below || (inColumn && y >= around.bottom() - 2);
            left = left || (inRow && x <= around.left() + 2);
            right = right || (inRow && x >= around.right() - 2);
        }
    }
    measure.onEverySide = above && below && left && right;
    return measure;
}

QRect reachingBounds(const QImage& focused, const QImage& unfocused, const QRect& within, double ratio) {
    if (focused.size() != unfocused.size()) return {};
    const QImage with = focused.convertToFormat(QImage::Format_RGB32);
    const QImage without = unfocused.convertToFormat(QImage::Format_RGB32);
    const QRect area = within.intersected(with.rect());
    QRect bounds;
    // Only pixels inside both `within` and the image are scanned. The first union replaces the
    // empty QRect, and later ones grow it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrastRatio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))) >= ratio)
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

double strongestContrast(const QImage& image, const QRect& area, const QColor& background) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area.intersected(rgb.rect());
    // Starts at 1, the ratio of a colour with itself, so an area wholly outside the image yields
    // 1.
    double best = 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrastRatio(QColor(rgb.pixel(x, y)), background));
    return best;
}

QString describe(const RingMeasure& measure) {
    return QStringLiteral("%1 pixels reach it, best %2:1, %3")
        .arg(measure.reaching)
        .arg(measure.best, 0, 'f', 2)
        .arg(measure.onEverySide ? QStringLiteral("on every side") : QStringLiteral("not on every side"));
}

} // namespace bramlo::testing
