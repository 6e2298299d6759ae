#pragma once

// What colours a filled or stroked area: one colour, or a linear or radial
// gradient through colours spaced evenly, padded with the end colours beyond
// its ends. Points and radii are in the coordinates of the path it fills.

#include <QColor>
#include <QPointF>

#include <vector>

namespace bramlo {

struct FillShading {
    enum class Kind { solid, linear, radial };

    Kind kind = Kind::solid;
    std::vector<QColor> colors;
    QPointF from;           // linear: where the first colour lies
    QPointF to;             // linear: where the last colour lies
    QPointF center;         // radial
    double startRadius = 0; // radial: the first colour up to here
    double endRadius = 0;   // radial: the last colour from here on

    static FillShading solid(const QColor& color) { return {Kind::solid, {color}, {}, {}, {}, 0, 0}; }
    static FillShading linear(std::vector<QColor> colors, QPointF from, QPointF to) {
        return {Kind::linear, std::move(colors), from, to, {}, 0, 0};
    }
    static FillShading radial(std::vector<QColor> colors, QPointF center, double startRadius, double endRadius) {
        return {Kind::radial, std::move(colors), {}, {}, center, startRadius, endRadius};
    }
};

} // namespace bramlo
