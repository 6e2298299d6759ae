#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace bramlo {

// Hands an address to the desktop (a downloaded package to its installer, a
// mail draft to the mail program); returns whether the desktop took it. Tests
// put a recorder in its place.
using UrlOpener = std::function<bool(const QUrl&)>;

// QDesktopServices::openUrl; needs the GUI application.
UrlOpener desktopUrlOpener();

// Hands an address to the desktop and answers once, later, on the main
// thread, whether a program took it. QDesktopServices can't tell: it only
// starts xdg-open, which finds out afterwards that no mail program opens
// ("Failed to launch preferred application for category 'MailReader'") and
// ends with a failure status nobody reads.
using ReportingUrlOpener = std::function<void(const QUrl&, std::function<void(bool opened)> answer)>;

// Runs xdg-open (or `program`) on the address: taken when it ends with 0, or
// is still running after `patienceMs` (without a desktop of its own, xdg-open
// waits for the program it started, which may run for hours); not taken when
// it can't be started or ends otherwise, and its complaint goes to the log.
ReportingUrlOpener xdgOpen(QString program = QStringLiteral("xdg-open"), int patienceMs = 3000);

} // namespace bramlo
