#include "ArtworkSet.h"

#include "AppIconArt.h"
#include "BuddyArt.h"

#include <QDir>
#include <QImage>

namespace artgen {
namespace {

constexpr int kIconPixels = 512;

void save(const QImage& image, const QString& path, QStringList& failures) {
    if (!image.save(path, "PNG")) failures << path;
}

void writeBuddy(const BuddyArt& buddy, const QDir& dir, QStringList& failures) {
    const QString prefix = QString::fromStdString(buddy.prefix);
    for (Expression e : kExpressions) {
        const QImage image = renderBuddy(buddy, e);
        const QString name = QString::fromUtf8(expressionName(e).data(), qsizetype(expressionName(e).size()));
        save(image, dir.filePath(prefix + "-" + name + ".png"), failures);
        // The preview stands in for a missing expression and shows on the
        // buddy cards: the calm idle face is the right one for both.
        if (e == Expression::Idle) save(image, dir.filePath(prefix + "-preview.png"), failures);
    }
}

} // namespace

QStringList writeArtworkSet(const QString& root) {
    QStringList failures;
    const QDir base(root);
    for (const char* folder : {"Buddies", "Icons"}) {
        if (!base.mkpath(folder)) failures << base.filePath(folder);
    }
    if (!failures.isEmpty()) return failures;

    // Every buddy the program offers ships with it, so each works offline;
    // buddies bought later are downloaded into a folder of their own.
    for (const BuddyArt& buddy : allBuddies()) writeBuddy(buddy, QDir(base.filePath("Buddies")), failures);
    const QDir icons(base.filePath("Icons"));
    save(renderAppIcon(IconTone::Light, kIconPixels), icons.filePath("AppIcon-Light.png"), failures);
    save(renderAppIcon(IconTone::Dark, kIconPixels), icons.filePath("AppIcon-Dark.png"), failures);
    return failures;
}

} // namespace artgen
