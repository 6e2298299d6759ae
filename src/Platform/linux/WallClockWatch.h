#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace bramlo {

// Tells when the calendar day changes (local midnight) and when the clock is
// set, from one realtime timer armed for the next midnight: the kernel cancels
// such a timer when the clock is stepped, and it keeps counting through suspend.
// Nothing wakes the program in between.
class WallClockWatch : public QObject {
    Q_OBJECT
public:
    WallClockWatch(std::function<void()> onDayChange, std::function<void()> onClockSet, QObject* parent = nullptr);
    ~WallClockWatch() override;

    bool isWatching() const { return fd_ >= 0; }
    // Arms again for the next local midnight (after the time zone changed).
    void rearm();
    // What happens when the kernel cancels the timer because the clock was set.
    // Public because a test can't step this machine's clock.
    void handleClockSet();

private:
    void onReadable();

    std::function<void()> onDayChange_;
    std::function<void()> onClockSet_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace bramlo
