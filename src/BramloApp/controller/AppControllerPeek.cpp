// The peek's answers, the engine's reports, the tray item, the hot key and the
// menu panel's content.

#include "BramloApp/controller/AppController.h"

#include "AppCore/AppModel.h"
#include "AppCore/DeliveryCoordinator.h"
#include "AppCore/Log.h"
#include "BramloApp/menu/MenuPanelController.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BramloApp/peek/PeekPanelController.h"
#include "Platform/linux/LaunchAtLogin.h"
#include "Platform/linux/NotificationService.h"
#include "Platform/linux/StatusItemController.h"
#include "Platform/linux/SystemMonitor.h"
#include "Reminders/ReminderEngine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <random>

namespace bramlo {

SharedBuddyCharacter AppController::selectedCharacter() const {
    return registry_.resolve(*settings_.selectedBuddyID());
}

std::string AppController::line(const VoiceContext& context) const {
    static std::mt19937_64 generator{std::random_device{}()};
    const std::uint64_t seed = std::uniform_int_distribution<std::uint64_t>(0, 99)(generator);
    return selectedCharacter()->voice().line(context, *settings_.personality(), VoiceSeed{seed});
}

void AppController::dismissPeek() { peek_->dismiss(); }

void AppController::wirePeek() {
    PeekViewModel& peekModel = peek_->model();
    peekModel.preview = [this](std::string_view text) { return model_->preview(text); };
    peekModel.onDone = [this] {
        const std::optional<Reminder>& current = peek_->currentReminder();
        if (!current) return dismissPeek();
        model_->complete(current->id);
        peek_->react(line(VoiceContext::completed()), true);
    };
    peekModel.onSnooze = [this](SnoozeOption option) {
        const std::optional<Reminder>& current = peek_->currentReminder();
        if (!current) return dismissPeek();
        model_->snooze(current->id, option);
        peek_->react(line(VoiceContext::snoozed(minutes(option))), false);
    };
    peekModel.onOpen = [this] {
        dismissPeek();
        openMenuPanel();
    };
    peekModel.onShowMe = peekModel.onOpen;
    peekModel.onLater = [this] { dismissPeek(); };
    peekModel.onCancel = [this] { dismissPeek(); };
    peekModel.onBramloTapped = [this] { peek_->animator()->send(BuddyEvent::greet); };
    peekModel.onWelcomeContinue = [this](bool startAtLogin) { welcomeContinue(startAtLogin); };
    peekModel.onQuickAddSubmit = [this](const std::string& text) { quickAddSubmit(text); };
}

void AppController::welcomeContinue(bool startAtLogin) {
    settings_.setHasCompletedWelcome(true);
    launchAtLogin_->set(startAtLogin);
    const bool playful = *settings_.personality() == Personality::playful;
    peek_->react(playful ? "Yay! I'll be around \U0001F440" : "Great. I'll be around.", true);
    after(0, [this] { notifications_->requestAuthorization(); });
}

void AppController::quickAddSubmit(const std::string& text) {
    const auto outcome = model_->quickAdd(text);
    if (outcome) Log::app().info("Quick add kept a %{public}s", outcome->reminder() ? "reminder" : "to-do");
    if (outcome && outcome->reminder())
        return peek_->react(line(VoiceContext::added(outcome->reminder()->title)), true);
    if (outcome && outcome->todo()) return peek_->react(line(VoiceContext::added(outcome->todo()->title)), true);
    if (model_->commandError()) Log::app().error("Quick add wasn't kept: %{public}s", *model_->commandError());
    dismissPeek();
}

void AppController::waitForUserIfQueued() { monitor_->setWaitingForUser(!coordinator_->queue().empty()); }

void AppController::wireEngine() {
    engine_->onDue = [this](const std::vector<Reminder>& due) {
        Log::reminders().info("Due now: %ld reminder(s)", due.size());
        coordinator_->deliver(due);
        waitForUserIfQueued();
    };
    engine_->onChange = [this] { refreshUI(); };
    model_->onReminderHandled = [this](const Uuid& id) { coordinator_->forget(id); };
    // The menu panel stands at the pop-up level, above the peek's floating
    // window: a peek would show underneath it, so the panel goes first. No
    // reminder gets here while the panel is open (they wait for it to close);
    // what does are the peeks nobody queues: the summary of what was missed
    // during sleep, a demo launch's peeks. The launch greeting waits for it.
    peek_->onWillPresent = [this] {
        if (menuPanel_) menuPanel_->close();
    };
    peek_->onFinished = [this] { presenterIsFree(); };
    // Quick add or the menu panel taking the place of an unanswered reminder:
    // the reminder peeks again once it is over.
    peek_->onReminderPushedOut = [this](const Reminder& reminder) { coordinator_->putBack(reminder); };
}

void AppController::presenterIsFree() {
    // The launch summary was due before anything the queue holds; the
    // first-run welcome, which gives way to reminders, comes after them.
    if (heldGreeting_ != VoiceContext::welcome()) showHeldGreeting();
    coordinator_->presenterDidFinish();
    showHeldGreeting();
    waitForUserIfQueued();
}

// The reminders that waited for the panel come out now. Not from inside its
// hiding, which may run in the panel's own key or mouse handling: a peek that
// shows closes the panel, and would do so again from within.
void AppController::menuPanelHidden() {
    after(0, [this] { presenterIsFree(); });
}

// The panel and a peek never share the screen. The panel answers what a peek
// tells in passing (the launch summary, what was missed, a reaction) and holds
// quick add itself, so those go; an unanswered reminder and the first-run
// welcome step aside and come back once the panel has closed, as what comes
// due while it is open does. Called on the turn after the panel showed: from
// the peek's own Open the peek's views must not go inside their click, and
// the panel, open by then, keeps what steps aside from coming straight back.
void AppController::makeRoomForPanel() {
    if (!menuPanel_->isOpen() || !peek_->isBusy()) return;
    Log::peek().info("Peek steps aside: the panel is open");
    if (peek_->showsUnansweredWelcome()) heldGreeting_ = VoiceContext::welcome();
    peek_->stepAside();
}

void AppController::refreshUI() {
    model_->refresh();
    // Also when no list changed: time alone turns reminders and to-dos overdue.
    updateStatusItem();
    if (menuPanel_) menuPanel_->refit();
}

void AppController::updateStatusItem() {
    if (!statusItem_) return;
    statusItem_->update(static_cast<int>(model_->overdue()->size()), model_->summary().waiting,
                        *model_->storageState());
}

QWidget* AppController::menuContent() {
    MenuPanelView::Callbacks callbacks;
    callbacks.onSettings = [this] {
        menuPanel_->close();
        openSettings(SettingsView::Tab::general);
    };
    callbacks.onMoreBuddies = [this] {
        menuPanel_->close();
        openSettings(SettingsView::Tab::buddies);
    };
    callbacks.onQuit = [] { QCoreApplication::quit(); };
    callbacks.onResize = [this] { after(0, [this] { menuPanel_->refit(); }); };
    return new MenuPanelView(*model_, selectedCharacter(), *settings_.personality(), std::move(callbacks));
}

// A peek that has the keyboard gives it back before the panel opens, as openMenuPanel() tells.
void AppController::statusItemClicked() {
    if (!menuPanel_->isOpen()) peek_->giveKeyboardBack();
    menuPanel_->toggle(MenuPanelController::qtDesktop().pointer());
}

void AppController::hotKeyPressed() {
    if (peek_->isShowingQuickAdd()) return dismissPeek();
    menuPanel_->close();
    // The only way a keyboard reaches a peek's buttons: the first press hands
    // the keyboard over, the next opens quick add as always.
    if (peek_->offersKeyboard()) return peek_->takeKeyboard();
    peek_->showQuickAdd();
}

} // namespace bramlo
