// The whole program, measured from outside as a user's desktop sees it. Run it
// inside scripts/with-desktop (see run-program-bench.sh):
//   - start to tray icon registered with the StatusNotifierWatcher, for a demo
//     launch, a launch on a 1,000-reminder data file, and a bare Qt tray
//     program in the same run (medians of 12, the three launched in turn);
//   - resident memory after start (RSS and PSS from smaps_rollup);
//   - an idle stretch with the buddy hidden (BRAMLO_IDLE_SECONDS, default 10;
//     60 for the real figure): CPU time and voluntary context switches a minute;
//   - a reminder's due instant to the peek window mapped (MapNotify), p99;
//   - start to "Launched" with reminders that came due while it wasn't
//     running (600 of 2,000; 40 of 100,000), beside the same file with none
//     waiting, launched alternately;
//   - fifty reminders missed during a sleep, with the Focus-mode setting on and
//     do-not-disturb off: wake to the fiftieth notification, and a second
//     start's answer meanwhile.

#include "Persistence/JSONFileStore.h"
#include "Persistence/StoreContents.h"
#include "Support/AtomicFileWrite.h"
#include "TestSupport/ProgramRun.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace bramlo::testing {
namespace {

const QString bramlo = QStringLiteral(BRAMLO_PROGRAM);
const QString bareTray = QStringLiteral(BRAMLO_BARE_TRAY);
constexpr int launches = 10;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The watcher's items that belong to this process id.
bool trayRegistered(qint64 pid) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                                       QStringLiteral("/org/bramlo/Control"),
                                                       QStringLiteral("org.bramlo.FakeWatcher"),
                                                       QStringLiteral("Items"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    for (const QString& item : reply.arguments().value(0).toStringList()) {
        if (bus.interface()->servicePid(item.section('/', 0, 0)).value() == static_cast<uint>(pid)) return true;
    }
    return false;
}

// Milliseconds from starting the program to its tray item being registered.
double startToTray(ProgramRun& run) {
    QElapsedTimer clock;
    clock.start();
    run.start();
    const qint64 pid = run.pid();
    QDeadlineTimer deadline(15000);
    while (!trayRegistered(pid)) {
        if (deadline.hasExpired()) return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

void fillDataFile(const ProgramRun& run, int count) {
    JSONFileStore store(run.dataHome() / "Bramlo" / "Bramlo.json");
    std::vector<Reminder> reminders;
    for (int i = 0; i < count; ++i) {
        const Date due = Date::now() + 3600.0 * (i + 1);
        reminders.emplace_back(Uuid::random(), "Reminder " + std::to_string(i), std::nullopt, due, TimeZone::utc(),
                               RepeatRule::none, false, Date::now());
    }
    store.upsert(reminders);
}

// The welcome answered and the Focus-mode setting on: nothing greets at launch.
void quietLaunch(const ProgramRun& run) {
    std::filesystem::create_directories(run.configHome() / "Bramlo");
    std::ofstream(run.configHome() / "Bramlo" / "settings.json")
        << R"({"hasCompletedWelcome": true, "focusModeEnabled": true})";
}

void BM_StartToTrayRegistered(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> demo, thousand, bare;
        const std::function<void()> kinds[] = {
            [&] {
                ProgramRun peer(bareTray);
                bare.push_back(startToTray(peer));
                peer.stop();
            },
            [&] {
                ProgramRun run(bramlo, {QStringLiteral("-BramloUITestMode"), QStringLiteral("YES")});
                demo.push_back(startToTray(run));
                run.stop();
            },
            [&] {
                ProgramRun full(bramlo);
                quietLaunch(full);
                fillDataFile(full, 1000);
                thousand.push_back(startToTray(full));
                full.stop();
            },
        };
        // Which program ran just before changed a launch's figure here by up
        // to a quarter: the rounds go through all six orders, arranged so that
        // every kind follows each of the others equally often.
        constexpr int orders[6][3] = {{0, 1, 2}, {2, 0, 1}, {1, 0, 2}, {2, 1, 0}, {0, 2, 1}, {1, 2, 0}};
        for (int round = 0; round < 12; ++round) {
            for (const int kind : orders[round % 6]) kinds[kind]();
        }
        state.counters["demo_ms"] = median(demo);
        state.counters["thousand_ms"] = median(thousand);
        state.counters["bare_qt_ms"] = median(bare);
        state.counters["demo_vs_bare"] = median(demo) / median(bare);
        state.counters["thousand_vs_bare"] = median(thousand) / median(bare);
    }
}
BENCHMARK(BM_StartToTrayRegistered)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double kibField(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name, 0) == 0) return std::atof(line.substr(name.size()).c_str());
    }
    return -1;
}

// Per thread: nanoseconds on the CPU (schedstat) and voluntary context switches.
struct ThreadUsage {
    double cpuNs = 0;
    long voluntarySwitches = 0;
};

std::map<std::string, ThreadUsage> usageOf(qint64 pid) {
    std::map<std::string, ThreadUsage> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        ThreadUsage usage;
        std::ifstream(task.path() / "schedstat") >> usage.cpuNs;
        usage.voluntarySwitches = long(kibField(task.path() / "status", "voluntary_ctxt_switches:"));
        threads[task.path().filename().string()] = usage;
    }
    return threads;
}

// What the threads did between two readings; a thread that ended meanwhile
// counts up to its last reading, one that started counts from nothing.
ThreadUsage difference(const std::map<std::string, ThreadUsage>& before,
                       const std::map<std::string, ThreadUsage>& after) {
    ThreadUsage total;
    for (const auto& [tid, now] : after) {
        const auto earlier = before.find(tid);
        const ThreadUsage then = earlier == before.end() ? ThreadUsage{} : earlier->second;
        total.cpuNs += now.cpuNs - then.cpuNs;
        total.voluntarySwitches += now.voluntarySwitches - then.voluntarySwitches;
    }
    return total;
}

struct Resting {
    double rssMiB = 0, pssMiB = 0, threads = 0, cpuMs = 0, switches = 0;
};

double threadCount(qint64 pid) {
    double count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        ++count;
    return count;
}

// perf stat over the stretch when it works here: it also counts threads that
// end meanwhile. The numbers from /proc otherwise.
std::optional<std::pair<double, double>> perfStat(qint64 pid, int seconds, std::function<void()> whileCounting) {
    QProcess perf;
    perf.start(QStringLiteral("perf"), {QStringLiteral("stat"), QStringLiteral("-x,"), QStringLiteral("-e"),
                                        QStringLiteral("task-clock,context-switches"), QStringLiteral("-p"),
                                        QString::number(pid), QStringLiteral("--"), QStringLiteral("sleep"),
                                        QString::number(seconds)});
    if (!perf.waitForStarted(5000)) return std::nullopt;
    whileCounting();
    perf.waitForFinished(1000 * (seconds + 30));
    double cpuMs = -1, switches = -1;
    for (const QByteArray& line : perf.readAllStandardError().split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() < 3) continue;
        if (fields[2].startsWith("task-clock")) cpuMs = fields[0].toDouble();
        if (fields[2].startsWith("context-switches")) switches = fields[0].toDouble();
    }
    if (cpuMs < 0 || switches < 0) return std::nullopt;
    return std::pair(cpuMs, switches);
}

Resting memoryOf(qint64 pid) {
    const std::string rollup = "/proc/" + std::to_string(pid) + "/smaps_rollup";
    return {kibField(rollup, "Rss:") / 1024, kibField(rollup, "Pss:") / 1024, threadCount(pid), 0, 0};
}

// Bramlo (buddy hidden, one reminder due hours ahead) and a bare Qt tray, side
// by side: resident memory and threads once start-up has settled (30 s), then
// CPU time and context switches over the same stretch (BRAMLO_IDLE_SECONDS,
// default 10; 60 for the real figure), scaled to a minute.
void BM_MemoryAndIdleMinute(benchmark::State& state) {
    const char* setting = std::getenv("BRAMLO_IDLE_SECONDS");
    const int seconds = setting ? std::atoi(setting) : 10;
    for (auto _ : state) {
        ProgramRun run(bramlo);
        quietLaunch(run);
        JSONFileStore(run.dataHome() / "Bramlo" / "Bramlo.json")
            .upsert(Reminder(Uuid::random(), "Later", std::nullopt, Date::now() + 4 * 3600.0, TimeZone::utc(),
                             RepeatRule::none, false, Date::now()));
        ProgramRun bare(bareTray);
        run.start();
        bare.start();
        run.waitForErrorLine(QStringLiteral("Launched: "));
        // Start-up has settled: the bus answers, the extra buddies' artwork
        // and the update check that follows launch by 15 seconds.
        QDeadlineTimer settle(30000);
        while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        Resting bramloFigures = memoryOf(run.pid()), bareFigures = memoryOf(bare.pid());

        const double perMinute = 60.0 / seconds;
        std::optional<std::pair<double, double>> bareCounts;
        const auto bramloCounts = perfStat(run.pid(), seconds, [&] { bareCounts = perfStat(bare.pid(), seconds, [] {}); });
        if (bramloCounts && bareCounts) {
            bramloFigures.cpuMs = bramloCounts->first * perMinute;
            bramloFigures.switches = bramloCounts->second * perMinute;
            bareFigures.cpuMs = bareCounts->first * perMinute;
            bareFigures.switches = bareCounts->second * perMinute;
            state.counters["perf"] = 1;
        } else {
            const auto before = usageOf(run.pid()), bareBefore = usageOf(bare.pid());
            ::sleep(static_cast<unsigned>(seconds));
            const ThreadUsage idle = difference(before, usageOf(run.pid()));
            const ThreadUsage bareIdle = difference(bareBefore, usageOf(bare.pid()));
            bramloFigures.cpuMs = idle.cpuNs / 1e6 * perMinute;
            bramloFigures.switches = double(idle.voluntarySwitches) * perMinute;
            bareFigures.cpuMs = bareIdle.cpuNs / 1e6 * perMinute;
            bareFigures.switches = double(bareIdle.voluntarySwitches) * perMinute;
            state.counters["perf"] = 0;
        }
        state.counters["rss_mib"] = bramloFigures.rssMiB;
        state.counters["bare_rss_mib"] = bareFigures.rssMiB;
        state.counters["goal_rss_mib"] = 32;
        state.counters["pss_mib"] = bramloFigures.pssMiB;
        state.counters["bare_pss_mib"] = bareFigures.pssMiB;
        state.counters["threads"] = bramloFigures.threads;
        state.counters["bare_threads"] = bareFigures.threads;
        state.counters["idle_cpu_ms_per_min"] = bramloFigures.cpuMs;
        state.counters["bare_idle_cpu_ms_per_min"] = bareFigures.cpuMs;
        state.counters["goal_idle_cpu_ms"] = 0.2;
        state.counters["idle_wakeups_per_min"] = bramloFigures.switches;
        state.counters["bare_idle_wakeups_per_min"] = bareFigures.switches;
        state.counters["goal_wakeups"] = 1;
        run.stop();
        bare.stop();
    }
}
BENCHMARK(BM_MemoryAndIdleMinute)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// `total` reminders: the first `overdue` due in the last hours and never shown
// (for the reference: shown), the rest ahead over the coming weeks.
std::string dataWithOverdue(int total, int overdue, bool shown) {
    StoreContents contents;
    const Date now = Date::now();
    for (int i = 0; i < total; ++i) {
        const bool isOverdue = i < overdue;
        const Date due = isOverdue ? now - 60.0 - i * 17.0 : now + 600.0 + i * 61.0;
        Reminder r(Uuid::random(), "Reminder number " + std::to_string(i) + ": call the bank about fees",
                   i % 3 == 0 ? std::optional<std::string>("Bring the letter") : std::nullopt, due, TimeZone::utc(),
                   isOverdue ? RepeatRule::none : allCases<RepeatRule>[static_cast<std::size_t>(i % 5)], false,
                   due - 86400.0);
        if (isOverdue && shown) r.lastPresentedAt = due;
        contents.reminders.push_back(std::move(r));
    }
    return encodeStoreContents(contents);
}

// The welcome answered and the Focus-mode setting off: a launch summary marks what waits.
void summaryLaunch(const ProgramRun& run) {
    std::filesystem::create_directories(run.configHome() / "Bramlo");
    std::ofstream(run.configHome() / "Bramlo" / "settings.json") << R"({"hasCompletedWelcome": true})";
}

double startToLaunched(const std::string& data) {
    ProgramRun run(bramlo);
    summaryLaunch(run);
    std::filesystem::create_directories(run.dataHome() / "Bramlo");
    PosixFileSystem fileSystem;
    writeAtomically(fileSystem, run.dataHome() / "Bramlo" / "Bramlo.json", data);
    QElapsedTimer clock;
    clock.start();
    run.start();
    const bool launched = run.waitForErrorLine(QStringLiteral("Launched: "), 120000).has_value();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    run.stop();
    return launched ? ms : -1;
}

void launchWithOverdue(benchmark::State& state, int total, int overdue, int rounds) {
    const std::string waiting = dataWithOverdue(total, overdue, false);
    const std::string reference = dataWithOverdue(total, overdue, true);
    for (auto _ : state) {
        std::vector<double> with, none;
        for (int i = 0; i < rounds; ++i) {
            if (i % 2 == 0) none.push_back(startToLaunched(reference));
            with.push_back(startToLaunched(waiting));
            if (i % 2 == 1) none.push_back(startToLaunched(reference));
        }
        state.counters["with_overdue_ms"] = median(with);
        state.counters["none_overdue_ms"] = median(none);
        state.counters["ratio"] = median(with) / median(none);
        state.counters["goal_ratio"] = 1.2;
    }
}

void BM_StartToLaunched2000With600Overdue(benchmark::State& state) { launchWithOverdue(state, 2000, 600, 2 * launches); }
BENCHMARK(BM_StartToLaunched2000With600Overdue)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_StartToLaunched100000With40Overdue(benchmark::State& state) { launchWithOverdue(state, 100000, 40, 8); }
BENCHMARK(BM_StartToLaunched100000With40Overdue)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int notificationsPosted() {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("/org/bramlo/Control"),
                                                       QStringLiteral("org.bramlo.FakeNotifications"),
                                                       QStringLiteral("Calls"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    return int(reply.arguments().value(0).toString().count(QStringLiteral("\"Notify\"")));
}

void logindSleeps(bool sleeping) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                       QStringLiteral("/org/bramlo/Control"),
                                                       QStringLiteral("org.bramlo.FakeLogind"),
                                                       QStringLiteral("PrepareForSleep"));
    call.setArguments({sleeping});
    QDBusConnection::systemBus().call(call, QDBus::Block, 2000);
}

void BM_NotificationStormAfterWake(benchmark::State& state) {
    constexpr int missed = 50;
    for (auto _ : state) {
        ProgramRun run(bramlo);
        quietLaunch(run);
        std::vector<Reminder> reminders;
        const Date due = Date::now() + 4;
        for (int i = 0; i < missed; ++i)
            reminders.emplace_back(Uuid::random(), "Missed " + std::to_string(i), std::nullopt, due + i * 0.01,
                                   TimeZone::utc(), RepeatRule::none, false, Date::now());
        JSONFileStore(run.dataHome() / "Bramlo" / "Bramlo.json").upsert(reminders);
        const int before = notificationsPosted();
        run.start();
        run.waitForErrorLine(QStringLiteral("Launched: "));
        logindSleeps(true);
        run.waitForErrorLine(QStringLiteral("sleep"), 2000);
        while (Date::now() < due + 1) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

        QElapsedTimer clock;
        clock.start();
        logindSleeps(false);
        ProgramRun second(bramlo);
        second.shareFoldersWith(run);
        second.start();
        double notifiedMs = -1, secondMs = -1;
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired() && (notifiedMs < 0 || secondMs < 0)) {
            if (notifiedMs < 0 && notificationsPosted() - before >= missed) notifiedMs = double(clock.nsecsElapsed()) / 1e6;
            if (secondMs < 0 && !second.isRunning()) secondMs = double(clock.nsecsElapsed()) / 1e6;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.counters["wake_to_50_notified_ms"] = notifiedMs;
        state.counters["second_start_answered_ms"] = secondMs;
        state.counters["goal_ms"] = 1000;
        run.stop();
    }
}
BENCHMARK(BM_NotificationStormAfterWake)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Waits for the next window mapped anywhere on the display; its wall-clock time.
std::optional<Date> nextMap(xcb_connection_t* connection, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            ::usleep(200);
            continue;
        }
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped) return Date::now();
    }
    return std::nullopt;
}

void BM_DueToPeekMapped(benchmark::State& state) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    // With do-not-disturb unknown, the Focus-mode setting holds nothing back.
    QDBusMessage drop = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("/org/bramlo/Control"),
                                                       QStringLiteral("org.bramlo.FakeNotifications"),
                                                       QStringLiteral("DropInhibited"));
    QDBusConnection::sessionBus().call(drop);
    for (auto _ : state) {
        std::vector<double> latencies;
        for (int i = 0; i < launches; ++i) {
            // Fresh input, so the buddy doesn't wait for an away user to come back.
            if (std::system("xdotool mousemove 7 7 mousemove 9 9") != 0) {
                state.SkipWithError("xdotool could not move the pointer");
                break;
            }
            ProgramRun run(bramlo);
            quietLaunch(run);
            const Date due = Date::now() + 3;
            {
                JSONFileStore store(run.dataHome() / "Bramlo" / "Bramlo.json");
                store.upsert(Reminder(Uuid::random(), "Due", std::nullopt, due, TimeZone::utc(), RepeatRule::none,
                                      false, Date::now()));
            }
            run.start();
            run.waitForErrorLine(QStringLiteral("Launched: "));
            while (xcb_generic_event_t* stale = xcb_poll_for_event(connection)) std::free(stale);
            if (const auto mapped = nextMap(connection, 10000)) latencies.push_back((*mapped - due) * 1000);
            run.stop();
        }
        std::sort(latencies.begin(), latencies.end());
        state.counters["runs"] = double(latencies.size());
        state.counters["median_ms"] = median(latencies);
        state.counters["p99_ms"] = latencies.empty() ? -1 : latencies[(latencies.size() * 99) / 100];
    }
    xcb_disconnect(connection);
}
BENCHMARK(BM_DueToPeekMapped)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace bramlo::testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
