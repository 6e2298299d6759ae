/*
 * Stands in for a StatusNotifierWatcher on the session bus. Each item that registers is appended
 * to a list, mirrored into the RegisteredStatusNotifierItems property and announced by signal. A
 * control object lets a test read that list, read how many registrations arrived, and simulate a
 * panel restart. A host is always reported as registered, and host registration records nothing.
 * Restart empties the item list but leaves the registration count, so a test can tell that items
 * registered again.
 */
#include "FakeObject.h"
#include "Fakes.h"

namespace bramlo::fakes {

namespace {

const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

// Qt looks for IsStatusNotifierHostRegistered in the introspection before it
// chooses the D-Bus tray over XEmbed.
const char* watcherXml = R"XML(<interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakeWatcher">
  <method name="Items"><arg type="as" direction="out"/></method>
  <method name="Registrations"><arg type="i" direction="out"/></method>
  <method name="Restart"/>
</interface>
)XML";

class Watcher {
public:
    Watcher()
        : connection_(connectFake(QDBusConnection::SessionBus, watcherInterface)),
          watcher_(new FakeObject(connection_, "/StatusNotifierWatcher", watcherXml)),
          control_(new FakeObject(connection_, controlPath, controlXml)) {
        // Set before publishing, so the first property read already sees them.
        watcher_->setProperty(watcherInterface, "RegisteredStatusNotifierItems", QStringList());
        watcher_->setProperty(watcherInterface, "IsStatusNotifierHostRegistered", true);
        watcher_->setProperty(watcherInterface, "ProtocolVersion", 0);
        watcher_->on(watcherInterface, "RegisterStatusNotifierItem", [this](const QDBusMessage& call) {
            QString item = call.arguments().value(0).toString();
            // An item may name only its object path; the sender is then the service.
            if (item.startsWith('/')) item = call.service() + item;
            // A repeated registration is appended again; nothing here removes duplicates.
            items_.append(item);
            ++registrations_;
            // The whole list is rewritten into the property on each registration so readers see
            // the current items.
            watcher_->setProperty(watcherInterface, "RegisteredStatusNotifierItems", items_);
            watcher_->reply(call);
            watcher_->emitSignal(watcherInterface, "StatusNotifierItemRegistered", {item});
        });
        watcher_->on(watcherInterface, "RegisterStatusNotifierHost",
                     [this](const QDBusMessage& call) { watcher_->reply(call); });
        control_->on("org.bramlo.FakeWatcher", "Items",
                     [this](const QDBusMessage& call) { control_->reply(call, {items_}); });
        control_->on("org.bramlo.FakeWatcher", "Registrations",
                     [this](const QDBusMessage& call) { control_->reply(call, {registrations_}); });
        // As a panel restarting: the watcher's name goes and comes back, and
        // it knows no items until they register again.
        control_->on("org.bramlo.FakeWatcher", "Restart", [this](const QDBusMessage& call) {
            // registrations_ is left alone so the count spans restarts.
            items_.clear();
            watcher_->setProperty(watcherInterface, "RegisteredStatusNotifierItems", items_);
            // Dropping and retaking the name on the same connection makes its owner vanish and
            // return, which clients watching the name can use as their cue to register again.
            connection_.unregisterService(watcherInterface);
            connection_.registerService(watcherInterface);
            control_->reply(call);
        });
        publish(connection_, watcher_);
        publish(connection_, control_);
    }

private:
    QDBusConnection connection_;
    FakeObject* watcher_;
    FakeObject* control_;
    QStringList items_;
    // Counts every RegisterStatusNotifierItem call since start, duplicates included.
    int registrations_ = 0;
};

} // namespace

// The watcher is never deleted and lives until the process ends.
void startWatcher() { new Watcher(); }

} // namespace bramlo::fakes
