#pragma once

// A D-Bus object of a fake service, built from plain handlers: enough of a
// real service's surface for our tests, with introspection and properties.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QJsonValue>
#include <QMap>
#include <QVariant>

#include <functional>

namespace bramlo::fakes {

class FakeObject : public QDBusVirtualObject {
public:
    using Handler = std::function<void(const QDBusMessage&)>;

    FakeObject(QDBusConnection connection, QString path, QString introspection);

    // Handles `member` of `interface`; the handler answers with reply() or fail().
    void on(const QString& interface, const QString& member, Handler handler);
    // A property served through org.freedesktop.DBus.Properties.
    void setProperty(const QString& interface, const QString& name, const QVariant& value, bool announce = false);
    void removeProperty(const QString& interface, const QString& name);
    void emitSignal(const QString& interface, const QString& name, const QVariantList& arguments);

    void reply(const QDBusMessage& call, const QVariantList& arguments = {});
    void fail(const QDBusMessage& call, const QString& errorName, const QString& text);

    const QString& path() const { return path_; }
    QDBusConnection& connection() { return connection_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    bool handleProperties(const QDBusMessage& message);

    QDBusConnection connection_;
    QString path_;
    QString introspection_;
    QMap<QString, Handler> handlers_;
    QMap<QString, QVariantMap> properties_;
};

// A connection of its own per fake, so each has its own unique name as a real
// service would. Throws std::runtime_error when the bus or the name is refused.
QDBusConnection connectFake(QDBusConnection::BusType bus, const QString& serviceName);
void publish(QDBusConnection& connection, FakeObject* object);

// A received argument as JSON, keeping the D-Bus type of every leaf:
// {"type": "y", "value": 1}, arrays and structs as lists, dicts as objects.
QJsonValue typedJson(const QVariant& value);
// The same without type wrappers, for reading recorded calls quickly.
QJsonValue plainJson(const QVariant& value);

} // namespace bramlo::fakes
