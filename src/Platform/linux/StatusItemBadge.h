#pragma once

// The tray icon's pictures. Trays show no text beside an icon, so the overdue
// count is drawn into it: a red badge in the lower right corner, cut out of
// the glyph, with white digits. Every digit sits in a cell of the same width,
// so the badge keeps its size from 10 to 99 and the digits never shift.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace bramlo {

namespace StatusItemBadge {

// The badge's red, the same on light and dark panels.
extern const QColor badgeColour;
// The glyph on a dark panel and on a light one.
QColor glyphColour(bool darkDesktop);

// The count as the badge shows it: nothing below 1, "99+" above 99.
QString countText(int overdue);
// A square picture `pixels` wide: the glyph in `glyph` and, with an overdue
// count, the badge.
QImage image(int pixels, double devicePixelRatio, const QColor& glyph, int overdue);
// Every tray size at 1x and 2x.
QIcon icon(const QColor& glyph, int overdue);

} // namespace StatusItemBadge

} // namespace bramlo
