#include "FakeObject.h"
#include "Fakes.h"

namespace bramlo::fakes {

namespace {

const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
const QString controlInterface = QStringLiteral("org.bramlo.FakeScreenSaver");

// The part of the screen saver's interface that desktops without logind's
// LockedHint offer for the lock state.
const char* screenSaverXml = R"XML(<interface name="org.freedesktop.ScreenSaver">
  <method name="GetActive"><arg type="b" direction="out"/></method>
  <method name="GetActiveTime"><arg type="u" direction="out"/></method>
  <signal name="ActiveChanged"><arg type="b"/></signal>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakeScreenSaver">
  <method name="SetActive"><arg type="b" direction="in"/></method>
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
};

} // namespace

void startScreenSaver() { new ScreenSaver(); }

} // namespace bramlo::fakes
