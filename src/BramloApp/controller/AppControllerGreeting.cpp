// What shows right after start-up: the welcome, the launch summary or a quiet
// hand-over on an ordinary launch; the screens a demo launch asks for.

#include "BramloApp/controller/AppController.h"

#include "AppCore/AppModel.h"
#include "AppCore/DeliveryCoordinator.h"
#include "AppCore/DemoData.h"
#include "AppCore/HoldablePresenter.h"
#include "AppCore/LaunchGreeting.h"
#include "AppCore/Log.h"
#include "BramloApp/gallery/GalleryWindow.h"
#include "BramloApp/menu/MenuPanelController.h"
#include "BramloApp/peek/PeekPanelController.h"
#include "Platform/linux/HotKey.h"
#include "Platform/linux/StatusItemController.h"
#include "Reminders/ReminderEngine.h"

#include <QSystemTrayIcon>

namespace bramlo {
namespace {

constexpr double greetingDelay = 1.0;
constexpr double demoPeekDelay = 0.6;
constexpr double demoWindowDelay = 0.3;

SettingsView::Tab demoSettingsTab(const std::string& name) {
    if (name == "buddies") return SettingsView::Tab::buddies;
    if (name == "about") return SettingsView::Tab::about;
    return SettingsView::Tab::general;
}

} // namespace

void AppController::greet(const std::vector<Reminder>& waiting) {
    if (options_.isDemo()) return greetDemo();

    scheduleDemoReminder();
    const WaitingSummary summary = model_->summary();
    const bool isFirstRun = !*settings_.hasCompletedWelcome();
    const std::optional<VoiceContext> greeting = LaunchGreeting::context(isFirstRun, summary,
                                                                         *settings_.focusModeEnabled(),
                                                                         !storageUnavailable_.has_value());
    if (isFirstRun) {
        after(greetingDelay, [this] { greetWhenFree(VoiceContext::welcome()); });
        return;
    }
    if (!greeting) {
        coordinator_->deliver(waiting);
        waitForUserIfQueued();
        return;
    }
    std::vector<Uuid> ids;
    for (const Reminder& reminder : waiting) ids.push_back(reminder.id);
    recordPresented(ids);
    after(greetingDelay, [this, context = *greeting] { greetWhenFree(context); });
}

// A panel the user asked for while Bramlo was starting (a second start, a
// click on the tray icon) or quick add opened with the hot key holds what
// they type: a peek now would take it away.
void AppController::greetWhenFree(const VoiceContext& greeting) {
    if (!greetingMustWait()) return showGreeting(greeting);
    Log::peek().info("Greeting waits: %{public}s", menuPanel_->isOpen() ? "the panel is open" : "a peek is on screen");
    heldGreeting_ = greeting;
}

void AppController::showHeldGreeting() {
    if (!heldGreeting_ || greetingMustWait()) return;
    VoiceContext greeting = *heldGreeting_;
    heldGreeting_.reset();
    // Counted again: what the user did while it waited (added, ticked off,
    // answered) has changed what is waiting.
    if (greeting != VoiceContext::welcome()) {
        const WaitingSummary now = model_->summary();
        greeting = VoiceContext::launchSummary(now.waiting, now.overdue);
    }
    showGreeting(greeting);
}

// Not the presenter's own answer, which counts a welcome on screen as free
// for a reminder: a greeting never takes the place of anything.
bool AppController::greetingMustWait() const { return peek_->isBusy() || presenter_->isBusy(); }

void AppController::showGreeting(const VoiceContext& greeting) {
    // What the welcome may promise is decided as it shows: the hot key may have come or gone meanwhile.
    if (greeting == VoiceContext::welcome()) peek_->model().quickAddRoute = quickAddRoute();
    peek_->showSummary(greeting);
}

QuickAddRoute AppController::quickAddRoute() const {
    if (hotKey_->status() == HotKeyStatus::active()) return QuickAddRoute::hotKey;
    if (statusItem_ && QSystemTrayIcon::isSystemTrayAvailable()) return QuickAddRoute::trayIcon;
    return QuickAddRoute::relaunch;
}

void AppController::greetDemo() {
    if (options_.peekImmediately) {
        after(demoPeekDelay, [this] { peek_->showReminder(DemoData::peekReminder(Date::now()), 1); });
    }
    if (options_.openPanel) after(demoPeekDelay, [this] { openMenuPanel(); });
    if (options_.quickAdd) after(demoPeekDelay, [this] { peek_->showQuickAdd(); });
    if (options_.summary) after(demoPeekDelay, [this] { peek_->showSummary(VoiceContext::launchSummary(3, 1)); });
    if (options_.gallery) after(demoWindowDelay, [this] { showGallery(); });
    if (options_.settingsTab) {
        after(demoWindowDelay, [this, tab = demoSettingsTab(*options_.settingsTab)] { openSettings(tab); });
    }
    scheduleDemoReminder();
}

void AppController::scheduleDemoReminder() {
    if (!options_.reminderInSeconds) return;
    ReminderDraft draft;
    draft.title = "Stretch your legs";
    draft.note = "Bramlo's 1-minute test reminder";
    draft.dueDate = Date::now() + *options_.reminderInSeconds;
    model_->addReminder(draft);
}

// An earlier gallery stays open: only the reference to the current one moves on.
void AppController::showGallery() {
    auto window = std::make_unique<GalleryWindow>(selectedCharacter());
    window->setWindowRole(window->objectName());
    window->present();
    galleryWindow_ = window.get();
    galleryWindows_.push_back(std::move(window));
}

} // namespace bramlo
