/*
 * Measures text contrast from a picture's pixels alone, and shows a window's grab over a plain
 * colour. measureTextContrast takes the ground as the most common luminance band in the line's
 * box, and the ink as the pixel with the highest contrast ratio against it. overBackdrop paints
 * the window over a filled opaque image, so see-through pixels are blended before anything is
 * measured.
 */
#include "TestSupport/TextContrast.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <vector>

namespace bramlo::testing {
namespace {

// WCAG 2's relative luminance of an opaque pixel, through a table of its channels.
double luminance(QRgb pixel) {
    // The 256 linearised channel values are computed once, on the first call, because every pixel
    // of a box looks them up three times.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int value = 0; value < 256; ++value) {
            const double channel = value / 255.0;
            table[std::size_t(value)] = channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[std::size_t(qRed(pixel))] + 0.7152 * linear[std::size_t(qGreen(pixel))] +
           0.0722 * linear[std::size_t(qBlue(pixel))];
}

// The lighter value goes over the darker, each with 0.05 added: black on white gives 1.05 / 0.05 =
// 21, and equal shades give 1.
double ratioOf(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

} // namespace

TextContrast measureTextContrast(const QImage& picture, const QRect& rect) {
    const QImage rgb = picture.format() == QImage::Format_RGB32 ? picture
                                                                : picture.convertToFormat(QImage::Format_RGB32);
    const QRect box = rect.intersected(rgb.rect());
    TextContrast measure;
    if (box.isEmpty()) return measure;
    // The ground is the shade most pixels of the line's box share: the ink's
    // edges spread over many shades, and a grain varies the ground only a
    // little, so shades are counted in steps of 4 % contrast.
    struct Shade {
        int count = 0;
        double luminance = 0;
        QRgb pixel = 0;
    };
    std::map<int, Shade> shades;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            const double value = luminance(pixel);
            // Buckets by the base-1.04 log of luminance plus 0.05, so shades in one bucket differ
            // by a contrast ratio below 1.04; the first pixel seen stands for its bucket.
            Shade& shade = shades[int(std::floor(std::log(value + 0.05) / std::log(1.04)))];
            if (shade.count++ == 0) {
                shade.luminance = value;
                shade.pixel = pixel;
            }
        }
    const auto most = std::max_element(shades.begin(), shades.end(),
                                       [](const auto& a, const auto& b) { return a.second.count < b.second.count; });
    const double ground = most->second.luminance;
    measure.ground = QColor(most->second.pixel);
    // Ink starts as the ground and the ratio at 1, and only a higher ratio replaces them, so a box
    // of a single shade reports ratio 1 with ink equal to ground.
    measure.ink = measure.ground;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            const double ratio = ratioOf(luminance(pixel), ground);
            if (ratio > measure.ratio) {
                measure.ratio = ratio;
                measure.ink = QColor(pixel);
            }
        }
    return measure;
}

QImage overBackdrop(const QImage& window, const QColor& backdrop) {
    QImage out(window.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(window.devicePixelRatio());
    out.fill(backdrop);
    QPainter painter(&out);
    painter.drawImage(QPoint(), window);
    return out;
}

} // namespace bramlo::testing
