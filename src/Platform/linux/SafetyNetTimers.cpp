/*
 * Drives the user's systemd manager over the session bus. Each scheduled reminder becomes a
 * transient timer and a paired service that runs the notify program on a JSON request file written
 * here. Only isAvailable's first probe, listedTimers and cancelAll's first sweep wait for an
 * answer. Every other call goes out asynchronously, and replies come back through watchers
 * parented to replies_. stems_ records this run's units by identifier, so schedule, cancel and
 * refused agree on what is still pending. writeRequestFile and readRequestFile share the file's
 * JSON shape.
 */
#include "Platform/linux/SafetyNetTimers.h"

#include "Platform/linux/PlatformLog.h"
#include "Platform/linux/PrivateFolder.h"
#include "Support/Uuid.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bramlo::SystemdUnits {

// The D-Bus shapes of transient unit properties.
struct Property {
    QString name;
    QDBusVariant value;
};
// An extra unit started together with the transient one: its name and properties, used for the
// service that the timer starts.
struct AuxUnit {
    QString name;
    QList<Property> properties;
};
// The program path, its full argv including argv[0], and whether a failing exit is ignored.
struct ExecCommand {
    QString path;
    QStringList argv;
    bool ignoreFailure = false;
};
// A timer base such as OnCalendar paired with its calendar expression.
struct CalendarTimer {
    QString base;
    QString spec;
};
// One row of the manager's unit listing; the operators below read the fields by position, so their
// order must match the wire order.
struct UnitRow {
    QString name, description, loadState, activeState, subState, following;
    QDBusObjectPath path;
    uint jobID = 0;
    QString jobType;
    QDBusObjectPath jobPath;
};

// Each operator pair marshals a struct as a D-Bus structure in field order; the << and >> lists
// must stay in the same order, or writing and reading disagree.
QDBusArgument& operator<<(QDBusArgument& out, const Property& p) {
    out.beginStructure();
    out << p.name << p.value;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Property& p) {
    in.beginStructure();
    in >> p.name >> p.value;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const AuxUnit& u) {
    out.beginStructure();
    out << u.name << u.properties;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, AuxUnit& u) {
    in.beginStructure();
    in >> u.name >> u.properties;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const ExecCommand& c) {
    out.beginStructure();
    out << c.path << c.argv << c.ignoreFailure;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, ExecCommand& c) {
    in.beginStructure();
    in >> c.path >> c.argv >> c.ignoreFailure;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const CalendarTimer& t) {
    out.beginStructure();
    out << t.base << t.spec;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, CalendarTimer& t) {
    in.beginStructure();
    in >> t.base >> t.spec;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const UnitRow& r) {
    out.beginStructure();
    out << r.name << r.description << r.loadState << r.activeState << r.subState << r.following << r.path << r.jobID
        << r.jobType << r.jobPath;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, UnitRow& r) {
    in.beginStructure();
    in >> r.name >> r.description >> r.loadState >> r.activeState >> r.subState >> r.following >> r.path >> r.jobID >>
        r.jobType >> r.jobPath;
    in.endStructure();
    return in;
}

} // namespace bramlo::SystemdUnits

// These declarations let QVariant hold the structs; registerTypes must also run before any of them
// is marshalled.
Q_DECLARE_METATYPE(bramlo::SystemdUnits::Property)
Q_DECLARE_METATYPE(bramlo::SystemdUnits::AuxUnit)
Q_DECLARE_METATYPE(bramlo::SystemdUnits::ExecCommand)
Q_DECLARE_METATYPE(bramlo::SystemdUnits::CalendarTimer)
Q_DECLARE_METATYPE(bramlo::SystemdUnits::UnitRow)

namespace bramlo {

namespace {

using namespace SystemdUnits;

const QString systemd1 = QStringLiteral("org.freedesktop.systemd1");
const QString managerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString managerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
const std::string unitPrefix = "bramlo-notify-";
constexpr int callTimeoutMs = 5000;

// The static's initializer runs on the first call only, so each struct and its list is registered
// once per process, however many instances are built.
void registerTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<Property>();
        qDBusRegisterMetaType<QList<Property>>();
        qDBusRegisterMetaType<AuxUnit>();
        qDBusRegisterMetaType<QList<AuxUnit>>();
        qDBusRegisterMetaType<ExecCommand>();
        qDBusRegisterMetaType<QList<ExecCommand>>();
        qDBusRegisterMetaType<CalendarTimer>();
        qDBusRegisterMetaType<QList<CalendarTimer>>();
        qDBusRegisterMetaType<UnitRow>();
        qDBusRegisterMetaType<QList<UnitRow>>();
        return true;
    }();
    (void)done;
}

// Builds one transient unit property as a name and a variant; for example,
// property("RemainAfterElapse", false) carries a boolean.
template <typename T>
Property property(const char* name, const T& value) {
    return Property{QString::fromLatin1(name), QDBusVariant(QVariant::fromValue(value))};
}

QDBusMessage managerCall(const QString& member, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(systemd1, managerPath, managerInterface, member);
    message.setArguments(arguments);
    // With autostart off, the bus does not launch a manager for this call, so a missing one comes
    // back as an error that managerMissing recognises.
    message.setAutoStartService(false);
    return message;
}

// Waits up to callTimeoutMs, so it is kept for the few questions whose answer is needed at once.
QDBusMessage callManager(const QString& member, const QVariantList& arguments) {
    return QDBusConnection::sessionBus().call(managerCall(member, arguments), QDBus::Block, callTimeoutMs);
}

// Takes the unit names from a ListUnitsByPatterns reply; an error or any other non-reply gives an
// empty list. onlyRunning keeps only active or activating units.
std::vector<std::string> unitNames(const QDBusMessage& reply, bool onlyRunning) {
    std::vector<std::string> units;
    if (reply.type() != QDBusMessage::ReplyMessage) return units;
    QList<UnitRow> rows;
    reply.arguments().value(0).value<QDBusArgument>() >> rows;
    for (const UnitRow& row : rows)
        if (!onlyRunning || row.activeState == "active" || row.activeState == "activating")
            units.push_back(row.name.toStdString());
    return units;
}

// Only errors meaning nobody answered count as a missing manager. Any other error shows that a
// manager exists and refused, so availability stays true.
bool managerMissing(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage) return false;
    const QString name = reply.errorName();
    return name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NoReply" ||
           name == "org.freedesktop.DBus.Error.Disconnected" || name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
           name == "org.freedesktop.DBus.Error.TimedOut";
}

} // namespace

// replies_ parents the watchers of calls in flight; destroying it with this object deletes those
// watchers and drops their connections, so their callbacks do not run afterwards.
SafetyNetTimers::SafetyNetTimers(std::string notifyProgram, std::string requestFolder, std::string answerFolder)
    : program_(std::move(notifyProgram)), folder_(std::move(requestFolder)), answerFolder_(std::move(answerFolder)),
      replies_(std::make_unique<QObject>()) {
    registerTypes();
}

SafetyNetTimers::~SafetyNetTimers() = default;

void SafetyNetTimers::send(const QString& member, const QVariantList& arguments,
                           std::function<void(const QDBusMessage&)> onReply) {
    // The call is sent even without a callback; in that case nothing watches the reply.
    QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(managerCall(member, arguments), callTimeoutMs);
    if (!onReply) return;
    auto* watcher = new QDBusPendingCallWatcher(call, replies_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, replies_.get(),
                     [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
                         // deleteLater, because the watcher is still emitting finished when this
                         // runs.
                         finished->deleteLater();
                         onReply(finished->reply());
                     });
}

// Keeps letters, digits, '.' and '-' and writes any other byte as '_' plus two hex digits. For
// example, "a b" becomes "bramlo-notify-a_20b". '_' itself becomes _5f, so different identifiers
// give different stems.
std::string SafetyNetTimers::unitStem(const std::string& identifier) {
    std::string stem = unitPrefix;
    for (unsigned char c : identifier) {
        if (std::isalnum(c) || c == '.' || c == '-') {
            stem += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02x", c);
            stem += escaped;
        }
    }
    return stem;
}

std::string SafetyNetTimers::calendarSpec(Date date) {
    // Rounds up to a whole second so the timer never fires before the date. For example,
    // 1700000000.2 becomes 1700000001, which formats as "2023-11-14 22:13:21 UTC".
    const std::time_t seconds = std::time_t(std::ceil(date.unixSeconds()));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

bool SafetyNetTimers::isAvailable() {
    // The blocking probe runs only while nothing is known yet. After that, the value changes only
    // through refused and cancelAll's sweep. A listing or any error that doesn't mean a missing
    // manager counts as available.
    if (!available_) {
        const QDBusMessage reply = callManager("ListUnitsByPatterns", {QStringList(), QStringList{"bramlo-notify-*"}});
        available_ = !managerMissing(reply);
    }
    return *available_;
}

bool SafetyNetTimers::schedule(const std::string& identifier, Date date, const DesktopNotification::Content& content) {
    if (!isAvailable()) return false;
    // The file holds the reminder's title: never in a folder someone else
    // made first, could read, or could plant a link in.
    if (const auto problem = PrivateFolder::problem(folder_)) {
        PlatformLog::logOnce(Log::reminders(), "request-folder",
                             "pending notifications aren't written to " + folder_ + " (" + *problem +
                                 "); they last only while Bramlo runs");
        return false;
    }
    // Drops every earlier stem of the identifier, with its file, before the new one is recorded,
    // so the identifier ends up with this one timer.
    cancel(identifier);
    // The suffix is the UUID string from its 25th character on. Each stem is therefore new, and a
    // replacement never reuses the name of a service that is still running.
    const std::string stem = unitStem(identifier) + "-" + Uuid::random().string().substr(24);
    const std::string file = folder_ + "/" + stem + ".json";
    // The file is written before the timer is started, so the service never runs without its
    // request.
    if (!writeRequestFile(file, PendingRequest{content, answerFolder_})) {
        PlatformLog::logOnce(Log::reminders(), "request-file", "can't write pending notifications into " + folder_);
        return false;
    }
    const QString program = QString::fromStdString(program_);
    // One OnCalendar trigger at the computed time, one-second accuracy (AccuracyUSec is in
    // microseconds), and RemainAfterElapse false, so the timer unit does not stay loaded once it
    // has elapsed.
    const QList<Property> timer{
        property("Description", QStringLiteral("Bramlo reminder")),
        property("TimersCalendar", QList<CalendarTimer>{{"OnCalendar", QString::fromStdString(calendarSpec(date))}}),
        property("AccuracyUSec", qulonglong(1'000'000)),
        property("RemainAfterElapse", false),
    };
    // The paired service runs the program with --notify and the file's path; the program path is
    // also passed as argv[0].
    const QList<AuxUnit> aux{
        {QString::fromStdString(stem + ".service"),
         {property("Description", QStringLiteral("Bramlo reminder")),
          property("ExecStart",
                   QList<ExecCommand>{{program, {program, "--notify", QString::fromStdString(file)}, false}})}}};
    // Recorded before the reply arrives, so refused can tell whether this stem is still wanted.
    stems_[identifier].push_back(stem);
    send("StartTransientUnit",
         {QString::fromStdString(stem + ".timer"), "replace", QVariant::fromValue(timer), QVariant::fromValue(aux)},
         [this, identifier, stem](const QDBusMessage& reply) {
             if (reply.type() == QDBusMessage::ErrorMessage) refused(identifier, stem, reply);
         });
    // True means the request was sent, not that it was accepted; a later refusal is reported
    // through onRefused.
    return true;
}

void SafetyNetTimers::refused(const std::string& identifier, const std::string& stem, const QDBusMessage& reply) {
    // A refusal that is really a missing manager marks the manager unavailable, so later schedule
    // calls return false at once.
    available_ = !managerMissing(reply);
    PlatformLog::logOnce(Log::reminders(), "timer-" + reply.errorName().toStdString(),
                         "the user manager refused a reminder timer: " + reply.errorMessage().toStdString());
    ::unlink((folder_ + "/" + stem + ".json").c_str());
    // Cancelled or replaced since it was sent: nothing is missing.
    const auto known = stems_.find(identifier);
    // onRefused fires only while the refused stem is still recorded; the identifier's entry is
    // dropped once its list is empty.
    if (known == stems_.end() || std::erase(known->second, stem) == 0) return;
    if (known->second.empty()) stems_.erase(known);
    if (onRefused) onRefused(identifier);
}

// Sent without a callback, so an error, such as for a unit that is already gone, goes unnoticed.
void SafetyNetTimers::stopUnit(const std::string& unit) { send("StopUnit", {QString::fromStdString(unit), "replace"}); }

// Every pending timer of the identifier was started by this run: an earlier
// run's were all stopped when this one began.
void SafetyNetTimers::cancel(const std::string& identifier) {
    // Deletes each file and stops its timer, then erases the whole entry, so a refusal that
    // arrives later finds nothing and stays silent.
    const auto known = stems_.find(identifier);
    if (known == stems_.end()) return;
    for (const std::string& stem : known->second) {
        ::unlink((folder_ + "/" + stem + ".json").c_str());
        stopUnit(stem + ".timer");
    }
    stems_.erase(known);
}

// Which notify programs still run is the manager's to say; they may have been
// started by an earlier run's timer. Asked for the whole list at once.
void SafetyNetTimers::withdrawDelivered(const std::vector<std::string>& identifiers) {
    // One pattern per identifier covers all its tags, as in "bramlo-notify-abc-*.service"; of the
    // matches, only active or activating services are stopped.
    if (identifiers.empty() || !isAvailable()) return;
    QStringList patterns;
    for (const std::string& identifier : identifiers)
        patterns.append(QString::fromStdString(unitStem(identifier) + "-*.service"));
    send("ListUnitsByPatterns", {QStringList(), patterns}, [this](const QDBusMessage& reply) {
        for (const std::string& service : unitNames(reply, true)) stopUnit(service);
    });
}

// Blocks on the manager and includes inactive timers as well.
std::vector<std::string> SafetyNetTimers::listedTimers() {
    const QString timers = QString::fromStdString(unitPrefix + "*.timer");
    return unitNames(callManager("ListUnitsByPatterns", {QStringList(), QStringList{timers}}), false);
}

void SafetyNetTimers::cancelAll() {
    if (!sweptEarlierRuns_) {
        // Once, when the program starts: the timers an earlier run left behind,
        // and the request files of those that fired or vanished with it. The
        // same answer tells whether a user manager runs at all.
        sweptEarlierRuns_ = true;
        const QDBusMessage reply = callManager(
            "ListUnitsByPatterns", {QStringList(), QStringList{QString::fromStdString(unitPrefix + "*.timer")}});
        // Fills available_ only when nothing is known yet, so an answer that is already there
        // stays.
        if (!available_) available_ = !managerMissing(reply);
        for (const std::string& timer : unitNames(reply, false)) stopUnit(timer);
        // Removes every request file that starts with the unit prefix, including those whose
        // timers fired or were never started.
        removeRequestFiles(unitPrefix);
    }
    while (!stems_.empty()) cancel(stems_.begin()->first);
}

// Matches on the name prefix only, so "." and ".." never match and other files in the folder are
// left alone.
void SafetyNetTimers::removeRequestFiles(const std::string& prefix) {
    // What lies in a folder that isn't ours is none of our business.
    if (PrivateFolder::problem(folder_)) return;
    if (DIR* dir = ::opendir(folder_.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.starts_with(prefix)) ::unlink((folder_ + "/" + name).c_str());
        }
        ::closedir(dir);
    }
}

bool writeRequestFile(const std::string& path, const PendingRequest& request) {
    const DesktopNotification::Content& content = request.content;
    QJsonObject object{{"title", QString::fromStdString(content.title)},
                       {"body", QString::fromStdString(content.body)},
                       {"reminderID", QString::fromStdString(content.reminderID)},
                       {"passive", content.passive}};
    // The key is left out when empty; readRequestFile then reads the missing key as an empty
    // string.
    if (!request.answerFolder.empty()) object.insert("answers", QString::fromStdString(request.answerFolder));
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // Writes to path plus ".new" and then renames over path, so a reader sees either the old file
    // or the whole new one.
    const std::string temporary = path + ".new";
    // O_NOFOLLOW refuses a link at the temporary name. The mode 0600 applies only when the file is
    // created; an existing file is truncated and keeps its mode.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // No flush to disk: the file is only for a transient timer of this
    // session, which no more survives a power loss than the runtime folder
    // does; a flush per request made every new plan wait on the disk.
    const bool written = ::write(fd, json.constData(), size_t(json.size())) == json.size();
    ::close(fd);
    // A short write counts as a failure, and the temporary file is removed on either kind of
    // failure.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<PendingRequest> readRequestFile(const std::string& path) {
    // O_NONBLOCK keeps open from hanging on a FIFO at the path; fstat then refuses anything that
    // isn't a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    QByteArray bytes;
    // A request is a title and a note; a megabyte is far beyond any. One that
    // isn't ours was planted: it would speak in our name.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_size <= (1 << 20)) {
        char buffer[4096];
        ssize_t length;
        while ((length = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, length);
    }
    ::close(fd);
    // When any check above fails, bytes stays empty, and parsing empty input fails, which gives
    // nothing.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject json = document.object();
    const QJsonValue answers = json["answers"];
    // Every field must have its exact JSON type; only "answers" may be absent.
    if (!json["title"].isString() || !json["body"].isString() || !json["reminderID"].isString() ||
        !json["passive"].isBool() || !(answers.isUndefined() || answers.isString()))
        return std::nullopt;
    // The reminder id is parsed and then written out again, so the returned id has Uuid's own
    // form.
    const auto reminderID = Uuid::parse(json["reminderID"].toString().toStdString());
    if (!reminderID) return std::nullopt;
    return PendingRequest{{json["title"].toString().toStdString(), json["body"].toString().toStdString(),
                           reminderID->string(), json["passive"].toBool()},
                          answers.toString().toStdString()};
}

} // namespace bramlo
