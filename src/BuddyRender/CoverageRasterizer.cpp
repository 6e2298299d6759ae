#include "BuddyRender/CoverageRasterizer.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace bramlo {

void CoverageRasterizer::reset(QSize size) {
    size_ = size;
    const std::size_t stride = std::size_t(size.width()) + 2;
    accumulation_.assign(stride * std::size_t(size.height()), 0.f);
    coverage_.resize(std::size_t(size.width()) * std::size_t(size.height()));
    first_.assign(std::size_t(size.height()), size.width());
    last_.assign(std::size_t(size.height()), 0);
}

void CoverageRasterizer::addPath(const QPainterPath& path, const QTransform& toPixels) {
    for (const QPolygonF& polygon : path.toSubpathPolygons(toPixels)) {
        if (polygon.size() < 2) continue;
        for (qsizetype i = 1; i < polygon.size(); ++i) addLine(polygon[i - 1], polygon[i]);
        addLine(polygon.back(), polygon.front()); // subpaths enclose, closed or not
    }
}

// The signed area an edge sweeps in each pixel it passes, added to that
// pixel; the area of a pixel is what the edge covers to its right within it.
void CoverageRasterizer::addLine(QPointF from, QPointF to) {
    // An edge that is flat covers nothing; one that is not finite cannot be
    // placed (a broken outline draws nothing rather than garbage).
    if (from.y() == to.y()) return;
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x()) || !std::isfinite(to.y())) {
        return;
    }
    const float direction = from.y() < to.y() ? 1.f : -1.f;
    if (from.y() > to.y()) std::swap(from, to);
    const double width = size_.width();
    const double height = size_.height();
    const double slope = (to.x() - from.x()) / (to.y() - from.y());
    if (!std::isfinite(slope)) return;
    const double top = std::max(from.y(), 0.0);
    const double bottom = std::min(to.y(), height);
    if (top >= bottom) return;
    const std::size_t stride = std::size_t(size_.width()) + 2;
    double x = from.x() + (top - from.y()) * slope;
    for (int y = int(top); double(y) < bottom; ++y) {
        const double dy = std::min(double(y + 1), bottom) - std::max(double(y), top);
        const double nextX = x + slope * dy;
        const float d = float(dy) * direction;
        // Beyond the sides an edge still counts, at the border.
        const double x0 = std::clamp(std::min(x, nextX), 0.0, width);
        const double x1 = std::clamp(std::max(x, nextX), 0.0, width);
        float* line = accumulation_.data() + std::size_t(y) * stride;
        const int i0 = int(x0);
        const int i1 = int(std::ceil(x1));
        first_[std::size_t(y)] = std::min(first_[std::size_t(y)], i0);
        last_[std::size_t(y)] = std::max(last_[std::size_t(y)], std::min(i1 + 1, size_.width()));
        if (i1 <= i0 + 1) {
            // Within one pixel: split by where the edge crosses it on average.
            const float middle = float(0.5 * (x0 + x1) - i0);
            line[i0] += d * (1 - middle);
            line[i0 + 1] += d * middle;
        } else {
            const double s = 1 / (x1 - x0);
            const double f0 = x0 - i0;
            const float a0 = float(0.5 * s * (1 - f0) * (1 - f0));
            const double f1 = x1 - i1 + 1;
            const float am = float(0.5 * s * f1 * f1);
            line[i0] += d * a0;
            if (i1 == i0 + 2) {
                line[i0 + 1] += d * (1 - a0 - am);
            } else {
                const float a1 = float(s * (1.5 - f0));
                line[i0 + 1] += d * (a1 - a0);
                for (int i = i0 + 2; i < i1 - 1; ++i) line[i] += d * float(s);
                const float a2 = a1 + float((i1 - i0 - 3) * s);
                line[i1 - 1] += d * (1 - a2 - am);
            }
            line[i1] += d * am;
        }
        x = nextX;
    }
}

void CoverageRasterizer::resolve() {
    const std::size_t stride = std::size_t(size_.width()) + 2;
    for (int y = 0; y < size_.height(); ++y) {
        const float* line = accumulation_.data() + std::size_t(y) * stride;
        std::uint8_t* out = coverage_.data() + std::size_t(y) * std::size_t(size_.width());
        const auto [first, last] = span(y);
        if (first >= last) {
            std::fill(out, out + size_.width(), 0);
            continue;
        }
        // Left of the edges nothing is covered; right of them every edge of
        // the row has been passed, so the winding is back to where it began.
        std::fill(out, out + first, 0);
        std::fill(out + last, out + size_.width(), 0);
        float winding = 0;
        for (int x = first; x < last; ++x) {
            winding += line[x];
            out[x] = std::uint8_t(std::min(std::abs(winding), 1.f) * 255.f + 0.5f);
        }
    }
}

} // namespace bramlo
