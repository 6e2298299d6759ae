/*
 * Builds the settings look from the DesignSystem colours. palette() maps a scheme to a whole
 * QPalette. followAppearance() and useThinScrollBars() apply that look and apply it again on each
 * Appearance signal, and SettingsLabel colours its text from a TextTone. Each of these connections
 * has the styled widget as its context, so Qt ends it when that widget is destroyed.
 */
#include "BramloApp/settings/SettingsStyle.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/SystemColors.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace bramlo {

namespace SettingsStyle {

QPalette palette(ColorScheme scheme) {
    const bool dark = scheme == ColorScheme::dark;
    const QColor window = dark ? QColor(0x26, 0x26, 0x29) : QColor(0xF2, 0xF2, 0xF4);
    const QColor text = dark ? QColor(0xF2, 0xF2, 0xF5) : QColor(0x1D, 0x1D, 0x1F);
    const QColor base = dark ? QColor(0x1C, 0x1C, 0x1E) : QColor(0xFF, 0xFF, 0xFF);
    const QColor button = dark ? QColor(0x3A, 0x3A, 0x3D) : QColor(0xFF, 0xFF, 0xFF);
    // All three text roles share this one translucent colour when disabled, so disabled text dims
    // against whatever lies behind it.
    const QColor muted = dark ? QColor(255, 255, 255, 110) : QColor(0, 0, 0, 110);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, dark ? QColor(0x2C, 0x2C, 0x2E) : QColor(0xF5, 0xF5, 0xF7));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    // A placeholder is text to read, at the strength of secondary text.
    palette.setColor(QPalette::PlaceholderText, SystemColors::secondary().resolved(scheme));
    // The accent colours are resolved for the scheme passed in, not the current one, so a palette
    // for either scheme can be built at any time.
    palette.setColor(QPalette::Highlight, BramloTheme::accentFill().resolved(scheme));
    palette.setColor(QPalette::HighlightedText, BramloTheme::onAccentFill().resolved(scheme));
    palette.setColor(QPalette::Link, BramloTheme::tealInk().resolved(scheme));
    // The shades the style draws frames and bevels with.
    palette.setColor(QPalette::Light, dark ? QColor(0x4A, 0x4A, 0x4E) : QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::Midlight, dark ? QColor(0x40, 0x40, 0x44) : QColor(0xE4, 0xE4, 0xE8));
    palette.setColor(QPalette::Mid, dark ? QColor(0x30, 0x30, 0x33) : QColor(0xC8, 0xC8, 0xCC));
    palette.setColor(QPalette::Dark, dark ? QColor(0x18, 0x18, 0x1A) : QColor(0xA8, 0xA8, 0xAD));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, dark ? 200 : 90));
    // Only the Disabled group gets the muted colour; Active and Inactive keep the full-strength
    // text set above.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, muted);
    }
    return palette;
}

void followAppearance(QWidget& window) {
    window.setPalette(palette(Appearance::shared().colorScheme()));
    // The window is the connection's context, so Qt drops the connection when the window is
    // destroyed and the captured reference is never used after that.
    QObject::connect(&Appearance::shared(), &Appearance::colorSchemeChanged, &window,
                     [&window](ColorScheme scheme) { window.setPalette(palette(scheme)); });
}

void useThinScrollBars(QAbstractScrollArea& area) {
    QScrollBar* bar = area.verticalScrollBar();
    const auto restyle = [bar] {
        // The handle colour is looked up again on each call, so every restyle follows the
        // appearance at the moment of the change.
        const QColor handle = SystemColors::primary().resolved(Appearance::shared().isDark() ? 0.3 : 0.25);
        // HexArgb keeps the colour's alpha in the style sheet string, which a plain #RRGGBB name
        // would drop.
        bar->setStyleSheet(
            QStringLiteral(
                "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
                "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 28px; margin: 0 2px; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                .arg(handle.name(QColor::HexArgb)));
    };
    restyle();
    // Runs again on each Appearance::changed. The bar is the context, so the connection ends with
    // the bar.
    QObject::connect(&Appearance::shared(), &Appearance::changed, bar, restyle);
}

} // namespace SettingsStyle

namespace {

QColor toneColor(TextTone tone) {
    switch (tone) {
    case TextTone::secondary: return SystemColors::secondary().resolved();
    case TextTone::tertiary: return SystemColors::tertiary().resolved();
    case TextTone::tealInk: return BramloTheme::tealInk().resolved();
    case TextTone::coral: return BramloTheme::coral().resolved();
    // primary leaves the switch and shares the final return, which also takes any value outside
    // the listed cases.
    case TextTone::primary: break;
    }
    return SystemColors::primary().resolved();
}

} // namespace

SettingsLabel::SettingsLabel(const QString& text, int pixelSize, QFont::Weight weight, TextTone tone, QWidget* parent)
    : QLabel(text, parent), tone_(tone) {
    setFont(bramloFont(pixelSize, weight));
    // Plain text, so a title that holds markup characters shows as typed.
    setTextFormat(Qt::PlainText);
    applyTone();
    connect(&Appearance::shared(), &Appearance::changed, this, [this] { applyTone(); });
}

void SettingsLabel::setTone(TextTone tone) {
    tone_ = tone;
    applyTone();
}

void SettingsLabel::setOpacity(double opacity) {
    opacity_ = opacity;
    applyTone();
}

// Starts from the label's own palette so that only WindowText changes. The alpha is the tone's
// alpha times opacity_: a tone of alpha 1.0 at opacity 0.4 gives 0.4. The colour is rebuilt from
// the tone each time, so repeated setOpacity calls don't compound.
void SettingsLabel::applyTone() {
    QPalette own = palette();
    QColor color = toneColor(tone_);
    color.setAlphaF(color.alphaF() * opacity_);
    own.setColor(QPalette::WindowText, color);
    setPalette(own);
}

} // namespace bramlo
