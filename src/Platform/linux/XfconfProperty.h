#pragma once

#include "Platform/linux/ReadPacing.h"

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

namespace bramlo {

// One property of an Xfce settings channel, read from xfconfd over D-Bus
// (org.xfce.Xfconf) without blocking, and followed through its change
// signals.
//
// xfconfd is started by the bus when it is called and may end when idle, in
// the middle of a session. When its name loses its owner the value is kept
// (ending changes no setting) and read again at once: the call starts the
// service again. A read that fails leaves the value unread and is tried
// again, paced by ReadPacing so that a service that can't stay up isn't
// started over and over.
class XfconfProperty : public QObject {
    Q_OBJECT
public:
    // The clock and the one-shot timer of the pacing; unset, the steady clock
    // and a Qt timer.
    struct Timing {
        ReadPacing::Intervals intervals;
        std::function<ReadPacing::Clock::time_point()> now;
        std::function<void(std::chrono::milliseconds delay, std::function<void()> call)> after;
    };

    XfconfProperty(QString channel, QString property, QObject* parent = nullptr, Timing timing = {});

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
    // Reads now when the pacing allows, else once it does.
    void readSoon();
    void fetch();
    void set(bool read, std::optional<QVariant> value);

    QString channel_;
    QString property_;
    Timing timing_;
    ReadPacing pacing_;
    bool read_ = false;
    std::optional<QVariant> value_;
    unsigned fetches_ = 0;
    bool inFlight_ = false;
    bool waiting_ = false; // a read is set to go out once the pacing allows
};

} // namespace bramlo
