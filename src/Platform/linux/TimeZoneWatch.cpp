/*
 * Watches the folder holding the time-zone file through inotify and calls the change callback when
 * an event names that file. The constructor splits the path into folder and name, opens a
 * nonblocking inotify descriptor and hands it to a Qt socket notifier. onReadable drains every
 * queued event and fires the callback at most once per wake-up. Without a descriptor nothing is
 * watched, and the failure is logged once.
 */
#include "Platform/linux/TimeZoneWatch.h"

#include "Platform/linux/PlatformLog.h"

#include <QSocketNotifier>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace bramlo {

TimeZoneWatch::TimeZoneWatch(std::string localtimePath, std::function<void()> onChange, QObject* parent)
    : QObject(parent), onChange_(std::move(onChange)) {
    const auto slash = localtimePath.rfind('/');
    // The path is split at the last slash: "/etc/localtime" gives folder "/etc" and name
    // "localtime", "/localtime" gives "/", and a bare "localtime" watches ".".
    folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : localtimePath.substr(0, slash));
    name_ = slash == std::string::npos ? localtimePath : localtimePath.substr(slash + 1);
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A descriptor without a watch could never report anything, so it is closed and handled like a
    // failure to open.
    if (fd_ >= 0 && inotify_add_watch(fd_, folder_.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        PlatformLog::logOnce(Log::app(), "timezone",
                             "can't watch " + localtimePath + "; time-zone changes won't be noticed");
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TimeZoneWatch::onReadable);
}

TimeZoneWatch::~TimeZoneWatch() {
    if (fd_ >= 0) ::close(fd_);
}

void TimeZoneWatch::onReadable() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    // The descriptor is nonblocking, so read stops returning data once the queue is empty;
    // draining it all lets one callback cover a burst of events.
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // A deletion alone is the first half of a replacement; the creation follows.
            if (event->len > 0 && name_ == event->name && !(event->mask & IN_DELETE)) changed = true;
            // Each record is the fixed header followed by `len` bytes of name, padding included; a
            // 16-byte header with len 16 puts the next record 32 bytes on.
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    // Runs once per drain, however many matching events arrived.
    if (changed && onChange_) onChange_();
}

} // namespace bramlo
