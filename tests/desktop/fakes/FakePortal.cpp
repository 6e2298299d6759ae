/*
 * Fakes xdg-desktop-portal on the session bus with one object at the desktop path that serves both
 * Settings and GlobalShortcuts, plus a control object for tests. Settings reads come from values_,
 * a namespace-to-key-to-value map that starts with two entries; the control method Set changes it
 * and emits SettingChanged. GlobalShortcuts follows the portal's request pattern: each call
 * returns a request path at once, then a Response signal on that path carries the result. Created
 * sessions are kept in sessions_ and bound shortcuts in bound_. Control methods refuse binding,
 * pick the trigger text, fire Activated and read both lists back.
 */
#include "FakeObject.h"
#include "Fakes.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One entry of GlobalShortcuts' lists, a(sa{sv}).
struct ShortcutEntry {
    QString id;
    QVariantMap properties;
};
using ShortcutList = QList<ShortcutEntry>;

// Writes one (sa{sv}) struct; id must come before properties to match the signature.
QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutEntry& entry) {
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

// Reads the struct back in the same order operator<< writes it.
const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutEntry& entry) {
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

} // namespace

// Lets ShortcutEntry be held in a QVariant and registered with qDBusRegisterMetaType.
Q_DECLARE_METATYPE(ShortcutEntry)

namespace bramlo::fakes {

namespace {

const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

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
<interface name="org.freedesktop.portal.GlobalShortcuts">
  <method name="CreateSession">
    <arg name="options" type="a{sv}" direction="in"/><arg name="handle" type="o" direction="out"/>
  </method>
  <method name="BindShortcuts">
    <arg name="session_handle" type="o" direction="in"/><arg name="shortcuts" type="a(sa{sv})" direction="in"/>
    <arg name="parent_window" type="s" direction="in"/><arg name="options" type="a{sv}" direction="in"/>
    <arg name="request_handle" type="o" direction="out"/>
  </method>
  <signal name="Activated">
    <arg name="session_handle" type="o"/><arg name="shortcut_id" type="s"/><arg name="timestamp" type="t"/>
    <arg name="options" type="a{sv}"/>
  </signal>
  <signal name="ShortcutsChanged"><arg name="session_handle" type="o"/><arg name="shortcuts" type="a(sa{sv})"/></signal>
  <property name="version" type="u" access="read"/>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakePortal">
  <method name="Set"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="in"/></method>
  <method name="RefuseShortcuts"><arg type="b" direction="in"/></method>
  <method name="SetTrigger"><arg type="s" direction="in"/></method>
  <method name="Activate"><arg type="s" direction="in"/></method>
  <method name="Shortcuts"><arg type="s" direction="out"/></method>
  <method name="Sessions"><arg type="as" direction="out"/></method>
</interface>
)XML";

// Wraps a value as a D-Bus variant, the v type that Read, ReadOne and SettingChanged carry.
QVariant wrapped(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

class Portal {
public:
    Portal()
        : connection_(connectFake(QDBusConnection::SessionBus, "org.freedesktop.portal.Desktop")),
          settings_(new FakeObject(connection_, "/org/freedesktop/portal/desktop", settingsXml)),
          control_(new FakeObject(connection_, controlPath, controlXml)) {
        // Registration must come before any reply or signal marshals these types: a{sa{sv}} for
        // ReadAll and a(sa{sv}) for the BindShortcuts Response.
        qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
        qDBusRegisterMetaType<ShortcutEntry>();
        qDBusRegisterMetaType<ShortcutList>();
        // Both interfaces live on settings_, each with its own version property: 1 for
        // GlobalShortcuts, 2 for Settings.
        settings_->setProperty(shortcutsInterface, "version", 1u);
        settings_->on(shortcutsInterface, "CreateSession", [this](const QDBusMessage& call) { createSession(call); });
        settings_->on(shortcutsInterface, "BindShortcuts", [this](const QDBusMessage& call) { bind(call); });
        control_->on("org.bramlo.FakePortal", "RefuseShortcuts", [this](const QDBusMessage& call) {
            refuse_ = call.arguments().value(0).toBool();
            control_->reply(call);
        });
        control_->on("org.bramlo.FakePortal", "SetTrigger", [this](const QDBusMessage& call) {
            trigger_ = call.arguments().value(0).toString();
            control_->reply(call);
        });
        control_->on("org.bramlo.FakePortal", "Activate", [this](const QDBusMessage& call) {
            // Every created session gets an Activated signal for the given shortcut id, with
            // timestamp 1 and no options; with no sessions nothing is emitted.
            for (const QString& session : sessions_)
                settings_->emitSignal(shortcutsInterface, "Activated",
                                      {QVariant::fromValue(QDBusObjectPath(session)), call.arguments().value(0),
                                       QVariant::fromValue(qulonglong(1)), QVariantMap()});
            control_->reply(call);
        });
        control_->on("org.bramlo.FakePortal", "Shortcuts", [this](const QDBusMessage& call) {
            control_->reply(call, {QString::fromUtf8(QJsonDocument(bound_).toJson(QJsonDocument::Compact))});
        });
        control_->on("org.bramlo.FakePortal", "Sessions",
                     [this](const QDBusMessage& call) { control_->reply(call, {sessions_}); });
        // color-scheme is stored as uint, so clients receive type u.
        values_["org.freedesktop.appearance"]["color-scheme"] = 0u;
        values_["org.gnome.desktop.interface"]["enable-animations"] = true;
        settings_->setProperty(settingsInterface, "version", 2u);
        settings_->on(settingsInterface, "ReadAll", [this](const QDBusMessage& call) { readAll(call); });
        // Read wraps the value in a second variant, as xdg-desktop-portal's does.
        settings_->on(settingsInterface, "Read", [this](const QDBusMessage& call) { read(call, true); });
        settings_->on(settingsInterface, "ReadOne", [this](const QDBusMessage& call) { read(call, false); });
        control_->on("org.bramlo.FakePortal", "Set", [this](const QDBusMessage& call) {
            const QVariantList a = call.arguments();
            // The third argument arrives as a QDBusVariant; its content is stored, creating the
            // namespace if needed, and wrapped again for SettingChanged.
            const QVariant value = a.value(2).value<QDBusVariant>().variant();
            values_[a.value(0).toString()][a.value(1).toString()] = value;
            settings_->emitSignal(settingsInterface, "SettingChanged", {a.value(0), a.value(1), wrapped(value)});
            control_->reply(call);
        });
        publish(connection_, settings_);
        publish(connection_, control_);
    }

private:
    // The request object the portal answers on: the caller's unique name and
    // its token, as xdg-desktop-portal makes it.
    static QString handle(const QString& kind, const QDBusMessage& call, const QString& token) {
        // Drops the leading ':' of the unique name and turns '.' into '_'; e.g. sender ":1.42",
        // kind "request" and token "t1" give /org/freedesktop/portal/desktop/request/1_42/t1.
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3").arg(kind, sender, token);
    }

    void respond(const QString& request, uint code, const QVariantMap& results) {
        // The Response signal is sent from the request path itself, on the portal's connection.
        QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                           "Response");
        response.setArguments({code, results});
        connection_.send(response);
    }

    void createSession(const QDBusMessage& call) {
        // qdbus_cast turns the a{sv} argument, which may arrive still marshalled, into a
        // QVariantMap.
        const QVariantMap options = qdbus_cast<QVariantMap>(call.arguments().value(0));
        const QString request = handle("request", call, options.value("handle_token").toString());
        const QString session = handle("session", call, options.value("session_handle_token").toString());
        // The handle is replied before Response is emitted on the same connection, so the caller
        // has the path to listen on before the result arrives.
        settings_->reply(call, {QVariant::fromValue(QDBusObjectPath(request))});
        // Sessions are not checked for duplicates; the same token twice lists the session twice,
        // and Activate then fires twice for it.
        sessions_.append(session);
        // xdg-desktop-portal hands the session back as a string.
        respond(request, 0, {{"session_handle", session}});
    }

    void bind(const QDBusMessage& call) {
        const QVariantList a = call.arguments();
        // Options are the fourth argument, after session handle, shortcuts and parent window; the
        // session handle is not checked.
        const QVariantMap options = qdbus_cast<QVariantMap>(a.value(3));
        const QString request = handle("request", call, options.value("handle_token").toString());
        settings_->reply(call, {QVariant::fromValue(QDBusObjectPath(request))});
        if (refuse_) return respond(request, 1, {}); // the user cancelled the dialog
        ShortcutList asked;
        // The a(sa{sv}) argument is still marshalled, so it is read through the ShortcutEntry
        // operator.
        a.value(1).value<QDBusArgument>() >> asked;
        ShortcutList bound;
        for (const ShortcutEntry& entry : asked) {
            // bound_ grows across calls and records what the client asked for, including its
            // preferred_trigger.
            bound_.append(QJsonObject{{"id", entry.id},
                                      {"description", entry.properties.value("description").toString()},
                                      {"preferred_trigger", entry.properties.value("preferred_trigger").toString()}});
            // The answer gives every shortcut the same trigger_description, trigger_, whatever
            // trigger the client preferred.
            bound.append({entry.id, QVariantMap{{"description", entry.properties.value("description")},
                                                {"trigger_description", trigger_}}});
        }
        respond(request, 0, {{"shortcuts", QVariant::fromValue(bound)}});
    }

    void readAll(const QDBusMessage& call) {
        const QStringList namespaces = call.arguments().value(0).toStringList();
        QMap<QString, QVariantMap> result;
        for (auto it = values_.begin(); it != values_.end(); ++it) {
            // An empty namespaces list returns every namespace; otherwise only exact matches
            // count, e.g. ["org.freedesktop.appearance"] returns just color-scheme.
            if (!namespaces.isEmpty() && !namespaces.contains(it.key())) continue;
            result.insert(it.key(), it.value());
        }
        settings_->reply(call, {QVariant::fromValue(result)});
    }

    void read(const QDBusMessage& call, bool doubleWrapped) {
        const QString ns = call.arguments().value(0).toString();
        const QString key = call.arguments().value(1).toString();
        // value() on a missing namespace returns an empty map without inserting one, so a failed
        // read leaves values_ and later ReadAll results unchanged.
        if (!values_.value(ns).contains(key)) {
            settings_->fail(call, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
            return;
        }
        const QVariant value = values_.value(ns).value(key);
        // E.g. color-scheme 0 goes out as v(v(u 0)) from Read and v(u 0) from ReadOne.
        settings_->reply(call, {wrapped(doubleWrapped ? wrapped(value) : value)});
    }

    QDBusConnection connection_;
    FakeObject* settings_;
    FakeObject* control_;
    // Namespace to key to value, behind Read, ReadOne, ReadAll and Set.
    QMap<QString, QVariantMap> values_;
    // When true, BindShortcuts answers with code 1 and empty results and records nothing in
    // bound_.
    bool refuse_ = false;
    // Trigger text reported for every bound shortcut until SetTrigger changes it.
    QString trigger_ = QStringLiteral("Alt+Space");
    // Session paths in creation order; nothing removes them.
    QStringList sessions_;
    QJsonArray bound_;
};

} // namespace

// The pointer is not kept, so the fake lives until the process ends; a refused bus, name or path
// throws out of here.
void startPortal() { new Portal(); }

} // namespace bramlo::fakes
