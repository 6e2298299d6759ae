#include "FakeObject.h"
#include "Fakes.h"

namespace bramlo::fakes {

namespace {

const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
const QString controlInterface = QStringLiteral("org.bramlo.FakeScreenSaver");

// The part of the screen saver's interface that desktops without logind's
// LockedHint offer for the lock state, and the session's idle time as KDE
// answers it.
const char* screenSaverXml = R"XML(<interface name="org.freedesktop.ScreenSaver">
  <method name="GetActive"><arg type="b" direction="out"/></method>
  <method name="GetActiveTime"><arg type="u" direction="out"/></method>
  <method name="GetSessionIdleTime"><arg type="u" direction="out"/></method>
  <signal name="ActiveChanged"><arg type="b"/></signal>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakeScreenSaver">
  <method name="SetActive"><arg type="b" direction="in"/></method>
  <method name="SetSessionIdleTime"><arg type="u" direction="in"/></method>
  <method name="DropSessionIdleTime"/>
</interface>
)XML";

class ScreenSaver {
public:
    ScreenSaver()
        : connection_(connectFake(QDBusConnection::SessionBus, screenSaverInterface)),
          screenSaver_(new FakeObject(connection_, "/org/freedesktop/ScreenSaver", screenSaverXml)),
          control_(new FakeObject(connection_, controlPath, controlXml)) {
        screenSaver_->on(screenSaverInterface, "GetActive",
                         [this](const QDBusMessage& call) { screenSaver_->reply(call, {active_}); });
        screenSaver_->on(screenSaverInterface, "GetActiveTime",
                         [this](const QDBusMessage& call) { screenSaver_->reply(call, {0u}); });
        screenSaver_->on(screenSaverInterface, "GetSessionIdleTime", [this](const QDBusMessage& call) {
            // As GNOME's own screen saver does: the method is there but refuses.
            if (!idleTime_) screenSaver_->fail(call, "org.freedesktop.DBus.Error.NotSupported", "not supported");
            else screenSaver_->reply(call, {idleTime_});
        });
        control_->on(controlInterface, "SetSessionIdleTime", [this](const QDBusMessage& call) {
            idleTime_ = call.arguments().value(0).toUInt();
            control_->reply(call);
        });
        control_->on(controlInterface, "DropSessionIdleTime", [this](const QDBusMessage& call) {
            idleTime_ = 0;
            control_->reply(call);
        });
        control_->on(controlInterface, "SetActive", [this](const QDBusMessage& call) {
            active_ = call.arguments().value(0).toBool();
            // Real screen savers announce every change; a repeat is announced too, as some do.
            screenSaver_->emitSignal(screenSaverInterface, "ActiveChanged", {active_});
            control_->reply(call);
        });
        publish(connection_, screenSaver_);
        publish(connection_, control_);
    }

private:
    QDBusConnection connection_;
    FakeObject* screenSaver_;
    FakeObject* control_;
    bool active_ = false;
    uint idleTime_ = 0; // none until set
};

} // namespace

void startScreenSaver() { new ScreenSaver(); }

} // namespace bramlo::fakes
