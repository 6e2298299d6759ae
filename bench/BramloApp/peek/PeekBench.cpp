// What the peek costs the program: its own CPU time (all its threads, not the
// X server's) while the buddy moves at 60 frames a second on the panel (as it
// waves, and moved onto new pixels with every frame), beside a naive 60 Hz
// full repaint of a translucent 220 x 270 buddy window measured in the same
// run; while it rests at 12 frames a second; and the time from
// showReminder to the panel being mapped. Runs on a display (see
// run-peek-bench.sh); BRAMLO_PEEK_BENCH_SECONDS sets each CPU window (10).
#include "BramloApp/peek/PeekBubbleView.h"
#include "BramloApp/peek/PeekCharacterView.h"
#include "BramloApp/peek/PeekPanel.h"
#include "BramloApp/peek/PeekPanelController.h"
#include "BramloApp/peek/SpeechBubble.h"
#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "BuddyCore/qt/QtArtworkImage.h"
#include "BuddyCore/qt/QtFrameClock.h"
#include "BuddyRender/BuddyCanvas.h"
#include "BuddyRender/BuddyStageView.h"
#include "DesignSystem/GlassSurface.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <numbers>
#include <optional>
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

// Counts the paints a widget receives: what reached the screen, not what was asked for.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Window {
    double cpuPercent = 0;
    double seconds = 0;
};

// The share of one core the program used while the event loop ran for the window.
Window cpuPercentOver(double seconds) {
    // A real event loop: it sleeps between events, as the program's does.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    const double before = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    loop.exec();
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    return {100 * (processCpuSeconds() - before) / elapsed, elapsed};
}

// The peek's CPU share over the window, with the rates that show what was measured:
// the animator's frames and the buddy's and the bubble's paints, each a second.
void measurePeek(benchmark::State& state, PeekPanel& panel, BuddyAnimator& animator) {
    int frames = 0;
    const auto observer = animator.observe([&frames] { ++frames; });
    PaintCounter buddyPaints(panel.characterView()->stageView()->content());
    PaintCounter bubblePaints(panel.bubbleView()->bubble()->card());
    Window window;
    for (auto _ : state) window = cpuPercentOver(windowSeconds());
    animator.unobserve(observer);
    state.counters["cpu_percent_of_core"] = window.cpuPercent;
    state.counters["frames_per_s"] = frames / window.seconds;
    state.counters["buddy_paints_per_s"] = buddyPaints.paints / window.seconds;
    state.counters["bubble_paints_per_s"] = bubblePaints.paints / window.seconds;
    state.counters["frame_rate_at_end"] = animator.frameRate();
}

struct Peek {
    std::filesystem::path settingsFile = std::filesystem::temp_directory_path() / "bramlo-peek-bench-settings.json";
    AppSettings settings{std::make_shared<SettingsStore>(settingsFile)};
    PeekPanel panel;
    QtPeekTimer timer;
    std::unique_ptr<PeekPanelController> controller;

    explicit Peek(bool reduceMotion) {
        PeekPanelController::Environment environment{[] { return std::make_unique<QtFrameClock>(); },
                                                     [] { return Date::now(); }, [](Date) { return 14; },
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
        // Until the buddy is in and the bubble has finished coming in, so the
        // windows measure the buddy and not the entrance.
        return waitUntil([&] {
            const BuddyState s = controller->animator()->state();
            return s == BuddyState::idle && *controller->model().bubbleVisible() && panel.bubbleView() &&
                   !panel.bubbleView()->isAnimating();
        });
    }
};

// Argument 1: the buddy moved by two pixels every other frame, so that each
// frame is drawn anew. A waving sprite lands on new pixels in only a few of
// its frames, and its view skips the rest.
void BM_PeekMoving60fps(benchmark::State& state) {
    Peek peek(false);
    if (!peek.showAndRest()) return state.SkipWithError("the buddy never came to rest");
    auto* canvas = dynamic_cast<BuddyCanvas*>(peek.panel.characterView()->stageView()->content());
    if (!canvas) return state.SkipWithError("the buddy is not drawn by a canvas");
    std::optional<ChangeObservers::Id> forcing;
    if (state.range(0) == 1) {
        // Every other frame two pixels lower: each frame lands on new pixels.
        auto* animator = peek.controller->animator().get();
        forcing = animator->observe([canvas, animator, odd = false]() mutable {
            BuddyPose pose = animator->pose();
            if ((odd = !odd)) pose.headY += 4;
            canvas->setPose(pose);
        });
    }
    // Waving without a pause: back at rest it is greeted again at once.
    auto forward = peek.controller->animator()->onTransition;
    auto* animator = peek.controller->animator().get();
    animator->onTransition = [&, forward](const BuddyTransition& t) {
        forward(t);
        if (t.to == BuddyState::idle) QTimer::singleShot(0, [animator] { animator->send(BuddyEvent::greet); });
    };
    animator->send(BuddyEvent::greet);
    measurePeek(state, peek.panel, *animator);
    animator->onTransition = forward;
    if (forcing) animator->unobserve(*forcing);
}

void BM_PeekResting12fps(benchmark::State& state) {
    // Reduce Motion keeps the buddy from looking around, so it only rests and blinks.
    Peek peek(true);
    if (!peek.showAndRest()) return state.SkipWithError("the buddy never came to rest");
    BuddyAnimator& animator = *peek.controller->animator();
    // Settled: the greeting's springs have come to rest and the clock is down to the resting rate.
    if (!waitUntil([&] { return animator.frameRate() < BuddyAnimator::movingFramesPerSecond; }, 20000)) {
        return state.SkipWithError("the buddy never slowed to its resting rate");
    }
    spin(500);
    measurePeek(state, peek.panel, animator);
}

// The naive way to show a moving buddy: a translucent window of 220 x 270, the
// whole of it repainted at every tick with the buddy's artwork drawn scaled
// and filtered into it, breathing so that no two frames are alike. Plain Qt,
// none of the program's renderer: the reference the peek's figures stand beside.
class NaiveBuddyWindow final : public QWidget {
public:
    NaiveBuddyWindow() : artwork_(artworkQImage("dav-idle")) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_TranslucentBackground);
        clock_.start();
    }
    bool hasArtwork() const { return !artwork_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double breath = 1 + 0.015 * std::sin(double(clock_.elapsed()) / 1000 * 2 * std::numbers::pi / 3);
        const double w = width() - 20;
        const double h = w * artwork_.height() / artwork_.width() * breath;
        painter.drawImage(QRectF(10, height() - h, w, h), artwork_);
    }

private:
    QImage artwork_;
    QElapsedTimer clock_;
};

void BM_NaiveFullRepaint60Hz(benchmark::State& state) {
    NaiveBuddyWindow window;
    if (!window.hasArtwork()) return state.SkipWithError("no artwork for the naive window");
    window.setGeometry(100, 100, 220, 270);
    window.show();
    if (!waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); })) {
        return state.SkipWithError("the window never showed");
    }
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &window, [&] { window.repaint(); });
    tick.start(1000 / 60);
    PaintCounter paints(&window);
    Window measured;
    for (auto _ : state) measured = cpuPercentOver(windowSeconds());
    state.counters["cpu_percent_of_core"] = measured.cpuPercent;
    state.counters["paints_per_s"] = paints.paints / measured.seconds;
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
BENCHMARK(BM_PeekMoving60fps)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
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
