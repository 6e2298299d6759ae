/*
 * Implements the generic fake D-Bus object, plus helpers that put a fake on the bus and turn
 * received arguments into JSON. A FakeObject keeps handlers keyed by "interface.member" and a
 * property map per interface. Qt calls handleMessage for each message to its path; Properties
 * calls go to handleProperties and the rest to the matching handler, which answers through reply()
 * or fail() on the object's own connection. The JSON helpers walk a QVariant recursively,
 * demarshalling QDBusArgument values and unwrapping variants, and either tag each leaf with its
 * signature or emit the bare value. A fake needs connectFake first, then its FakeObjects with
 * handlers and properties, then publish.
 */
#include "FakeObject.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonObject>

#include <stdexcept>

namespace bramlo::fakes {

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Maps the Qt type of an already demarshalled leaf to its D-Bus signature, e.g. uint to "u". Qt
// D-Bus types without a fixed metatype id are checked after the switch, and anything else gives
// "?".
QString signatureOf(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::UChar: return "y";
    case QMetaType::Bool: return "b";
    case QMetaType::Short: return "n";
    case QMetaType::UShort: return "q";
    case QMetaType::Int: return "i";
    case QMetaType::UInt: return "u";
    case QMetaType::LongLong: return "x";
    case QMetaType::ULongLong: return "t";
    case QMetaType::Double: return "d";
    case QMetaType::QString: return "s";
    case QMetaType::QStringList: return "as";
    case QMetaType::QByteArray: return "ay";
    default: break;
    }
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return "o";
    if (value.metaType() == QMetaType::fromType<QDBusSignature>()) return "g";
    if (value.metaType() == QMetaType::fromType<QDBusUnixFileDescriptor>()) return "h";
    return "?";
}

// Object paths and signatures become their strings, byte arrays are read as UTF-8 text, 64-bit
// integers become doubles and uchar becomes int; everything else goes through
// QJsonValue::fromVariant.
QJsonValue leafJson(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    if (value.metaType() == QMetaType::fromType<QDBusSignature>()) return value.value<QDBusSignature>().signature();
    if (value.metaType().id() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    if (value.metaType().id() == QMetaType::ULongLong) return double(value.toULongLong());
    if (value.metaType().id() == QMetaType::UChar) return int(value.value<uchar>());
    if (value.metaType().id() == QMetaType::LongLong) return double(value.toLongLong());
    return QJsonValue::fromVariant(value);
}

QJsonValue toJson(const QVariant& value, bool typed);

// Walks a still-marshalled argument by its current type, reading each element in turn; each branch
// must consume exactly the element it reports, or later reads fall out of step.
QJsonValue argumentJson(const QDBusArgument& argument, bool typed) {
    switch (argument.currentType()) {
    case QDBusArgument::BasicType: {
        const QString signature = argument.currentSignature();
        const QVariant leaf = argument.asVariant();
        if (!typed) return leafJson(leaf);
        return QJsonObject{{"type", signature}, {"value", leafJson(leaf)}};
    }
    case QDBusArgument::VariantType: {
        // The variant's content may itself be a QDBusArgument, so it goes back through toJson
        // rather than straight to leafJson.
        QDBusVariant inner;
        argument >> inner;
        return toJson(inner.variant(), typed);
    }
    case QDBusArgument::ArrayType: {
        QJsonArray items;
        argument.beginArray();
        while (!argument.atEnd()) items.append(argumentJson(argument, typed));
        argument.endArray();
        return items;
    }
    case QDBusArgument::StructureType: {
        QJsonArray fields;
        argument.beginStructure();
        while (!argument.atEnd()) fields.append(argumentJson(argument, typed));
        argument.endStructure();
        return fields;
    }
    case QDBusArgument::MapType: {
        QJsonObject entries;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // Keys are always read untyped because JSON object keys must be strings; a numeric key
            // such as 7 becomes "7".
            const QJsonValue key = argumentJson(argument, false);
            entries.insert(key.isString() ? key.toString() : QString::number(key.toDouble()),
                           argumentJson(argument, typed));
            argument.endMapEntry();
        }
        argument.endMap();
        return entries;
    }
    // Any other type gives a JSON null.
    default: return QJsonValue();
    }
}

QJsonValue toJson(const QVariant& value, bool typed) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return argumentJson(value.value<QDBusArgument>(), typed);
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return toJson(value.value<QDBusVariant>().variant(), typed);
    if (value.metaType().id() == QMetaType::QVariantMap) {
        QJsonObject entries;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) entries.insert(it.key(), toJson(it.value(), typed));
        return entries;
    }
    if (value.metaType().id() == QMetaType::QVariantList) {
        QJsonArray items;
        for (const QVariant& item : value.toList()) items.append(toJson(item, typed));
        return items;
    }
    // Typed output treats a string list as one leaf with signature "as", not as a list of "s"
    // entries.
    if (value.metaType().id() == QMetaType::QStringList) {
        if (!typed) return QJsonArray::fromStringList(value.toStringList());
        return QJsonObject{{"type", "as"}, {"value", QJsonArray::fromStringList(value.toStringList())}};
    }
    if (!typed) return leafJson(value);
    // Example: uint 5 gives {"type":"u","value":5} typed and 5 plain.
    return QJsonObject{{"type", signatureOf(value)}, {"value", leafJson(value)}};
}

} // namespace

QJsonValue typedJson(const QVariant& value) { return toJson(value, true); }
QJsonValue plainJson(const QVariant& value) { return toJson(value, false); }

FakeObject::FakeObject(QDBusConnection connection, QString path, QString introspection)
    : connection_(std::move(connection)), path_(std::move(path)), introspection_(std::move(introspection)) {}

void FakeObject::on(const QString& interface, const QString& member, Handler handler) {
    // A second on() for the same interface and member replaces the first handler.
    handlers_.insert(interface + '.' + member, std::move(handler));
}

void FakeObject::setProperty(const QString& interface, const QString& name, const QVariant& value, bool announce) {
    // operator[] creates the interface's map on first use.
    properties_[interface].insert(name, value);
    if (announce) {
        QVariantMap changed{{name, value}};
        // The empty list is PropertiesChanged's list of invalidated names; the new value itself
        // travels in changed.
        emitSignal(propertiesInterface, "PropertiesChanged", {interface, changed, QStringList()});
    }
}

// No PropertiesChanged is sent for a removal.
void FakeObject::removeProperty(const QString& interface, const QString& name) { properties_[interface].remove(name); }

void FakeObject::emitSignal(const QString& interface, const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(path_, interface, name);
    signal.setArguments(arguments);
    // The signal is sent from this object's path on the fake's own connection, so listeners see it
    // come from the fake's service.
    connection_.send(signal);
}

void FakeObject::reply(const QDBusMessage& call, const QVariantList& arguments) {
    connection_.send(call.createReply(arguments));
}

void FakeObject::fail(const QDBusMessage& call, const QString& errorName, const QString& text) {
    connection_.send(call.createErrorReply(errorName, text));
}

QString FakeObject::introspect(const QString&) const {
    // The path argument is ignored because each object is registered as a single node. Every
    // object also advertises the Properties interface that handleMessage serves.
    return introspection_ + R"XML(<interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg name="interface" type="s" direction="in"/><arg name="name" type="s" direction="in"/><arg name="value" type="v" direction="out"/></method>
  <method name="GetAll"><arg name="interface" type="s" direction="in"/><arg name="values" type="a{sv}" direction="out"/></method>
  <signal name="PropertiesChanged"><arg type="s"/><arg type="a{sv}"/><arg type="as"/></signal>
</interface>
)XML";
}

bool FakeObject::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    // Properties calls never reach registered handlers, even if one was set for that interface.
    if (message.interface() == propertiesInterface) return handleProperties(message);
    auto handler = handlers_.find(message.interface() + '.' + message.member());
    // Returning false tells Qt the message was not handled here.
    if (handler == handlers_.end()) return false;
    (*handler)(message);
    return true;
}

bool FakeObject::handleProperties(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    const QString interface = arguments.value(0).toString();
    if (message.member() == "GetAll") {
        // An unknown interface gives an empty map rather than an error.
        reply(message, {properties_.value(interface)});
        return true;
    }
    if (message.member() == "Get") {
        const QVariantMap values = properties_.value(interface);
        const QString name = arguments.value(1).toString();
        if (!values.contains(name)) {
            fail(message, "org.freedesktop.DBus.Error.UnknownProperty", "No such property " + name);
        } else {
            reply(message, {QVariant::fromValue(QDBusVariant(values.value(name)))});
        }
        return true;
    }
    // Any other Properties member, Set included, is refused; every Properties call gets an answer,
    // so this always returns true.
    fail(message, "org.freedesktop.DBus.Error.PropertyReadOnly", "Properties of this fake are read-only");
    return true;
}

QDBusConnection connectFake(QDBusConnection::BusType bus, const QString& serviceName) {
    // Naming the connection after the service gives each fake its own connection and unique name;
    // Qt returns the existing connection if that name is already open.
    QDBusConnection connection = QDBusConnection::connectToBus(bus, "fake-" + serviceName);
    if (!connection.isConnected())
        throw std::runtime_error("no bus for " + serviceName.toStdString() + ": " +
                                 connection.lastError().message().toStdString());
    // Failing to own the name throws, with the bus's error text in the message.
    if (!connection.registerService(serviceName))
        throw std::runtime_error("could not own " + serviceName.toStdString() + ": " +
                                 connection.lastError().message().toStdString());
    return connection;
}

void publish(QDBusConnection& connection, FakeObject* object) {
    // SingleNode routes only this exact path to the object, not paths below it; a refused
    // registration throws.
    if (!connection.registerVirtualObject(object->path(), object, QDBusConnection::SingleNode))
        throw std::runtime_error("could not publish " + object->path().toStdString());
}

} // namespace bramlo::fakes
