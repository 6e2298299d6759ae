#pragma once

// What the desktop asks of our drawing right now: the light or dark scheme that
// colours resolve against, Reduce Motion, Reduce Transparency, and whether a
// compositing manager runs (without one, translucent pixels show black).
//
// The platform layer feeds what it learns from the desktop through the setters;
// until it says otherwise the scheme follows the application palette's window
// lightness. Views repaint on `changed`. Main thread only.

#include "DesignSystem/ColorScheme.h"

#include <QObject>

#include <optional>

namespace bramlo {

class Appearance final : public QObject {
    Q_OBJECT

public:
    // The one instance of the process, made on first use.
    static Appearance& shared();

    ColorScheme colorScheme() const;
    bool isDark() const { return colorScheme() == ColorScheme::dark; }
    // The desktop's stated preference; none means "follow the palette".
    std::optional<ColorScheme> colorSchemePreference() const { return preference_; }
    void setColorSchemePreference(std::optional<ColorScheme> preference);

    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool on);
    bool reduceTransparency() const { return reduceTransparency_; }
    void setReduceTransparency(bool on);

    // Detected on X11 from the owner of the _NET_WM_CM_S<screen> selection,
    // asked again whenever a window shows; assumed on Wayland and the offscreen
    // platform. An override replaces the detection (tests, or a platform layer
    // that knows better); none returns to it.
    bool compositingActive() const;
    void setCompositingOverride(std::optional<bool> active);

signals:
    void colorSchemeChanged(bramlo::ColorScheme scheme);
    void reduceMotionChanged(bool on);
    void reduceTransparencyChanged(bool on);
    void compositingChanged(bool active);
    // After any of the above.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Appearance();
    ColorScheme paletteScheme() const;
    void setSchemeIfChanged(ColorScheme scheme);
    void pollCompositing();

    std::optional<ColorScheme> preference_;
    ColorScheme scheme_ = ColorScheme::light;
    bool reduceMotion_ = false;
    bool reduceTransparency_ = false;
    std::optional<bool> compositingOverride_;
    bool detectedCompositing_ = true;
};

} // namespace bramlo
