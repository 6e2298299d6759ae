#include "BuddyCore/qt/QtArtworkDecoder.h"

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/qt/QtArtworkImage.h"

#include "Support/PosixFileSystem.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <memory>
#include <string>
#include <system_error>

namespace bramlo {

// Far above any picture of ours (about 100 KB) or any download (at most
// 4 MB); a longer file is not artwork.
constexpr std::size_t largestArtworkFile = std::size_t(16) << 20;

SharedArtworkImage QtArtworkDecoder::decode(const std::filesystem::path& file) const {
    // Read as bytes first, and only from a regular file: opened by Qt, a named
    // pipe put in the download folder held the caller in open() for good, and
    // a link to a device could be read without end.
    std::string bytes;
    try {
        bytes = PosixFileSystem().readFile(file, largestArtworkFile);
    } catch (const std::system_error&) {
        // Missing is the usual case for the download folder.
        return nullptr;
    }
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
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
