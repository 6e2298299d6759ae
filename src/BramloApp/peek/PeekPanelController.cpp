/*
 * Drives one peek at a time. Each show method picks a voice line and hands a content to present(),
 * which fills the model, lays the window out when the buddy is hidden, brings the window to the
 * front, starts the buddy and arms the time-out. The animator's transitions come back through
 * handle(), which shows or hides the bubble and calls finish() once the buddy is hidden again.
 * finish() resets every flag, orders the window out and installs any character change held back
 * meanwhile. Window events arrive through the handlers set in the constructor and keep the input
 * region and the time-out in step.
 */
#include "BramloApp/peek/PeekPanelController.h"

#include "AppCore/Log.h"

#include <cmath>
#include <stdexcept>

namespace bramlo {
namespace {

// Keeps the previous reduce-motion flag and seed and refreshes only what the settings may have
// changed, so a new personality or edge shows on the next peek.
PoseContext contextFor(const AppSettings& settings, const PoseContext& previous) {
    PoseContext context = previous;
    context.personality = *settings.personality();
    context.stage = BuddyStage::peek(*settings.peekEdge());
    return context;
}

// The states the buddy settles in once its slide in ends; handle() shows the bubble on reaching
// one of them from peekIn.
bool isRestingAfterPeekIn(BuddyState state) {
    return state == BuddyState::idle || state == BuddyState::lookAround || state == BuddyState::wave ||
           state == BuddyState::sleepy;
}

} // namespace

PeekPanelController::PeekPanelController(SharedBuddyCharacter character, AppSettings& settings, bool reduceMotion,
                                         PeekWindow& window, PeekTimer& timer, Environment environment)
    : window_(window), timer_(timer), settings_(settings), environment_(std::move(environment)),
      character_(std::move(character)) {
    // Every other method dereferences character_, so a null character is refused here rather than
    // later.
    if (!character_) throw std::invalid_argument("PeekPanelController needs a character");
    PoseContext context;
    context.personality = *settings_.personality();
    context.stage = BuddyStage::peek(*settings_.peekEdge());
    context.reduceMotion = reduceMotion;
    // random(999) gives 0 to 998, so the seed ranges from 1 to 999 and is never 0.
    context.seed = 1 + environment_.random(999);
    makeAnimator(context);
    // The handlers capture this; the destructor clears them so the window calls nothing into a
    // destroyed controller.
    window_.setHandlers({
        [this](std::vector<Rect> regions) {
            bubbleRegions_ = std::move(regions);
            updateInputRegion();
        },
        [this] { pointerEntered(); },
        [this] { pointerLeft(); },
        [this](const PeekWindow::Keystroke& key) { keyPressed(key); },
        [this](bool hasKeyboard) { keyboardChanged(hasKeyboard); },
    });
}

PeekPanelController::~PeekPanelController() {
    // A pending time-out would otherwise fire into the destroyed controller.
    timer_.cancel();
    // The window's views watch the model, which goes with this controller.
    if (window_.hasContent()) window_.orderOut();
    window_.setHandlers({});
    // The animator is shared with the window's views and through animator(), so it may outlive
    // this controller; its callback into this is cut.
    if (animator_) animator_->onTransition = nullptr;
}

void PeekPanelController::makeAnimator(const PoseContext& context) {
    animator_ = std::make_shared<BuddyAnimator>(character_, context, false, environment_.makeFrameClock());
    animator_->onTransition = [this](const BuddyTransition& transition) { handle(transition); };
}

bool PeekPanelController::isBusy() const { return animator_->state() != BuddyState::hidden; }

int PeekPanelController::minutesLate(const Reminder& reminder, Date now) {
    // Example: 179 seconds past the fire date gives trunc(2.98) = 2 minutes; a fire date still
    // ahead gives 0.
    const double seconds = now - reminder.fireDate();
    if (seconds <= 0) return 0;
    return static_cast<int>(std::trunc(seconds / 60));
}

std::string PeekPanelController::line(const VoiceContext& occasion, std::uint64_t seed) const {
    return character_->voice().line(occasion, *settings_.personality(), VoiceSeed{seed});
}

// A seed from 0 to 99, so the same occasion can get different lines.
std::uint64_t PeekPanelController::lineSeed() { return environment_.random(100); }

void PeekPanelController::showReminder(const Reminder& reminder, int moreWaiting) {
    currentReminder_ = reminder;
    const int late = minutesLate(reminder, environment_.now());
    const std::string spoken = line(VoiceContext::reminderDue(reminder.title, late), lineSeed());
    // A reminder does not take the keyboard (makeKey false); takeKeyboard() can hand it over
    // later.
    present(PeekContent::reminder(reminder, spoken, moreWaiting), Timeouts::reminder, false);
}

void PeekPanelController::showQuickAdd() {
    currentReminder_.reset();
    const std::string prompt = line(VoiceContext::quickAddPrompt(), lineSeed());
    // The field starts empty before present() builds it, so text typed ahead starts from nothing.
    model_.setQuickAddText("");
    isShowingQuickAdd_ = true;
    // isShowingQuickAdd_ is set before present(), so its call to updateInputRegion opens the whole
    // window to clicks; quick add also asks for the keyboard at once.
    present(PeekContent::quickAdd(prompt), Timeouts::quickAdd, true);
}

void PeekPanelController::showSummary(const VoiceContext& occasion) {
    currentReminder_.reset();
    const std::string spoken = line(occasion, lineSeed());
    // The first-run welcome has no time-out and stays until answered; other summaries leave after
    // Timeouts::summary.
    if (std::holds_alternative<VoiceContext::Welcome>(occasion.occasion()))
        present(PeekContent::welcome(spoken), std::nullopt, false);
    else present(PeekContent::summary(spoken), Timeouts::summary, false);
}

void PeekPanelController::showMissed(int count) {
    currentReminder_.reset();
    present(PeekContent::missed(line(VoiceContext::missedWhileAway(count), lineSeed())), Timeouts::missed, false);
}

void PeekPanelController::showHello() {
    currentReminder_.reset();
    // The seed is fixed at 1, so the hello line is the same each time.
    present(PeekContent::message(line(VoiceContext::welcome(), 1)), Timeouts::hello, false);
}

void PeekPanelController::present(PeekContent content, std::optional<double> timeout, bool makeKey) {
    // Shown and presented already, so nothing else would bring it back.
    if (const std::optional<Reminder> pushedOut = unansweredReminder(); pushedOut && onReminderPushedOut)
        onReminderPushedOut(*pushedOut);
    if (onWillPresent) onWillPresent();
    const PeekEdge edge = *settings_.peekEdge();
    Log::peek().info("Peek: %{public}s from %{public}s edge", content.caseName(), rawValue(edge));
    // The state before anything is sent decides below whether to lay out, how to fade and whether
    // to start the buddy.
    const BuddyState before = animator_->state();

    model_.setEdge(edge);
    const std::string spoken = content.spokenText();
    model_.setContent(std::move(content));
    animator_->setContext(contextFor(settings_, animator_->context()));
    animator_->setLateNight(isLateNight(environment_.hour(environment_.now())));

    // A buddy already on screen with views keeps its window and frame; only the new content goes
    // through the model.
    if (before == BuddyState::hidden || !window_.hasContent()) layOut(edge);
    window_.orderFront(makeKey);
    // Under reduce motion a fresh peek fades in from transparent over reduceMotionFade seconds and
    // a visible one stays opaque; otherwise the window is opaque at once.
    if (animator_->context().reduceMotion) window_.fadeIn(before == BuddyState::hidden ? 0 : 1, reduceMotionFade);
    else window_.fadeIn(1, 0);
    if (!tracking_) startTracking();
    else updateInputRegion();

    const BuddyState now = animator_->state();
    // A buddy already in gets its new bubble at once; a hidden or leaving buddy is sent show, and
    // handle() shows the bubble when it comes to rest.
    if (now != BuddyState::hidden && now != BuddyState::peekOut) {
        model_.setBubbleVisible(true, BubbleAnimation::bouncy);
    } else {
        model_.setBubbleVisible(false);
        animator_->send(BuddyEvent::show);
    }

    window_.announce("Bramlo: " + spoken);

    // The previous content's time-out is dropped; while the window holds the keyboard the count
    // waits for keyboardChanged(false).
    timer_.cancel();
    timeout_ = timeout;
    if (!window_.hasKeyboard()) startTimeout();
}

void PeekPanelController::startTimeout() {
    if (!timeout_) return;
    // Clearing timeout_ stops keyboardChanged from restarting it; the dismissed buddy slides out
    // and finish() runs once it is hidden.
    timer_.start(*timeout_, [this] {
        timeout_.reset();
        isShowingQuickAdd_ = false;
        animator_->send(BuddyEvent::dismiss);
    });
}

// Someone holding the peek by the keyboard is reading or answering it: it
// never leaves under them, and once they let go it has its whole time again.
void PeekPanelController::keyboardChanged(bool hasKeyboard) {
    if (!timeout_ || !window_.hasContent()) return;
    // Losing the keyboard restarts the full time-out, not what was left of it.
    if (!hasKeyboard) return startTimeout();
    timer_.cancel();
    Log::peek().info("Peek stays while it has the keyboard");
}

void PeekPanelController::layOut(PeekEdge edge) {
    // The layout is rebuilt from the current edge and personality; bubble regions of the previous
    // views no longer apply.
    layout_ = PeekLayout::make(*character_, edge, *settings_.personality());
    bubbleRegions_.clear();
    window_.setContent(*layout_, animator_, model_, [this] {
        if (model_.onBramloTapped) model_.onBramloTapped();
    });
    // The frame is placed once the views exist, from the screens as they are now.
    window_.setFrame(PeekGeometry::panelFrame(edge, window_.screens(), layout_->panel));
}

void PeekPanelController::startTracking() {
    tracking_ = true;
    updateInputRegion();
}

void PeekPanelController::updateInputRegion() {
    if (!tracking_ || !layout_ || !window_.hasContent()) return;
    if (isShowingQuickAdd_) {
        // Quick add takes clicks anywhere on the window; other contents take them only on the
        // rects PeekGeometry derives from the buddy and the bubble.
        window_.setInputRegion(std::nullopt);
        return;
    }
    window_.setInputRegion(PeekGeometry::clickableRects(bubbleRegions_, *layout_));
}

void PeekPanelController::pointerEntered() {
    if (!tracking_ || !window_.hasContent()) return;
    if (isShowingQuickAdd_) {
        takesMouseEvents_ = true;
        return;
    }
    // The greeting happens once per entry: further enter events before a leave do nothing.
    if (takesMouseEvents_) return;
    takesMouseEvents_ = true;
    const BuddyState state = animator_->state();
    // Only an idle or sleepy buddy greets; one in any other state is left alone.
    if (state == BuddyState::idle || state == BuddyState::sleepy) animator_->send(BuddyEvent::greet);
}

void PeekPanelController::pointerLeft() {
    // In quick add the pointer counts as over the peek until it ends, as takesMouseEvents()
    // promises.
    if (isShowingQuickAdd_) return;
    takesMouseEvents_ = false;
}

void PeekPanelController::keyPressed(const PeekWindow::Keystroke& key) {
    // Escape leaves a peek that was handed the keyboard without answering it:
    // a keyboard user is never held in its buttons. Quick add asked for the
    // keyboard itself, and Escape there cancels it.
    if (key.kind == PeekWindow::Keystroke::Kind::cancel && !isShowingQuickAdd_) return window_.giveKeyboardBack();
    typedAhead(key);
}

void PeekPanelController::typedAhead(const PeekWindow::Keystroke& key) {
    // The panel has the keyboard from the moment quick add is asked for, but
    // the field only once the buddy is in: what is typed meanwhile is kept,
    // as the field itself would take it.
    if (!isShowingQuickAdd_ || !model_.content()->as<PeekContent::QuickAdd>()) return;
    std::string text = *model_.quickAddText();
    switch (key.kind) {
    case PeekWindow::Keystroke::Kind::text: model_.setQuickAddText(text + key.text); break;
    case PeekWindow::Keystroke::Kind::erase:
        // One character back: its continuation bytes and its first byte.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
        model_.setQuickAddText(std::move(text));
        break;
    case PeekWindow::Keystroke::Kind::submit:
        // The typed-ahead text is submitted as it stands; the model keeps it until a new quick add
        // clears it.
        if (model_.onQuickAddSubmit) model_.onQuickAddSubmit(text);
        break;
    case PeekWindow::Keystroke::Kind::cancel:
        if (model_.onCancel) model_.onCancel();
        break;
    }
}

bool PeekPanelController::offersKeyboard() const {
    // No peek on screen, no views, or a window that already has the keyboard offers nothing.
    if (!isBusy() || !window_.hasContent() || window_.hasKeyboard()) return false;
    const PeekContent& content = *model_.content();
    // A message has nothing to press, and quick add takes the keyboard when it comes.
    return !content.as<PeekContent::Message>() && !content.as<PeekContent::QuickAdd>();
}

void PeekPanelController::takeKeyboard() {
    if (offersKeyboard()) window_.orderFront(true);
}

std::optional<Reminder> PeekPanelController::unansweredReminder() const {
    const BuddyState state = animator_->state();
    // A peek on its way out has been let go, so its reminder no longer counts as unanswered.
    if (state == BuddyState::hidden || state == BuddyState::peekOut) return std::nullopt;
    const auto* due = model_.content()->as<PeekContent::ReminderDue>();
    if (!due) return std::nullopt;
    return due->reminder;
}

void PeekPanelController::react(const std::string& text, bool happy) {
    // The reaction replaces the content and loses the time-out; the done or snooze event takes the
    // buddy out by itself, and the input region narrows back to buddy and bubble.
    isShowingQuickAdd_ = false;
    model_.setContent(PeekContent::message(text));
    timer_.cancel();
    timeout_.reset();
    updateInputRegion();
    animator_->send(happy ? BuddyEvent::done : BuddyEvent::snooze);
}

void PeekPanelController::dismiss() {
    isShowingQuickAdd_ = false;
    timer_.cancel();
    timeout_.reset();
    updateInputRegion();
    animator_->send(BuddyEvent::dismiss);
}

bool PeekPanelController::showsUnansweredWelcome() const {
    const BuddyState state = animator_->state();
    if (state == BuddyState::hidden || state == BuddyState::peekOut) return false;
    return model_.content()->as<PeekContent::Welcome>() != nullptr;
}

void PeekPanelController::stepAside() {
    // Nothing is on screen, so there is nothing to step aside from.
    if (animator_->state() == BuddyState::hidden) return;
    if (const std::optional<Reminder> pushedOut = unansweredReminder(); pushedOut && onReminderPushedOut)
        onReminderPushedOut(*pushedOut);
    isShowingQuickAdd_ = false;
    // The peek-out's own end, without waiting for it: the animator reaches
    // hidden and the peek ends as it always does (finish()).
    animator_->send(BuddyEvent::dismiss);
    animator_->send(BuddyEvent::peekOutFinished);
}

void PeekPanelController::setCharacter(SharedBuddyCharacter character) {
    // A null character or one with the same id changes nothing; a busy peek keeps it for finish().
    if (!character || character->id() == character_->id()) return;
    if (animator_->state() != BuddyState::hidden) {
        pendingCharacter_ = std::move(character);
        return;
    }
    const PoseContext context = animator_->context();
    // The old animator's callback is cut so a late transition from it cannot reach handle().
    animator_->onTransition = nullptr;
    character_ = std::move(character);
    makeAnimator(context);
}

void PeekPanelController::handle(const BuddyTransition& transition) {
    switch (transition.to) {
    case BuddyState::idle:
    case BuddyState::lookAround:
    case BuddyState::wave:
    case BuddyState::sleepy:
        // Only the first rest after the slide in shows the bubble; moves among resting states
        // leave it alone, and reduce motion swaps the spring for a short ease.
        if (transition.from == BuddyState::peekIn && isRestingAfterPeekIn(transition.to) && !*model_.bubbleVisible())
            model_.setBubbleVisible(true, animator_->context().reduceMotion ? BubbleAnimation::easeOut
                                                                            : BubbleAnimation::bouncy);
        break;
    case BuddyState::peekOut: model_.setBubbleVisible(false, BubbleAnimation::easeIn); break;
    // Reaching hidden is the single place a peek ends, whether by time-out, dismissal, reaction or
    // stepAside().
    case BuddyState::hidden: finish(); break;
    case BuddyState::peekIn:
    case BuddyState::happy:
    case BuddyState::sad: break;
    }
}

void PeekPanelController::finish() {
    Log::peek().info("Bramlo left; panel ordered out");
    timer_.cancel();
    timeout_.reset();
    tracking_ = false;
    takesMouseEvents_ = false;
    isShowingQuickAdd_ = false;
    currentReminder_.reset();
    // An empty list makes the whole window click-through before it hides.
    window_.setInputRegion(std::vector<Rect>{});
    window_.orderOut();
    layout_.reset();
    bubbleRegions_.clear();
    if (pendingCharacter_) {
        // The held character is moved out first, so setCharacter, seeing the buddy hidden,
        // installs it instead of holding it again.
        SharedBuddyCharacter pending = std::move(pendingCharacter_);
        pendingCharacter_.reset();
        setCharacter(std::move(pending));
    }
    // onFinished runs last, when the controller is ready for the next present().
    if (onFinished) onFinished();
}

} // namespace bramlo
