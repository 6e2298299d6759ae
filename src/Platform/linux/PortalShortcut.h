#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <functional>

namespace bramlo {

// One global shortcut bound through the desktop portal's GlobalShortcuts
// interface (Plasma 5.27 and later, GNOME 48 and later): the way a program on
// a Wayland session gets a key that works whichever window has the focus.
// The desktop may show the user a dialog and let them pick another trigger;
// the trigger it reports is kept. Everything is asynchronous.
class PortalShortcut : public QObject {
    Q_OBJECT
public:
    enum class State {
        idle,        // bind() not called yet
        binding,     // waiting for the portal (and perhaps the user)
        bound,       // the desktop delivers presses
        refused,     // the portal or the user said no
        unavailable, // no portal with GlobalShortcuts on the bus
    };

    // `id` names the shortcut to the desktop; `description` is what its
    // settings show; `preferredTrigger` is in the portal's notation ("ALT+space").
    PortalShortcut(QString id, QString description, QString preferredTrigger, QObject* parent = nullptr);
    // Closes the session: the desktop stops delivering the shortcut.
    ~PortalShortcut() override;

    // Opens a session and binds the shortcut; once only.
    void bind();

    State state() const { return state_; }
    // The trigger as the portal describes it ("Alt+Space"); empty until bound
    // or when the portal gives none.
    const QString& trigger() const { return trigger_; }

    std::function<void()> onActivated;
    // After every change of state() or trigger().
    std::function<void()> onChange;

private slots:
    void onSessionCreated(const QDBusMessage& response);
    void onBound(const QDBusMessage& response);
    void onActivatedSignal(const QDBusMessage& signal);
    void onShortcutsChanged(const QDBusMessage& signal);

private:
    // A request's object path is known before the call, from our name and a
    // token: listening first means no answer can slip by.
    QString requestPath(const QString& token) const;
    void call(const QString& method, const QVariantList& arguments, const QString& token, const char* slot);
    void setState(State state);

    QString id_;
    QString description_;
    QString preferredTrigger_;
    State state_ = State::idle;
    QString session_;
    QString trigger_;
    unsigned tokens_ = 0;
};

} // namespace bramlo
