#include "BuddyRender/CoverageRasterizer.h"

#include "BuddyCore/CurveFlattening.h"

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
    if (!toPixels.isAffine()) {
        // A perspective bends straight edges; Qt's own flattening maps every
        // point. The renderers never draw through one.
        for (const QPolygonF& polygon : path.toSubpathPolygons(toPixels)) addPolygon(polygon);
        return;
    }
    // Curves are cut into pieces in pixels, where the tolerance means
    // something: Qt's default flattening sags visibly inside small circles.
    const auto pixel = [&toPixels](const QPainterPath::Element& e) {
        const QPointF p = toPixels.map(QPointF(e.x, e.y));
        return Point{p.x(), p.y()};
    };
    bool open = false;
    Point start;
    Point current;
    const auto lineTo = [&](Point to) {
        addLine(QPointF(current.x, current.y), QPointF(to.x, to.y));
        current = to;
    };
    const auto closeSubpath = [&] {
        if (open) lineTo(start); // subpaths enclose, closed or not
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeSubpath();
            start = current = pixel(e);
            open = true;
            break;
        case QPainterPath::LineToElement: lineTo(pixel(e)); break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= path.elementCount()) return; // a curve cut short: not a path Qt builds
            const Point p0 = current;
            const Point c1 = pixel(e);
            const Point c2 = pixel(path.elementAt(i + 1));
            const Point p1 = pixel(path.elementAt(i + 2));
            i += 2;
            const int n = CurveFlattening::cubicPieces(p0, c1, c2, p1, flatteningTolerance);
            for (int k = 1; k < n; ++k) lineTo(CurveFlattening::cubicAt(p0, c1, c2, p1, double(k) / n));
            lineTo(p1); // exactly, so curves meet their neighbours
            break;
        }
        case QPainterPath::CurveToDataElement: break; // consumed with its curve
        }
    }
    closeSubpath();
}

void CoverageRasterizer::addPolygon(const QPolygonF& polygon) {
    if (polygon.size() < 2) return;
    for (qsizetype i = 1; i < polygon.size(); ++i) addLine(polygon[i - 1], polygon[i]);
    addLine(polygon.back(), polygon.front());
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

namespace {

// One pixel's coverage from the winding there. Under the even-odd rule the
// winding folds back every second turn: 1.5 turns cover half a pixel.
inline std::uint8_t coverageOf(float winding, bool evenOdd) {
    float covered = std::abs(winding);
    if (evenOdd) {
        covered -= 2.f * std::floor(covered * 0.5f);
        if (covered > 1.f) covered = 2.f - covered;
    }
    return std::uint8_t(std::min(covered, 1.f) * 255.f + 0.5f);
}

} // namespace

void CoverageRasterizer::resolve(Qt::FillRule rule) {
    const bool evenOdd = rule == Qt::OddEvenFill;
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
        if (evenOdd) {
            for (int x = first; x < last; ++x) {
                winding += line[x];
                out[x] = coverageOf(winding, true);
            }
        } else {
            for (int x = first; x < last; ++x) {
                winding += line[x];
                out[x] = coverageOf(winding, false);
            }
        }
    }
}

} // namespace bramlo
