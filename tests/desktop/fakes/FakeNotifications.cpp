/*
 * Acts as a notification server on the session bus and records what clients ask of it. The server
 * object answers Notify, CloseNotification, GetCapabilities and GetServerInformation and serves an
 * Inhibited property. Every Notify and CloseNotification is appended to calls_ as a JSON object.
 * The control object lets a test read calls_, raise ActionInvoked and NotificationClosed as if a
 * user had acted, change or drop Inhibited, and replace the capability list that GetCapabilities
 * returns.
 */
#include "FakeObject.h"
#include "Fakes.h"

#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace bramlo::fakes {

namespace {

const QString serverInterface = QStringLiteral("org.freedesktop.Notifications");
const QString controlInterface = QStringLiteral("org.bramlo.FakeNotifications");

const char* serverXml = R"XML(<interface name="org.freedesktop.Notifications">
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="Notify">
    <arg name="app_name" type="s" direction="in"/><arg name="replaces_id" type="u" direction="in"/>
    <arg name="app_icon" type="s" direction="in"/><arg name="summary" type="s" direction="in"/>
    <arg name="body" type="s" direction="in"/><arg name="actions" type="as" direction="in"/>
    <arg name="hints" type="a{sv}" direction="in"/><arg name="expire_timeout" type="i" direction="in"/>
    <arg name="id" type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg name="id" type="u" direction="in"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg name="id" type="u"/><arg name="reason" type="u"/></signal>
  <signal name="ActionInvoked"><arg name="id" type="u"/><arg name="action_key" type="s"/></signal>
  <property name="Inhibited" type="b" access="read"/>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakeNotifications">
  <method name="Calls"><arg type="s" direction="out"/></method>
  <method name="InvokeAction"><arg type="u" direction="in"/><arg type="s" direction="in"/></method>
  <method name="Close"><arg type="u" direction="in"/><arg type="u" direction="in"/></method>
  <method name="SetInhibited"><arg type="b" direction="in"/></method>
  <method name="DropInhibited"/>
  <method name="SetCapabilities"><arg type="as" direction="in"/></method>
</interface>
)XML";

class NotificationServer {
public:
    NotificationServer()
        : connection_(connectFake(QDBusConnection::SessionBus, serverInterface)),
          server_(new FakeObject(connection_, "/org/freedesktop/Notifications", serverXml)),
          control_(new FakeObject(connection_, controlPath, controlXml)) {
        server_->setProperty(serverInterface, "Inhibited", false);
        server_->on(serverInterface, "GetCapabilities",
                    [this](const QDBusMessage& call) { server_->reply(call, {capabilities_}); });
        server_->on(serverInterface, "GetServerInformation", [this](const QDBusMessage& call) {
            // Fixed answers for the four string outputs, whatever the caller.
            server_->reply(call, {"bramlo-fake", "Bramlo", "1.0", "1.2"});
        });
        server_->on(serverInterface, "Notify", [this](const QDBusMessage& call) { notify(call); });
        // The reply is sent before NotificationClosed with reason 3, so the caller sees its call
        // return first; the id is not checked against issued ones.
        server_->on(serverInterface, "CloseNotification", [this](const QDBusMessage& call) {
            const uint id = call.arguments().value(0).toUInt();
            calls_.append(QJsonObject{{"method", "CloseNotification"}, {"id", double(id)}});
            server_->reply(call);
            server_->emitSignal(serverInterface, "NotificationClosed", {id, 3u});
        });

        control_->on(controlInterface, "Calls", [this](const QDBusMessage& call) {
            control_->reply(call, {QString::fromUtf8(QJsonDocument(calls_).toJson(QJsonDocument::Compact))});
        });
        // Lets a test act as the user: ActionInvoked carries the given id and action key, and
        // nothing checks that the id was ever issued.
        control_->on(controlInterface, "InvokeAction", [this](const QDBusMessage& call) {
            server_->emitSignal(serverInterface, "ActionInvoked",
                                {call.arguments().value(0).toUInt(), call.arguments().value(1).toString()});
            control_->reply(call);
        });
        // Sends NotificationClosed with whatever id and reason the test passes, without recording
        // anything in calls_.
        control_->on(controlInterface, "Close", [this](const QDBusMessage& call) {
            server_->emitSignal(serverInterface, "NotificationClosed",
                                {call.arguments().value(0).toUInt(), call.arguments().value(1).toUInt()});
            control_->reply(call);
        });
        control_->on(controlInterface, "SetInhibited", [this](const QDBusMessage& call) {
            // Announced, so clients get PropertiesChanged for Inhibited.
            server_->setProperty(serverInterface, "Inhibited", call.arguments().value(0).toBool(), true);
            control_->reply(call);
        });
        control_->on(controlInterface, "DropInhibited", [this](const QDBusMessage& call) {
            // Removed without any signal; afterwards Get on Inhibited fails with UnknownProperty
            // and GetAll leaves it out.
            server_->removeProperty(serverInterface, "Inhibited");
            control_->reply(call);
        });
        control_->on(controlInterface, "SetCapabilities", [this](const QDBusMessage& call) {
            // Replaces the list as a whole; an empty list makes GetCapabilities return no
            // capabilities.
            capabilities_ = call.arguments().value(0).toStringList();
            control_->reply(call);
        });
        publish(connection_, server_);
        publish(connection_, control_);
    }

private:
    void notify(const QDBusMessage& call) {
        const QVariantList a = call.arguments();
        // A zero replaces_id gets a fresh id from lastID_, so new notifications are numbered 1, 2,
        // 3 and so on; a nonzero one is reused as the id, whether or not it was ever issued.
        uint id = a.value(1).toUInt();
        if (id == 0) id = ++lastID_;
        // typedJson keeps each hint's D-Bus type; e.g. a hint sent as byte 2 is recorded as
        // {"type":"y","value":2}.
        const QJsonObject hints = typedJson(a.value(6)).toObject();
        calls_.append(QJsonObject{
            {"method", "Notify"},
            {"id", double(id)},
            {"app_name", a.value(0).toString()},
            {"replaces_id", double(a.value(1).toUInt())},
            {"app_icon", a.value(2).toString()},
            {"summary", a.value(3).toString()},
            {"body", a.value(4).toString()},
            {"actions", QJsonArray::fromStringList(a.value(5).toStringList())},
            {"hints", hints},
            {"expire_timeout", a.value(7).toInt()},
            {"sender", call.service()},
        });
        server_->reply(call, {id});
    }

    QDBusConnection connection_;
    FakeObject* server_;
    FakeObject* control_;
    // Starting capability list until SetCapabilities replaces it.
    QStringList capabilities_{"actions", "body", "body-markup"};
    QJsonArray calls_;
    // Last id handed out; 0 before the first Notify.
    uint lastID_ = 0;
};

} // namespace

void startNotifications() { new NotificationServer(); }

} // namespace bramlo::fakes
