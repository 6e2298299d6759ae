// The whole program, measured from outside as a user's desktop sees it. Run it
// inside scripts/with-desktop (see run-program-bench.sh):
//   - start to tray icon registered with the StatusNotifierWatcher, for a demo
//     launch, a launch on a 1,000-reminder data file, and a bare Qt tray
//     program in the same run (medians);
//   - resident memory after start (RSS and PSS from smaps_rollup);
//   - an idle stretch with the buddy hidden (BRAMLO_IDLE_SECONDS, default 10;
//     60 for the real figure): CPU time and voluntary context switches a minute;
//   - a reminder's due instant to the peek window mapped (MapNotify), p99.

#include "Persistence/JSONFileStore.h"
#include "TestSupport/ProgramRun.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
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
        for (int i = 0; i < launches; ++i) {
            ProgramRun peer(bareTray);
            bare.push_back(startToTray(peer));
            peer.stop();
            ProgramRun run(bramlo, {QStringLiteral("-BramloUITestMode"), QStringLiteral("YES")});
            demo.push_back(startToTray(run));
            run.stop();
            ProgramRun full(bramlo);
            quietLaunch(full);
            fillDataFile(full, 1000);
            thousand.push_back(startToTray(full));
            full.stop();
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

void BM_MemoryAndIdleMinute(benchmark::State& state) {
    const char* setting = std::getenv("BRAMLO_IDLE_SECONDS");
    const int seconds = setting ? std::atoi(setting) : 10;
    for (auto _ : state) {
        ProgramRun run(bramlo);
        quietLaunch(run);
        run.start();
        run.waitForErrorLine(QStringLiteral("Launched: "));
        // Start-up has settled: the bus answers, the extra buddies' downloads
        // and the update check that follows launch by 15 seconds.
        QDeadlineTimer settle(20000);
        while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::string rollup = "/proc/" + std::to_string(run.pid()) + "/smaps_rollup";
        state.counters["rss_mib"] = kibField(rollup, "Rss:") / 1024;
        state.counters["pss_mib"] = kibField(rollup, "Pss:") / 1024;

        const auto before = usageOf(run.pid());
        ::sleep(static_cast<unsigned>(seconds));
        const ThreadUsage idle = difference(before, usageOf(run.pid()));
        const double perMinute = 60.0 / seconds;
        state.counters["idle_cpu_ms_per_min"] = idle.cpuNs / 1e6 * perMinute;
        state.counters["idle_wakeups_per_min"] = double(idle.voluntarySwitches) * perMinute;
        run.stop();
    }
}
BENCHMARK(BM_MemoryAndIdleMinute)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
