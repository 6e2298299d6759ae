#pragma once

// The tray icon's picture: Bramlo's head as a silhouette, filled with the
// even-odd rule so the face is open and the eyes solid. Drawn in one colour,
// like a template image: the icon is marked as a mask so a desktop that tints
// tray icons may recolour it.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSizeF>

#include <array>

namespace bramlo {

class MenuBarGlyph {
public:
    MenuBarGlyph() = delete;

    // The sizes in pixels trays ask for, each also drawn at twice the density.
    static constexpr std::array<int, 4> traySizes{16, 22, 24, 32};
    // The design size of the icon, in points.
    static constexpr double designSize = 18;
    // Room left free on every side, in points.
    static constexpr double inset = 0.5;

    // The glyph in a transparent image of that size in points, at that many
    // pixels per point.
    static QImage image(const QSizeF& size, double devicePixelRatio, const QColor& color = Qt::black);
    // Every tray size at 1x and 2x.
    static QIcon icon(const QColor& color = Qt::black);
};

} // namespace bramlo
