// What the peek costs the program: its own CPU time (all its threads, not the
// X server's) while the buddy moves at 60 frames a second on the panel, beside
// a naive 60 Hz full repaint of a translucent 220 x 270 buddy window measured
// in the same run; while it rests at 12 frames a second; and the time from
// showReminder to the panel being mapped. Runs on a display (see
// run-peek-bench.sh); BRAMLO_PEEK_BENCH_SECONDS sets each CPU window (10).
#include "BramloApp/peek/PeekPanel.h"
#include "BramloApp/peek/PeekPanelController.h"
#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "BuddyCore/qt/QtFrameClock.h"
#include "BuddyRender/BuddyCanvas.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

namespace bramlo {
namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double windowSeconds() {
    const double s = qEnvironmentVariableIntValue("BRAMLO_PEEK_BENCH_SECONDS");
    return s > 0 ? std::min(s, 60.0) : 10.0;
}

void spin(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <typename Predicate>
bool waitUntil(Predicate done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// The share of one core the program used while the event loop ran for the window.
double cpuPercentOver(double seconds) {
    // A real event loop: it sleeps between events, as the program's does.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    const double before = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    loop.exec();
    return 100 * (processCpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

struct Peek {
    std::filesystem::path settingsFile = std::filesystem::temp_directory_path() / "bramlo-peek-bench-settings.json";
    AppSettings settings{std::make_shared<SettingsStore>(settingsFile)};
    PeekPanel panel;
    QtPeekTimer timer;
    std::unique_ptr<PeekPanelController> controller;

    explicit Peek(bool reduceMotion) {
        PeekPanelController::Environment environment{
            [] { return std::make_unique<QtFrameClock>(); }, [] { return Date::now(); }, [](Date) { return 14; },
            [](std::uint64_t bound) { return std::uint64_t(5) % bound; }};
        controller = std::make_unique<PeekPanelController>(BuddyRoster::registry().resolve("dav"), settings,
                                                           reduceMotion, panel, timer, std::move(environment));
    }
    ~Peek() {
        controller->dismiss();
        waitUntil([&] { return !controller->isBusy(); });
        std::filesystem::remove(settingsFile);
    }
    bool showAndRest() {
        controller->showMissed(3);
        return waitUntil([&] {
            const BuddyState s = controller->animator()->state();
            return s == BuddyState::idle && *controller->model().bubbleVisible();
        });
    }
};

void BM_PeekMoving60fps(benchmark::State& state) {
    Peek peek(false);
    if (!peek.showAndRest()) return state.SkipWithError("the buddy never came to rest");
    // Waving without a pause: back at rest it is greeted again at once.
    auto forward = peek.controller->animator()->onTransition;
    auto* animator = peek.controller->animator().get();
    animator->onTransition = [&, forward](const BuddyTransition& t) {
        forward(t);
        if (t.to == BuddyState::idle) QTimer::singleShot(0, [animator] { animator->send(BuddyEvent::greet); });
    };
    animator->send(BuddyEvent::greet);
    double percent = 0;
    for (auto _ : state) percent = cpuPercentOver(windowSeconds());
    state.counters["cpu_percent_of_core"] = percent;
    state.counters["frame_rate"] = animator->frameRate();
    animator->onTransition = forward;
}

void BM_PeekResting12fps(benchmark::State& state) {
    // Reduce Motion keeps the buddy from looking around, so it only rests and blinks.
    Peek peek(true);
    if (!peek.showAndRest()) return state.SkipWithError("the buddy never came to rest");
    spin(500);
    double percent = 0;
    for (auto _ : state) percent = cpuPercentOver(windowSeconds());
    state.counters["cpu_percent_of_core"] = percent;
    state.counters["frame_rate"] = peek.controller->animator()->frameRate();
}

void BM_NaiveFullRepaint60Hz(benchmark::State& state) {
    const SharedBuddyCharacter dav = BuddyRoster::registry().resolve("dav");
    const BuddyStage stage = BuddyStage::peek(PeekEdge::right);
    BuddyCanvas canvas(dav, dav->targetPose(BuddyState::idle, 0, {Personality::playful, stage, false, 1}), stage,
                       true);
    canvas.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    canvas.setAttribute(Qt::WA_TranslucentBackground);
    canvas.setGeometry(100, 100, 220, 270);
    canvas.show();
    waitUntil([&] { return canvas.windowHandle() && canvas.windowHandle()->isExposed(); });
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &canvas, [&] { canvas.repaint(); });
    tick.start(1000 / 60);
    double percent = 0;
    for (auto _ : state) percent = cpuPercentOver(windowSeconds());
    state.counters["cpu_percent_of_core"] = percent;
}

void BM_ShowReminderToMapped(benchmark::State& state) {
    Peek peek(false);
    const Reminder reminder(Uuid::random(), "Stretch", std::nullopt, Date::now(), *TimeZone::named("UTC"),
                            RepeatRule::none, false, Date::now());
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        peek.controller->showReminder(reminder, 0);
        waitUntil([&] { return peek.panel.windowHandle()->isExposed(); });
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        peek.controller->dismiss();
        waitUntil([&] { return !peek.controller->isBusy() && !peek.panel.windowHandle()->isExposed(); });
        spin(50);
        state.ResumeTiming();
    }
    std::sort(samples.begin(), samples.end());
    auto quantile = [&](double q) { return samples[std::min(samples.size() - 1, std::size_t(q * samples.size()))]; };
    state.counters["p50_ms"] = quantile(0.5);
    state.counters["p99_ms"] = quantile(0.99);
    state.counters["max_ms"] = samples.back();
}

BENCHMARK(BM_NaiveFullRepaint60Hz)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PeekMoving60fps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PeekResting12fps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ShowReminderToMapped)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bramlo

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bramlo::installQtArtworkDecoder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
