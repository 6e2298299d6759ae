#pragma once

#include <QObject>

#include <functional>
#include <string>

class QSocketNotifier;

namespace bramlo {

// Tells when the file that names the system's time zone changes. Tools replace
// it (a new symlink renamed over the old), so the folder is watched, not the file.
class TimeZoneWatch : public QObject {
    Q_OBJECT
public:
    TimeZoneWatch(std::string localtimePath, std::function<void()> onChange, QObject* parent = nullptr);
    ~TimeZoneWatch() override;

    bool isWatching() const { return fd_ >= 0; }

private:
    void onReadable();

    std::string folder_;
    std::string name_;
    std::function<void()> onChange_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace bramlo
