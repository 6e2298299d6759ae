/*
 * Acts as a systemd user manager on the session bus, keeping every loaded unit in one JSON object
 * keyed by unit name. StartTransientUnit adds a unit and its aux units, StopUnit and the listing
 * methods remove or read entries, and a control object lets a test dump that object or fire a
 * timer. Firing runs the first ExecStart of the timer's service as a child process tracked in
 * running_. Only when that process ends does the finished handler drop the service, unload the
 * timer or mark it elapsed, and answer the Fire call. UnitRow and its streaming operators carry
 * the listing rows.
 */
#include "FakeObject.h"
#include "Fakes.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace bramlo::fakes {

// One row of ListUnits: a(ssssssouso).
struct UnitRow {
    // Field order follows the a(ssssssouso) signature, which both streaming operators below depend
    // on.
    QString name, description, loadState, activeState, subState, following;
    QDBusObjectPath path;
    uint jobID = 0;
    QString jobType;
    QDBusObjectPath jobPath;
};

// The order of the fields written here fixes the marshalled signature, so it must stay
// s,s,s,s,s,s,o,u,s,o to match the interface XML.
QDBusArgument& operator<<(QDBusArgument& out, const UnitRow& row) {
    out.beginStructure();
    out << row.name << row.description << row.loadState << row.activeState << row.subState << row.following << row.path
        << row.jobID << row.jobType << row.jobPath;
    out.endStructure();
    return out;
}

// Reads in exactly the order the writer above uses; a mismatch would misassign or fail to
// demarshal fields.
const QDBusArgument& operator>>(const QDBusArgument& in, UnitRow& row) {
    in.beginStructure();
    in >> row.name >> row.description >> row.loadState >> row.activeState >> row.subState >> row.following >>
        row.path >> row.jobID >> row.jobType >> row.jobPath;
    in.endStructure();
    return in;
}

} // namespace bramlo::fakes

// Sits at global scope, as the macro requires, so that QVariant::fromValue can wrap UnitRow lists
// for replies.
Q_DECLARE_METATYPE(bramlo::fakes::UnitRow)

namespace bramlo::fakes {

namespace {

const QString managerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString controlInterface = QStringLiteral("org.bramlo.FakeSystemd");

const char* managerXml = R"XML(<interface name="org.freedesktop.systemd1.Manager">
  <method name="StartTransientUnit">
    <arg name="name" type="s" direction="in"/><arg name="mode" type="s" direction="in"/>
    <arg name="properties" type="a(sv)" direction="in"/><arg name="aux" type="a(sa(sv))" direction="in"/>
    <arg name="job" type="o" direction="out"/>
  </method>
  <method name="StopUnit">
    <arg name="name" type="s" direction="in"/><arg name="mode" type="s" direction="in"/>
    <arg name="job" type="o" direction="out"/>
  </method>
  <method name="ListUnits"><arg type="a(ssssssouso)" direction="out"/></method>
  <method name="ListUnitsByPatterns">
    <arg name="states" type="as" direction="in"/><arg name="patterns" type="as" direction="in"/>
    <arg type="a(ssssssouso)" direction="out"/>
  </method>
</interface>
)XML";

const char* controlXml = R"XML(<interface name="org.bramlo.FakeSystemd">
  <method name="Units"><arg type="s" direction="out"/></method>
  <method name="Fire"><arg type="s" direction="in"/><arg type="i" direction="out"/></method>
</interface>
)XML";

// a(sv) as a JSON object of plain values.
QJsonObject propertiesJson(const QJsonValue& pairs) {
    QJsonObject properties;
    // Each pair is a two-element array of property name and value; a repeated name keeps its last
    // value, since insert replaces.
    for (const QJsonValue& pair : pairs.toArray()) properties.insert(pair[0].toString(), pair[1]);
    return properties;
}

// Unit-name globs, compiled once per listing: a session that has started
// many programs holds hundreds of units, and compiling a pattern per unit made
// each listing take seconds, during which every other fake went unanswered.
class UnitGlobs {
public:
    // wildcardToRegularExpression gives an anchored pattern, so "app-*.timer" matches
    // "app-x.timer" but not "app-x.timer.d".
    explicit UnitGlobs(const QStringList& patterns) {
        for (const QString& pattern : patterns)
            globs_.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern));
    }

    bool matches(const QString& name) const {
        // An empty pattern list matches every name, which is how ListUnits lists all units.
        if (globs_.empty()) return true;
        return std::any_of(globs_.begin(), globs_.end(),
                           [&](const QRegularExpression& glob) { return glob.match(name).hasMatch(); });
    }

private:
    std::vector<QRegularExpression> globs_;
};

// systemd's object path for a unit: every character but letters and digits escaped.
QString unitPath(QString name) {
    // Static so the expression is built once; for example "app-x.timer" becomes
    // ".../unit/app_x_timer".
    static const QRegularExpression escaped("[^A-Za-z0-9]");
    return "/org/freedesktop/systemd1/unit/" + name.replace(escaped, "_");
}

class Manager {
public:
    Manager()
        : connection_(connectFake(QDBusConnection::SessionBus, "org.freedesktop.systemd1")),
          manager_(new FakeObject(connection_, "/org/freedesktop/systemd1", managerXml)),
          control_(new FakeObject(connection_, controlPath, controlXml)) {
        // Both the row and the list type must be registered before any listing reply marshals
        // them.
        qDBusRegisterMetaType<UnitRow>();
        qDBusRegisterMetaType<QList<UnitRow>>();
        manager_->on(managerInterface, "StartTransientUnit", [this](const QDBusMessage& call) { start(call); });
        manager_->on(managerInterface, "StopUnit", [this](const QDBusMessage& call) { stop(call); });
        manager_->on(managerInterface, "ListUnits",
                     [this](const QDBusMessage& call) { manager_->reply(call, {QVariant::fromValue(rows({}))}); });
        manager_->on(managerInterface, "ListUnitsByPatterns", [this](const QDBusMessage& call) {
            // Argument 0, the states filter, is not read; only the name patterns narrow the
            // result.
            manager_->reply(call, {QVariant::fromValue(rows(call.arguments().value(1).toStringList()))});
        });
        control_->on(controlInterface, "Units", [this](const QDBusMessage& call) {
            control_->reply(call, {QString::fromUtf8(QJsonDocument(units_).toJson(QJsonDocument::Compact))});
        });
        control_->on(controlInterface, "Fire", [this](const QDBusMessage& call) { fire(call); });
        publish(connection_, manager_);
        publish(connection_, control_);
    }

private:
    // Pre-increment numbers jobs from 1, and every successful start or stop takes a new path. No
    // object is published at these paths.
    QDBusObjectPath nextJob() { return QDBusObjectPath(QString("/org/freedesktop/systemd1/job/%1").arg(++jobs_)); }

    void start(const QDBusMessage& call) {
        const QVariantList a = call.arguments();
        const QString name = a.value(0).toString();
        // A name already loaded is refused before anything is recorded.
        if (units_.contains(name)) {
            manager_->fail(call, "org.freedesktop.systemd1.UnitExists",
                           "Unit " + name + " was already loaded or has a fragment file.");
            return;
        }
        QJsonArray auxNames;
        // Each aux entry is a (name, properties) pair, and each one is checked against loaded
        // units in turn.
        for (const QJsonValue& aux : plainJson(a.value(3)).toArray()) {
            const QString auxName = aux[0].toString();
            if (units_.contains(auxName)) {
                manager_->fail(call, "org.freedesktop.systemd1.UnitExists",
                               "Unit " + auxName + " was already loaded or has a fragment file.");
                return;
            }
            // "owner" ties the aux unit back to the unit that brought it in.
            units_.insert(auxName, QJsonObject{{"properties", propertiesJson(aux[1])}, {"owner", name}});
            auxNames.append(auxName);
        }
        // The main unit keeps its aux names so that unload can remove them with it.
        units_.insert(name, QJsonObject{{"properties", propertiesJson(plainJson(a.value(2)))},
                                        {"mode", a.value(1).toString()},
                                        {"aux", auxNames}});
        manager_->reply(call, {QVariant::fromValue(nextJob())});
    }

    // As systemd does: a service that runs outlives the unloading of its timer.
    void unload(const QString& name) {
        // An aux unit whose command still runs is kept; Fire's finished handler removes it later.
        for (const QJsonValue& aux : units_.value(name)[u"aux"].toArray())
            if (!running_.contains(aux.toString())) units_.remove(aux.toString());
        units_.remove(name);
    }

    void stop(const QDBusMessage& call) {
        const QString name = call.arguments().value(0).toString();
        // value() yields null for a name not running, so only a live process takes this branch.
        if (QProcess* process = running_.value(name)) {
            // Stopping a running service ends its process; the unit goes once it has.
            process->terminate();
            manager_->reply(call, {QVariant::fromValue(nextJob())});
            return;
        }
        if (!units_.contains(name)) {
            manager_->fail(call, "org.freedesktop.systemd1.NoSuchUnit", "Unit " + name + " not loaded.");
            return;
        }
        // A stopped transient unit is inactive and unloaded at once, and its
        // never-started service with it.
        unload(name);
        manager_->reply(call, {QVariant::fromValue(nextJob())});
    }

    QList<UnitRow> rows(const QStringList& patterns) const {
        QList<UnitRow> rows;
        const UnitGlobs globs(patterns);
        for (auto it = units_.begin(); it != units_.end(); ++it) {
            if (!globs.matches(it.key())) continue;
            // A timer always reports active, whether or not it has fired.
            const bool timer = it.key().endsWith(".timer");
            UnitRow row;
            row.name = it.key();
            row.description = it.value()[u"properties"][u"Description"].toString();
            row.loadState = "loaded";
            const bool running = running_.contains(it.key());
            // For example, "x.service" with a running process reads active/running, and without
            // one inactive/dead.
            row.activeState = timer || running ? "active" : "inactive";
            row.subState = timer     ? (it.value()[u"elapsed"].toBool() ? "elapsed" : "waiting")
                           : running ? "running"
                                     : "dead";
            row.path = QDBusObjectPath(unitPath(it.key()));
            // "/" with jobID 0 stands for no pending job.
            row.jobPath = QDBusObjectPath("/");
            rows.append(row);
        }
        return rows;
    }

    void fire(const QDBusMessage& call) {
        const QString timer = call.arguments().value(0).toString();
        if (!units_.contains(timer)) {
            control_->fail(call, "org.bramlo.Error", "No timer " + timer);
            return;
        }
        // The timer's Unit property names its service; without one, "backup.timer" maps to
        // "backup.service".
        QString service = units_.value(timer)[u"properties"][u"Unit"].toString();
        if (service.isEmpty()) service = timer.chopped(QString(".timer").size()) + ".service";
        // ExecStart has the systemd shape a(sasb): each entry is the program path, its argv and a
        // flag, and only the first entry is run.
        const QJsonArray commands = units_.value(service)[u"properties"][u"ExecStart"].toArray();
        if (commands.isEmpty()) {
            control_->fail(call, "org.bramlo.Error", "No ExecStart for " + service);
            return;
        }
        const QJsonArray command = commands[0].toArray();
        QStringList arguments;
        for (const QJsonValue& argument : command[1].toArray()) arguments.append(argument.toString());
        // QProcess supplies the program as argv[0] itself, so the one in the recorded argv is
        // dropped.
        if (!arguments.isEmpty()) arguments.removeFirst(); // argv[0]
        auto* process = new QProcess();
        // The child writes straight to this process's own output channels rather than into buffers
        // nobody reads.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // A copy of the call is kept so the answer can be sent from the handler once the command
        // ends.
        QDBusMessage pending = call;
        QObject::connect(process, &QProcess::finished, process, [this, process, pending, timer, service](int code) {
            running_.remove(service);
            units_.remove(service);
            const QJsonValue remain = units_.value(timer)[u"properties"][u"RemainAfterElapse"];
            // Only an explicit false unloads the timer. When the property is absent or true, the
            // timer stays and lists as elapsed, if it was not stopped meanwhile.
            if (remain.isBool() && !remain.toBool()) {
                unload(timer);
            } else if (units_.contains(timer)) {
                QJsonObject unit = units_.value(timer).toObject();
                unit.insert("elapsed", true);
                units_.insert(timer, unit);
            }
            // A normal exit answers with its exit code; a crash or signal answers with -1.
            control_->reply(pending, {process->exitStatus() == QProcess::NormalExit ? code : -1});
            process->deleteLater();
        });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [this, process, pending, service](QProcess::ProcessError error) {
                             // Other errors are followed by finished, which answers the call.
                             // FailedToStart is not followed by finished, so the call is answered
                             // here.
                             if (error != QProcess::FailedToStart) return;
                             running_.remove(service);
                             control_->fail(pending, "org.bramlo.Error", "Could not run: " + process->errorString());
                             process->deleteLater();
                         });
        // Recorded before the process starts, so StopUnit can find it and both handlers find an
        // entry to remove.
        running_.insert(service, process);
        process->start(command[0].toString(), arguments);
    }

    QDBusConnection connection_;
    FakeObject* manager_;
    FakeObject* control_;
    // Maps unit name to {properties, mode, aux} for started units or {properties, owner} for aux
    // units. A fired timer also gets "elapsed".
    QJsonObject units_;
    QMap<QString, QProcess*> running_; // services whose command runs, by unit name
    uint jobs_ = 0;
};

} // namespace

// The manager is never deleted and keeps answering until the process ends.
void startSystemd() { new Manager(); }

} // namespace bramlo::fakes
