#pragma once

// One buddy's whole animated state as a value: it advances time, fires the
// finishing events of timed states and the idle look-arounds, springs the pose
// toward the character's target and lays breathing, blinks and the sprout's
// sway over it. Given the same character, seed, events and steps it produces
// the same poses, bit for bit.

#include "BuddyCore/BuddyCharacter.h"
#include "BuddyCore/BuddyMotion.h"
#include "BuddyCore/BuddyStateMachine.h"

#include <optional>
#include <vector>

namespace bramlo {

class BuddyPlayer {
public:
    // The longest step one advance takes. A longer one can only come from a
    // stalled or broken clock; an hour already runs out every timed state and
    // settles every spring, and keeps the player's clocks finite for ever.
    static constexpr double maxStep = 3600.0;

    // Starts hidden, in the hidden pose. A null character is a programming
    // error and throws std::invalid_argument.
    BuddyPlayer(SharedBuddyCharacter character, const PoseContext& context, bool isLateNight);

    // Applies an event; the transition when the state changed, else nothing
    // (and the time in the state keeps running).
    std::optional<BuddyTransition> send(BuddyEvent event);
    // Moves dt seconds on and returns the transitions that happened, in order (at
    // most a finishing one, then a look-around). A step that is not positive or
    // not finite changes nothing.
    std::vector<BuddyTransition> advance(double dt);
    // Takes effect at the next return to rest; the current state is kept.
    void setLateNight(bool isLateNight);

    const PoseContext& context() const { return context_; }
    // Stores the context, applies its reduce-motion to the machine and the
    // character's spring for its personality to the motion.
    void setContext(const PoseContext& context);

    BuddyState state() const { return machine_.state; }
    const BuddyPose& pose() const { return pose_; } // the pose to draw
    BuddyPose targetPose() const;
    // False only once the buddy is hidden and has finished sliding out.
    bool needsFrames() const;
    // False while the buddy merely rests between blinks.
    bool wantsHighFrameRate() const;
    // A blink is under way or starts within the next 0.1 s.
    bool isBlinking() const;

    const BuddyCharacter& character() const { return *character_; }
    const SharedBuddyCharacter& sharedCharacter() const { return character_; }
    const BuddyStateMachine& machine() const { return machine_; }
    const BuddyMotion& motion() const { return motion_; }
    double timeInState() const { return timeInState_; }
    double time() const { return time_; }
    int lookArounds() const { return lookArounds_; }
    double nextLookAround() const { return nextLookAround_; }

private:
    double lookAroundDelay() const;
    double blinkClock() const;
    std::optional<BuddyTransition> finishTimedState();
    std::optional<BuddyTransition> startLookAroundWhenDue();
    void overlay();

    SharedBuddyCharacter character_;
    BuddyStateMachine machine_;
    BuddyMotion motion_;
    PoseContext context_;
    double timeInState_ = 0;
    double time_ = 0; // never reset: drives breathing, blinks and sway
    BuddyPose pose_;
    int lookArounds_ = 0; // never reset, so successive delays differ
    double nextLookAround_ = 0;
};

} // namespace bramlo
