// Sleep and wake, the user's return, zone, clock and motion changes, the
// answers to desktop notifications, and the settings window.

#include "BramloApp/controller/AppController.h"

#include "AppCore/AppModel.h"
#include "AppCore/Log.h"
#include "AppCore/DeliveryCoordinator.h"
#include "BramloApp/menu/MenuPanelController.h"
#include "BramloApp/peek/PeekPanelController.h"
#include "BramloApp/settings/DesktopSettings.h"
#include "BramloApp/settings/PermissionGuide.h"
#include "BramloApp/settings/SettingsWindowController.h"
#include "Online/UpdateChecker.h"
#include "Platform/linux/AppIconSwitcher.h"
#include "Platform/linux/HotKey.h"
#include "Platform/linux/LaunchAtLogin.h"
#include "Platform/linux/NotificationService.h"
#include "Platform/linux/SystemMonitor.h"
#include "Reminders/ReminderEngine.h"

namespace bramlo {
namespace {

// Collects the reminders' ids in their order, so didWake can record a batch as presented with one
// call.
std::vector<Uuid> idsOf(const std::vector<Reminder>& reminders) {
    std::vector<Uuid> ids;
    ids.reserve(reminders.size());
    for (const Reminder& reminder : reminders) ids.push_back(reminder.id);
    return ids;
}

} // namespace

// Every monitor callback calls into the engine, the coordinator or the peek; onUserBack rechecks
// the queue afterwards so the monitor keeps waiting for the user only while reminders are still
// queued.
void AppController::wireMonitor() {
    monitor_->onWillSleep = [this] { engine_->willSleep(); };
    monitor_->onDidWake = [this] { didWake(); };
    monitor_->onUserBack = [this] {
        coordinator_->userIsBack();
        waitForUserIfQueued();
    };
    monitor_->onTimeZoneChange = [this](const TimeZone& zone) {
        try {
            engine_->timeZoneDidChange(zone);
        } catch (const std::exception& error) {
            // The engine keeps its plan on the old zone; the next change or launch re-plans.
            Log::app().error("Couldn't move the reminders to the new time zone: %{public}s", error.what());
        }
    };
    monitor_->onClockChange = [this] { engine_->clockDidChange(); };
    // Copies the animator's whole pose context and changes only reduceMotion, so its other fields
    // stay as they were when it is set back.
    monitor_->onReduceMotionChange = [this](bool reduceMotion) {
        PoseContext context = peek_->animator()->context();
        context.reduceMotion = reduceMotion;
        peek_->animator()->setContext(context);
    };
}

// Many reminders missed during sleep make one summary peek instead of a parade.
void AppController::didWake() {
    // Nothing missed leaves the peek, the queue and the monitor's waiting flag untouched.
    const std::vector<Reminder> missed = engine_->didWake();
    if (missed.empty()) return;
    const bool buddyHidden = peek_->animator()->state() == BuddyState::hidden;
    // The summary needs all three: more than two missed, Focus mode off, and the buddy hidden. For
    // example, three missed with Focus off and nothing on screen gives one peek saying 3; two
    // missed, or a buddy already showing, sends each to the coordinator's queue instead.
    if (missed.size() > 2 && !*settings_.focusModeEnabled() && buddyHidden) {
        recordPresented(idsOf(missed));
        peek_->showMissed(static_cast<int>(missed.size()));
    } else {
        coordinator_->deliver(missed);
    }
    // Both branches end here: after a delivery the queue may hold reminders the user must come
    // back for.
    waitForUserIfQueued();
}

void AppController::wireNotifications() {
    // No action (the notification itself was clicked) opens the menu panel; done completes the
    // reminder, and any other action snoozes it fifteen minutes.
    notifications_->onResponse = [this](const Uuid& id, std::optional<NotificationService::Action> action) {
        if (!action) return openMenuPanel();
        if (*action == NotificationService::Action::done) model_->complete(id);
        else model_->snooze(id, SnoozeOption::fifteenMinutes);
    };
}

void AppController::openSettings(SettingsView::Tab tab) {
    // Reread before the view is built, so it starts from the current start-at-login state rather
    // than the last one read.
    launchAtLogin_->refresh();
    SettingsView::Callbacks callbacks;
    callbacks.onSelectBuddy = [this](const std::string& id) { selectBuddy(id); };
    callbacks.onCheckUpdates = [this] { updates_->check(true); };
    callbacks.onPreviewPeek = [this] { previewPeek(); };
    auto* view = new SettingsView(settings_, *launchAtLogin_, *permissions_, hotKey_->status(),
                                  hotKey_->displayTrigger(), selectedCharacter(), registry_.characters(),
                                  std::move(callbacks), tab);

    // Changes made in this view, not its initial values: the icon shows at once,
    // and the pending notifications are planned again under the new Focus rule.
    const auto iconObservation = settings_.appIcon().observe([this] { iconSwitcher_->apply(*settings_.appIcon()); });
    const auto focusObservation = settings_.focusModeEnabled().observe([this] {
        engine_->focusModeEnabled = *settings_.focusModeEnabled();
        engine_->refreshSafetyNet();
    });
    // Each call to openSettings adds its own pair of observations; they end when that view is
    // destroyed. The connection's context is context_, so it doesn't run once the controller's
    // timers' parent is gone.
    QObject::connect(view, &QObject::destroyed, context_.get(), [this, iconObservation, focusObservation] {
        settings_.appIcon().unobserve(iconObservation);
        settings_.focusModeEnabled().unobserve(focusObservation);
    });
    settingsWindow_->show(view);
}

// Each source is a lambda that asks its service again whenever it is called, so the permissions
// model always reads current values.
void AppController::makePermissions() {
    PermissionsModel::Sources sources;
    sources.notifications = [this] {
        switch (notifications_->authorization()) {
        case NotificationService::Authorization::authorized: return NotificationAccess::allowed;
        case NotificationService::Authorization::denied: return NotificationAccess::off;
        case NotificationService::Authorization::notDetermined: break;
        }
        // Reached from notDetermined and from any value outside the enum's named cases.
        return NotificationAccess::notDetermined;
    };
    sources.rereadNotifications = [this](std::function<void()> done) {
        notifications_->refreshAuthorization(std::move(done));
    };
    sources.requestNotifications = [this](std::function<void()> done) {
        notifications_->requestAuthorization(std::move(done));
    };
    sources.focus = [this] { return monitor_->focusStatusKnown() ? FocusAccess::readable : FocusAccess::unavailable; };
    sources.startAtLogin = [this] {
        switch (launchAtLogin_->status()) {
        case LaunchAtLogin::Status::enabled: return StartAtLoginStatus::enabled;
        case LaunchAtLogin::Status::disabled: return StartAtLoginStatus::disabled;
        case LaunchAtLogin::Status::needsApproval: return StartAtLoginStatus::needsApproval;
        case LaunchAtLogin::Status::unavailable: break;
        }
        // As with notifications, unavailable and any unnamed status both end here.
        return StartAtLoginStatus::unavailable;
    };
    sources.refreshStartAtLogin = [this] { launchAtLogin_->refresh(); };
    sources.turnOnStartAtLogin = [this] { launchAtLogin_->set(true); };
    sources.openStartupSettings = [this] { launchAtLogin_->openSystemSettings(); };
    sources.notificationSettings = DesktopSettings::notifications();
    permissions_ = std::make_unique<PermissionsModel>(std::move(sources));
    // The settings window's Focus row follows do-not-disturb becoming readable or not while it is open.
    monitor_->onFocusStatusChange = [this] { permissions_->focusChanged(); };
}

void AppController::selectBuddy(const std::string& id) {
    // An id the registry doesn't know changes nothing: neither the saved choice nor the peek's
    // character.
    const SharedBuddyCharacter character = registry_.character(id);
    if (!character) return;
    settings_.setSelectedBuddyID(id);
    peek_->setCharacter(character);
    // A hidden buddy comes out to say hello in its new look; one already on screen just changes
    // character.
    if (peek_->animator()->state() == BuddyState::hidden) peek_->showHello();
}

void AppController::previewPeek() {
    // Only while the buddy is hidden, so a preview never replaces a peek already on screen; it
    // counts from the model as it is now.
    if (peek_->animator()->state() != BuddyState::hidden) return;
    const WaitingSummary summary = model_->summary();
    peek_->showSummary(VoiceContext::launchSummary(summary.waiting, summary.overdue));
}

} // namespace bramlo
