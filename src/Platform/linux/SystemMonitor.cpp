#include "Platform/linux/SystemMonitor.h"

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/DesktopIdleTime.h"
#include "Platform/linux/FocusStatus.h"
#include "Platform/linux/LoginSession.h"
#include "Platform/linux/PlatformLog.h"
#include "Platform/linux/SessionType.h"
#include "Platform/linux/TimeZoneWatch.h"
#include "Platform/linux/WallClockWatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <ctime>

namespace bramlo {

SystemMonitor::SystemMonitor(DesktopAppearance& appearance) : SystemMonitor(appearance, Options{}) {}

SystemMonitor::SystemMonitor(DesktopAppearance& appearance, Options options)
    : appearance_(appearance), options_(std::move(options)) {
    // XWayland's idle count knows nothing of input to Wayland windows.
    const bool wayland = isWaylandSession();
    if (!options_.idleTime)
        options_.idleTime = wayland ? std::make_unique<DesktopIdleTime>() : makeXScreenSaverIdleTime();
    // Every event reads its callback when it happens, so callbacks set after
    // construction count from the next event on.
    session_ = new LoginSession({
                                    .willSleep = [this] { call(onWillSleep); },
                                    .didWake = [this] { call(onDidWake); },
                                    .lockChanged =
                                        [this](bool locked) {
                                            if (!locked) call(onUserBack);
                                        },
                                    .becameActive = [this] { call(onUserBack); },
                                },
                                this);
    focus_ = new FocusStatus(this);
    focus_->onChange = [this] { call(onFocusStatusChange); };
    timeZone_ = new TimeZoneWatch(
        options_.localtimePath, [this] { timeZoneChanged(); }, this);
    wallClock_ = new WallClockWatch([this] { call(onClockChange); }, [this] { call(onClockChange); }, this);
    reduceMotionConnection_ = connect(&appearance_, &DesktopAppearance::reduceMotionChanged, this, [this](bool reduce) {
        if (onReduceMotionChange && !stopped_) onReduceMotionChange(reduce);
    });
    watchScreens();
    if (!wayland && !options_.idleTime->seconds())
        PlatformLog::logOnce(Log::app(), "idle", "no X screen-saver extension; idle time counts as zero");
}

SystemMonitor::~SystemMonitor() = default;

void SystemMonitor::call(const std::function<void()>& callback) const {
    if (callback && !stopped_) callback();
}

bool SystemMonitor::isScreenLocked() const { return session_->isLocked(); }

double SystemMonitor::idleSeconds() const { return options_.idleTime->seconds().value_or(0.0); }

bool SystemMonitor::systemFocusActive() const { return focus_->isActive(); }

bool SystemMonitor::focusStatusKnown() const { return focus_->isKnown(); }

bool SystemMonitor::reduceMotion() const { return appearance_.reduceMotion(); }

// Reading the notification server's state needs no permission.
void SystemMonitor::requestFocusAccess() {}

void SystemMonitor::setWaitingForUser(bool waiting) {
    delete awayPoll_;
    awayPoll_ = nullptr;
    if (!waiting || stopped_) return;
    awayPoll_ = new QTimer(this);
    awayPoll_->setInterval(options_.awayPollInterval);
    // The closest Qt has to a 2-second tolerance: it may bunch wake-ups with others.
    awayPoll_->setTimerType(Qt::CoarseTimer);
    connect(awayPoll_, &QTimer::timeout, this, &SystemMonitor::awayPollTick);
    awayPoll_->start();
}

void SystemMonitor::awayPollTick() {
    const double idle = idleSeconds();
    if (!isScreenLocked() && idle < backWithinSeconds) call(onUserBack);
}

void SystemMonitor::stop() {
    stopped_ = true;
    setWaitingForUser(false);
    disconnect(reduceMotionConnection_);
}

void SystemMonitor::watchScreens() {
    // A program without a GUI application has no screens to watch.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) return;
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        screensChanged();
    });
    connect(application, &QGuiApplication::screenRemoved, this, &SystemMonitor::screensChanged);
    connect(application, &QGuiApplication::primaryScreenChanged, this, &SystemMonitor::screensChanged);
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
}

void SystemMonitor::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &SystemMonitor::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &SystemMonitor::screensChanged);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &SystemMonitor::screensChanged);
}

void SystemMonitor::screensChanged() {
    // One change of the screens comes as several signals (geometry, available
    // area, the virtual desktop): the callback hears of it once.
    if (screensChangePending_) return;
    screensChangePending_ = true;
    QTimer::singleShot(0, this, [this] {
        screensChangePending_ = false;
        call(onScreensChange);
    });
}

void SystemMonitor::timeZoneChanged() {
    // The C library and our own zone cache both hold the old zone until told.
    tzset();
    SystemZone::refresh();
    wallClock_->rearm();
    if (onTimeZoneChange && !stopped_) onTimeZoneChange(SystemZone::resolve(std::getenv("TZ"), options_.localtimePath));
}

} // namespace bramlo
