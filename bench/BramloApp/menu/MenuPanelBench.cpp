// The menu panel's two moments that the user feels:
//  - a tray click to the panel shown and painted, with 50 reminders and 50 to-dos;
//  - one character typed into quick add, with the preview re-read and redrawn.
// Offscreen unless QT_QPA_PLATFORM says otherwise; for the figure on a real X
// server run it inside scripts/with-desktop (with xcompmgr), e.g.
//   scripts/with-desktop --with xcompmgr build/release/bench/BramloApp/menu/MenuPanelBench
// p50 and p99 are reported as counters (milliseconds).

#include "BramloApp/menu/MenuPanelController.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "Persistence/InMemoryStore.h"
#include "TestSupport/NullSchedulers.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include "Reminders/QuickAddParser.h"
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace bramlo {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "MenuPanelBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    static bool artwork = (installQtArtworkDecoder(), true);
    (void)artwork;
    return *app;
}

struct FullModel {
    Date now = Date::now();
    std::shared_ptr<InMemoryStore> store = std::make_shared<InMemoryStore>(std::vector<Reminder>{},
                                                                           std::vector<Todo>{});
    std::shared_ptr<ReminderEngine> engine =
        std::make_shared<ReminderEngine>(store, std::make_shared<testing::NullAlarm>(),
                                         std::make_shared<testing::NullSafetyNet>(), [this] { return now; });
    AppModel model{engine, store, [this] { return now; }};

    FullModel() {
        engine->start();
        model.loadTodos();
        for (int i = 0; i < 50; ++i) {
            // A few overdue, the rest spread over the coming days.
            const double offset = i < 5 ? -600.0 * (i + 1) : 3600.0 * i;
            model.addReminder(ReminderDraft{"Reminder number " + std::to_string(i), std::nullopt, now + offset,
                                            i % 7 == 0 ? RepeatRule::daily : RepeatRule::none, i % 3 == 0});
            model.addTodo("To-do number " + std::to_string(i), i % 4 == 0 ? std::optional<Date>(now) : std::nullopt);
        }
    }
};

void reportPercentiles(benchmark::State& state, std::vector<double>& samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, std::size_t(q * samples.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
}

void BM_TrayClickToPanelPainted(benchmark::State& state) {
    application();
    FullModel data;
    MenuPanelController* controller = nullptr;
    MenuPanelController panel(
        [] {
            return std::optional<Rect>(Rect{1500, 2, 24, 24});
        },
        [&]() -> QWidget* {
            return new MenuPanelView(data.model, BuddyRoster::registry().defaultCharacter(), Personality::playful,
                                     MenuPanelView::Callbacks{{}, {}, {}, [&] { controller->refit(); }});
        });
    controller = &panel;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        panel.toggle();
        // Mapped: on X the window manager and server have shown it; then one full paint.
        QWindow* window = panel.panel().windowHandle();
        while (window == nullptr || !window->isExposed()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            window = panel.panel().windowHandle();
        }
        panel.panel().repaint();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
        panel.close();
        // The dropped content goes now, outside the measurement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    reportPercentiles(state, samples);
}
BENCHMARK(BM_TrayClickToPanelPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_TypeOneCharacterIntoQuickAdd(benchmark::State& state) {
    application();
    FullModel data;
    MenuPanelController panel(
        [] {
            return std::optional<Rect>(Rect{1500, 2, 24, 24});
        },
        [&]() -> QWidget* {
            return new MenuPanelView(data.model, BuddyRoster::registry().defaultCharacter(), Personality::playful,
                                     MenuPanelView::Callbacks{});
        });
    panel.open();
    auto* view = static_cast<MenuPanelView*>(panel.content());
    QLineEdit* field = view->quickAddField();
    field->setText(QStringLiteral("stretch every day at 8am"));
    QCoreApplication::processEvents();
    std::vector<double> samples;
    bool add = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Alternately a character and its deletion: the preview is re-read each time.
        QTest::keyClick(field, add ? Qt::Key_X : Qt::Key_Backspace);
        // Qt paints what changed (the field and the preview), as it would after a real key press.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QCoreApplication::processEvents();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
        add = !add;
    }
    reportPercentiles(state, samples);
    panel.close();
}
BENCHMARK(BM_TypeOneCharacterIntoQuickAdd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// The parser alone, for comparison with the whole keystroke.
void BM_QuickAddParseOnly(benchmark::State& state) {
    const QuickAddParser parser;
    const Date now = Date::now();
    for (auto _ : state) benchmark::DoNotOptimize(parser.parse("stretch every day at 8amx", now));
}
BENCHMARK(BM_QuickAddParseOnly)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bramlo
