#pragma once

#include <QObject>
#include <QVariantMap>

namespace bramlo {

// The desktop's do-not-disturb state, as far as the notification server tells
// it through its Inhibited property. Servers without the property leave the
// state unknown.
class FocusStatus : public QObject {
    Q_OBJECT
public:
    explicit FocusStatus(QObject* parent = nullptr);

    bool isKnown() const { return known_; }
    bool isActive() const { return known_ && inhibited_; }

private slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void read();

    bool known_ = false;
    bool inhibited_ = false;
};

} // namespace bramlo
