#pragma once

#include <QUrl>

#include <functional>

namespace bramlo {

// Hands an address to the desktop (a downloaded package to its installer, a
// mail draft to the mail program); returns whether the desktop took it. Tests
// put a recorder in its place.
using UrlOpener = std::function<bool(const QUrl&)>;

// QDesktopServices::openUrl; needs the GUI application.
UrlOpener desktopUrlOpener();

} // namespace bramlo
