/*
 * Fills only where path and clip overlap; with no clip the path is used unchanged.
 */
#include "BuddyCore/BuddyPart.h"

#include "BuddyCore/PathClipping.h"

namespace bramlo {

BuddyPath BuddyPart::visiblePath() const {
    if (!clip) return path;
    return PathClipping::intersection(path, *clip);
}

} // namespace bramlo
