#include "Online/UrlOpener.h"

#include <QDesktopServices>

namespace bramlo {

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

} // namespace bramlo
