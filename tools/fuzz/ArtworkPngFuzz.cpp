// Feeds arbitrary bytes to the artwork decoder, the path every downloaded
// buddy image takes (a download folder is searched before the program's
// own), and checks what must hold for any file: no crash, no sanitizer
// report, and either no image or one with a sane size in the format the
// renderers draw from.
//
// libpng refuses a chunk whose checksum does not match, so almost every
// mutation of a PNG would stop at the first check; the checksums of a PNG's
// chunks are set right before decoding, letting mutations reach the chunks'
// contents.

#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "BuddyCore/qt/QtArtworkImage.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The decoder reads files; an in-memory file spares the disk.
int memoryFile() {
    static const int fd = memfd_create("bramlo-artwork-fuzz", 0);
    require(fd >= 0);
    return fd;
}

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t readBigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Rewrites the checksum of every whole chunk after the PNG signature; other
// bytes are left as they are.
void fixChunkChecksums(std::vector<std::uint8_t>& png) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) return;
    std::size_t at = 8;
    while (png.size() - at >= 12) {
        const std::size_t length = readBigEndian(&png[at]);
        if (length > png.size() - at - 12) return;
        const std::uint32_t crc = crc32(&png[at + 4], length + 4); // type and data
        std::uint8_t* out = &png[at + 8 + length];
        for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(crc >> (24 - 8 * i));
        at += length + 12;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt logs a warning for every broken image; a million of them a minute
    // would bury the fuzzer's own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    fixChunkChecksums(bytes);
    const int fd = memoryFile();
    require(ftruncate(fd, 0) == 0);
    require(pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
    static const bramlo::QtArtworkDecoder decoder;
    const bramlo::SharedArtworkImage image = decoder.decode("/proc/self/fd/" + std::to_string(fd));
    if (!image) return 0;
    const QImage pixels = bramlo::toQImage(image);
    require(!pixels.isNull());
    require(pixels.width() > 0 && pixels.height() > 0);
    require(pixels.width() == image->width() && pixels.height() == image->height());
    require(pixels.format() == QImage::Format_ARGB32_Premultiplied);
    return 0;
}
