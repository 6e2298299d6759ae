// What one frame of a live buddy costs on the peek panel's stage at two pixels
// per point, in each render mode: the animator's tick (pose, parts) plus the
// stage view's drawing, until the frame's pixels exist. For the asynchronous
// mode that includes the wait for the worker thread and the final paint.

#include "BuddyCore/BuddyAnimator.h"
#include "BuddyCore/BuddyArtwork.h"
#include "TestSupport/FakeFrameClock.h"
#include "BuddyRender/BuddyCanvas.h"
#include "BuddyRender/BuddyPainter.h"
#include "BuddyRender/BuddyStageView.h"
#include "BuddyRender/QtConversions.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "characters/BramloCharacter/BramloCharacter.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QBrush>
#include <QGradient>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>
#include <string>
#include <vector>

namespace bramlo {
namespace {

constexpr double devicePixelRatio = 2;

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    // Offscreen, with every window at two pixels per point.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(devicePixelRatio));
    static int argc = 1;
    static char name[] = "bench_buddy_render";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    installQtArtworkDecoder();
    // The program's own folder is the build's resources/Buddies here.
    BuddyArtwork::setSearchDirectories({});
}

const std::vector<std::string>& buddies() {
    static const std::vector<std::string> ids{"bramlo", "dav", "veda", "zove", "dezo"};
    return ids;
}

SharedBuddyCharacter character(const std::string& id) {
    if (id == "bramlo") return std::make_shared<const BramloCharacter>();
    return BuddyRoster::registry().character(id);
}

// A buddy that keeps moving: every rest becomes a wave, so each frame has a new pose.
struct LiveBuddy {
    explicit LiveBuddy(SharedBuddyCharacter c) {
        auto fake = std::make_unique<testing::FakeFrameClock>();
        clock = fake.get();
        animator = std::make_shared<BuddyAnimator>(std::move(c),
                                                   PoseContext{Personality::playful, BuddyStage::peek(PeekEdge::right),
                                                               false, 1},
                                                   false, std::move(fake));
        animator->onTransition = [a = animator.get()](const BuddyTransition& t) {
            if (t.to == BuddyState::idle) a->send(BuddyEvent::greet);
        };
        animator->send(BuddyEvent::show);
        clock->run(1.5);
    }
    testing::FakeFrameClock* clock;
    std::shared_ptr<BuddyAnimator> animator;
};

void drawFrame(BuddyStageView& view, QImage& target) {
    target.fill(Qt::transparent);
    view.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
}

void BM_StageViewFrame(benchmark::State& state) {
    ensureApplication();
    const std::string& id = buddies().at(std::size_t(state.range(0)));
    const auto mode = allCases<RenderMode>.at(std::size_t(state.range(1)));
    BuddyCanvas::setRenderMode(mode);
    LiveBuddy buddy(character(id));
    BuddyStageView view(buddy.animator, BuddyStage::peek(PeekEdge::right), true);
    view.resize(220, 270);
    view.show();
    QImage target(QSize(220, 270) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(devicePixelRatio);
    auto* canvas = dynamic_cast<BuddyCanvas*>(view.content());

    for (auto _ : state) {
        buddy.clock->run(1.0 / 60);
        drawFrame(view, target);
        if (mode == RenderMode::async && canvas) {
            // The frame is on screen once the worker's image has been painted.
            while (canvas->isRenderingAsync()) QCoreApplication::processEvents(QEventLoop::AllEvents);
            drawFrame(view, target);
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    BuddyCanvas::setRenderMode(RenderMode::layers);
    state.SetLabel(id + " " + std::string(rawValue(mode)) +
                   (dynamic_cast<BuddyCanvas*>(view.content()) ? " (canvas)" : " (layer tree)"));
}

// The pieces of a frame of the vector buddy: building its parts, and painting
// them with the canvas painter into an image at two pixels per point (the
// live pose of the stage view above, leaning and waving).
void BM_BramloParts(benchmark::State& state) {
    const BramloCharacter bramlo;
    LiveBuddy buddy(std::make_shared<const BramloCharacter>());
    const BuddyPalette palette = bramlo.palette(ColorScheme::light);
    for (auto _ : state) {
        buddy.clock->run(1.0 / 60);
        auto parts = bramlo.parts(buddy.animator->pose().clamped(), BuddyStage::peek(PeekEdge::right), palette);
        benchmark::DoNotOptimize(parts);
    }
}
BENCHMARK(BM_BramloParts)->Unit(benchmark::kMillisecond);

// The vector buddy's parts 0.3 s into its peek, and a frame-sized target, for
// the two painters compared below.
std::pair<std::vector<BuddyPart>, QImage> bramloFrame() {
    ensureApplication();
    const BramloCharacter bramlo;
    LiveBuddy buddy(std::make_shared<const BramloCharacter>());
    buddy.clock->run(0.3);
    auto parts = bramlo.parts(buddy.animator->pose().clamped(), BuddyStage::peek(PeekEdge::right),
                              bramlo.palette(ColorScheme::light));
    QImage target(QSize(220, 270) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(devicePixelRatio);
    return {std::move(parts), std::move(target)};
}

void BM_BramloPainter(benchmark::State& state) {
    auto [parts, target] = bramloFrame();
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        BuddyPainter::draw(parts, painter, {0, 0, 220, 270}, QSizeF(220, 270), true);
    }
}
BENCHMARK(BM_BramloPainter)->Unit(benchmark::kMillisecond);

// A brush for a paint the way plain QPainter takes it.
QBrush qtBrush(const BuddyPaint& paint) {
    const auto stops = [](QGradient& gradient, const std::vector<RGBA>& colors) {
        for (std::size_t i = 0; i < colors.size(); ++i) {
            gradient.setColorAt(colors.size() > 1 ? double(i) / double(colors.size() - 1) : 0, toQColor(colors[i]));
        }
    };
    if (const auto* solid = paint.as<BuddyPaint::Solid>()) return toQColor(solid->color);
    if (const auto* linear = paint.as<BuddyPaint::Linear>()) {
        QLinearGradient gradient(toQPointF(linear->from), toQPointF(linear->to));
        stops(gradient, linear->colors);
        return gradient;
    }
    if (const auto* radial = paint.as<BuddyPaint::Radial>()) {
        QRadialGradient gradient(toQPointF(radial->center), radial->endRadius, toQPointF(radial->center),
                                 radial->startRadius);
        stops(gradient, radial->colors);
        return gradient;
    }
    return Qt::NoBrush;
}

// The same frame as BM_BramloPainter, painted by plain QPainter (fillPath,
// strokePath, clip paths, opacity): the cost SoftwareFill exists to avoid.
// When the two come close, Qt has dropped its thread pool handshake.
void BM_BramloQPainter(benchmark::State& state) {
    auto [parts, target] = bramloFrame();
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const BuddyPart& part : parts) {
            if (!(part.opacity > 0.001) || part.paint.as<BuddyPaint::Image>()) continue;
            painter.save();
            painter.setOpacity(part.opacity);
            if (part.clip) painter.setClipPath(toQPainterPath(*part.clip));
            const QPainterPath path = toQPainterPath(part.path);
            painter.fillPath(path, qtBrush(part.paint));
            if (part.stroke) {
                QPen pen(qtBrush(part.stroke->paint), part.stroke->width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                painter.strokePath(path, pen);
            }
            painter.restore();
        }
    }
}
BENCHMARK(BM_BramloQPainter)->Unit(benchmark::kMillisecond);

void allBuddiesAndModes(benchmark::internal::Benchmark* b) {
    for (std::size_t buddy = 0; buddy < buddies().size(); ++buddy) {
        for (std::size_t mode = 0; mode < allCases<RenderMode>.size(); ++mode) b->Args({int(buddy), int(mode)});
    }
}

BENCHMARK(BM_StageViewFrame)->Apply(allBuddiesAndModes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bramlo
