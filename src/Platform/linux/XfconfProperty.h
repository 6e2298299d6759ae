#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace bramlo {

// One property of an Xfce settings channel, read from xfconfd over D-Bus
// (org.xfce.Xfconf) without blocking, and followed through its change
// signals; read again when xfconfd comes (back) onto the bus.
class XfconfProperty : public QObject {
    Q_OBJECT
public:
    XfconfProperty(QString channel, QString property, QObject* parent = nullptr);

    // xfconfd has answered: with the value, or that the property isn't set.
    bool isRead() const { return read_; }
    // The value; nothing while unread or unset.
    const std::optional<QVariant>& value() const { return value_; }
    // Called after every change of isRead() or value().
    std::function<void()> onChange;

private slots:
    void onPropertyChanged(const QDBusMessage& signal);
    void onPropertyRemoved(const QDBusMessage& signal);

private:
    void fetch();
    void set(bool read, std::optional<QVariant> value);

    QString channel_;
    QString property_;
    bool read_ = false;
    std::optional<QVariant> value_;
    unsigned fetches_ = 0;
};

} // namespace bramlo
