#pragma once

// What xdotool tells of the X windows on the test's display.

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace bramlo::testing {

// A program's standard output, once it has ended (ten seconds at most).
inline QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The window with the X keyboard focus.
inline unsigned long focusedWindow() {
    return output(QStringLiteral("xdotool"), {"getwindowfocus", "-f"}).trimmed().toULong();
}

// Where a window is on the screen, with its size.
inline QRect frameOf(unsigned long window) {
    const QString shellLines = output(QStringLiteral("xdotool"),
                                      {"getwindowgeometry", "--shell", QString::number(window)});
    QRect frame;
    for (const QString& line : shellLines.split('\n')) {
        const QString value = line.section('=', 1);
        if (line.startsWith("X=")) frame.moveLeft(value.toInt());
        if (line.startsWith("Y=")) frame.moveTop(value.toInt());
        if (line.startsWith("WIDTH=")) frame.setWidth(value.toInt());
        if (line.startsWith("HEIGHT=")) frame.setHeight(value.toInt());
    }
    return frame;
}

// The frames of the mapped top-level windows of one _NET_WM_WINDOW_TYPE, such
// as _NET_WM_WINDOW_TYPE_TOOLTIP: a tool tip any program shows.
inline std::vector<QRect> mappedWindowsOfType(const QString& type) {
    std::vector<QRect> frames;
    const QString windows = output(QStringLiteral("xdotool"),
                                   {"search", "--onlyvisible", "--maxdepth", "1", "--class", ".*"});
    for (const QString& window : windows.split('\n', Qt::SkipEmptyParts)) {
        const QString types = output(QStringLiteral("xprop"), {"-id", window, "_NET_WM_WINDOW_TYPE"});
        if (types.contains(type)) frames.push_back(frameOf(window.toULong()));
    }
    return frames;
}

} // namespace bramlo::testing
