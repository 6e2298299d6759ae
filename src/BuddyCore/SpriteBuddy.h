#pragma once

// A buddy drawn from one image per facial expression instead of shapes. It
// moves on the same choreography and springs as the vector character, picks
// the expression image from the pose, and places and squashes the image so it
// slides in from the edge, breathes and bobs. Besides the image it hands out
// an invisible `face` part: the peek panel lines its speech bubble up with it.

#include "BuddyCore/BuddyCharacter.h"
#include "BuddyCore/ChibiStyle.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace bramlo {

class SpriteBuddy final : public BuddyCharacter {
public:
    enum class Expression { idle, wave, happy, sad, sleepy };
    static constexpr std::array<Expression, 5> allExpressions{Expression::idle, Expression::wave, Expression::happy,
                                                              Expression::sad, Expression::sleepy};
    // Also the last part of the expression's image name.
    static std::string_view rawValue(Expression expression);

    // `aspect` is the artwork's width over its height; `faceBox` is where the
    // face lies in the artwork, in fractions of its width and height from the
    // top left. Throws std::invalid_argument without a voice.
    SpriteBuddy(std::string id, std::string displayName, std::string artPrefix, double aspect, Rect faceBox,
                std::shared_ptr<const BuddyVoice> voice);

    std::string id() const override { return id_; }
    std::string displayName() const override { return displayName_; }
    const std::string& artPrefix() const { return artPrefix_; }
    double aspect() const { return aspect_; }
    const Rect& faceBox() const { return faceBox_; }

    Size canvasSize(const BuddyStage& stage) const override;
    // The same neutral palette in light and dark: the images bring their own colours.
    BuddyPalette palette(ColorScheme scheme) const override;
    // The artwork image, then the invisible face; the palette is not used.
    std::vector<BuddyPart> parts(const BuddyPose& pose, const BuddyStage& stage,
                                 const BuddyPalette& palette) const override;
    BuddyPose targetPose(BuddyState state, double timeInState, const PoseContext& context) const override;
    SpringParameters spring(Personality personality) const override;
    const BuddyVoice& voice() const override { return *voice_; }

    // The expression a pose shows; sleepy outranks sad, sad outranks happy,
    // happy outranks the wave.
    static Expression expression(const BuddyPose& pose);
    // Where the artwork lies on a stage's canvas for a pose (not clamped here).
    Rect artBox(const BuddyPose& pose, const BuddyStage& stage) const;

    // What the choreography is told about every sprite buddy: no swagger.
    static const ChibiStyle& style();
    static const BuddyPalette& neutral();

private:
    // The face within an artwork box, reflected with the image when mirrored.
    Rect faceRect(const Rect& box, bool mirrored) const;
    // The image of the expression, or the preview when that image is missing.
    std::string imageName(Expression expression) const;

    std::string id_;
    std::string displayName_;
    std::string artPrefix_;
    double aspect_;
    Rect faceBox_;
    std::shared_ptr<const BuddyVoice> voice_;
};

} // namespace bramlo
