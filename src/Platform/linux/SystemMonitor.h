#pragma once

#include "Platform/SystemMonitoring.h"
#include "Platform/linux/IdleTime.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <string>

class QScreen;
class QTimer;

namespace bramlo {

class DesktopAppearance;
class FocusStatus;
class LoginSession;
class TimeZoneWatch;
class WallClockWatch;

// The Linux system monitor: logind for sleep, wake and the lock, the X server
// for idle time (the desktop on a Wayland session), the time-zone file, a realtime timer for clock steps and
// midnight, the desktop portal for Reduce Motion, the notification server for
// do-not-disturb, the application's screens for screen changes. Whatever is
// missing falls back to a quiet default.
class SystemMonitor : public QObject, public SystemMonitoring {
    Q_OBJECT
public:
    struct Options {
        std::string localtimePath = "/etc/localtime";
        std::chrono::milliseconds awayPollInterval{10'000};
        std::unique_ptr<IdleTime> idleTime; // none: the desktop's on Wayland, else the X server's
    };

    // `appearance` is shared with others and must outlive the monitor.
    SystemMonitor(DesktopAppearance& appearance, Options options);
    explicit SystemMonitor(DesktopAppearance& appearance);
    ~SystemMonitor() override;

    bool isScreenLocked() const override;
    double idleSeconds() const override;
    bool systemFocusActive() const override;
    bool focusStatusKnown() const override;
    bool reduceMotion() const override;
    void requestFocusAccess() override;
    void setWaitingForUser(bool waiting) override;
    void stop() override;

    bool isWaitingForUser() const { return awayPoll_ != nullptr; }
    WallClockWatch& wallClock() { return *wallClock_; }

    // The user counts as back after input within this many seconds.
    static constexpr double backWithinSeconds = 30.0;

private:
    void call(const std::function<void()>& callback) const;
    void timeZoneChanged();
    void awayPollTick();
    void watchScreens();
    void watchScreen(QScreen* screen);
    void screensChanged();

    DesktopAppearance& appearance_;
    Options options_;
    LoginSession* session_ = nullptr;
    FocusStatus* focus_ = nullptr;
    TimeZoneWatch* timeZone_ = nullptr;
    WallClockWatch* wallClock_ = nullptr;
    QTimer* awayPoll_ = nullptr;
    QMetaObject::Connection reduceMotionConnection_;
    bool stopped_ = false;
    bool screensChangePending_ = false;
};

} // namespace bramlo
