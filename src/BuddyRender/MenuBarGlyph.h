#pragma once

// The tray icon's picture: a character's glyph (Bramlo's head) as a
// silhouette, filled with the even-odd rule so that overlapping outlines cut
// holes (Bramlo's face is open, its eyes solid). Drawn in one colour, like a
// template image: the icon is marked as a mask so a desktop that tints tray
// icons may recolour it.

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/BuddyPath.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QSizeF>

#include <array>
#include <functional>
#include <utility>

namespace bramlo {

class MenuBarGlyph {
public:
    // The glyph's outline fitted into a rectangle, centred, at the largest
    // scale that fits (BramloCharacter::glyph). Called for every size drawn,
    // so each size is drawn from the outline, not scaled from another.
    using Shape = std::function<BuddyPath(const Rect&)>;

    // A glyph without a shape draws clear images.
    explicit MenuBarGlyph(Shape shape) : shape_(std::move(shape)) {}

    // The sizes in pixels trays ask for, each also drawn at twice the density.
    static constexpr std::array<int, 4> traySizes{16, 22, 24, 32};
    // The design size of the icon, in points.
    static constexpr double designSize = 18;
    // Room left free on every side, in points.
    static constexpr double inset = 0.5;

    // The glyph in a transparent image of that size in points, at that many
    // pixels per point.
    QImage image(const QSizeF& size, double devicePixelRatio, const QColor& color = Qt::black) const;
    // Every tray size at 1x and 2x.
    QIcon icon(const QColor& color = Qt::black) const;
    // The outline fitted into `rect`, with the even-odd fill rule; empty
    // without a shape.
    QPainterPath outline(const QRectF& rect) const;

private:
    Shape shape_;
};

} // namespace bramlo
