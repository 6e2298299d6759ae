#pragma once

// The look the settings and update windows share: their palette in the light
// and dark schemes, text sizes, and labels whose colour follows the scheme.

#include "DesignSystem/ColorScheme.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

class QAbstractScrollArea;

namespace bramlo {

namespace SettingsStyle {

// Text sizes in logical pixels.
inline constexpr int body = 13;
inline constexpr int callout = 12;
inline constexpr int caption = 11;
inline constexpr int caption2 = 10;

QPalette palette(ColorScheme scheme);
// Gives the window the palette of the current scheme now and whenever the
// scheme changes.
void followAppearance(QWidget& window);
// Gives the area's scroll bars a thin rounded handle without arrows, in the
// scheme's colours, instead of the style's full-size bar.
void useThinScrollBars(QAbstractScrollArea& area);

} // namespace SettingsStyle

// How strongly a text stands out, or its accent.
enum class TextTone { primary, secondary, tertiary, tealInk, coral };

// A label in the program's typeface whose colour follows the scheme.
class SettingsLabel : public QLabel {
public:
    SettingsLabel(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal,
                  TextTone tone = TextTone::primary, QWidget* parent = nullptr);

    TextTone tone() const { return tone_; }
    void setTone(TextTone tone);
    // Fades the text without an effect layer (those misplace a label that is rendered elsewhere).
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);

private:
    void applyTone();
    TextTone tone_;
    double opacity_ = 1;
};

} // namespace bramlo
