/*
 * Turns poses into sprite parts. The expression is chosen from pose thresholds, and its image name
 * is built from the art prefix and checked with BuddyArtwork::image. The invisible face rectangle
 * mirrors along with the image. Target poses and springs come from the shared chibi choreography
 * with the fixed sprite style.
 */
#include "BuddyCore/SpriteBuddy.h"

#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/ChibiChoreography.h"

#include <stdexcept>
#include <utility>

namespace bramlo {

std::string_view SpriteBuddy::rawValue(Expression expression) {
    switch (expression) {
    case Expression::idle: return "idle";
    case Expression::wave: return "wave";
    case Expression::happy: return "happy";
    case Expression::sad: return "sad";
    case Expression::sleepy: return "sleepy";
    }
    // Reached only for a value outside the enum's named cases, which falls back to the idle name.
    return "idle";
}

SpriteBuddy::SpriteBuddy(std::string id, std::string displayName, std::string artPrefix, double aspect, Rect faceBox,
                         std::shared_ptr<const BuddyVoice> voice)
    : id_(std::move(id)), displayName_(std::move(displayName)), artPrefix_(std::move(artPrefix)), aspect_(aspect),
      faceBox_(faceBox), voice_(std::move(voice)) {
    // Rejected here because voice() dereferences the pointer without checking it.
    if (!voice_) throw std::invalid_argument("SpriteBuddy needs a voice");
}

Size SpriteBuddy::canvasSize(const BuddyStage& stage) const { return stageCanvasSize(stage); }

BuddyPalette SpriteBuddy::palette(ColorScheme) const { return neutral(); }

BuddyPose SpriteBuddy::targetPose(BuddyState state, double timeInState, const PoseContext& context) const {
    return ChibiChoreography::pose(state, timeInState, context, style());
}

SpringParameters SpriteBuddy::spring(Personality personality) const {
    return personality == Personality::calm ? SpringParameters::calm() : SpringParameters::playful();
}

SpriteBuddy::Expression SpriteBuddy::expression(const BuddyPose& pose) {
    // Checks run in rank order, so a pose that is both sleepy and smiling, such as eyeOpen 0.3
    // with eyeSmile 0.8, shows sleepy.
    if (pose.sleepyZ > 0.3 || pose.eyeOpen < 0.4) return Expression::sleepy;
    if (pose.browSad > 0.3 || pose.mouthSmile < -0.2) return Expression::sad;
    if (pose.sparkle > 0.3 || pose.eyeSmile > 0.6) return Expression::happy;
    if (pose.waveReveal > 0.35) return Expression::wave;
    return Expression::idle;
}

std::vector<BuddyPart> SpriteBuddy::parts(const BuddyPose& pose, const BuddyStage& stage, const BuddyPalette&) const {
    const Rect box = artBox(pose.clamped(), stage);
    // The expression reads the pose as handed in: a channel springing past its
    // limit still shows the expression it is heading for.
    const bool mirrored = stage == BuddyStage::peek(PeekEdge::right);
    BuddyPart artwork{BuddyPartID::artwork, BuddyPath::rect(box),
                      BuddyPaint::image(imageName(expression(pose)), mirrored)};
    // Transparent paint and zero opacity keep the face unseen; it is there only for its rectangle.
    BuddyPart face{BuddyPartID::face, BuddyPath::rect(faceRect(box, mirrored)), BuddyPaint::solid(RGBA{0, 0, 0, 0})};
    face.opacity = 0;
    return {std::move(artwork), std::move(face)};
}

std::string SpriteBuddy::imageName(Expression expression) const {
    std::string name = artPrefix_;
    name += '-';
    name += rawValue(expression);
    // With prefix "cat", happy gives "cat-happy"; when no such image exists, "cat-preview" is
    // returned instead.
    if (BuddyArtwork::image(name)) return name;
    // Not checked in turn: a buddy whose images are all missing still names
    // one, and the renderers draw nothing for it.
    name = artPrefix_;
    name += "-preview";
    return name;
}

} // namespace bramlo
