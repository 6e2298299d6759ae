#pragma once

// A gradient's colours sampled finely enough to look continuous: a table of
// premultiplied ARGB values from the first colour (t = 0) to the last (t = 1).
// Components are interpolated unpremultiplied, then premultiplied.

#include <QColor>
#include <QRgb>

#include <algorithm>
#include <array>
#include <vector>

namespace bramlo {

class ColorRamp {
public:
    static constexpr int size = 1024;

    // No colours give a transparent ramp; one colour a constant one.
    explicit ColorRamp(const std::vector<QColor>& colors);

    // The ramp of these colours, built once and kept: a buddy paints the same
    // few gradients frame after frame. Per thread, so workers need no lock.
    static const ColorRamp& shared(const std::vector<QColor>& colors);

    // t outside [0, 1] takes the colour at the nearer end.
    QRgb at(float t) const { return table_[std::size_t(index(t))]; }
    // The table entry of t; branch-free, so loops over it vectorise.
    static int index(float t) {
        const float scaled = std::min(std::max(t * (size - 1) + 0.5f, 0.f), float(size - 1));
        return int(scaled);
    }
    QRgb operator[](int index) const { return table_[std::size_t(index)]; }

private:
    std::array<QRgb, size> table_;
};

} // namespace bramlo
