#pragma once

#include <QColor>
#include <QString>

namespace bramlo {

// `color` as a style sheet's rgba(r,g,b,a), the alpha to three decimals.
QString cssColor(const QColor& color);

} // namespace bramlo
