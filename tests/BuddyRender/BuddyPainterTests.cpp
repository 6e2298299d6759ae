// The canvas renderer on hand-made parts: what is left out, how the area is
// fitted, opacity and clips, gradients, strokes, the fill rule and images.

#include "BuddyArtworkSetup.h"
#include "TestSupport/RenderTestApp.h"

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyRender/BuddyPainter.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "TestSupport/TemporaryFolder.h"
#include "characters/BramloCharacter/BramloCharacter.h"
#include "characters/DavCharacter/DavCharacter.h"

#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

namespace bramlo::testing {
namespace {

// Opaque primaries for the tests; red is solidRect's default fill, so a covered pixel can be
// compared exactly against qRgba(255, 0, 0, 255).
const RGBA red{1, 0, 0, 1};
const RGBA blue{0, 0, 1, 1};

// The part always has the body ID and a plain rectangle path, so it takes the shape path in
// BuddyPainter and never the artwork path.
BuddyPart solidRect(const Rect& r, RGBA color = red) {
    return BuddyPart{BuddyPartID::body, BuddyPath::rect(r), BuddyPaint::solid(color)};
}

// The image has size * density device pixels and a device pixel ratio of density, while
// BuddyPainter is given the view size in points; QPainter then scales points to device pixels. For
// example, size 100 x 100 at density 1.5 gives a 150 x 150 image that BuddyPainter still fits as
// 100 x 100.
QImage paint(const std::vector<BuddyPart>& parts, const Rect& area, QSize size, bool showsEffects = true,
             double density = 1) {
    QImage image(size * density, QImage::Format_ARGB32);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    BuddyPainter::draw(parts, painter, area, QSizeF(size), showsEffects);
    return image;
}

// Checks every pixel, so a single pixel with any coverage makes the image count as drawn.
bool isEmpty(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) return false;
        }
    }
    return true;
}

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

TEST(BuddyPainter, DrawsNothingWithoutAnAreaOrParts) {
    const std::vector<BuddyPart> parts{solidRect({0, 0, 100, 100})};
    // A zero width, a zero height and a negative width each count as no area.
    for (const Rect& area : {Rect{0, 0, 0, 100}, Rect{0, 0, 100, 0}, Rect{0, 0, -10, 100}}) {
        EXPECT_TRUE(isEmpty(paint(parts, area, {50, 50})));
    }
    EXPECT_TRUE(isEmpty(paint({}, {0, 0, 100, 100}, {50, 50})));
}

TEST(BuddyPainter, OpacityDecidesBetweenNothingALayerAndPaintingStraight) {
    struct Case {
        double opacity;
        int alpha;
    };
    // Each case pairs an opacity with the expected alpha at the part's centre. 0.5 * 255 = 127.5,
    // which gives 127 or 128 within the tolerance of 1, and 0.001 * 255 = 0.255, which gives 0.
    for (const Case& c : {Case{0, 0}, Case{0.001, 0}, Case{0.5, 128}, Case{0.999, 255}, Case{1, 255}}) {
        SCOPED_TRACE(c.opacity);
        BuddyPart part = solidRect({0, 0, 10, 10});
        part.opacity = c.opacity;
        // At 0.999 the part is painted straight, at full strength.
        EXPECT_NEAR(alphaAt(paint({part}, {0, 0, 10, 10}, {10, 10}), 5, 5), c.alpha, 1);
    }
}

TEST(BuddyPainter, EffectsShowOnlyWhenAskedFor) {
    BuddyPart effect = solidRect({0, 0, 10, 10});
    effect.isEffect = true;
    // With showsEffects on, an effect part draws like any other; with it off, the part is skipped
    // even when it has an opacity below one.
    EXPECT_EQ(alphaAt(paint({effect}, {0, 0, 10, 10}, {10, 10}, true), 5, 5), 255);
    EXPECT_EQ(alphaAt(paint({effect}, {0, 0, 10, 10}, {10, 10}, false), 5, 5), 0);
    effect.opacity = 0.5;
    EXPECT_EQ(alphaAt(paint({effect}, {0, 0, 10, 10}, {10, 10}, false), 5, 5), 0);
}

TEST(BuddyPainter, FitsTheAreaUndistortedAndCentred) {
    const std::vector<BuddyPart> square{solidRect({0, 0, 100, 100})};
    // A wide view: the height sets the scale, equal margins left and right.
    const QImage wide = paint(square, {0, 0, 100, 100}, {300, 100});
    EXPECT_EQ(alphaAt(wide, 99, 50), 0);
    EXPECT_EQ(alphaAt(wide, 100, 50), 255);
    EXPECT_EQ(alphaAt(wide, 199, 50), 255);
    EXPECT_EQ(alphaAt(wide, 200, 50), 0);
    // A tall view: the width sets it, equal margins above and below.
    const QImage tall = paint(square, {0, 0, 100, 100}, {100, 300});
    EXPECT_EQ(alphaAt(tall, 50, 99), 0);
    EXPECT_EQ(alphaAt(tall, 50, 100), 255);
    EXPECT_EQ(alphaAt(tall, 50, 199), 255);
    EXPECT_EQ(alphaAt(tall, 50, 200), 0);
}

TEST(BuddyPainter, AViewportEnlargesItsPartAndTheRestShowsAround) {
    // The viewport (50, 50, 50 x 50) fills the 100-high view at scale 2,
    // centred in 200 across: canvas x maps to 50 + (x - 50) * 2.
    const std::vector<BuddyPart> parts{solidRect({50, 50, 10, 10}), solidRect({30, 50, 10, 10}, blue)};
    // The red square at canvas x 50..60 maps to 50 + 0 * 2 = 50 through 50 + 10 * 2 = 70, and
    // canvas y maps as (y - 50) * 2, so y 50..60 becomes 0..20. The blue square at canvas x 30..40
    // maps to 10..30, left of the viewport, and it is still drawn: the area does not clip.
    const QImage image = paint(parts, {50, 50, 50, 50}, {200, 100});
    EXPECT_EQ(image.pixel(55, 10), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(69, 19), qRgba(255, 0, 0, 255));
    EXPECT_EQ(alphaAt(image, 71, 10), 0);
    EXPECT_EQ(image.pixel(15, 10), qRgba(0, 0, 255, 255)) << "outside the viewport, inside the view";
}

TEST(BuddyPainter, AClipCutsThePartWithAnAntialiasedEdge) {
    BuddyPart part = solidRect({0, 0, 20, 20});
    // The clip spans x 5 to 15.5, so pixel 15 (covering 15..16) is half inside and pixel 16 is
    // wholly outside.
    part.clip = BuddyPath::rect({5, 0, 10.5, 20});
    const QImage image = paint({part}, {0, 0, 20, 20}, {20, 20});
    EXPECT_EQ(alphaAt(image, 4, 10), 0);
    EXPECT_EQ(alphaAt(image, 5, 10), 255);
    EXPECT_NEAR(alphaAt(image, 15, 10), 128, 2) << "half a pixel inside the clip";
    EXPECT_EQ(alphaAt(image, 16, 10), 0);

    // A clip that misses the part entirely leaves nothing, even though the area covers both.
    part.clip = BuddyPath::rect({40, 40, 5, 5});
    EXPECT_TRUE(isEmpty(paint({part}, {0, 0, 50, 50}, {50, 50})));
}

TEST(BuddyPainter, OverlappingPiecesOfAPartFillWithTheNonZeroRule) {
    BuddyPath twice = BuddyPath::rect({0, 0, 10, 10});
    // The two rectangles overlap over x 5..10 and wind the same way, so the overlap has winding
    // number 2. The non-zero rule fills that, and an even-odd fill would leave pixel 7 empty.
    twice.addPath(BuddyPath::rect({5, 0, 10, 10}));
    const QImage image = paint({BuddyPart{BuddyPartID::body, twice, BuddyPaint::solid(red)}}, {0, 0, 20, 10}, {20, 10});
    EXPECT_EQ(alphaAt(image, 7, 5), 255) << "the overlap of two pieces wound alike stays filled";
}

TEST(BuddyPainter, GradientsSpreadTheirColoursEvenly) {
    const BuddyPart linear{BuddyPartID::body, BuddyPath::rect({0, 0, 100, 10}),
                           BuddyPaint::linear({red, {0, 1, 0, 1}, blue}, {0, 0}, {100, 0})};
    const QImage stripes = paint({linear}, {0, 0, 100, 10}, {100, 10});
    EXPECT_GT(qGreen(stripes.pixel(50, 5)), 240);
    EXPECT_GT(qRed(stripes.pixel(0, 5)), 240);
    EXPECT_GT(qBlue(stripes.pixel(99, 5)), 240);

    // A radial gradient starts at its start radius: inside it, the first colour.
    const BuddyPart radial{BuddyPartID::body, BuddyPath::rect({0, 0, 100, 100}),
                           BuddyPaint::radial({red, blue}, {50, 50}, 20, 40)};
    // Centre (50, 50), start radius 20, end radius 40. Pixel 60 lies about 10.5 from the centre,
    // inside the start radius. Pixel 95 lies about 45.5 away, past the end. Pixel 80 lies about
    // 30.5 away, a fraction (30.5 - 20) / 20 ≈ 0.53 of the way, so red is about 121, within 8 of
    // 128.
    const QImage disc = paint({radial}, {0, 0, 100, 100}, {100, 100});
    EXPECT_EQ(disc.pixel(60, 50), qRgba(255, 0, 0, 255));
    EXPECT_EQ(disc.pixel(95, 50), qRgba(0, 0, 255, 255)) << "beyond the end radius, the last colour";
    EXPECT_NEAR(qRed(disc.pixel(80, 50)), 128, 8) << "halfway between the radii";

    // Shading is asked for directly, without drawing; for an image paint it yields one colour with
    // zero alpha.
    const FillShading image = BuddyPainter::shading(BuddyPaint::image("dav-idle", false));
    ASSERT_EQ(image.colors.size(), 1u);
    EXPECT_EQ(image.colors.front().alpha(), 0) << "an image paint shades nothing";
}

TEST(BuddyPainter, StrokesHaveRoundJoins) {
    BuddyPart part = solidRect({10, 10, 20, 20});
    part.stroke = BuddyStroke{BuddyPaint::solid(blue), 10};
    // The rectangle's edges lie at 10 and 30, and a stroke of width 10 reaches 5 outside them, so
    // x 7 is in the outer half. A mitre would fill the corner out to (5, 5). A round join is a
    // circle of radius 5 around (10, 10), and the centre of pixel (5, 5) lies about 6.4 from it.
    const QImage image = paint({part}, {0, 0, 40, 40}, {40, 40});
    EXPECT_EQ(image.pixel(7, 20), qRgba(0, 0, 255, 255)) << "the stroke's outer half";
    EXPECT_EQ(alphaAt(image, 5, 5), 0) << "a mitred corner would reach here; a round one does not";
}

// The fixture writes two PNGs into a temporary folder, installs the Qt decoder, makes that folder
// the only search directory and then calls invalidate, in that order. TearDown switches back to
// the build's artwork so later tests see their usual images.
class BuddyPainterImages : public ::testing::Test {
protected:
    void SetUp() override {
        // Left half red, right half blue, as "flag.png" in a folder of its own.
        QImage flag(20, 10, QImage::Format_ARGB32);
        flag.fill(Qt::blue);
        // The temporary QPainter is destroyed at the end of this statement, which ends its
        // painting before the image is saved.
        QPainter(&flag).fillRect(0, 0, 10, 10, Qt::red);
        flag.save(QString::fromStdString((folder_.path() / "flag.png").string()));
        // Black and white squares of one pixel each.
        QImage checks(40, 40, QImage::Format_ARGB32);
        for (int y = 0; y < 40; ++y) {
            // When x + y is even the pixel is black, otherwise it is white, so any 2 x 2 block
            // averages to mid grey.
            for (int x = 0; x < 40; ++x) checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
        checks.save(QString::fromStdString((folder_.path() / "checks.png").string()));
        installQtArtworkDecoder();
        BuddyArtwork::setSearchDirectories({folder_.path()});
        BuddyArtwork::invalidate();
    }
    void TearDown() override { useBuildArtwork(); }

    static BuddyPart image(const char* name, const Rect& box, bool mirrored) {
        return BuddyPart{BuddyPartID::artwork, BuddyPath::rect(box), BuddyPaint::image(name, mirrored)};
    }

    TemporaryFolder folder_;
};

TEST_F(BuddyPainterImages, DrawIntoTheirBoxFlippedAboutItsOwnMiddle) {
    // The box x 40..60, y 10..20 maps one to one into the 100 x 100 view: columns 40..49 show the
    // red half and 50..59 the blue half.
    const QImage plain = paint({image("flag", {40, 10, 20, 10}, false)}, {0, 0, 100, 100}, {100, 100});
    EXPECT_EQ(plain.pixel(45, 15), qRgba(255, 0, 0, 255));
    EXPECT_EQ(plain.pixel(55, 15), qRgba(0, 0, 255, 255));
    EXPECT_EQ(alphaAt(plain, 35, 15), 0);

    // Mirrored in place: the box stays where it is, its halves change sides.
    const QImage mirrored = paint({image("flag", {40, 10, 20, 10}, true)}, {0, 0, 100, 100}, {100, 100});
    EXPECT_EQ(mirrored.pixel(45, 15), qRgba(0, 0, 255, 255));
    EXPECT_EQ(mirrored.pixel(55, 15), qRgba(255, 0, 0, 255));
    EXPECT_EQ(alphaAt(mirrored, 35, 15), 0);
    EXPECT_EQ(alphaAt(mirrored, 65, 15), 0);
}

TEST_F(BuddyPainterImages, AMissingImageDrawsNothingAndTheRestStillDraws) {
    // "nobody-idle" is not in the fixture's folder; the image part is skipped, and the solid part
    // after it still draws.
    const QImage image = paint({this->image("nobody-idle", {0, 0, 50, 50}, false), solidRect({60, 60, 10, 10})},
                               {0, 0, 100, 100}, {100, 100});
    EXPECT_EQ(alphaAt(image, 25, 25), 0);
    EXPECT_EQ(image.pixel(65, 65), qRgba(255, 0, 0, 255));
}

TEST_F(BuddyPainterImages, ImagesShowNoStroke) {
    // An 8-wide stroke would reach 4 points outside the box x 40..60, y 40..50, covering (38, 45)
    // and (50, 37); both must stay clear.
    BuddyPart part = image("flag", {40, 40, 20, 10}, false);
    part.stroke = BuddyStroke{BuddyPaint::solid(red), 8};
    const QImage result = paint({part}, {0, 0, 100, 100}, {100, 100});
    EXPECT_EQ(alphaAt(result, 38, 45), 0);
    EXPECT_EQ(alphaAt(result, 50, 37), 0);
}

TEST_F(BuddyPainterImages, ShrunkArtworkIsAveragedNotSampled) {
    // Sampling fine squares at a smaller size picks black or white at each
    // sample, and outlines come out broken; averaging gives an even grey.
    struct Case {
        QSize size;
        int tolerance;
    } cases[] = {{{100, 100}, 2}, {{130, 130}, 20}, {{70, 70}, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        const QImage image = paint({this->image("checks", {10, 10, 10, 10}, false)}, {0, 0, 100, 100}, c.size);
        const double s = c.size.width() / 100.0;
        // Only the box's own pixels are checked: at 130 x 130, qRound(13) to qRound(26) covers
        // columns and rows 13..25.
        for (int y = qRound(10 * s); y < qRound(20 * s); ++y) {
            for (int x = qRound(10 * s); x < qRound(20 * s); ++x) {
                ASSERT_EQ(alphaAt(image, x, y), 255) << x << "," << y;
                ASSERT_NEAR(qGray(image.pixel(x, y)), 128, c.tolerance) << x << "," << y;
            }
        }
    }
}

TEST_F(BuddyPainterImages, LandOnWholeDevicePixelsWhereverTheirBoxFalls) {
    struct Case {
        double x;
        double y;
        double density;
    } cases[] = {{40.3, 10.4, 1}, {40.5, 10.5, 1}, {40.7, 10.2, 1}, {40.3, 10.4, 2}, {40.2, 10.9, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " at " << c.density);
        const QImage image = paint({this->image("flag", {c.x, c.y, 20, 10}, false)}, {0, 0, 100, 100}, {100, 100}, true,
                                   c.density);
        const QRect covered(QPoint(qRound(c.x * c.density), qRound(c.y * c.density)),
                            QPoint(qRound((c.x + 20) * c.density) - 1, qRound((c.y + 10) * c.density) - 1));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // No pixel half covered: the edges are sharp, not smeared over a neighbour.
                ASSERT_EQ(alphaAt(image, x, y), covered.contains(x, y) ? 255 : 0) << x << "," << y;
            }
        }
        // At the covered rectangle's left and right columns, red and blue are on their own sides,
        // so the snap moves the image without flipping or cropping a half.
        EXPECT_EQ(image.pixel(covered.left(), covered.center().y()), qRgba(255, 0, 0, 255));
        EXPECT_EQ(image.pixel(covered.right(), covered.center().y()), qRgba(0, 0, 255, 255));
    }
}

TEST_F(BuddyPainterImages, ATurnedPainterStillDrawsThem) {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Translating by (100, 100) and turning by 180 degrees maps (x, y) to (100 - x, 100 - y), so
    // the red half at canvas x 40..50, y 10..20 lands at x 50..60, y 80..90.
    painter.translate(100, 100);
    painter.rotate(180); // upside down: the flag's red half lands on the right
    BuddyPainter::draw({this->image("flag", {40, 10, 20, 10}, false)}, painter, {0, 0, 100, 100}, {100, 100}, true);
    painter.end();
    EXPECT_EQ(image.pixel(45, 85), qRgba(0, 0, 255, 255));
    EXPECT_EQ(image.pixel(55, 85), qRgba(255, 0, 0, 255));
}

// A breathing buddy, frame by frame: wherever two frames are called alike,
// drawing them gives the very same pixels, and a sprite at rest has such frames.
TEST(BuddyPainterAlike, FramesCalledAlikeDrawTheSamePixels) {
    useBuildArtwork();
    const Rect area{0, 0, 220, 272};
    const QSize size(220, 272);
    // Dav is built from images, whose sub-pixel moves can round to the same device pixels. Bramlo
    // is expected to have no alike pair: for shapes, drawsAlike asks for identical geometry, as
    // the last check of the next test shows.
    struct Case {
        SharedBuddyCharacter character;
        double density;
        bool someAlike;
    } cases[] = {{DavCharacter::make(), 1, true},
                 {DavCharacter::make(), 2, true},
                 {DavCharacter::make(), 1.25, true},
                 {std::make_shared<const BramloCharacter>(), 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.character->id() << " at " << c.density);
        const BuddyStage stage = BuddyStage::portrait();
        const BuddyPalette palette = c.character->palette(ColorScheme::light);
        int alike = 0;
        int apart = 0;
        std::vector<BuddyPart> before;
        QImage drawnBefore;
        // 61 frames, breathe 0 to 1 in steps of 1 / 60; each frame from the second on is compared
        // with the one before.
        for (int i = 0; i <= 60; ++i) {
            BuddyPose pose;
            pose.breathe = i / 60.0;
            std::vector<BuddyPart> parts = c.character->parts(pose, stage, palette);
            const QImage drawn = paint(parts, area, size, true, c.density);
            if (i > 0) {
                // drawsAlike gets the same density as the device pixel ratio paint() sets, so it
                // judges whole pixels in the same device space the image is drawn in.
                const QTransform device = QTransform::fromScale(c.density, c.density);
                if (BuddyPainter::drawsAlike(before, parts, area, QSizeF(size), true, device)) {
                    ++alike;
                    ASSERT_EQ(drawn, drawnBefore) << "breath " << i;
                } else {
                    ++apart;
                }
            }
            // The parts are moved only after drawsAlike has used them, and the drawn image is kept
            // for the next comparison.
            before = std::move(parts);
            drawnBefore = drawn;
        }
        EXPECT_GT(apart, 0) << "the breath shows";
        EXPECT_EQ(alike > 0, c.someAlike) << alike << " frames alike";
    }
}

TEST(BuddyPainterAlike, WhatTellsFramesApart) {
    const QTransform none;
    const Rect area{0, 0, 100, 100};
    // The baseline everywhere is a single image part at x 10, a 20 x 30 box, with no rotation,
    // mirroring or fade.
    auto image = [](double x, const char* name = "dav-idle", bool mirrored = false) {
        return BuddyPart{BuddyPartID::artwork, BuddyPath::rect({x, 10, 20, 30}), BuddyPaint::image(name, mirrored)};
    };
    BuddyPart faded = image(10);
    faded.opacity = 0.5;
    BuddyPart effect = solidRect({0, 0, 5, 5});
    effect.isEffect = true;
    struct Case {
        const char* what;
        std::vector<BuddyPart> after;
        QTransform device;
        bool effects;
        bool alike;
    } cases[] = {
        {"moved within its pixel", {image(10.3)}, none, true, true},
        {"moved onto the next pixel", {image(10.6)}, none, true, false},
        {"the same move at twice the density", {image(10.3)}, QTransform::fromScale(2, 2), true, false},
        {"another picture", {image(10, "dav-wave")}, none, true, false},
        {"mirrored", {image(10, "dav-idle", true)}, none, true, false},
        {"faded, drawn through a layer", {faded}, none, true, false},
        {"an effect part more, effects on", {image(10), effect}, none, true, false},
        {"an effect part more, effects off", {image(10), effect}, none, false, true},
        {"turned, the same part", {image(10)}, QTransform().rotate(90), true, true},
        {"turned, moved a little", {image(10.1)}, QTransform().rotate(90), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuddyPainter::drawsAlike({image(10)}, c.after, area, {100, 100}, c.effects, c.device), c.alike)
            << c.what;
    }
    // A shape's height of 5 versus 5.01 changes no whole pixel, yet the pair is not alike.
    EXPECT_FALSE(
        BuddyPainter::drawsAlike({solidRect({0, 0, 5, 5})}, {solidRect({0, 0, 5, 5.01})}, area, {100, 100}, true, none))
        << "a shape is alike only when it is the same";
}

} // namespace
} // namespace bramlo::testing
