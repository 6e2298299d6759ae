#pragma once

// The tray icon's pictures. Trays show no text beside an icon, so the overdue
// count is drawn into it: a red badge in the lower right corner, cut out of
// the glyph, with white digits. Every digit sits in a cell of the same width,
// so the badge keeps its size from 10 to 99 and the digits never shift.
//
// A program can't always learn the colour of the panel its icon sits on (no
// portal tells it, and a desktop's dark preference says nothing about its
// panel), so glyph and badge carry a thin rim in the opposite colour: on the
// panel the fill was chosen for, the rim melts into the panel; on the other,
// it outlines the glyph.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QString>

namespace bramlo {

namespace StatusItemBadge {

// The badge's red, the same on light and dark panels: at least 3:1 against
// dark grey, black, light grey and white panels alike.
extern const QColor badgeColour;
// The glyph on a dark panel and on a light one.
QColor glyphColour(bool darkPanel);
// The rim around glyph and badge: the glyph colour of the other panel.
QColor rimColour(bool darkPanel);
// The rim's width in points for an icon `side` points wide.
double rimWidth(double side);

// The count as the badge shows it: nothing below 1, "99+" above 99.
QString countText(int overdue);
// What the rim goes round, in points, for an icon `side` points wide: the
// glyph (cut clear around the badge) and, with an overdue count, the badge.
QPainterPath silhouette(double side, int overdue);
// A square picture `pixels` wide for a dark or a light panel: the glyph, with
// an overdue count the badge, and the rim around both.
QImage image(int pixels, double devicePixelRatio, bool darkPanel, int overdue);
// Every tray size at 1x and 2x.
QIcon icon(bool darkPanel, int overdue);

} // namespace StatusItemBadge

} // namespace bramlo
