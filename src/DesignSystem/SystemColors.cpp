#include "DesignSystem/SystemColors.h"

#include "DesignSystem/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace bramlo::SystemColors {

const AppearanceColor& primary() {
    static const AppearanceColor color(QColor(0, 0, 0, 217), QColor(255, 255, 255, 217));
    return color;
}

const AppearanceColor& secondary() {
    // Strong enough to read at 4.5:1 on the glass over any desktop, and on a chip of its tint.
    static const AppearanceColor color(QColor(0, 0, 0, 158), QColor(255, 255, 255, 184));
    return color;
}

const AppearanceColor& tertiary() {
    static const AppearanceColor color(QColor(0, 0, 0, 66), QColor(255, 255, 255, 64));
    return color;
}

QColor windowBackground() {
    const bool dark = Appearance::shared().isDark();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QColor palette = QGuiApplication::palette().color(QPalette::Window);
        // A palette that still shows the other scheme (the desktop switched but
        // Qt's theme did not follow) would paint a light window in dark mode.
        if ((palette.lightnessF() < 0.5) == dark) return palette;
    }
    return dark ? QColor(0x32, 0x32, 0x32) : QColor(0xEC, 0xEC, 0xEC);
}

} // namespace bramlo::SystemColors
