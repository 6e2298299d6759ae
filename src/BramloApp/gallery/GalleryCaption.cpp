/*
 * Builds the caption label for one gallery column: the size as text, in the small caption font and
 * the secondary text colour, centred, with an object name that carries the size.
 */
#include "BramloApp/gallery/GalleryCaption.h"

#include "DesignSystem/BramloFont.h"
#include "DesignSystem/SystemColors.h"

namespace bramlo {
namespace {

constexpr int captionPixelSize = 10;

} // namespace

QLabel* makeGalleryCaption(int size, QWidget* parent) {
    auto* caption = new QLabel(QString::number(size), parent);
    caption->setObjectName(QStringLiteral("BramloGalleryCaption%1").arg(size));
    caption->setFont(bramloFont(captionPixelSize));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, SystemColors::secondary().resolved());
    caption->setPalette(palette);
    caption->setAlignment(Qt::AlignHCenter);
    return caption;
}

} // namespace bramlo
