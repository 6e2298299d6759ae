#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>

namespace bramlo {

// Sleep, wake and the screen lock from logind on the system bus. A delay
// inhibitor is held while awake, so the machine waits for the sleep work until
// `willSleep` returns. The lock comes from the session's LockedHint, else from
// the screen saver's ActiveChanged on the session bus.
class LoginSession : public QObject {
    Q_OBJECT
public:
    struct Events {
        std::function<void()> willSleep;
        std::function<void()> didWake;
        std::function<void(bool locked)> lockChanged; // only when the state changes
        std::function<void()> becameActive;
    };

    explicit LoginSession(Events events, QObject* parent = nullptr);
    ~LoginSession() override;

    bool isLocked() const { return locked_; }
    bool holdsSleepDelay() const { return inhibitor_ >= 0; }

private slots:
    void onPrepareForSleep(bool start);
    void onSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void onScreenSaverActive(bool active);

private:
    bool watchLogind();
    void watchScreenSaver();
    void takeSleepDelay();
    void releaseSleepDelay();
    void setLocked(bool locked);

    Events events_;
    QString sessionPath_;
    int inhibitor_ = -1;
    bool locked_ = false;
    bool active_ = true;
};

} // namespace bramlo
