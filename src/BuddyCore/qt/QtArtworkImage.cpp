#include "BuddyCore/qt/QtArtworkImage.h"

#include "BuddyCore/BuddyArtwork.h"

namespace bramlo {

QImage toQImage(const SharedArtworkImage& image) {
    const auto* decoded = dynamic_cast<const QtArtworkImage*>(image.get());
    // QImage copies share their pixels, so this hands out no pixel copy.
    return decoded ? decoded->image() : QImage();
}

QImage artworkQImage(std::string_view name) { return toQImage(BuddyArtwork::image(name)); }

} // namespace bramlo
