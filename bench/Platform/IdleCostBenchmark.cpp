// Idle cost of the platform services: a process holding them with nothing due,
// for BRAMLO_IDLE_SECONDS (default 10; 60 for the real figure). Reports CPU time
// and voluntary context switches per minute. Run it inside scripts/with-desktop
// so the services have their buses and fakes, e.g.
//   scripts/with-desktop --fakes build/release/tests/desktop/fakes/bramlo-fake-desktop
//       env BRAMLO_IDLE_SECONDS=60 build/release/bench/Platform/PlatformIdleCostBenchmark

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/NotificationService.h"
#include "Platform/linux/SystemMonitor.h"
#include "Reminders/SafetyNetPlan.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sys/resource.h>

namespace {

struct Usage {
    double cpuMs;
    long voluntarySwitches;
};

Usage usage() {
    rusage now{};
    getrusage(RUSAGE_SELF, &now);
    const double cpu = (now.ru_utime.tv_sec + now.ru_stime.tv_sec) * 1000.0 +
                       (now.ru_utime.tv_usec + now.ru_stime.tv_usec) / 1000.0;
    return {cpu, now.ru_nvcsw};
}

void BM_IdleServices(benchmark::State& state) {
    const char* setting = std::getenv("BRAMLO_IDLE_SECONDS");
    const int seconds = setting ? std::atoi(setting) : 10;
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    bramlo::DesktopAppearance appearance;
    bramlo::SystemMonitor monitor(appearance);
    bramlo::NotificationService notifications(
        {.enabled = true, .notifyProgram = "/bin/true", .requestFolder = {}, .answerFolder = {}});
    // One pending notification hours ahead: with no user manager the process
    // itself holds it on its wall-clock alarm (run without the systemd fake to see that).
    const bramlo::Uuid id = bramlo::Uuid::random();
    notifications.replacePending(
        {{bramlo::SafetyNetPlan::identifier(id), id, bramlo::Date::now() + 6 * 3600.0, "Later", "body", false}});
    // Let start-up answers arrive before measuring.
    QTimer::singleShot(500, &app, &QCoreApplication::quit);
    app.exec();
    for (auto _ : state) {
        const Usage before = usage();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
        app.exec();
        const Usage after = usage();
        const double perMinute = 60.0 / seconds;
        state.counters["cpu_ms_per_min"] = (after.cpuMs - before.cpuMs) * perMinute;
        state.counters["wakeups_per_min"] = double(after.voluntarySwitches - before.voluntarySwitches) * perMinute;
    }
}
BENCHMARK(BM_IdleServices)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
