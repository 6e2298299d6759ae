#pragma once

// The whole program as a desktop test sees it and works it: its windows'
// frames and pictures read from the X server, the bubble's buttons found by
// their colours, clicks and keys sent with xdotool, and what it asked of the
// fake notification server.

#include "DesktopTest.h"
#include "FailureEvidence.h"
#include "TestSupport/ProgramRun.h"
#include "XWindows.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace bramlo::testing {

inline const QString notificationServer = QStringLiteral("org.freedesktop.Notifications");
inline const QString notificationControl = QStringLiteral("org.bramlo.FakeNotifications");

inline int shell(const QString& command) { return std::system(command.toLocal8Bit().constData()); }

inline QJsonArray notificationCalls() {
    return controlJson(QDBusConnection::sessionBus(), notificationServer, notificationControl, "Calls").array();
}

inline std::optional<QJsonObject> notificationTitled(const QString& summary) {
    for (const QJsonValue& call : notificationCalls()) {
        const QJsonObject object = call.toObject();
        if (object["method"] == "Notify" && object["summary"] == summary) return object;
    }
    return std::nullopt;
}

// What the screen shows in `frame` now (BRAMLO_KEEP_SCREENSHOTS keeps a copy in the temporary folder).
inline QImage screenshot(const QRect& frame) {
    const QString file = QDir::temp().filePath(QStringLiteral("bramlo-program-test-%1.png").arg(::getpid()));
    const int status = shell(QStringLiteral("import -window root -crop %1x%2+%3+%4 +repage '%5'")
                                 .arg(frame.width())
                                 .arg(frame.height())
                                 .arg(frame.x())
                                 .arg(frame.y())
                                 .arg(file));
    const QImage image(file);
    if (!qEnvironmentVariableIsSet("BRAMLO_KEEP_SCREENSHOTS")) QFile::remove(file);
    else QFile::copy(file, file + QString::number(QDateTime::currentMSecsSinceEpoch()) + ".png");
    return status == 0 ? image : QImage();
}

// The accent: the bright teal of a dark scheme or the deep one of a light
// scheme, told by its hue and a strong colour whatever its lightness.
inline bool isTeal(QRgb pixel) {
    const QColor color(pixel);
    const int hue = color.hsvHue();
    return hue >= 165 && hue <= 185 && color.hsvSaturation() > 150 && color.value() > 80;
}

// The bubble's main button (Done, Let's go) is the one large patch of the
// accent teal: the centre of the rows richest in it, in `image` of `frame`.
inline std::optional<QPoint> accentButtonIn(const QImage& image, const QRect& frame) {
    if (image.isNull()) return std::nullopt;
    auto teal = isTeal;
    // Rows with teal, grouped into runs of neighbouring rows; the button is the heaviest run.
    int bestCount = 0, runCount = 0;
    long runX = 0, runY = 0, bestX = 0, bestY = 0;
    for (int y = 0; y <= image.height(); ++y) {
        int rowCount = 0;
        long rowX = 0;
        for (int x = 0; y < image.height() && x < image.width(); ++x) {
            if (teal(image.pixel(x, y))) {
                ++rowCount;
                rowX += x;
            }
        }
        if (rowCount > 0) {
            runCount += rowCount;
            runX += rowX;
            runY += long(y) * rowCount;
            continue;
        }
        if (runCount > bestCount) {
            bestCount = runCount;
            bestX = runX;
            bestY = runY;
        }
        runCount = 0;
        runX = runY = 0;
    }
    if (bestCount < 200) return std::nullopt;
    return frame.topLeft() + QPoint(int(bestX / bestCount), int(bestY / bestCount));
}

// Whether the program says the bubble of its latest peek is out: until then
// it draws a growing still of the bubble, which takes no click.
inline bool bubbleIsOut(const ProgramRun& run) {
    const QStringList& lines = run.errorLines();
    qsizetype line = lines.size() - 1;
    while (line >= 0 && !lines[line].contains(QStringLiteral("Peek: "))) --line;
    if (line < 0) return false;
    for (++line; line < lines.size(); ++line) {
        if (lines[line].contains(QStringLiteral("Bubble out"))) return true;
    }
    return false;
}

// The main button of the latest peek once its bubble is out and drawn where
// it stays: found at one place in two screenshots running (the first may
// still show the last frame of the growth). A slow build can take far longer
// than a user's machine to get there; nothing here counts time.
inline std::optional<QPoint> settledAccentButton(const ProgramRun& run, unsigned long window) {
    if (!waitUntil([&] { return bubbleIsOut(run) || !run.isRunning(); }) || !run.isRunning()) {
        keepForFailure(QStringLiteral("The peek, its bubble not out"), screenshot(frameOf(window)));
        ADD_FAILURE() << "waited for \"Bubble out\" after the latest \"Peek: \" line\n"
                      << run.transcript().toStdString();
        return std::nullopt;
    }
    std::optional<QPoint> last;
    std::optional<QPoint> settled;
    QImage seen;
    waitUntil([&] {
        const QRect frame = frameOf(window);
        seen = screenshot(frame);
        const std::optional<QPoint> now = accentButtonIn(seen, frame);
        if (now && now == last) settled = now;
        last = now;
        return settled.has_value() || !run.isRunning();
    });
    if (!settled) {
        keepForFailure(QStringLiteral("The peek with no main button found"), seen);
        ADD_FAILURE() << "waited for the bubble's main button to show at one place twice running\n"
                      << run.transcript().toStdString();
    }
    return settled;
}

// The pill right of the main button (Snooze beside Done): past the last teal
// of the button (its white label lies in between) and the bubble's white, the
// first pixel of the pills' grey on the same row.
inline std::optional<QPoint> pillRightOf(const QRect& frame, QPoint accent) {
    const QImage image = screenshot(frame);
    const QPoint local = accent - frame.topLeft();
    if (image.isNull() || !image.rect().contains(local)) return std::nullopt;
    auto grey = [](QRgb pixel) {
        return qRed(pixel) < 245 && qRed(pixel) > 150 && std::abs(qRed(pixel) - qGreen(pixel)) < 5 &&
               std::abs(qGreen(pixel) - qBlue(pixel)) < 5;
    };
    int lastTeal = local.x();
    for (int x = local.x(); x < image.width() && x - lastTeal < 15; ++x) {
        if (isTeal(image.pixel(x, local.y()))) lastTeal = x;
    }
    int x = lastTeal + 1;
    while (x < image.width() && !grey(image.pixel(x, local.y()))) ++x;
    if (x >= image.width()) return std::nullopt;
    return frame.topLeft() + QPoint(x + 30, local.y());
}

// The pill after the one at `pill` on the same row (Open after Snooze): past
// the rest of its grey and its label, the bubble's white between the two, the
// first pixel of the next pill's grey.
inline std::optional<QPoint> pillAfter(const QRect& frame, QPoint pill) {
    const QImage image = screenshot(frame);
    const QPoint local = pill - frame.topLeft();
    if (image.isNull() || !image.rect().contains(local)) return std::nullopt;
    auto white = [](QRgb pixel) { return qRed(pixel) >= 245 && qGreen(pixel) >= 245 && qBlue(pixel) >= 245; };
    auto grey = [](QRgb pixel) {
        return qRed(pixel) < 245 && qRed(pixel) > 150 && std::abs(qRed(pixel) - qGreen(pixel)) < 5 &&
               std::abs(qGreen(pixel) - qBlue(pixel)) < 5;
    };
    int x = local.x();
    while (x < image.width() && !white(image.pixel(x, local.y()))) ++x;
    while (x < image.width() && !grey(image.pixel(x, local.y()))) ++x;
    if (x >= image.width()) return std::nullopt;
    return frame.topLeft() + QPoint(x + 20, local.y());
}

// The frames of the program's mapped windows with this role.
inline std::vector<QRect> framesWithRole(const ProgramRun& program, const QString& role) {
    std::vector<QRect> frames;
    for (const ProgramWindow& window : program.windows()) {
        if (window.role == role) frames.push_back(frameOf(window.id));
    }
    return frames;
}

// The whole screen with a red ring where `at` is.
inline QImage screenMarked(QPoint at) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage image = screenshot(screen).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 2));
    painter.drawEllipse(QPointF(at - screen.topLeft()), 12, 12);
    return image;
}

// The pointer comes in from outside, as a hand would, so the peek sees it
// enter. What the screen showed there is kept for a failure report.
inline void click(QPoint at) {
    keepForFailure(QStringLiteral("Clicked at (%1, %2), marked red").arg(at.x()).arg(at.y()), screenMarked(at));
    shell(QStringLiteral("xdotool mousemove 1 1 sleep 0.2 mousemove %1 %2 sleep 0.3 click 1").arg(at.x()).arg(at.y()));
}

inline QImage wholeScreen() {
    return screenshot(QGuiApplication::primaryScreen()->geometry()).convertToFormat(QImage::Format_RGB32);
}

// The centre of what is drawn on the desktop panel along the bottom: the
// tray's one icon. The panel's far right end is bare; its rows differ (a rim
// along its top), so each row is compared with its own bare end.
inline std::optional<QPoint> trayIconCentre(const QRect& workArea) {
    const QImage screen = wholeScreen();
    if (screen.isNull() || workArea.bottom() + 1 >= screen.height()) return std::nullopt;
    QRect drawn;
    for (int y = workArea.bottom() + 1; y < screen.height(); ++y) {
        const QRgb bare = screen.pixel(screen.width() - 3, y);
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixel(x, y) != bare) drawn |= QRect(x, y, 1, 1);
        }
    }
    if (drawn.width() < 8 || drawn.width() > 64) return std::nullopt;
    return drawn.center();
}

} // namespace bramlo::testing
