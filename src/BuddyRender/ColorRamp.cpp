/*
 * Builds gradient tables by interpolating neighbouring colours, and keeps one table per distinct
 * colour list on each thread.
 */
#include "BuddyRender/ColorRamp.h"

#include <cmath>
#include <map>
#include <memory>

namespace bramlo {

ColorRamp::ColorRamp(const std::vector<QColor>& colors) {
    if (colors.empty()) {
        table_.fill(0);
        return;
    }
    const int last = int(colors.size()) - 1;
    for (int i = 0; i < size; ++i) {
        // With three colours, entry 512 lies at 2 * 512 / 1023 ≈ 1.001, so k = 1 and f ≈ 0.001,
        // mixing colours 1 and 2.
        const double position = last * double(i) / (size - 1);
        // Capping k at last - 1 makes the final entry mix colours last - 1 and last with f = 1;
        // with one colour k stays 0.
        const int k = std::min(int(position), std::max(last - 1, 0));
        const double f = last == 0 ? 0 : position - k;
        const QColor& a = colors[std::size_t(k)];
        const QColor& b = colors[std::size_t(std::min(k + 1, last))];
        const auto mix = [f](double x, double y) { return x + (y - x) * f; };
        const double alpha = mix(a.alphaF(), b.alphaF());
        const auto channel = [&](double x, double y) { return int(std::lround(mix(x, y) * alpha * 255)); };
        table_[std::size_t(i)] = qRgba(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                                       channel(a.blueF(), b.blueF()), int(std::lround(alpha * 255)));
    }
}

const ColorRamp& ColorRamp::shared(const std::vector<QColor>& colors) {
    // Keyed by the exact colours; a palette has few enough gradients that the
    // table stays small, and it is cleared should it ever grow large.
    thread_local std::map<std::vector<QRgb>, std::unique_ptr<ColorRamp>> ramps;
    std::vector<QRgb> key;
    key.reserve(colors.size() * 2);
    for (const QColor& c : colors) {
        const QRgba64 wide = c.rgba64();
        // Each colour becomes two words of 16-bit components, so colours differing only below 8
        // bits still get separate keys.
        key.push_back(QRgb(wide.red() << 16 | wide.green()));
        key.push_back(QRgb(wide.blue() << 16 | wide.alpha()));
    }
    auto found = ramps.find(key);
    if (found == ramps.end()) {
        // At 256 entries the whole map is emptied before adding, deleting every ramp it held.
        if (ramps.size() >= 256) ramps.clear();
        found = ramps.emplace(std::move(key), std::make_unique<ColorRamp>(colors)).first;
    }
    return *found->second;
}

} // namespace bramlo
