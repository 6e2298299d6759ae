/*
 * Builds symbol outlines from small line drawings on a square grid of symbolGrid units. Each
 * drawing function adds stroked lines, filled solids and cut-outs to a Drawing. symbolOutline
 * strokes those lines at a width chosen from the font weight, unites the result with the solids
 * and subtracts the cut-outs. It caches the result per symbol and line width. paintSymbol scales
 * the cached outline to fit a box and fills it, and symbolPixmap paints it into a transparent
 * pixmap. The names table maps symbols to names in both directions and gives allSymbols its order.
 */
#include "DesignSystem/BramloSymbol.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace bramlo {
namespace {

struct NamedSymbol {
    BramloSymbol symbol;
    std::string_view name;
};

// allSymbols copies this table in order into an array of the same size; a symbol missing here gets
// an empty name.
constexpr std::array<NamedSymbol, 18> names{{
    {BramloSymbol::checkmark, "checkmark"},
    {BramloSymbol::alarm, "alarm"},
    {BramloSymbol::repeat, "repeat"},
    {BramloSymbol::exclamationmark, "exclamationmark"},
    {BramloSymbol::moonZzz, "moon.zzz"},
    {BramloSymbol::checklist, "checklist"},
    {BramloSymbol::plus, "plus"},
    {BramloSymbol::gearshape, "gearshape"},
    {BramloSymbol::sparkles, "sparkles"},
    {BramloSymbol::power, "power"},
    {BramloSymbol::calendar, "calendar"},
    {BramloSymbol::trash, "trash"},
    {BramloSymbol::bellBadge, "bell.badge"},
    {BramloSymbol::moon, "moon"},
    {BramloSymbol::network, "network"},
    {BramloSymbol::arrowDownCircle, "arrow.down.circle"},
    {BramloSymbol::infoCircle, "info.circle"},
    {BramloSymbol::wandAndStars, "wand.and.stars"},
}};

// A symbol as drawn: lines stroked at the weight, solid shapes, and cut-outs
// that keep a gap around a badge.
struct Drawing {
    // Stroked later at the weight's width, so the paths here are centre lines.
    QPainterPath lines;
    // Filled as they are, with no stroking.
    QPainterPath solids;
    // Subtracted from the finished outline, apart from any solids inside them.
    QPainterPath cutouts;

    void line(QPointF a, QPointF b) {
        lines.moveTo(a);
        lines.lineTo(b);
    }
    void polyline(std::initializer_list<QPointF> points) {
        // Dereferences the first point, so at least one point is required; each call starts a new
        // subpath, so separate polylines never join.
        auto it = points.begin();
        lines.moveTo(*it);
        for (++it; it != points.end(); ++it) lines.lineTo(*it);
    }
    // A circle goes into the lines and becomes a ring when stroked; a dot goes into the solids and
    // stays filled.
    void circle(QPointF centre, double radius) { lines.addEllipse(centre, radius, radius); }
    void dot(QPointF centre, double radius) { solids.addEllipse(centre, radius, radius); }
};

// A four-pointed star with gently pinched sides, as an outline.
QPainterPath star(QPointF c, double r) {
    // Example: r 7.5 gives a pinch of 1.2, so the control points sit 1.2 and 1.92 from the centre
    // lines; four curves run from tip to tip, top, right, bottom, left.
    const double pinch = r * 0.16;
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    path.cubicTo(c.x() + pinch, c.y() - pinch * 1.6, c.x() + pinch * 1.6, c.y() - pinch, c.x() + r, c.y());
    path.cubicTo(c.x() + pinch * 1.6, c.y() + pinch, c.x() + pinch, c.y() + pinch * 1.6, c.x(), c.y() + r);
    path.cubicTo(c.x() - pinch, c.y() + pinch * 1.6, c.x() - pinch * 1.6, c.y() + pinch, c.x() - r, c.y());
    path.cubicTo(c.x() - pinch * 1.6, c.y() - pinch, c.x() - pinch, c.y() - pinch * 1.6, c.x(), c.y() - r);
    path.closeSubpath();
    return path;
}

// A path rather than an ellipse call, so that crescent can subtract one disc from another.
QPainterPath disc(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

void checkmark(Drawing& d) { d.polyline({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}}); }

void alarm(Drawing& d) {
    d.circle({12, 13}, 7.5);
    // The hands: up from the centre, then down to the right.
    d.polyline({{12, 9}, {12, 13}, {14.75, 15.25}});
    // The two bells, tilted away from the face.
    d.lines.moveTo(3.2, 7.4);
    d.lines.quadTo(3.6, 4.2, 6.8, 3.6);
    d.lines.moveTo(20.8, 7.4);
    d.lines.quadTo(20.4, 4.2, 17.2, 3.6);
    d.line({7, 18.8}, {5.6, 20.6});
    d.line({17, 18.8}, {18.4, 20.6});
}

void repeat(Drawing& d) {
    d.lines.moveTo(4, 11.5);
    d.lines.lineTo(4, 10);
    // Up the left side, a quarter arc of radius 2.5 into the top edge, then along to the
    // arrowhead; the lower half mirrors this.
    d.lines.arcTo(QRectF(4, 6.5, 5, 5), 180, -90);
    d.lines.lineTo(19.5, 6.5);
    d.polyline({{16.5, 3.5}, {19.5, 6.5}, {16.5, 9.5}});
    d.lines.moveTo(20, 12.5);
    d.lines.lineTo(20, 14);
    d.lines.arcTo(QRectF(15, 12.5, 5, 5), 0, -90);
    d.lines.lineTo(4.5, 17.5);
    d.polyline({{7.5, 14.5}, {4.5, 17.5}, {7.5, 20.5}});
}

void exclamationmark(Drawing& d) {
    d.line({12, 4}, {12, 14.5});
    d.dot({12, 19.6}, 1.55);
}

QPainterPath crescent(QPointF centre, double radius, QPointF bite, double biteRadius) {
    // The disc minus the bite; crescents are added to lines, so their outline is stroked rather
    // than filled.
    return disc(centre, radius).subtracted(disc(bite, biteRadius));
}

void moonZzz(Drawing& d) {
    d.lines.addPath(crescent({9.5, 14.5}, 7, {14, 9.5}, 5.6));
    // Two Zs, a small one above and a larger one below.
    d.polyline({{12.5, 2.8}, {15.5, 2.8}, {12.5, 5.8}, {15.5, 5.8}});
    d.polyline({{16.8, 7.5}, {21, 7.5}, {16.8, 11.7}, {21, 11.7}});
}

void checklist(Drawing& d) {
    for (double y : {6.0, 12.0, 18.0}) {
        // A tick, then its line, for each of the three rows.
        d.polyline({{3.5, y}, {5.2, y + 1.7}, {8.5, y - 1.8}});
        d.line({12, y}, {20.5, y});
    }
}

void plus(Drawing& d) {
    d.line({12, 4.5}, {12, 19.5});
    d.line({4.5, 12}, {19.5, 12});
}

void gearshape(Drawing& d) {
    // Eight teeth: flat tops on an outer circle, flanks down to the rim.
    QPolygonF outline;
    constexpr int teeth = 8;
    const double top = 9.4;
    const double rim = 7.2;
    for (int i = 0; i < teeth; ++i) {
        // The teeth are π/4 apart; each has rim flanks at ±0.36 rad and a flat top at ±0.2 rad on
        // the radius of 9.4.
        const double centre = i * 2 * std::numbers::pi / teeth;
        for (auto [angle, radius] : {std::pair{-0.36, rim}, {-0.2, top}, {0.2, top}, {0.36, rim}}) {
            outline << QPointF(12 + radius * std::cos(centre + angle), 12 + radius * std::sin(centre + angle));
        }
    }
    // Repeating the first point closes the polygon so the stroke has no gap.
    outline << outline.front();
    d.lines.addPolygon(outline);
    d.circle({12, 12}, 3);
}

void sparkles(Drawing& d) {
    // The large star is outlined; the two small ones are filled.
    d.lines.addPath(star({10, 13.5}, 7.5));
    d.solids.addPath(star({18.5, 5.5}, 3.4));
    d.solids.addPath(star({19, 17.5}, 2.3));
}

void power(Drawing& d) {
    // The sweep of 70 − 360 = −290 runs from 55° to 125°, leaving a 70° gap at the top for the
    // bar.
    d.lines.arcMoveTo(QRectF(4.5, 5, 15, 15), 55);
    d.lines.arcTo(QRectF(4.5, 5, 15, 15), 55, 70 - 360);
    d.line({12, 3.5}, {12, 11});
}

void calendar(Drawing& d) {
    d.lines.addRoundedRect(QRectF(3.5, 5, 17, 15.5), 3, 3);
    d.line({3.5, 9.8}, {20.5, 9.8});
    d.line({8, 3}, {8, 6.5});
    d.line({16, 3}, {16, 6.5});
    // Five day dots: three on the first row, two on the second.
    for (double x : {8.0, 12.0, 16.0}) d.dot({x, 14}, 1.05);
    for (double x : {8.0, 12.0}) d.dot({x, 17.2}, 1.05);
}

void trash(Drawing& d) {
    d.line({3.5, 6.5}, {20.5, 6.5});
    d.lines.moveTo(9, 6.5);
    d.lines.lineTo(9, 4.8);
    d.lines.quadTo(9, 3.5, 10.3, 3.5);
    d.lines.lineTo(13.7, 3.5);
    d.lines.quadTo(15, 3.5, 15, 4.8);
    d.lines.lineTo(15, 6.5);
    d.lines.moveTo(5.5, 6.5);
    d.lines.lineTo(6.5, 18.6);
    d.lines.quadTo(6.7, 20.5, 8.6, 20.5);
    d.lines.lineTo(15.4, 20.5);
    d.lines.quadTo(17.3, 20.5, 17.5, 18.6);
    d.lines.lineTo(18.5, 6.5);
    d.line({10, 10.5}, {10, 16.5});
    d.line({14, 10.5}, {14, 16.5});
}

void bellBadge(Drawing& d) {
    d.lines.moveTo(3.5, 17.5);
    d.lines.lineTo(18.5, 17.5);
    d.lines.moveTo(5.5, 17.5);
    d.lines.lineTo(5.5, 11.5);
    d.lines.cubicTo(5.5, 7.6, 7.9, 5, 11, 5);
    d.lines.cubicTo(14.1, 5, 16.5, 7.6, 16.5, 11.5);
    d.lines.lineTo(16.5, 17.5);
    d.line({11, 3}, {11, 5});
    d.lines.moveTo(8.8, 20.2);
    d.lines.quadTo(11, 22.2, 13.2, 20.2);
    d.dot({18.6, 5.4}, 3.3);
    // A cut-out of radius 5.2 around a badge of radius 3.3 leaves a gap of 1.9 around it.
    d.cutouts.addEllipse(QPointF(18.6, 5.4), 5.2, 5.2);
}

void moon(Drawing& d) { d.lines.addPath(crescent({11.5, 12.5}, 8.5, {16.5, 7.5}, 7)); }

void network(Drawing& d) {
    d.circle({12, 12}, 8.5);
    d.lines.addEllipse(QPointF(12, 12), 3.8, 8.5);
    d.line({4, 9}, {20, 9});
    d.line({4, 15}, {20, 15});
}

void arrowDownCircle(Drawing& d) {
    d.circle({12, 12}, 8.5);
    d.line({12, 7.5}, {12, 16.2});
    d.polyline({{8.5, 12.8}, {12, 16.3}, {15.5, 12.8}});
}

void infoCircle(Drawing& d) {
    d.circle({12, 12}, 8.5);
    d.line({12, 11}, {12, 16.5});
    d.dot({12, 7.7}, 1.35);
}

void wandAndStars(Drawing& d) {
    d.line({4, 20}, {12.3, 11.7});
    d.line({14.2, 9.8}, {16, 8});
    d.solids.addPath(star({8.6, 5.2}, 2.6));
    d.solids.addPath(star({19, 15.2}, 2.6));
    d.solids.addPath(star({18.8, 3.8}, 1.7));
}

// A symbol not handled by the switch gives an empty drawing.
Drawing draw(BramloSymbol symbol) {
    Drawing d;
    switch (symbol) {
    case BramloSymbol::checkmark: checkmark(d); break;
    case BramloSymbol::alarm: alarm(d); break;
    case BramloSymbol::repeat: repeat(d); break;
    case BramloSymbol::exclamationmark: exclamationmark(d); break;
    case BramloSymbol::moonZzz: moonZzz(d); break;
    case BramloSymbol::checklist: checklist(d); break;
    case BramloSymbol::plus: plus(d); break;
    case BramloSymbol::gearshape: gearshape(d); break;
    case BramloSymbol::sparkles: sparkles(d); break;
    case BramloSymbol::power: power(d); break;
    case BramloSymbol::calendar: calendar(d); break;
    case BramloSymbol::trash: trash(d); break;
    case BramloSymbol::bellBadge: bellBadge(d); break;
    case BramloSymbol::moon: moon(d); break;
    case BramloSymbol::network: network(d); break;
    case BramloSymbol::arrowDownCircle: arrowDownCircle(d); break;
    case BramloSymbol::infoCircle: infoCircle(d); break;
    case BramloSymbol::wandAndStars: wandAndStars(d); break;
    }
    return d;
}

double lineWidth(QFont::Weight weight) {
    // Thresholds on the weight's value: DemiBold gives 2.25, Medium 2.0, and anything lighter than
    // Normal gives 1.4.
    if (weight >= QFont::Black) return 3.1;
    if (weight >= QFont::ExtraBold) return 2.9;
    if (weight >= QFont::Bold) return 2.5;
    if (weight >= QFont::DemiBold) return 2.25;
    if (weight >= QFont::Medium) return 2.0;
    if (weight >= QFont::Normal) return 1.75;
    return 1.4;
}

} // namespace

const std::array<BramloSymbol, 18>& allSymbols() {
    // Built once from the names table, on first call.
    static const std::array<BramloSymbol, 18> symbols = [] {
        std::array<BramloSymbol, 18> list{};
        for (std::size_t i = 0; i < names.size(); ++i) list[i] = names[i].symbol;
        return list;
    }();
    return symbols;
}

std::string_view symbolName(BramloSymbol symbol) {
    for (const NamedSymbol& entry : names) {
        if (entry.symbol == symbol) return entry.name;
    }
    // An empty view for a symbol not in the table.
    return {};
}

std::optional<BramloSymbol> symbolNamed(std::string_view name) {
    for (const NamedSymbol& entry : names) {
        // Exact, case-sensitive match, so "moon.zzz" finds moonZzz and any other string gives
        // nullopt.
        if (entry.name == name) return entry.symbol;
    }
    return std::nullopt;
}

const QPainterPath& symbolOutline(BramloSymbol symbol, QFont::Weight weight) {
    // Keyed by width, not by weight, so weights that share a width share an entry; entries are
    // never removed, and std::map keeps returned references valid as it grows.
    static std::map<std::pair<BramloSymbol, double>, QPainterPath> cache;
    const double width = lineWidth(weight);
    const auto key = std::make_pair(symbol, width);
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    const Drawing drawing = draw(symbol);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Round caps and joins, then the solids united into the same outline.
    QPainterPath outline = stroker.createStroke(drawing.lines).united(drawing.solids);
    if (!drawing.cutouts.isEmpty()) {
        // Taking the solids out of the cut-outs first keeps a badge that lies inside its own
        // cut-out.
        outline = outline.subtracted(drawing.cutouts.subtracted(drawing.solids));
    }
    outline.setFillRule(Qt::WindingFill);
    // Simplifying under winding fill merges overlapping subpaths into one outline before caching.
    return cache.emplace(key, outline.simplified()).first->second;
}

// Example: a 13 px font gives a 15.6 px symbol.
double symbolSizeForFont(int fontPixelSize) { return fontPixelSize * 1.2; }

void paintSymbol(QPainter& painter, BramloSymbol symbol, const QRectF& box, const QColor& color, QFont::Weight weight) {
    // The grid fits the box's shorter side; a 30×20 box draws a 20-wide square, centred with 5 px
    // free on each side.
    const double scale = std::min(box.width(), box.height()) / symbolGrid;
    QTransform transform;
    transform.translate(box.center().x() - symbolGrid * scale / 2, box.center().y() - symbolGrid * scale / 2);
    transform.scale(scale, scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(transform.map(symbolOutline(symbol, weight)), color);
    painter.restore();
}

QPixmap symbolPixmap(BramloSymbol symbol, int size, const QColor& color, double devicePixelRatio,
                     QFont::Weight weight) {
    // In device pixels, rounded up: size 16 at ratio 1.25 gives 20.
    QPixmap pixmap(static_cast<int>(std::ceil(size * devicePixelRatio)),
                   static_cast<int>(std::ceil(size * devicePixelRatio)));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSymbol(painter, symbol, QRectF(0, 0, size, size), color, weight);
    return pixmap;
}

} // namespace bramlo
