/*
 * Fakes Mutter's idle monitor on the session bus: GetIdletime on the core monitor object returns a
 * stored idle time, which tests set through the control object's SetIdletime. The value starts at
 * 0 and never advances on its own.
 */
#include "FakeObject.h"
#include "Fakes.h"

namespace bramlo::fakes {

namespace {

const QString idleInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString controlInterface = QStringLiteral("org.bramlo.FakeMutterIdle");

const char* idleXml = R"XML(<interface name="org.gnome.Mutter.IdleMonitor">
  <method name="GetIdletime"><arg type="t" direction="out"/></method>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakeMutterIdle">
  <method name="SetIdletime"><arg type="t" direction="in"/></method>
</interface>
)XML";

class MutterIdle {
public:
    MutterIdle()
        : connection_(connectFake(QDBusConnection::SessionBus, idleInterface)),
          monitor_(new FakeObject(connection_, "/org/gnome/Mutter/IdleMonitor/Core", idleXml)),
          control_(new FakeObject(connection_, controlPath, controlXml)) {
        monitor_->on(idleInterface, "GetIdletime",
                     [this](const QDBusMessage& call) { monitor_->reply(call, {QVariant::fromValue(idle_)}); });
        control_->on(controlInterface, "SetIdletime", [this](const QDBusMessage& call) {
            // toULongLong matches the t signature; a missing argument reads as 0.
            idle_ = call.arguments().value(0).toULongLong();
            control_->reply(call);
        });
        publish(connection_, monitor_);
        publish(connection_, control_);
    }

private:
    QDBusConnection connection_;
    FakeObject* monitor_;
    FakeObject* control_;
    qulonglong idle_ = 0;
};

} // namespace

// The pointer is not kept, so the fake lasts for the whole process.
void startMutterIdle() { new MutterIdle(); }

} // namespace bramlo::fakes
