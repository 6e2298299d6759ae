/*
 * Stands in for logind on the system bus with three objects. A manager object takes inhibitor
 * locks and answers session lookups. One session object serves the Id, Active and LockedHint
 * properties. A control object lets a test trigger sleep and lock changes and read back what
 * happened. The handlers share two records, inhibitors_ as JSON objects and events_ as text lines,
 * which the control methods Inhibitors and Events return. The constructor sets every property and
 * handler before publishing, so no call reaches an object that is still half set up.
 */
#include "FakeObject.h"
#include "Fakes.h"

#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace bramlo::fakes {

namespace {

const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString controlInterface = QStringLiteral("org.bramlo.FakeLogind");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");

const char* managerXml = R"XML(<interface name="org.freedesktop.login1.Manager">
  <method name="Inhibit">
    <arg name="what" type="s" direction="in"/><arg name="who" type="s" direction="in"/>
    <arg name="why" type="s" direction="in"/><arg name="mode" type="s" direction="in"/>
    <arg name="fd" type="h" direction="out"/>
  </method>
  <method name="GetSession"><arg name="id" type="s" direction="in"/><arg type="o" direction="out"/></method>
  <method name="GetSessionByPID"><arg name="pid" type="u" direction="in"/><arg type="o" direction="out"/></method>
  <signal name="PrepareForSleep"><arg name="start" type="b"/></signal>
</interface>
)XML";

const char* sessionXml = R"XML(<interface name="org.freedesktop.login1.Session">
  <property name="Id" type="s" access="read"/>
  <property name="Active" type="b" access="read"/>
  <property name="LockedHint" type="b" access="read"/>
  <signal name="Lock"/>
  <signal name="Unlock"/>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakeLogind">
  <method name="PrepareForSleep"><arg type="b" direction="in"/></method>
  <method name="SetLocked"><arg type="b" direction="in"/></method>
  <method name="Inhibitors"><arg type="s" direction="out"/></method>
  <method name="Events"><arg type="as" direction="out"/></method>
</interface>
)XML";

class Logind {
public:
    Logind()
        : connection_(connectFake(QDBusConnection::SystemBus, "org.freedesktop.login1")),
          manager_(new FakeObject(connection_, "/org/freedesktop/login1", managerXml)),
          session_(new FakeObject(connection_, sessionPath, sessionXml)),
          control_(new FakeObject(connection_, controlPath, controlXml)) {
        session_->setProperty(sessionInterface, "Id", "1");
        session_->setProperty(sessionInterface, "Active", true);
        session_->setProperty(sessionInterface, "LockedHint", false);
        manager_->on(managerInterface, "Inhibit", [this](const QDBusMessage& call) { inhibit(call); });
        // Only the ids "1", "auto" and "self" resolve, all to the one session path; any other id,
        // such as "2", gets a NoSuchSession error.
        manager_->on(managerInterface, "GetSession", [this](const QDBusMessage& call) {
            const QString id = call.arguments().value(0).toString();
            if (id != "1" && id != "auto" && id != "self") {
                manager_->fail(call, "org.freedesktop.login1.NoSuchSession", "No session '" + id + "' known");
                return;
            }
            manager_->reply(call, {QVariant::fromValue(QDBusObjectPath(sessionPath))});
        });
        // Any PID maps to the one session; the argument is not looked at.
        manager_->on(managerInterface, "GetSessionByPID", [this](const QDBusMessage& call) {
            manager_->reply(call, {QVariant::fromValue(QDBusObjectPath(sessionPath))});
        });
        // Records "sleep true" or "sleep false" in events_ and sends the flag on as the manager's
        // PrepareForSleep signal; the control reply goes out after the signal.
        control_->on(controlInterface, "PrepareForSleep", [this](const QDBusMessage& call) {
            const bool start = call.arguments().value(0).toBool();
            events_.append(start ? "sleep true" : "sleep false");
            manager_->emitSignal(managerInterface, "PrepareForSleep", {start});
            control_->reply(call);
        });
        control_->on(controlInterface, "SetLocked", [this](const QDBusMessage& call) {
            // Passing true for announce emits PropertiesChanged, so clients watching LockedHint
            // see the new value; the session's Lock and Unlock signals are not sent.
            session_->setProperty(sessionInterface, "LockedHint", call.arguments().value(0).toBool(), true);
            control_->reply(call);
        });
        control_->on(controlInterface, "Inhibitors", [this](const QDBusMessage& call) {
            // Returns the whole list as compact JSON, one object per Inhibit call with what, who,
            // why, mode and released fields.
            control_->reply(call, {QString::fromUtf8(QJsonDocument(inhibitors_).toJson(QJsonDocument::Compact))});
        });
        control_->on(controlInterface, "Events",
                     [this](const QDBusMessage& call) { control_->reply(call, {events_}); });
        publish(connection_, manager_);
        publish(connection_, session_);
        publish(connection_, control_);
    }

private:
    // As logind does: the caller holds the writing end of a pipe, and the lock
    // ends when the last copy of it is closed.
    void inhibit(const QDBusMessage& call) {
        // Arguments come in the order what, who, why, mode; a missing one reads as an empty
        // string.
        const QVariantList a = call.arguments();
        int fds[2];
        // O_CLOEXEC keeps both ends out of child processes, so a started child cannot hold the
        // write end open and delay the release.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            manager_->fail(call, "org.freedesktop.DBus.Error.Failed", "pipe failed");
            return;
        }
        // The position the new entry gets; entries are only ever appended, so the index stays
        // valid for the notifier's handler.
        const int index = inhibitors_.size();
        const QString who = a.value(1).toString();
        inhibitors_.append(QJsonObject{{"what", a.value(0).toString()},
                                       {"who", who},
                                       {"why", a.value(2).toString()},
                                       {"mode", a.value(3).toString()},
                                       {"released", false}});
        // Event line "inhibit <who> <what> <mode>", e.g. "inhibit app sleep delay".
        events_.append("inhibit " + who + " " + a.value(0).toString() + " " + a.value(3).toString());
        // The notifier has no parent; it deletes itself with deleteLater once the lock is
        // released.
        auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, notifier, index, who] {
            char byte;
            // A byte written by the caller is consumed and ignored; only end-of-file or a read
            // error, once every write end is closed, counts as release.
            if (::read(int(notifier->socket()), &byte, 1) > 0) return;
            QJsonObject inhibitor = inhibitors_[index].toObject();
            inhibitor.insert("released", true);
            inhibitors_[index] = inhibitor;
            events_.append("released " + who);
            // Disabling before closing stops further activations on a descriptor that is about to
            // go away.
            notifier->setEnabled(false);
            ::close(int(notifier->socket()));
            notifier->deleteLater();
        });
        {
            // QDBusUnixFileDescriptor keeps its own duplicate of fds[1]. The block ends that
            // duplicate once the reply is sent, and fds[1] is closed next, so the caller's copy is
            // the only write end left.
            QDBusUnixFileDescriptor handed(fds[1]);
            manager_->reply(call, {QVariant::fromValue(handed)});
        }
        ::close(fds[1]);
    }

    QDBusConnection connection_;
    FakeObject* manager_;
    FakeObject* session_;
    FakeObject* control_;
    // One JSON object per Inhibit call, in call order; released turns true when that call's pipe
    // reaches end-of-file.
    QJsonArray inhibitors_;
    // Text log of inhibits, releases and sleep changes in the order they happen.
    QStringList events_;
};

} // namespace

// The pointer is not kept, so the fake lives until the process ends; a refused bus, name or path
// throws out of here.
void startLogind() { new Logind(); }

} // namespace bramlo::fakes
