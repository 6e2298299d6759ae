#include "BuddyCore/qt/QtArtworkDecoder.h"

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/qt/QtArtworkImage.h"

#include <QFile>
#include <QImageReader>

#include <memory>

namespace bramlo {

SharedArtworkImage QtArtworkDecoder::decode(const std::filesystem::path& file) const {
    // Paths are bytes on Linux; let Qt turn them into its strings its own way.
    QFile input(QFile::decodeName(file.c_str()));
    // Missing is the usual case for the download folder: no reader for it.
    if (!input.open(QIODevice::ReadOnly)) return nullptr;
    QImageReader reader(&input, "png");
    // Artwork is PNG and nothing else; a file that holds something else is
    // refused by the PNG reader's own check, whatever its name. Only Qt's
    // built-in reader is asked: finding one loads every image plugin.
    reader.setAutoDetectImageFormat(false);
    // The reader's allocation limit stays on: an oversized image in a download
    // folder is refused rather than exhausting memory.
    const QImage image = reader.read();
    if (image.isNull()) return nullptr;
    // Premultiplied is what the painter blends from; converting once here
    // spares every frame the conversion.
    return std::make_shared<const QtArtworkImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void installQtArtworkDecoder() { BuddyArtwork::setDecoder(std::make_shared<const QtArtworkDecoder>()); }

} // namespace bramlo
