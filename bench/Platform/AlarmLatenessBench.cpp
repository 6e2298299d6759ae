// How late the wall-clock alarm runs its handler: 200 alarms armed one after
// another, each a few hundred milliseconds ahead, with the main loop idle in
// between, as in the program. Reports the lateness at the median and the 99th
// percentile, the worst, and how many fired early (which must be none).
// About 45 seconds.
#include "Platform/linux/DispatchAlarm.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_alarm_lateness";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void BM_AlarmLateness(benchmark::State& state) {
    application();
    constexpr int alarms = 200;
    std::vector<double> latenessMs;
    for (auto _ : state) {
        bramlo::DispatchAlarm alarm;
        QEventLoop loop;
        latenessMs.clear();
        for (int i = 0; i < alarms; ++i) {
            // 150 to 300 ms ahead, in a fixed pattern so every run is the same.
            const double ahead = 0.150 + 0.050 * (i % 4);
            const bramlo::Date due = bramlo::Date::now() + ahead;
            alarm.setAlarm(due, [&, due] {
                latenessMs.push_back((bramlo::Date::now() - due) * 1000.0);
                loop.quit();
            });
            loop.exec();
        }
    }
    const auto early = std::count_if(latenessMs.begin(), latenessMs.end(), [](double ms) { return ms < 0; });
    state.counters["p50_ms"] = percentile(latenessMs, 0.50);
    state.counters["p99_ms"] = percentile(latenessMs, 0.99);
    state.counters["max_ms"] = *std::max_element(latenessMs.begin(), latenessMs.end());
    state.counters["early"] = double(early);
}
BENCHMARK(BM_AlarmLateness)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
