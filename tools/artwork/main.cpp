// bramlo-artgen: draws the buddies' artwork and the application icons.
//
//   bramlo-artgen --out DIR               write the images under DIR (see ArtworkSet.h)
//   bramlo-artgen --contact-sheet FILE    write one overview image of everything, to look at
//   bramlo-artgen --hicolor DIR           write the light application icon as DIR/<n>x<n>/apps/bramlo.png
//                                         at the icon theme's sizes (the desktop's menus and launchers)
//
// Painting into QImage needs no display and no application object, so the
// build can run this anywhere.
#include "ArtworkSet.h"
#include "AppIconArt.h"
#include "ContactSheet.h"

#include <QDir>

#include <cstdio>
#include <string_view>

namespace {

int usage() {
    std::fputs("usage: bramlo-artgen --out DIR | --contact-sheet FILE | --hicolor DIR\n", stderr);
    return 2;
}

// Each size drawn on its own, so small icons stay crisp rather than scaled down.
int writeHicolorIcons(const QString& root) {
    for (int pixels : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(pixels);
        const QString path = folder + QStringLiteral("/bramlo.png");
        if (!QDir().mkpath(folder) || !artgen::renderAppIcon(artgen::IconTone::Light, pixels).save(path, "PNG")) {
            std::fprintf(stderr, "bramlo-artgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::string_view mode = argv[1];
    const QString target = QString::fromLocal8Bit(argv[2]);

    if (mode == "--out") {
        const QStringList failures = artgen::writeArtworkSet(target);
        for (const QString& path : failures) std::fprintf(stderr, "bramlo-artgen: cannot write %s\n", qPrintable(path));
        return failures.isEmpty() ? 0 : 1;
    }
    if (mode == "--contact-sheet") {
        if (artgen::renderContactSheet().save(target, "PNG")) return 0;
        std::fprintf(stderr, "bramlo-artgen: cannot write %s\n", qPrintable(target));
        return 1;
    }
    if (mode == "--hicolor") return writeHicolorIcons(target);
    return usage();
}
