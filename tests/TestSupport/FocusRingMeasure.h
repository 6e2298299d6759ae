#pragma once

// Measures a keyboard focus ring from rendered pixels, the way WCAG does: the
// contrast between what a pixel shows with the keyboard on the control and
// what the same pixel shows without it. Knows nothing of the theme's colours.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace bramlo::testing {

// The WCAG 2 relative luminance of an opaque sRGB colour.
double relativeLuminance(const QColor& color);
// The WCAG 2 contrast ratio of two opaque colours, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

struct RingMeasure {
    // Pixels whose contrast between the two renders reaches the ratio asked for.
    int reaching = 0;
    // The highest contrast any pixel reaches.
    double best = 1;
    // Whether pixels that reach it lie above, below, left and right of `around`:
    // a ring all the way round, not one cut off on a side.
    bool onEverySide = false;
};

// Compares two renders of one scene of the same size (opaque pixels), the
// keyboard on the control in `focused` and elsewhere in `unfocused`; `around`
// is the control's rectangle in the images' device pixels.
RingMeasure measureRing(const QImage& focused, const QImage& unfocused, const QRect& around, double ratio = 3.0);

// The smallest rectangle holding every pixel of `within` whose contrast
// between the two renders reaches `ratio`: where a ring was drawn, whatever
// shape the control gives it. Empty when no pixel reaches it.
QRect reachingBounds(const QImage& focused, const QImage& unfocused, const QRect& within, double ratio = 3.0);

// The strongest contrast a pixel inside `area` of `image` has against
// `background`: the ink of a text drawn there on it.
double strongestContrast(const QImage& image, const QRect& area, const QColor& background);

QString describe(const RingMeasure& measure);

} // namespace bramlo::testing
