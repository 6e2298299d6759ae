#include "Platform/linux/AppIconSwitcher.h"

#include "BuddyCore/BuddyArtworkResources.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <utility>

namespace bramlo {

AppIconSwitcher::AppIconSwitcher(DarkPreference& preference, std::optional<std::filesystem::path> iconsFolder)
    : preference_(preference), iconsFolder_(std::move(iconsFolder)) {}

AppIconSwitcher::AppIconSwitcher(DarkPreference& preference)
    : AppIconSwitcher(preference, programResourceFolder("Icons")) {}

AppIconSwitcher::~AppIconSwitcher() { stopFollowing(); }

void AppIconSwitcher::apply(AppIconStyle style) {
    show(style);
    stopFollowing();
    if (style == AppIconStyle::system) {
        observation_ = preference_.observers().add([this] { show(AppIconStyle::system); });
    }
}

void AppIconSwitcher::show(AppIconStyle style) {
    if (!iconsFolder_) return;
    const std::filesystem::path file = *iconsFolder_ / (iconName(style, preference_.prefersDark()) + ".png");
    const QString path = QString::fromStdString(file.string());
    if (!QFile::exists(path)) return;
    // Decoded here, so a damaged file leaves the icon as it was rather than blank.
    QImageReader reader(path, "png");
    // Qt's own PNG reader alone: left to find a reader, Qt loads every image
    // plugin (SVG, GIF, JPEG, ...) to ask each, at every launch.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) return;
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void AppIconSwitcher::stopFollowing() {
    if (observation_) preference_.observers().remove(*observation_);
    observation_.reset();
}

} // namespace bramlo
