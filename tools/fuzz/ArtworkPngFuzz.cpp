// Feeds arbitrary bytes to the artwork decoder, the path every downloaded
// buddy image takes (a download folder is searched before the program's
// own), and checks what must hold for any file: no crash, no sanitizer
// report, and either no image or one with a sane size in the format the
// renderers draw from.

#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "BuddyCore/qt/QtArtworkImage.h"

#include <cstdint>
#include <cstdlib>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memoryFile();
    require(ftruncate(fd, 0) == 0);
    require(pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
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
