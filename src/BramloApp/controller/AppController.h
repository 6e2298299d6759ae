#pragma once

// The program's one controller: it owns every service and window for the life
// of the process, builds them at launch in a fixed order, and installs the
// callbacks through which they answer each other. Main thread only.
//
// Every callback installed here captures `this` without owning it: the
// controller outlives everything it made, so no callback runs after it.

#include "AppCore/AppSettings.h"
#include "AppCore/LaunchOptions.h"
#include "BramloApp/peek/PeekViewModel.h"
#include "BramloApp/settings/SettingsView.h"
#include "BuddyCore/BuddyRegistry.h"
#include "BuddyCore/VoiceContext.h"
#include "Persistence/JSONFileStore.h"
#include "Reminders/Reminder.h"
#include "Support/ChangeObservers.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace bramlo {

class AppIconSwitcher;
class DataFolderHolding;
class AppModel;
class DarkPreference;
class DeliveryCoordinator;
class DesktopAppearance;
class DispatchAlarm;
class GalleryWindow;
class HoldablePresenter;
class HotKey;
class LaunchAtLogin;
class MenuPanelController;
class NotificationService;
class PeekPanel;
class PeekPanelController;
class PermissionsModel;
class ProArtStore;
class QtPeekTimer;
class ReminderEngine;
class ReminderRepository;
class SaveRetry;
class SettingsStore;
class SettingsWindowController;
class StatusItemController;
class SystemMonitor;
class TodoRepository;
class UnsavedChanges;
class UpdateChecker;
class UpdateWindow;

class AppController {
public:
    struct Environment {
        // The program's arguments, its path first.
        std::vector<std::string> arguments;
        // The program that posts a pending notification while Bramlo isn't running.
        std::string notifyProgram;
        // What keeps other copies off the data folder; it outlives the
        // controller. None where nothing does (tests of the controller).
        DataFolderHolding* dataFolder = nullptr;
    };

    // Builds what exists before launch: options, settings, updates, extra
    // buddies, the icon switcher, the registry, the system monitor, the hot key.
    explicit AppController(Environment environment);
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The start-up sequence; call once, with the application object made.
    void applicationDidFinishLaunching();

    // Opens the menu panel (a later copy of the program asks for it).
    void openMenuPanel();
    void openSettings(SettingsView::Tab tab);

    const LaunchOptions& options() const { return options_; }

private:
    struct Store {
        std::shared_ptr<ReminderRepository> reminders;
        std::shared_ptr<TodoRepository> todos;
        // None for a store that keeps nothing on disk.
        std::shared_ptr<UnsavedChanges> unsaved;
        // The data file's store; none in demo mode or when it couldn't be opened.
        std::shared_ptr<JSONFileStore> file;
    };

    // Start-up (AppController.cpp).
    void applyDeveloperSettings();
    void applyAppearance();
    Store makeStore();
    // What this copy shows follows the data file, and the file what this
    // copy holds, whatever happens to it on disk; it is written only while
    // this copy holds its folder.
    void keepDataFile(const std::shared_ptr<JSONFileStore>& file);
    void followDataFile();
    void dataFileChanged(const JSONFileStore::DiskChange& change);
    void makePeek();
    void makeCoordinator();
    void makeStatusItemAndPanel();
    void reportSetAsideDataFile();
    void reportResetSettings();
    void recordPresented(const std::vector<Uuid>& ids);
    void syncProArt();

    // Peek answers, UI refresh, tray, hot key, panel (AppControllerPeek.cpp).
    void wirePeek();
    void wireEngine();
    std::string line(const VoiceContext& context) const;
    SharedBuddyCharacter selectedCharacter() const;
    void refreshUI();
    // The tray says what the panel's summary says, from the model as it is now.
    void updateStatusItem();
    QWidget* menuContent();
    void dismissPeek();
    void welcomeContinue(bool startAtLogin);
    void quickAddSubmit(const std::string& text);
    void statusItemClicked();
    void hotKeyPressed();
    void waitForUserIfQueued();
    // A peek ended or the menu panel closed: the next waiting reminder may show.
    void presenterIsFree();
    void menuPanelHidden();
    void makeRoomForPanel();

    // System events, notification answers, settings (AppControllerSystem.cpp).
    void wireMonitor();
    void wireNotifications();
    void didWake();
    void makePermissions();
    void selectBuddy(const std::string& id);
    void previewPeek();

    // Greeting and demo launches (AppControllerGreeting.cpp).
    void greet(const std::vector<Reminder>& waiting);
    // The greeting waits, as a due reminder does, while the menu panel is
    // open or another peek is on screen, and comes out once both are gone.
    void greetWhenFree(const VoiceContext& greeting);
    void showHeldGreeting();
    bool greetingMustWait() const;
    void showGreeting(const VoiceContext& greeting);
    void greetDemo();
    // What the welcome may promise: the hot key only while Bramlo holds it.
    QuickAddRoute quickAddRoute() const;
    void scheduleDemoReminder();
    void showGallery();

    void releaseLaunchMemory();

    // Runs `action` on the main thread `seconds` from now, unless the controller is gone.
    void after(double seconds, std::function<void()> action);
    bool enabled() const { return !options_.isDemo(); }

    Environment environment_;
    // The parent of the delayed steps' timers: they die with the controller.
    std::unique_ptr<QObject> context_;

    LaunchOptions options_;
    std::shared_ptr<SettingsStore> defaults_;
    AppSettings settings_;
    std::unique_ptr<DesktopAppearance> desktopAppearance_;
    std::unique_ptr<DarkPreference> darkPreference_;
    std::unique_ptr<UpdateChecker> updates_;
    std::unique_ptr<ProArtStore> proArt_;
    std::unique_ptr<AppIconSwitcher> iconSwitcher_;
    BuddyRegistry registry_;
    std::unique_ptr<AppModel> model_;
    std::shared_ptr<ReminderEngine> engine_;
    std::unique_ptr<DeliveryCoordinator> coordinator_;
    // The peek as the coordinator sees it: busy while a peek shows or the panel is open.
    std::shared_ptr<HoldablePresenter> presenter_;
    // The launch greeting while it waits for the presenter.
    std::optional<VoiceContext> heldGreeting_;
    std::unique_ptr<PeekPanel> peekPanel_;
    std::unique_ptr<QtPeekTimer> peekTimer_;
    std::shared_ptr<PeekPanelController> peek_;
    std::unique_ptr<StatusItemController> statusItem_;
    // The tray follows every change of what the panel's summary is read from.
    std::vector<ChangeObservers::Observation> statusItemObservations_;
    std::unique_ptr<MenuPanelController> menuPanel_;
    std::shared_ptr<NotificationService> notifications_;
    std::unique_ptr<SystemMonitor> monitor_;
    std::unique_ptr<HotKey> hotKey_;
    std::unique_ptr<LaunchAtLogin> launchAtLogin_;
    // Asks the services above (start at login among them) whenever it is read.
    std::unique_ptr<PermissionsModel> permissions_;
    std::shared_ptr<DispatchAlarm> alarm_;
    // Writes changes a failed save kept in memory until they are on disk.
    std::unique_ptr<SaveRetry> saveRetry_;
    std::shared_ptr<JSONFileStore> dataFile_;
    // Why the data file couldn't be opened; said in the panel for as long as the program runs.
    std::optional<std::string> storageUnavailable_;
    // The windows come after everything their views observe and call:
    // members go in reverse order, so at Quit the views go first, while the
    // settings, the permissions and start at login are all still there.
    std::unique_ptr<SettingsWindowController> settingsWindow_;
    std::unique_ptr<UpdateWindow> updateWindow_;
    // Where an unreadable data file was moved at launch, to be reported once the model exists.
    std::optional<std::filesystem::path> setAsideDataFile_;
    // Whether its records were kept with their damaged characters marked.
    bool dataFileHadDamagedCharacters_ = false;
    // Every gallery stays until the program ends; the last one made is the current one.
    std::vector<std::unique_ptr<GalleryWindow>> galleryWindows_;
    GalleryWindow* galleryWindow_ = nullptr;
};

} // namespace bramlo
