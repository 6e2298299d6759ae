#pragma once

#include "AppCore/PeekPresenting.h"

#include <functional>
#include <memory>

namespace bramlo {

// The peek as the delivery coordinator sees it: busy while a peek is on
// screen, and also while a hold is on. The controller holds while the menu
// panel is open, so a reminder coming due never takes the panel away from the
// user (typed quick-add text, an open editor); it waits in the coordinator's
// queue, not yet presented, as it does behind another peek. Whoever lifts the
// hold tells the coordinator, as the end of a peek does.
//
// A peek that waits for no time (the first-run welcome) must not hold back
// every reminder until it is answered: while `givesWay` says so, the peek
// counts as free, and a reminder takes its place; `onGiveWay` hears of it
// first, so that what gave way can come back afterwards.
class HoldablePresenter final : public PeekPresenting {
public:
    using Hold = std::function<bool()>;
    using GivesWay = std::function<bool()>;

    HoldablePresenter(std::shared_ptr<PeekPresenting> peek, Hold isHeld, GivesWay givesWay = nullptr);

    bool isBusy() const override;
    void showReminder(const Reminder& reminder, int moreWaiting) override;

    std::function<void()> onGiveWay;

private:
    bool peekGivesWay() const;

    std::shared_ptr<PeekPresenting> peek_;
    Hold isHeld_;
    GivesWay givesWay_;
};

} // namespace bramlo
