// A sprite buddy as a character: the expression a pose shows, the two parts
// it hands the renderers, the image it names, and the rest of its protocol.

#include "characters/DavCharacter/DavCharacter.h"

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/BuddyArtworkFakeDecoder.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace bramlo {
namespace {

using Expression = SpriteBuddy::Expression;

// The right-hand peek, the only stage on which the artwork is drawn mirrored.
const BuddyStage right = BuddyStage::peek(PeekEdge::right);

// Starts from the neutral pose and writes each value through its member pointer, in list order, so
// a channel named twice keeps the later value.
BuddyPose poseWith(std::initializer_list<std::pair<BuddyPose::Channel, double>> channels) {
    BuddyPose pose = BuddyPose::neutral();
    for (const auto& [channel, value] : channels) pose.*channel = value;
    return pose;
}

// The thresholds are strict, so each boundary value still reads as idle: eyeOpen below 0.4 or
// sleepyZ above 0.3 is sleepy, mouthSmile below -0.2 or browSad above 0.3 is sad, sparkle above
// 0.3 or eyeSmile at 0.61 is happy, and waveReveal above 0.35 is the wave. Each pair of channels
// in one case shows which expression wins when both fire.
TEST(SpriteBuddyExpression, SleepyOutranksSadOutranksHappyOutranksTheWave) {
    struct Case {
        const char* label;
        BuddyPose pose;
        Expression expected;
    };
    const std::vector<Case> cases = {
        {"neutral", BuddyPose::neutral(), Expression::idle},
        {"half-closed eyes beat sparkles", poseWith({{&BuddyPose::eyeOpen, 0.39}, {&BuddyPose::sparkle, 1}}),
         Expression::sleepy},
        {"eyes at 0.4 are open", poseWith({{&BuddyPose::eyeOpen, 0.4}}), Expression::idle},
        {"a Z", poseWith({{&BuddyPose::sleepyZ, 0.31}, {&BuddyPose::browSad, 1}}), Expression::sleepy},
        {"a Z at 0.3 is none", poseWith({{&BuddyPose::sleepyZ, 0.3}}), Expression::idle},
        {"a frown of -0.2 is not sad", poseWith({{&BuddyPose::mouthSmile, -0.2}}), Expression::idle},
        {"a frown of -0.21 is", poseWith({{&BuddyPose::mouthSmile, -0.21}}), Expression::sad},
        {"sad brows beat sparkles", poseWith({{&BuddyPose::browSad, 0.31}, {&BuddyPose::sparkle, 1}}), Expression::sad},
        {"sparkles beat the wave", poseWith({{&BuddyPose::sparkle, 0.31}, {&BuddyPose::waveReveal, 1}}),
         Expression::happy},
        {"smiling eyes", poseWith({{&BuddyPose::eyeSmile, 0.61}}), Expression::happy},
        {"a wave", poseWith({{&BuddyPose::waveReveal, 0.36}}), Expression::wave},
        {"a wave at 0.35 is none", poseWith({{&BuddyPose::waveReveal, 0.35}}), Expression::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The expression is a static reading of the pose alone; no buddy or stage takes part.
        EXPECT_EQ(SpriteBuddy::expression(c.pose), c.expected);
    }
    // The raw values are what image names are built from, as the buddy's art prefix, a hyphen and
    // the value, so this order and spelling must stay as listed.
    std::vector<std::string> names;
    for (Expression e : SpriteBuddy::allExpressions) names.emplace_back(SpriteBuddy::rawValue(e));
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "wave", "happy", "sad", "sleepy"}));
}

// The process-wide artwork store pointed at a temporary folder and a stand-in
// decoder; the program's own images are no images to that decoder.
class SpriteBuddyParts : public ::testing::Test {
protected:
    // The old search directories are saved before anything changes so TearDown can put them back
    // for later tests in the same process.
    void SetUp() override {
        saved = BuddyArtwork::searchDirectories();
        BuddyArtwork::setDecoder(std::make_shared<testing::FakeArtworkDecoder>());
        BuddyArtwork::setSearchDirectories({folder.path()});
    }
    // Restores the saved directories and sets a null decoder in place of the fake one.
    void TearDown() override {
        BuddyArtwork::setSearchDirectories(saved);
        BuddyArtwork::setDecoder(nullptr);
    }

    // Reads the first part, which must be the artwork; at() throws on an empty list, and a
    // non-image paint yields a text no image is named, so the comparison fails legibly.
    static std::string imageOf(const std::vector<BuddyPart>& parts) {
        const auto* image = parts.at(0).paint.as<BuddyPaint::Image>();
        return image ? image->name : std::string("(no image paint)");
    }

    // Each test gets its own empty folder, so only images the test writes are found there.
    testing::TemporaryFolder folder;
    std::vector<std::filesystem::path> saved;
    std::shared_ptr<const SpriteBuddy> dav = DavCharacter::make();
};

TEST_F(SpriteBuddyParts, AnExpressionWithoutAnImageFallsBackToThePreview) {
    // The fake image's name follows the prefix-expression rule that the artwork lookup uses.
    testing::writeFakeImage(folder.path(), "dav-happy", "happy");
    const BuddyPalette palette = dav->palette(ColorScheme::light);
    // Sparkle at 1 reads as happy and browSad at 1 as sad, per the thresholds tested above.
    const BuddyPose happy = poseWith({{&BuddyPose::sparkle, 1}});
    const BuddyPose sad = poseWith({{&BuddyPose::browSad, 1}});

    EXPECT_EQ(imageOf(dav->parts(happy, right, palette)), "dav-happy");
    // No dav-sad here, and the preview is named without looking for it.
    EXPECT_EQ(imageOf(dav->parts(sad, right, palette)), "dav-preview");

    // An image that arrives later is picked up on the next frame.
    testing::writeFakeImage(folder.path(), "dav-sad", "sad");
    EXPECT_EQ(imageOf(dav->parts(sad, right, palette)), "dav-sad");

    // The expression reads the pose as handed in: eyes that are not a number
    // are not half closed, though clamping would shut them.
    testing::writeFakeImage(folder.path(), "dav-idle", "idle");
    // NaN fails every comparison, so no threshold fires and the idle image is named.
    const BuddyPose broken = poseWith({{&BuddyPose::eyeOpen, std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_EQ(imageOf(dav->parts(broken, right, palette)), "dav-idle");
}

TEST_F(SpriteBuddyParts, TheArtworkAndAnInvisibleFaceMirroredOnlyOnTheRight) {
    // The dark palette is used to show the parts do not depend on the appearance.
    const BuddyPalette palette = dav->palette(ColorScheme::dark);
    // Out of its limits: the box is the clamped pose's.
    const BuddyPose pose = poseWith({{&BuddyPose::squish, 2.0}});
    for (const BuddyStage& stage : allCases<BuddyStage>) {
        SCOPED_TRACE(stage.isPortrait() ? "portrait" : "peek");
        const std::vector<BuddyPart> parts = dav->parts(pose, stage, palette);
        ASSERT_EQ(parts.size(), 2u);
        const BuddyPart& artwork = parts[0];
        const BuddyPart& face = parts[1];
        // Only the right peek flips the image; left, bottom and portrait keep it as drawn.
        const bool mirrored = stage == right;

        const Rect box = dav->artBox(pose.clamped(), stage);
        EXPECT_EQ(artwork.id, BuddyPartID::artwork);
        EXPECT_EQ(artwork.path, BuddyPath::rect(box));
        // Nothing is written to the folder here, so every stage falls back to the preview image.
        EXPECT_EQ(artwork.paint, BuddyPaint::image("dav-preview", mirrored));
        EXPECT_EQ(artwork.opacity, 1);

        // The face box (0.12, 0.10, 0.66, 0.32) on the image, reflected with it.
        const double faceX = mirrored ? box.maxX() - (0.12 + 0.66) * box.width : box.minX() + 0.12 * box.width;
        const Rect expectedFace{faceX, box.minY() + 0.10 * box.height, 0.66 * box.width, 0.32 * box.height};
        const Rect faceRect = face.path.boundingRect();
        EXPECT_EQ(face.id, BuddyPartID::face);
        EXPECT_NEAR(faceRect.x, expectedFace.x, 1e-9);
        EXPECT_NEAR(faceRect.y, expectedFace.y, 1e-9);
        EXPECT_NEAR(faceRect.width, expectedFace.width, 1e-9);
        EXPECT_NEAR(faceRect.height, expectedFace.height, 1e-9);
        // The face is a transparent part at zero opacity, present only to say where the face lies.
        EXPECT_EQ(face.paint, BuddyPaint::solid(RGBA{0, 0, 0, 0}));
        EXPECT_EQ(face.opacity, 0);

        // Neither part clips, strokes or counts as an effect.
        for (const BuddyPart& part : parts) {
            EXPECT_FALSE(part.clip);
            EXPECT_FALSE(part.stroke);
            EXPECT_FALSE(part.isEffect);
        }
    }
}

TEST(SpriteBuddyProtocol, CanvasPaletteAndSprings) {
    const auto dav = DavCharacter::make();
    // Left and right peeks share the side canvas; the bottom peek is wider and shorter.
    EXPECT_EQ(dav->canvasSize(BuddyStage::peek(PeekEdge::left)), (Size{220, 270}));
    EXPECT_EQ(dav->canvasSize(BuddyStage::peek(PeekEdge::bottom)), (Size{260, 200}));
    EXPECT_EQ(dav->canvasSize(BuddyStage::portrait()), (Size{220, 272}));

    // The images bring their own colours: one neutral palette for both appearances.
    const BuddyPalette light = dav->palette(ColorScheme::light);
    // The scheme is ignored: light and dark give the same palette.
    EXPECT_EQ(light, dav->palette(ColorScheme::dark));
    EXPECT_EQ(light, SpriteBuddy::neutral());
    EXPECT_EQ(light.primary, RGBA::fromHex(0x8E8E93));
    EXPECT_EQ(light.earInner, RGBA::fromHex(0xFFB3C1));
    // The rim is white with zero alpha, so it draws nothing.
    EXPECT_EQ(light.rim, (RGBA{1, 1, 1, 0}));

    EXPECT_EQ(dav->spring(Personality::calm), (SpringParameters{0.55, 0.86}));
    // Each personality maps to its own spring pair; the buddy checked here is Dav.
    EXPECT_EQ(dav->spring(Personality::playful), (SpringParameters{0.45, 0.62}));

    const ChibiStyle& style = SpriteBuddy::style();
    // One shared style for all sprite buddies, reached statically.
    EXPECT_EQ(style, (ChibiStyle{ChibiStyle::Crown::sprout, false, false, true, true, 0}));
}

TEST(SpriteBuddyProtocol, ABuddyWithoutAVoiceIsRefused) {
    // The last constructor argument is the voice; passing null must throw invalid_argument.
    EXPECT_THROW(SpriteBuddy("x", "X", "x", 1, Rect{}, nullptr), std::invalid_argument);
}

} // namespace
} // namespace bramlo
