#pragma once

#include "Platform/linux/IdleTime.h"

#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <optional>

class QTimer;

namespace bramlo {

// Idle time from the desktop itself over D-Bus, for Wayland sessions: there
// the X server (XWayland) sees only input to X11 windows, so its count says
// "idle" while the user types into any other program. GNOME's idle monitor
// (org.gnome.Mutter.IdleMonitor GetIdletime) is asked first, then the screen
// saver's GetSessionIdleTime (KDE and others).
//
// Never blocks: a reading is asked for on every read and every `refresh`,
// and seconds() gives the last answer aged by the time since it came, while
// that answer is younger than `staleAfter`. Without a fresh answer, or with
// no service that answers, the idle time is unknown.
class DesktopIdleTime : public QObject, public IdleTime {
    Q_OBJECT
public:
    struct Timing {
        std::chrono::milliseconds refresh{15'000};
        std::chrono::milliseconds staleAfter{45'000};
    };
    explicit DesktopIdleTime(Timing timing, QObject* parent = nullptr);
    explicit DesktopIdleTime(QObject* parent = nullptr) : DesktopIdleTime(Timing{}, parent) {}

    std::optional<double> seconds() override;

    // The service that answered last; none before the first answer.
    enum class Source { mutter, screenSaver };
    std::optional<Source> source() const { return source_; }

private:
    void ask(Source source);
    void answered(double seconds, Source source);

    Timing timing_;
    QTimer* timer_ = nullptr;
    bool asking_ = false;
    std::optional<Source> source_;
    std::optional<double> reading_;
    QElapsedTimer readingAge_;
};

} // namespace bramlo
