// bramlo-artgen: draws the buddies' artwork and the application icons.
//
//   bramlo-artgen --out DIR               write the images under DIR (see ArtworkSet.h)
//   bramlo-artgen --contact-sheet FILE    write one overview image of everything, to look at
//
// Painting into QImage needs no display and no application object, so the
// build can run this anywhere.
#include "ArtworkSet.h"
#include "ContactSheet.h"

#include <cstdio>
#include <string_view>

namespace {

int usage()
{
    std::fputs("usage: bramlo-artgen --out DIR | --contact-sheet FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return usage();
    const std::string_view mode = argv[1];
    const QString target = QString::fromLocal8Bit(argv[2]);

    if (mode == "--out") {
        const QStringList failures = artgen::writeArtworkSet(target);
        for (const QString& path : failures)
            std::fprintf(stderr, "bramlo-artgen: cannot write %s\n", qPrintable(path));
        return failures.isEmpty() ? 0 : 1;
    }
    if (mode == "--contact-sheet") {
        if (artgen::renderContactSheet().save(target, "PNG"))
            return 0;
        std::fprintf(stderr, "bramlo-artgen: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return usage();
}
