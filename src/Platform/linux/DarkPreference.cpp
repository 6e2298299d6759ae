/*
 * Reads the dark preference from the Qt palette: lightness below 0.5 counts as dark. An event
 * filter on the application calls changed() on each palette change.
 */
#include "Platform/linux/DarkPreference.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPalette>

namespace bramlo {
namespace {

bool paletteIsDark() { return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5; }

class PaletteWatcher final : public QObject {
public:
    explicit PaletteWatcher(const DarkPreference& preference) : preference_(preference) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
            preference_.changed();
        }
        // Returning false lets the event reach its usual handlers.
        return false;
    }

private:
    const DarkPreference& preference_;
};

class PaletteDarkPreference final : public DarkPreference {
public:
    // watcher_ is built after the base class, so the filter refers to a constructed
    // DarkPreference.
    PaletteDarkPreference() : DarkPreference(paletteIsDark), watcher_(*this) {}

private:
    PaletteWatcher watcher_;
};

} // namespace

std::unique_ptr<DarkPreference> makePaletteDarkPreference() { return std::make_unique<PaletteDarkPreference>(); }

} // namespace bramlo
