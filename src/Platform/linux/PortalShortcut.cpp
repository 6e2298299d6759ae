/*
 * Binds one global shortcut through the desktop portal's GlobalShortcuts interface as a chain of
 * asynchronous requests. bind() subscribes to Activated and ShortcutsChanged, then calls
 * CreateSession; that request's Response brings the session handle, on which BindShortcuts asks
 * for our shortcut, and its Response says whether the user let it through and what the trigger
 * reads. State changes and trigger changes go to onChange, and Activated signals for our session
 * and id go to onActivated. The session is closed when the object is destroyed.
 */
#include "Platform/linux/PortalShortcut.h"

#include "Platform/linux/PlatformLog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>

namespace {

// One entry of the portal's shortcut lists, a(sa{sv}): an id and its properties.
struct ShortcutEntry {
    QString id;
    QVariantMap properties;
};
using ShortcutList = QList<ShortcutEntry>;

// Writes the entry as a D-Bus struct (sa{sv}), the element type of the lists the portal takes and
// returns.
QDBusArgument& operator<<(QDBusArgument& argument, const ShortcutEntry& entry) {
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

// Reads the same struct back; the field order must match operator<<.
const QDBusArgument& operator>>(const QDBusArgument& argument, ShortcutEntry& entry) {
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

} // namespace

// Declared at global scope so QVariant and the D-Bus metatype registration can carry the type.
Q_DECLARE_METATYPE(ShortcutEntry)

namespace bramlo {

namespace {
const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

ShortcutList shortcutList(const QVariant& value) {
    ShortcutList list;
    // A value that isn't still-marshalled D-Bus data gives an empty list instead of an error.
    if (value.canConvert<QDBusArgument>()) value.value<QDBusArgument>() >> list;
    return list;
}

// A Response's results, a{sv}, which a signal hands over still marshalled.
QVariantMap results(const QVariantList& arguments) { return qdbus_cast<QVariantMap>(arguments.value(1)); }

// Session handles come as object paths or, from some portals, as strings.
QString pathText(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    return value.toString();
}
} // namespace

PortalShortcut::PortalShortcut(QString id, QString description, QString preferredTrigger, QObject* parent)
    : QObject(parent), id_(std::move(id)), description_(std::move(description)),
      preferredTrigger_(std::move(preferredTrigger)) {
    // Registration lets QDBusArgument marshal the entry and the list, both for BindShortcuts'
    // arguments and for reading shortcut lists; it must precede any call.
    qDBusRegisterMetaType<ShortcutEntry>();
    qDBusRegisterMetaType<ShortcutList>();
}

PortalShortcut::~PortalShortcut() {
    // Nothing to close when no session handle was ever received; the call is not awaited, since
    // the object is going away.
    if (session_.isEmpty()) return;
    QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(portal, session_, "org.freedesktop.portal.Session", "Close"));
}

void PortalShortcut::bind() {
    // Only a bind() from idle does anything; in every other state it returns at once.
    if (state_ != State::idle) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return setState(State::unavailable);
    bus.connect(portal, portalPath, shortcutsInterface, "Activated", this, SLOT(onActivatedSignal(QDBusMessage)));
    bus.connect(portal, portalPath, shortcutsInterface, "ShortcutsChanged", this,
                SLOT(onShortcutsChanged(QDBusMessage)));
    setState(State::binding);
    // The counter gives each request its own token, such as bramlo_session_1 and then
    // bramlo_bind_2; here the same token also names the session.
    const QString token = QStringLiteral("bramlo_session_%1").arg(++tokens_);
    call("CreateSession", {QVariantMap{{"handle_token", token}, {"session_handle_token", token}}}, token,
         SLOT(onSessionCreated(QDBusMessage)));
}

// Predicts the Request object path the portal makes for a handle_token: the caller's unique name
// without its leading colon, dots turned into underscores. For example :1.42 with bramlo_bind_2
// gives /org/freedesktop/portal/desktop/request/1_42/bramlo_bind_2.
QString PortalShortcut::requestPath(const QString& token) const {
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void PortalShortcut::call(const QString& method, const QVariantList& arguments, const QString& token,
                          const char* slot) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Response is subscribed on the predicted path before the call goes out, so a quick reply
    // can't arrive unheard.
    bus.connect(portal, requestPath(token), requestInterface, "Response", this, slot);
    QDBusMessage message = QDBusMessage::createMethodCall(portal, portalPath, shortcutsInterface, method);
    message.setArguments(arguments);
    // The watcher is parented to this and deleted once finished; only a failed call matters here,
    // since results come through Response.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (!finished->isError()) return;
        // One key for every failing call, so the log gets this once per process.
        PlatformLog::logOnce(Log::app(), "global-shortcuts",
                             "no global shortcuts from the desktop portal (" +
                                 finished->error().message().toStdString() + "); the quick-add key can't work here");
        setState(State::unavailable);
    });
}

void PortalShortcut::onSessionCreated(const QDBusMessage& response) {
    const QVariantList arguments = response.arguments();
    const uint code = arguments.value(0).toUInt();
    // session_ is kept even when the code is nonzero, so a handle that was handed back still gets
    // closed in the destructor.
    session_ = pathText(results(arguments).value("session_handle"));
    if (code != 0 || session_.isEmpty()) return setState(State::refused);

    // Asks for one shortcut, ours, with its description and preferred trigger.
    ShortcutList shortcuts{{id_, QVariantMap{{"description", description_}, {"preferred_trigger", preferredTrigger_}}}};
    const QString token = QStringLiteral("bramlo_bind_%1").arg(++tokens_);
    // The empty string is the parent window argument of BindShortcuts.
    call("BindShortcuts",
         {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
          QVariantMap{{"handle_token", token}}},
         token, SLOT(onBound(QDBusMessage)));
}

void PortalShortcut::onBound(const QDBusMessage& response) {
    const QVariantList arguments = response.arguments();
    // Any nonzero response code, such as the user cancelling, counts as refused.
    if (arguments.value(0).toUInt() != 0) return setState(State::refused);
    // The user may have let the others through and not ours.
    bool ours = false;
    // If several entries share our id, the last one's trigger text is kept.
    for (const ShortcutEntry& entry : shortcutList(results(arguments).value("shortcuts"))) {
        if (entry.id != id_) continue;
        ours = true;
        trigger_ = entry.properties.value("trigger_description").toString();
    }
    setState(ours ? State::bound : State::refused);
}

void PortalShortcut::onActivatedSignal(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    // Signals for other sessions or other ids, and any arriving before binding succeeded, are
    // ignored.
    if (state_ != State::bound || pathText(arguments.value(0)) != session_ || arguments.value(1).toString() != id_)
        return;
    if (onActivated) onActivated();
}

void PortalShortcut::onShortcutsChanged(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    // Only a change in our entry's trigger text reaches onChange; this check does not depend on
    // the state.
    if (pathText(arguments.value(0)) != session_) return;
    for (const ShortcutEntry& entry : shortcutList(arguments.value(1))) {
        const QString trigger = entry.properties.value("trigger_description").toString();
        if (entry.id != id_ || trigger == trigger_) continue;
        trigger_ = trigger;
        if (onChange) onChange();
    }
}

void PortalShortcut::setState(State state) {
    // Setting the same state again is silent, so onChange fires only on real transitions.
    if (state == state_) return;
    state_ = state;
    if (onChange) onChange();
}

} // namespace bramlo
