#pragma once

#include "Expression.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace artgen {

// Where a buddy's features sit, in design units. All buddies share the same
// eyes, brows, mouth and blush; only this layout differs, which is what makes
// an expression read the same whoever is chosen.
struct FaceLayout {
    // The buddies face right, so the left eye is the far one and is drawn a
    // little narrower; a face seen straight on sets farNarrowing to 1.
    QPointF farEye;
    QPointF nearEye;
    QSizeF eye; // an open near eye
    QPointF mouth;
    double mouthWidth = 0;
    QPointF farCheek;
    QPointF nearCheek;
    double cheekRadius = 0;
    double farNarrowing = 0.9;
};

void drawFace(QPainter& p, const FaceLayout& face, Expression expression);

} // namespace artgen
