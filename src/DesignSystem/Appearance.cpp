/*
 * Appearance keeps the current colour scheme, the Reduce Motion and Reduce Transparency flags, and
 * the compositing state. Each setter emits its own signal and then `changed`, but only when the
 * value it affects actually differs. The scheme follows the application palette until a preference
 * is set. An event filter on the application refreshes the scheme on palette changes and probes
 * compositing again whenever a window shows.
 */
#include "DesignSystem/Appearance.h"

#include "DesignSystem/CompositingProbe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace bramlo {
Appearance& Appearance::shared() {
    // It is made with new and never deleted, so it lives until the process ends; it is built on
    // the first call.
    static Appearance* const instance = new Appearance;
    return *instance;
}

Appearance::Appearance() {
    scheme_ = paletteScheme();
    // The filter is installed only if an application already exists; without one, no palette
    // updates or show-time probes arrive.
    if (auto* application = QCoreApplication::instance()) application->installEventFilter(this);
    // A probe with no answer leaves detectedCompositing_ at its default of true.
    if (const std::optional<bool> probed = probeCompositingManager()) detectedCompositing_ = *probed;
}

ColorScheme Appearance::colorScheme() const { return scheme_; }

ColorScheme Appearance::paletteScheme() const {
    // Without a GUI application there is no palette to read, so the scheme is light.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return ColorScheme::light;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // For example, a window lightness of 0.2 gives dark, while exactly 0.5 gives light.
    return window.lightnessF() < 0.5 ? ColorScheme::dark : ColorScheme::light;
}

void Appearance::setColorSchemePreference(std::optional<ColorScheme> preference) {
    preference_ = preference;
    // Clearing the preference returns to the palette at once.
    setSchemeIfChanged(preference ? *preference : paletteScheme());
}

void Appearance::setSchemeIfChanged(ColorScheme scheme) {
    if (scheme == scheme_) return;
    scheme_ = scheme;
    emit colorSchemeChanged(scheme);
    emit changed();
}

void Appearance::setReduceMotion(bool on) {
    if (on == reduceMotion_) return;
    reduceMotion_ = on;
    emit reduceMotionChanged(on);
    emit changed();
}

void Appearance::setReduceTransparency(bool on) {
    if (on == reduceTransparency_) return;
    reduceTransparency_ = on;
    emit reduceTransparencyChanged(on);
    emit changed();
}

bool Appearance::compositingActive() const {
    return compositingOverride_ ? *compositingOverride_ : detectedCompositing_;
}

void Appearance::setCompositingOverride(std::optional<bool> active) {
    const bool before = compositingActive();
    compositingOverride_ = active;
    // Comparing the effective value before and after means an override equal to the detected value
    // emits nothing.
    if (compositingActive() == before) return;
    emit compositingChanged(compositingActive());
    emit changed();
}

void Appearance::pollCompositing() {
    const std::optional<bool> probed = probeCompositingManager();
    // A probe with no answer keeps the last known result.
    if (!probed || *probed == detectedCompositing_) return;
    const bool before = compositingActive();
    detectedCompositing_ = *probed;
    // While an override is set, a new detection is stored but nothing is emitted.
    if (compositingActive() == before) return;
    emit compositingChanged(compositingActive());
    emit changed();
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange && !preference_) {
        setSchemeIfChanged(paletteScheme());
    }
    // Nobody is told when a compositing manager starts or stops on X11 (short
    // of XFixes), and it matters only to a window being drawn: ask as a
    // window shows, rather than on a timer that would wake an idle program.
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        pollCompositing();
    }
    // Always passing the event on means the filter only observes and never swallows events.
    return QObject::eventFilter(watched, event);
}

} // namespace bramlo
