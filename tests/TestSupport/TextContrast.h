#pragma once

// Measures how a drawn text stands out from what lies under it, from the
// pixels of a picture alone, the way WCAG's contrast ratio is meant: the
// ground is the shade most of the text's box shows, the ink the pixel inside
// it that stands out from that most (a glyph's fully covered stem).

#include <QColor>
#include <QImage>
#include <QRect>

namespace bramlo::testing {

struct TextContrast {
    double ratio = 1;
    QColor ink;
    QColor ground;
};

// `rect` holds one line of text in `picture` (opaque pixels).
TextContrast measureTextContrast(const QImage& picture, const QRect& rect);

// A window's picture, grabbed with its see-through parts, as it shows over a plain `backdrop`.
QImage overBackdrop(const QImage& window, const QColor& backdrop);

} // namespace bramlo::testing
