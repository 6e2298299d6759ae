#pragma once

#include "Expression.h"

#include "BuddyCore/SpriteArtwork.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace artgen {

// One buddy's artwork: how its images are named and sized, where its face lies,
// and how to paint it.
struct BuddyArt {
    std::string prefix;   // image names are prefix-expression.png
    int aspectWidth = 1;  // the width:height ratio the program sizes the artwork by,
    int aspectHeight = 1; // kept exact so the images are never stretched
    int pixelScale = 1;   // pixel size = ratio × scale
    QRectF faceBox;       // fractions of width and height, from the top left
    // Paints the figure into a design space kDesignHeight units tall and
    // designWidth() wide, on a transparent canvas.
    std::function<void(QPainter&, Expression)> paint;

    QSize pixelSize() const;
    double designWidth() const;
};

// A buddy's art from its numbers (shared with its character) and its painting.
BuddyArt artFor(const bramlo::SpriteArtwork& numbers, std::function<void(QPainter&, Expression)> paint);

BuddyArt davArt();
BuddyArt vedaArt();
BuddyArt zoveArt();
BuddyArt dezoArt();

// Dav first: it is the default buddy.
std::vector<BuddyArt> allBuddies();

// Renders one expression at the buddy's own pixel size.
QImage renderBuddy(const BuddyArt& buddy, Expression expression);

} // namespace artgen
