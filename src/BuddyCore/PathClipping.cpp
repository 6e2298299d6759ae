#include "BuddyCore/PathClipping.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace bramlo::PathClipping {
namespace {

// The result is built from the arrangement of both outlines: every edge is
// split where any other edge crosses it, each piece is kept when the shared
// area lies on exactly one side of it (oriented with that area on its left),
// and the kept pieces are chained into closed loops. Because every kept piece
// has the area on the same side, the loops fill correctly under the non-zero
// rule however the chaining pairs them up.

using Polygon = BuddyPath::Polygon;

struct Edge {
    Point a;
    Point b;
    std::vector<std::pair<double, Point>> splits; // parameter along a -> b, and the point
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

std::vector<Edge> edgesOf(const std::vector<Polygon>& polygons) {
    std::vector<Edge> edges;
    for (const Polygon& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i];
            const Point b = polygon[(i + 1) % polygon.size()];
            if (!(a == b)) edges.push_back(Edge{a, b, {}});
        }
    }
    return edges;
}

// Winding number of the outline around p, by a horizontal ray.
int winding(const std::vector<Polygon>& polygons, Point p) {
    int w = 0;
    for (const Polygon& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i];
            const Point b = polygon[(i + 1) % polygon.size()];
            const double side = cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y);
            if (a.y <= p.y && p.y < b.y && side > 0) ++w;
            if (b.y <= p.y && p.y < a.y && side < 0) --w;
        }
    }
    return w;
}

// Records where two edges meet. Ends that touch the other edge split it at the
// exact end point, so the pieces of both edges share their coordinates.
void split(Edge& e, Edge& f, double epsilon) {
    const double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
    const double fx = f.b.x - f.a.x, fy = f.b.y - f.a.y;
    const double denom = cross(dx, dy, fx, fy);
    const double lenE = std::hypot(dx, dy), lenF = std::hypot(fx, fy);

    const auto param = [](const Edge& g, Point p) {
        const double gx = g.b.x - g.a.x, gy = g.b.y - g.a.y;
        return ((p.x - g.a.x) * gx + (p.y - g.a.y) * gy) / (gx * gx + gy * gy);
    };
    const auto onEdge = [&](const Edge& g, double len, Point p) {
        const double gx = g.b.x - g.a.x, gy = g.b.y - g.a.y;
        const double t = param(g, p);
        return t > 0 && t < 1 && std::abs(cross(gx, gy, p.x - g.a.x, p.y - g.a.y)) / len < epsilon;
    };
    const auto splitAtEnds = [&](Edge& g, double len, const Edge& other) {
        for (Point p : {other.a, other.b}) {
            if (onEdge(g, len, p)) g.splits.emplace_back(param(g, p), p);
        }
    };

    // Ends lying on the other edge (this covers touching and overlapping edges).
    splitAtEnds(e, lenE, f);
    splitAtEnds(f, lenF, e);
    if (std::abs(denom) < 1e-12 * lenE * lenF) return;

    const double t = cross(f.a.x - e.a.x, f.a.y - e.a.y, fx, fy) / denom;
    const double u = cross(f.a.x - e.a.x, f.a.y - e.a.y, dx, dy) / denom;
    const double te = epsilon / lenE, tf = epsilon / lenF;
    if (t > te && t < 1 - te && u > tf && u < 1 - tf) {
        const Point p{e.a.x + t * dx, e.a.y + t * dy};
        e.splits.emplace_back(t, p);
        f.splits.emplace_back(u, p);
    }
}

struct Piece {
    Point from;
    Point to;
};

std::vector<Piece> piecesOf(Edge& edge) {
    std::sort(edge.splits.begin(), edge.splits.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<Piece> pieces;
    Point from = edge.a;
    for (const auto& [t, p] : edge.splits) {
        if (!(p == from)) pieces.push_back({from, p});
        from = p;
    }
    if (!(edge.b == from)) pieces.push_back({from, edge.b});
    return pieces;
}

struct Classifier {
    const std::vector<Polygon>& path;
    const std::vector<Polygon>& clip;
    double offset;

    bool inside(Point p) const { return winding(path, p) != 0 && winding(clip, p) != 0; }

    // The piece oriented with the shared area on its left, or nothing when the
    // area lies on both sides or neither.
    std::optional<Piece> boundary(const Piece& piece) const {
        const double dx = piece.to.x - piece.from.x, dy = piece.to.y - piece.from.y;
        const double len = std::hypot(dx, dy);
        const Point mid{(piece.from.x + piece.to.x) / 2, (piece.from.y + piece.to.y) / 2};
        // With y downward, (dy, -dx) points to the left of the direction of travel on screen.
        const Point left{mid.x + offset * dy / len, mid.y - offset * dx / len};
        const Point right{mid.x - offset * dy / len, mid.y + offset * dx / len};
        const bool inLeft = inside(left), inRight = inside(right);
        if (inLeft == inRight) return std::nullopt;
        return inLeft ? piece : Piece{piece.to, piece.from};
    }
};

BuddyPath chain(const std::vector<Piece>& pieces, double snap) {
    std::multimap<std::pair<double, double>, std::size_t> byStart;
    for (std::size_t i = 0; i < pieces.size(); ++i) byStart.emplace(std::pair{pieces[i].from.x, pieces[i].from.y}, i);
    std::vector<bool> used(pieces.size(), false);

    const auto take = [&](Point at) -> std::optional<std::size_t> {
        auto [lo, hi] = byStart.equal_range({at.x, at.y});
        for (auto it = lo; it != hi; ++it) {
            if (!used[it->second]) return it->second;
        }
        // Ends that should meet but differ in the last bits: take the nearest start.
        std::optional<std::size_t> best;
        double bestDistance = snap;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const double d = std::hypot(pieces[i].from.x - at.x, pieces[i].from.y - at.y);
            if (!used[i] && d <= bestDistance) best = i, bestDistance = d;
        }
        return best;
    };

    BuddyPath result;
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        result.moveTo(pieces[first].from);
        Point end = pieces[first].to;
        while (!(end == pieces[first].from)) {
            const auto next = take(end);
            if (!next) break; // an open chain closes with a straight edge
            used[*next] = true;
            result.lineTo(pieces[*next].from);
            end = pieces[*next].to;
        }
        if (!(end == pieces[first].from)) result.lineTo(end);
        result.closeSubpath();
    }
    return result;
}

} // namespace

BuddyPath intersection(const BuddyPath& path, const BuddyPath& clip, double tolerance) {
    const std::vector<Polygon> a = path.flattened(tolerance);
    const std::vector<Polygon> b = clip.flattened(tolerance);
    if (a.empty() || b.empty()) return {};

    const Rect bounds = path.boundingRect();
    const double scale = std::max(
        {1.0, std::abs(bounds.minX()), std::abs(bounds.maxX()), std::abs(bounds.minY()), std::abs(bounds.maxY())});
    const double epsilon = 1e-9 * scale;

    std::vector<Edge> edges = edgesOf(a);
    std::vector<Edge> clipEdges = edgesOf(b);
    edges.insert(edges.end(), clipEdges.begin(), clipEdges.end());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) split(edges[i], edges[j], epsilon);
    }

    const Classifier classifier{a, b, 1e-6 * scale};
    std::vector<Piece> kept;
    for (Edge& edge : edges) {
        for (const Piece& piece : piecesOf(edge)) {
            if (const auto oriented = classifier.boundary(piece)) kept.push_back(*oriented);
        }
    }
    // Edges both outlines share give the same piece twice; one is enough.
    const auto key = [](const Piece& p) { return std::tuple(p.from.x, p.from.y, p.to.x, p.to.y); };
    std::sort(kept.begin(), kept.end(), [&](const Piece& l, const Piece& r) { return key(l) < key(r); });
    kept.erase(std::unique(kept.begin(), kept.end(), [&](const Piece& l, const Piece& r) { return key(l) == key(r); }),
               kept.end());
    return chain(kept, 1e-6 * scale);
}

} // namespace bramlo::PathClipping
