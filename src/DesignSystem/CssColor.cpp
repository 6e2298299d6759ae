/*
 * Formats a colour for style sheets: whole channels 0–255 and the alpha as a fraction, such as
 * rgba(255,0,0,0.500).
 */
#include "DesignSystem/CssColor.h"

namespace bramlo {

QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

} // namespace bramlo
