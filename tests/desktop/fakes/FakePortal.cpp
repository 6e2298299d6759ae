#include "FakeObject.h"
#include "Fakes.h"

#include <QDBusMetaType>
#include <QDBusVariant>

namespace bramlo::fakes {

namespace {

const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

const char* settingsXml = R"XML(<interface name="org.freedesktop.portal.Settings">
  <method name="ReadAll">
    <arg name="namespaces" type="as" direction="in"/><arg name="value" type="a{sa{sv}}" direction="out"/>
  </method>
  <method name="Read">
    <arg name="namespace" type="s" direction="in"/><arg name="key" type="s" direction="in"/>
    <arg name="value" type="v" direction="out"/>
  </method>
  <method name="ReadOne">
    <arg name="namespace" type="s" direction="in"/><arg name="key" type="s" direction="in"/>
    <arg name="value" type="v" direction="out"/>
  </method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  <property name="version" type="u" access="read"/>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakePortal">
  <method name="Set"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="in"/></method>
</interface>
)XML";

QVariant wrapped(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

class Portal {
public:
    Portal()
        : connection_(connectFake(QDBusConnection::SessionBus, "org.freedesktop.portal.Desktop")),
          settings_(new FakeObject(connection_, "/org/freedesktop/portal/desktop", settingsXml)),
          control_(new FakeObject(connection_, controlPath, controlXml)) {
        qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
        values_["org.freedesktop.appearance"]["color-scheme"] = 0u;
        values_["org.gnome.desktop.interface"]["enable-animations"] = true;
        settings_->setProperty(settingsInterface, "version", 2u);
        settings_->on(settingsInterface, "ReadAll", [this](const QDBusMessage& call) { readAll(call); });
        // Read wraps the value in a second variant, as xdg-desktop-portal's does.
        settings_->on(settingsInterface, "Read", [this](const QDBusMessage& call) { read(call, true); });
        settings_->on(settingsInterface, "ReadOne", [this](const QDBusMessage& call) { read(call, false); });
        control_->on("org.bramlo.FakePortal", "Set", [this](const QDBusMessage& call) {
            const QVariantList a = call.arguments();
            const QVariant value = a.value(2).value<QDBusVariant>().variant();
            values_[a.value(0).toString()][a.value(1).toString()] = value;
            settings_->emitSignal(settingsInterface, "SettingChanged", {a.value(0), a.value(1), wrapped(value)});
            control_->reply(call);
        });
        publish(connection_, settings_);
        publish(connection_, control_);
    }

private:
    void readAll(const QDBusMessage& call) {
        const QStringList namespaces = call.arguments().value(0).toStringList();
        QMap<QString, QVariantMap> result;
        for (auto it = values_.begin(); it != values_.end(); ++it) {
            if (!namespaces.isEmpty() && !namespaces.contains(it.key())) continue;
            result.insert(it.key(), it.value());
        }
        settings_->reply(call, {QVariant::fromValue(result)});
    }

    void read(const QDBusMessage& call, bool doubleWrapped) {
        const QString ns = call.arguments().value(0).toString();
        const QString key = call.arguments().value(1).toString();
        if (!values_.value(ns).contains(key)) {
            settings_->fail(call, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
            return;
        }
        const QVariant value = values_.value(ns).value(key);
        settings_->reply(call, {wrapped(doubleWrapped ? wrapped(value) : value)});
    }

    QDBusConnection connection_;
    FakeObject* settings_;
    FakeObject* control_;
    QMap<QString, QVariantMap> values_;
};

} // namespace

void startPortal() { new Portal(); }

} // namespace bramlo::fakes
