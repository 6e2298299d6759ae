#pragma once

// Artwork images as Qt decodes them, and the way a renderer gets the QImage of
// an image paint.

#include "BuddyCore/BuddyArtworkImage.h"

#include <QImage>

#include <string_view>
#include <utility>

namespace bramlo {

class QtArtworkImage final : public BuddyArtworkImage {
public:
    explicit QtArtworkImage(QImage image) : image_(std::move(image)) {}

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// The QImage of an artwork image; a null QImage for none, or for an image
// another decoder made.
QImage toQImage(const SharedArtworkImage& image);

// The image an image paint names, from the process-wide artwork store; a null
// QImage when there is none (the part then draws nothing). Cheap after the
// first call for a name: one cached lookup and a shared copy of the pixels.
QImage artworkQImage(std::string_view name);

} // namespace bramlo
