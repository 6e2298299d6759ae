// The buddy views: the render mode setting, the still canvas in each mode and
// appearance, the stage view's choice of renderer, and the live layer canvas
// fed by an animator's frames.

#include "BuddyArtworkSetup.h"
#include "BuddySnapshots.h"
#include "TestSupport/ImageComparison.h"
#include "TestSupport/RenderTestApp.h"

#include "BuddyCore/BuddyAnimator.h"
#include "TestSupport/FakeFrameClock.h"
#include "BuddyRender/BuddyCanvas.h"
#include "BuddyRender/BuddyLayerCanvas.h"
#include "BuddyRender/BuddyLiveLayerCanvas.h"
#include "BuddyRender/BuddyStageView.h"
#include "characters/BramloCharacter/BramloCharacter.h"
#include "characters/DavCharacter/DavCharacter.h"

#include <QPalette>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace bramlo::testing {
namespace {

// The portrait canvas, 220 x 272 points, drawn at ratio 1 as a tile of the same pixel size.
const QSize portrait(220, 272);

SharedBuddyCharacter bramlo() { return std::make_shared<const BramloCharacter>(); }

BuddyPose wavingPose() {
    // A fixed target pose 0.2 into the wave, with the same playful portrait context the animators
    // below use.
    return BramloCharacter().targetPose(BuddyState::wave, 0.2,
                                        PoseContext{Personality::playful, BuddyStage::portrait(), false, 1});
}

QImage grab(QWidget& widget) {
    // render() draws whether or not the widget is shown; several tests grab canvases that are
    // never shown.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void useDarkPalette(QWidget& widget) {
    QPalette palette = widget.palette();
    // Only the Window colour changes; the tests expect this alone to switch the canvas to the dark
    // scheme.
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    widget.setPalette(palette);
}

// Restores the process-wide render mode after each test.
class RenderModeScope : public ::testing::Test {
protected:
    void SetUp() override { ensureRenderTestApp(); }
    // Resets the mode to layers, which is what AcceptsExactlyTheFourNames expects as the default
    // whatever order the tests run in.
    void TearDown() override { BuddyCanvas::setRenderMode(RenderMode::layers); }
};

TEST(RenderModeSetting, AcceptsExactlyTheFourNames) {
    EXPECT_EQ(BuddyCanvas::renderMode(), RenderMode::layers) << "the default";
    for (RenderMode mode : allCases<RenderMode>) {
        EXPECT_EQ(fromRawValue<RenderMode>(rawValue(mode)), mode);
    }
    EXPECT_EQ(rawValue(RenderMode::async), "async");
    // Names are matched exactly: no case folding, no trimming of spaces or newlines, and no empty
    // or unknown name.
    for (const char* text : {"Layers", "STANDARD", " layers", "group ", "", "canvas", "layers\n"}) {
        EXPECT_EQ(fromRawValue<RenderMode>(text), std::nullopt) << '"' << text << '"';
    }
}

using BuddyCanvasModes = RenderModeScope;

TEST_F(BuddyCanvasModes, EveryModeDrawsTheSamePicture) {
    const QImage expected = canvasTile(bramlo(), wavingPose(), BuddyStage::portrait(), ColorScheme::light, portrait, 1);
    for (RenderMode mode : allCases<RenderMode>) {
        SCOPED_TRACE(rawValue(mode).data());
        BuddyCanvas::setRenderMode(mode);
        BuddyCanvas canvas(bramlo(), wavingPose(), BuddyStage::portrait(), true);
        canvas.resize(portrait);
        canvas.show();
        QImage image = grab(canvas);
        // In async mode the first grab shows the drawing still under way; the test waits for the
        // worker and then grabs again.
        if (mode == RenderMode::async) {
            // The first paint only starts the drawing on a worker thread.
            EXPECT_TRUE(canvas.isRenderingAsync());
            processEventsUntil([&] { return !canvas.isRenderingAsync(); });
            image = grab(canvas);
        }
        EXPECT_TRUE(imagesAgree(image, expected, QStringLiteral("modes/%1").arg(rawValue(mode).data()), 2, 0));
    }
}

// Counts the paints a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets every paint reach the widget; the filter only counts.
        return false;
    }
};

TEST_F(BuddyCanvasModes, APoseThatMovesNoWholePixelIsNotRepainted) {
    useBuildArtwork();
    for (RenderMode mode : {RenderMode::layers, RenderMode::standard}) {
        SCOPED_TRACE(rawValue(mode).data());
        BuddyCanvas::setRenderMode(mode);
        BuddyPose pose;
        BuddyCanvas canvas(DavCharacter::make(), pose, BuddyStage::portrait(), true);
        canvas.resize(portrait);
        canvas.show();
        PaintCounter counter(canvas);
        // The first setPose after show causes a paint, and its count is the baseline for the
        // checks below.
        canvas.setPose(pose); // the first change of pose repaints in place
        processEventsUntil([&] { return counter.paints > 0; });
        const int painted = counter.paints;

        pose.breathe = 0.01; // a tenth of a pixel taller
        canvas.setPose(pose);
        // One pass of the event loop is enough for a scheduled paint to arrive, so an unchanged
        // count means no repaint was asked for.
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, painted);

        pose.breathe = 0.5; // two pixels
        canvas.setPose(pose);
        processEventsUntil([&] { return counter.paints > painted; });
        EXPECT_GT(counter.paints, painted);
        // The repaint after the larger move must match BuddyPainter exactly, with tolerances of 0.
        EXPECT_TRUE(
            imagesAgree(grab(canvas),
                        canvasTile(DavCharacter::make(), pose, BuddyStage::portrait(), ColorScheme::light, portrait, 1),
                        QStringLiteral("alike/%1").arg(rawValue(mode).data()), 0, 0));
    }
}

TEST_F(BuddyCanvasModes, AsyncShowsTheNewestPoseOnceItIsReady) {
    BuddyCanvas::setRenderMode(RenderMode::async);
    BuddyCanvas canvas(bramlo(), BuddyPose{}, BuddyStage::portrait(), true);
    canvas.resize(portrait);
    grab(canvas);
    canvas.setPose(wavingPose()); // while the first drawing is still under way
    // Each grab paints again, which is what picks up the finished drawing. The result must show
    // the waving pose set mid-drawing, not the first pose.
    processEventsUntil([&] {
        grab(canvas);
        return !canvas.isRenderingAsync();
    });
    EXPECT_TRUE(imagesAgree(grab(canvas),
                            canvasTile(bramlo(), wavingPose(), BuddyStage::portrait(), ColorScheme::light, portrait, 1),
                            QStringLiteral("modes/async-newest"), 2, 0));
}

TEST_F(BuddyCanvasModes, ACanvasGoneBeforeItsDrawingIsReadyIsLeftAlone) {
    BuddyCanvas::setRenderMode(RenderMode::async);
    auto canvas = std::make_unique<BuddyCanvas>(bramlo(), BuddyPose{}, BuddyStage::portrait(), true);
    canvas->resize(portrait);
    grab(*canvas);
    ASSERT_TRUE(canvas->isRenderingAsync());
    canvas.reset();
    // The worker finishes against a destroyed canvas, and its result is then delivered by the
    // event loop; the test passes if nothing breaks.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents(); // delivers the drawing to nobody
}

TEST_F(BuddyCanvasModes, DrawsWithThePaletteOfItsAppearance) {
    BuddyCanvas::setRenderMode(RenderMode::standard);
    BuddyCanvas canvas(bramlo(), wavingPose(), BuddyStage::portrait(), true);
    canvas.resize(portrait);
    // The canvas is never shown; both grabs come from render(), and the palette change between
    // them is all that differs.
    const QImage light = grab(canvas);
    useDarkPalette(canvas);
    const QImage dark = grab(canvas);
    EXPECT_TRUE(imagesAgree(light,
                            canvasTile(bramlo(), wavingPose(), BuddyStage::portrait(), ColorScheme::light, portrait, 1),
                            "appearance/light", 2, 0));
    EXPECT_TRUE(imagesAgree(dark,
                            canvasTile(bramlo(), wavingPose(), BuddyStage::portrait(), ColorScheme::dark, portrait, 1),
                            "appearance/dark", 2, 0));
}

TEST_F(BuddyCanvasModes, ANullCharacterDrawsNothing) {
    BuddyCanvas canvas(nullptr, BuddyPose{}, BuddyStage::portrait(), true);
    canvas.resize(portrait);
    // Compared pixel for pixel with an equally sized transparent image.
    EXPECT_EQ(grab(canvas), [] {
        QImage empty(portrait, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());
}

TEST_F(BuddyCanvasModes, TheLayerCanvasOfAFixedPoseDrawsLikeTheCanvas) {
    BuddyLayerCanvas canvas(bramlo(), wavingPose(), BuddyStage::portrait(), true);
    canvas.resize(portrait);
    canvas.show();
    EXPECT_TRUE(imagesAgree(grab(canvas),
                            canvasTile(bramlo(), wavingPose(), BuddyStage::portrait(), ColorScheme::light, portrait, 1),
                            "layer-canvas", 3, 10));
}

// An animator on simulated time, shared with the view as the peek panel shares it.
struct Animated {
    // The animator takes ownership of the clock, and the raw pointer stays usable for as long as
    // the animator lives.
    explicit Animated(SharedBuddyCharacter character) {
        auto fake = std::make_unique<FakeFrameClock>();
        clock = fake.get();
        animator = std::make_shared<BuddyAnimator>(std::move(character),
                                                   PoseContext{Personality::playful, BuddyStage::portrait(), false, 1},
                                                   false, std::move(fake));
    }
    FakeFrameClock* clock;
    std::shared_ptr<BuddyAnimator> animator;
};

using BuddyStageViewTest = RenderModeScope;

TEST_F(BuddyStageViewTest, PicksTheLayerRendererOnlyForShapesInLayersMode) {
    useBuildArtwork();
    struct Case {
        RenderMode mode;
        SharedBuddyCharacter character;
        bool layers;
    };
    // Only a shape character in layers mode gets the live layer canvas. Dav, which is built from
    // images, gets BuddyCanvas even in layers mode, as every other mode does.
    for (const Case& c :
         {Case{RenderMode::layers, bramlo(), true}, Case{RenderMode::layers, DavCharacter::make(), false},
          Case{RenderMode::standard, bramlo(), false}, Case{RenderMode::group, bramlo(), false},
          Case{RenderMode::async, DavCharacter::make(), false}}) {
        SCOPED_TRACE(::testing::Message() << rawValue(c.mode) << " " << c.character->id());
        BuddyCanvas::setRenderMode(c.mode);
        Animated buddy(c.character);
        BuddyStageView view(buddy.animator, BuddyStage::portrait(), true);
        EXPECT_EQ(dynamic_cast<BuddyLiveLayerCanvas*>(view.content()) != nullptr, c.layers);
        EXPECT_EQ(dynamic_cast<BuddyCanvas*>(view.content()) != nullptr, !c.layers);
        EXPECT_EQ(static_cast<bool>(buddy.animator->onFrame), c.layers) << "only the layer path takes the frames";
    }
}

TEST_F(BuddyStageViewTest, FollowsTheAnimatorOnEitherPath) {
    for (RenderMode mode : {RenderMode::layers, RenderMode::standard}) {
        SCOPED_TRACE(rawValue(mode).data());
        BuddyCanvas::setRenderMode(mode);
        Animated buddy(bramlo());
        BuddyStageView view(buddy.animator, BuddyStage::portrait(), true);
        view.resize(portrait);
        view.show();
        buddy.animator->send(BuddyEvent::show);
        buddy.clock->run(0.6);
        // The buddy has slid well in, so the comparison is not of two near-empty images.
        ASSERT_GT(buddy.animator->pose().slide, 0.3);
        EXPECT_TRUE(imagesAgree(grab(view),
                                canvasTile(bramlo(), buddy.animator->pose(), BuddyStage::portrait(), ColorScheme::light,
                                           portrait, 1),
                                QStringLiteral("stage-view/%1").arg(rawValue(mode).data()), 3, 10));
    }
}

TEST_F(BuddyStageViewTest, DropsEffectsWhenToldOnTheLayerPath) {
    Animated buddy(bramlo());
    BuddyLiveLayerCanvas canvas(buddy.animator, BuddyStage::portrait(), false);
    const auto parts = bramlo()->parts(BuddyPose{}, BuddyStage::portrait(), bramlo()->palette(ColorScheme::light));
    // With effects off, the root has two fewer sublayers than the character has parts; switching
    // effects on restores one sublayer per part.
    EXPECT_EQ(canvas.layerView()->root().sublayers().size(), parts.size() - 2);
    canvas.setShowsEffects(true);
    EXPECT_EQ(canvas.layerView()->root().sublayers().size(), parts.size());
}

TEST(BuddyLiveLayerCanvas, ANewHostTakesOverTheFramesAndAGoneViewIsIgnored) {
    ensureRenderTestApp();
    Animated buddy(bramlo());
    auto first = std::make_unique<BuddyLiveLayerCanvas>(buddy.animator, BuddyStage::portrait(), true);
    first->resize(portrait);
    buddy.animator->send(BuddyEvent::show);
    buddy.clock->run(0.2);

    // The old host goes; until a new one installs its callback, frames reach nobody.
    first.reset();
    // With the old host gone, these frames still advance the animator's pose.
    buddy.clock->run(0.2);

    BuddyLiveLayerCanvas second(buddy.animator, BuddyStage::portrait(), true);
    second.resize(portrait);
    second.show();
    // The new host must show the animator's current pose, so it has taken over the frames.
    buddy.clock->run(0.5);
    EXPECT_TRUE(imagesAgree(grab(second),
                            canvasTile(bramlo(), buddy.animator->pose(), BuddyStage::portrait(), ColorScheme::light,
                                       portrait, 1),
                            "live/second-host", 3, 10));
}

TEST(BuddyLiveLayerCanvas, TheOtherAppearanceReachesTheRunningBuddy) {
    ensureRenderTestApp();
    Animated buddy(bramlo());
    BuddyLiveLayerCanvas canvas(buddy.animator, BuddyStage::portrait(), true);
    canvas.resize(portrait);
    canvas.show();
    buddy.animator->send(BuddyEvent::show);
    buddy.clock->run(1.5);
    useDarkPalette(canvas);
    // Another tenth of a second lets a frame carry the dark palette into the live canvas.
    buddy.clock->run(0.1);
    EXPECT_TRUE(imagesAgree(grab(canvas),
                            canvasTile(bramlo(), buddy.animator->pose(), BuddyStage::portrait(), ColorScheme::dark,
                                       portrait, 1),
                            "live/dark", 3, 10));
}

// A blink while smiling closes both lids over each other; the eye must not
// show through where they overlap, in either renderer.
TEST(ClosedSmilingEyes, ShowLidsNotTheEye) {
    ensureRenderTestApp();
    BuddyPose pose;
    pose.eyeOpen = 0;
    pose.eyeSmile = 1;
    // The portrait's 220 x 272 points at twice the density; layerTile leaves a view at ratio 2
    // unshown.
    const QSize size(440, 544);
    const QImage byCanvas = canvasTile(bramlo(), pose, BuddyStage::portrait(), ColorScheme::light, size, 2);
    const QImage byLayers = layerTile(bramlo(), pose, BuddyStage::portrait(), ColorScheme::light, size, 2);
    saveRenderOutput(byCanvas, "closed-smiling-eyes");
    // The portrait places rig x at canvas x + 10 and rig y at canvas y + 16;
    // the eyes' centres lie at rig (73, 113) and (127, 113).
    for (const QImage& image : {byCanvas, byLayers}) {
        for (double x : {73.0, 127.0}) {
            for (double dy : {-8.0, 0.0, 6.0}) {
                // Rig (x, y) becomes device pixel ((x + 10) * 2, (y + 16 + dy) * 2), sampled
                // above, at and below each eye's centre.
                const QColor c = image.pixelColor(int((x + 10) * 2), int((113 + 16 + dy) * 2));
                SCOPED_TRACE(::testing::Message() << "eye " << x << ", " << dy);
                EXPECT_GT(c.lightness(), 200) << "lid colour, not the dark iris";
                EXPECT_GT(c.red(), c.blue() + 10) << "warm skin, not the cool eye white";
            }
        }
    }
}

} // namespace
} // namespace bramlo::testing
