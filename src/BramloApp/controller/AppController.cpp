// Construction and the start-up sequence.

#include "BramloApp/controller/AppController.h"

#include "AppCore/AppModel.h"
#include "AppCore/DataFolderHolding.h"
#include "AppCore/DeliveryCoordinator.h"
#include "AppCore/DemoData.h"
#include "AppCore/DeveloperSettings.h"
#include "AppCore/HoldablePresenter.h"
#include "AppCore/Log.h"
#include "AppCore/SaveRetry.h"
#include "AppCore/SettingsStore.h"
#include "BramloApp/gallery/GalleryWindow.h"
#include "BramloApp/menu/MenuPanelController.h"
#include "BramloApp/menu/MenuPanelView.h"
#include "BramloApp/peek/PeekPanel.h"
#include "BramloApp/peek/PeekPanelController.h"
#include "BramloApp/settings/PermissionGuide.h"
#include "BramloApp/settings/SettingsWindowController.h"
#include "BramloApp/settings/UpdateView.h"
#include "BramloApp/settings/UpdateWindow.h"
#include "BuddyCore/BuddyAnimator.h"
#include "BuddyCore/qt/QtFrameClock.h"
#include "BuddyRender/BuddyCanvas.h"
#include "BuddyRender/RenderMode.h"
#include "DesignSystem/Appearance.h"
#include "Online/ProArtStore.h"
#include "Online/UpdateChecker.h"
#include "Persistence/InMemoryStore.h"
#include "Persistence/JSONFileStore.h"
#include "Persistence/StoreLocation.h"
#include "Persistence/UnavailableStore.h"
#include "Platform/linux/AppIconSwitcher.h"
#include "Platform/linux/DarkPreference.h"
#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/DispatchAlarm.h"
#include "Platform/linux/HotKey.h"
#include "Platform/linux/LaunchAtLogin.h"
#include "Platform/linux/NotificationService.h"
#include "Platform/linux/StatusItemController.h"
#include "Platform/linux/SystemMonitor.h"
#include "Platform/linux/XdgAutostartEntry.h"
#include "Reminders/ReminderEngine.h"
#include "Support/PosixFileSystem.h"
#include "Support/ReasonFirst.h"
#include "Support/ZonedCalendar.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>
#include <QTimer>

#include <random>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace bramlo {
namespace {

// The desktop's stated scheme, in the design system's terms; none without one.
std::optional<ColorScheme> schemeOf(DesktopAppearance::ColorScheme scheme) {
    switch (scheme) {
    case DesktopAppearance::ColorScheme::dark: return ColorScheme::dark;
    case DesktopAppearance::ColorScheme::light: return ColorScheme::light;
    case DesktopAppearance::ColorScheme::noPreference: break;
    }
    return std::nullopt;
}

std::unique_ptr<ProArtStore> makeProArtStore() {
    try {
        return std::make_unique<ProArtStore>(ProArtStore::Environment{});
    } catch (const std::exception& error) {
        // No data folder at all: the three extra buddies draw from the program's own images.
        Log::app().error("Extra buddies unavailable: %{public}s", error.what());
        return nullptr;
    }
}

UpdateChecker::Environment updateEnvironment() { return UpdateChecker::Environment{}; }

// Said for as long as the program runs: the user must not type on believing
// anything is kept.
std::string unavailableText(std::string reason) {
    std::string text = "Storage unavailable — changes won't be saved.";
    if (reason.empty()) return text;
    if (reason.back() != '.') reason += '.';
    return text + " " + reason;
}

// Said alike for a damaged file found at start-up and one found while running.
std::string setAsideText(const std::string& name) {
    return "Your reminders file couldn't be read. It was set aside as " + name + ".";
}

} // namespace

AppController::AppController(Environment environment)
    : environment_(std::move(environment)), context_(std::make_unique<QObject>()), options_(environment_.arguments),
      defaults_(std::make_shared<SettingsStore>(SettingsStore::defaultFile(), environment_.arguments)),
      settings_(defaults_), desktopAppearance_(std::make_unique<DesktopAppearance>()),
      darkPreference_(std::make_unique<DarkPreference>([] { return Appearance::shared().isDark(); })),
      updates_(std::make_unique<UpdateChecker>(defaults_, updateEnvironment())), proArt_(makeProArtStore()),
      iconSwitcher_(std::make_unique<AppIconSwitcher>(*darkPreference_)), registry_(BuddyRoster::registry()),
      hotKey_(std::make_unique<HotKey>()), settingsWindow_(std::make_unique<SettingsWindowController>()),
      updateWindow_(std::make_unique<UpdateWindow>([] { QCoreApplication::quit(); })) {
    updates_->setPresenter(updateWindow_.get());
}

AppController::~AppController() {
    if (environment_.dataFolder) environment_.dataFolder->onChanged = nullptr;
    // Quit and the signals of a logout both come this way. The file is
    // written whenever it isn't what the panel showed (removed, emptied since
    // the last change), and changes a full or locked disk kept in memory get
    // one last chance; what still can't go into the data file goes beside it.
    if (dataFile_) followDataFile();
    if (saveRetry_ && !saveRetry_->saveBeforeQuit() && dataFile_) {
        if (const auto beside = dataFile_->keepUnsavedBeside())
            Log::app().error("The changes that couldn't be saved are kept in %{public}s", beside->string());
    }
    // What the panel showed last, to set beside what the next start finds.
    if (engine_ && model_)
        Log::app().info("Ending: %ld reminders, %ld todos", engine_->reminders().size(), model_->todos()->size());
    // The monitor's watches and the away poll call back into services that go before it.
    if (monitor_) monitor_->stop();
    // The coordinator shares the peek controller, which drives the panel and
    // timer declared before it: both must go before those do.
    coordinator_.reset();
    presenter_.reset();
    peek_.reset();
}

void AppController::after(double seconds, std::function<void()> action) {
    QTimer::singleShot(static_cast<int>(seconds * 1000), context_.get(), std::move(action));
}

void AppController::applicationDidFinishLaunching() {
    applyAppearance();
    // The tray icon first: it is all the user sees of a launch, and nothing
    // below needs it until the panel is wired to its click.
    statusItem_ = std::make_unique<StatusItemController>(*darkPreference_);
    // Right after it the system monitor, which waits on the session manager's
    // answers before it can watch anything.
    monitor_ = std::make_unique<SystemMonitor>(*desktopAppearance_);
    applyDeveloperSettings();
    iconSwitcher_->apply(*settings_.appIcon());

    NotificationService::Options notificationOptions;
    notificationOptions.enabled = enabled();
    notificationOptions.notifyProgram = environment_.notifyProgram;
    notifications_ = std::make_shared<NotificationService>(std::move(notificationOptions));

    launchAtLogin_ = std::make_unique<LaunchAtLogin>(enabled(), XdgAutostartEntry::forThisProgram());
    launchAtLogin_->refresh();

    const Store store = makeStore();
    alarm_ = std::make_shared<DispatchAlarm>();
    engine_ = std::make_shared<ReminderEngine>(store.reminders, alarm_, notifications_, [] { return Date::now(); });
    engine_->focusModeEnabled = *settings_.focusModeEnabled();
    model_ = std::make_unique<AppModel>(engine_, store.todos);
    if (store.unsaved) {
        model_->watchUnsavedChanges(store.unsaved);
        saveRetry_ = std::make_unique<SaveRetry>(store.unsaved, std::make_shared<DispatchAlarm>(),
                                                 [] { return Date::now(); });
    }
    if (storageUnavailable_) model_->setStorageUnavailable(*storageUnavailable_);
    if (store.file) keepDataFile(store.file);

    makePeek();
    makeCoordinator();
    wirePeek();
    wireEngine();
    makeStatusItemAndPanel();
    makePermissions();

    hotKey_->setOnPress([this] { hotKeyPressed(); });
    hotKey_->registerKey();
    wireNotifications();
    wireMonitor();

    std::vector<Reminder> waiting;
    std::optional<std::string> startError;
    try {
        waiting = engine_->start();
    } catch (const std::exception& error) {
        startError = std::string("Couldn't load reminders: ") + error.what();
        model_->setLastError(startError);
    }
    model_->loadTodos();
    if (startError && !model_->commandError()) model_->setLastError(startError);
    reportSetAsideDataFile();
    reportResetSettings();
    refreshUI();

    if (enabled()) monitor_->requestFocusAccess();
    // Asynchronous: the answer arrives while the greeting is already on its way.
    notifications_->refreshAuthorization();
    greet(waiting);
    syncProArt();
    if (enabled()) updates_->start();

    Log::app().info("Launched: %ld reminders, %ld todos, waiting %ld", engine_->reminders().size(),
                    model_->todos()->size(), waiting.size());
    releaseLaunchMemory();
}

// Launch reads the whole data file and parses it into a tree, then frees both;
// glibc keeps freed memory for later use, so a large file would stay resident
// for the life of the program. Given back once the launch's first turn is over.
void AppController::releaseLaunchMemory() {
#ifdef __GLIBC__
    after(0, [] { malloc_trim(0); });
#endif
}

void AppController::applyAppearance() {
    Appearance& appearance = Appearance::shared();
    if (options_.appearance) {
        appearance.setColorSchemePreference(*options_.appearance == "dark" ? ColorScheme::dark : ColorScheme::light);
    } else {
        appearance.setColorSchemePreference(schemeOf(desktopAppearance_->colorScheme()));
        QObject::connect(desktopAppearance_.get(), &DesktopAppearance::colorSchemeChanged, context_.get(),
                         [](DesktopAppearance::ColorScheme scheme) {
                             Appearance::shared().setColorSchemePreference(schemeOf(scheme));
                         });
    }
    appearance.setReduceMotion(desktopAppearance_->reduceMotion());
    QObject::connect(desktopAppearance_.get(), &DesktopAppearance::reduceMotionChanged, context_.get(),
                     [](bool reduce) { Appearance::shared().setReduceMotion(reduce); });
    // The tray's and the window icon's colours follow the scheme the views use.
    QObject::connect(&appearance, &Appearance::colorSchemeChanged, context_.get(),
                     [this] { darkPreference_->changed(); });
}

void AppController::applyDeveloperSettings() {
    if (const auto fps = DeveloperSettings::maxFramesPerSecond(*defaults_)) BuddyAnimator::setMaxFramesPerSecond(*fps);
    if (const auto raw = DeveloperSettings::renderMode(*defaults_)) {
        if (const auto mode = fromRawValue<RenderMode>(*raw)) BuddyCanvas::setRenderMode(*mode);
    }
}

AppController::Store AppController::makeStore() {
    if (options_.isDemo()) {
        const Date now = Date::now();
        auto demo = std::make_shared<InMemoryStore>(DemoData::reminders(now), DemoData::todos(now));
        return {demo, demo, nullptr, nullptr};
    }
    try {
        const auto url = StoreLocation::url("Bramlo.json", true, *PosixFileSystem::shared());
        auto file = std::make_shared<JSONFileStore>(url);
        setAsideDataFile_ = file->movedAsideTo();
        dataFileHadDamagedCharacters_ = file->hadDamagedCharacters();
        return {file, file, file, file};
    } catch (const std::exception& error) {
        Log::app().error("Storage unavailable: %{public}s", error.what());
        storageUnavailable_ = unavailableText(reasonFirst(error));
        // Changes are refused with the reason, not kept until Quit drops them.
        auto unavailable = std::make_shared<UnavailableStore>(*storageUnavailable_);
        return {unavailable, unavailable, nullptr, nullptr};
    }
}

void AppController::keepDataFile(const std::shared_ptr<JSONFileStore>& file) {
    dataFile_ = file;
    DataFolderHolding* folder = environment_.dataFolder;
    if (!folder) return;
    file->setWriteGuard([folder]() -> std::optional<JSONFileStore::WriteRefusal> {
        std::optional<std::string> refusal = folder->confirmHeld();
        if (!refusal) return std::nullopt;
        return JSONFileStore::WriteRefusal{std::move(*refusal), folder->isLostForGood()};
    });
    // Told in the middle of the store's operation (a change of the user's
    // may meet another program's file): acted on once it is over.
    file->onDiskChange = [this](const JSONFileStore::DiskChange& change) {
        after(0, [this, change] { dataFileChanged(change); });
    };
    folder->onChanged = [this] { followDataFile(); };
}

// What the panel shows is what the next start shows: a data file deleted,
// emptied or cut short under the running copy is written again at once, not
// at the next change, which may never come before a logout; one another
// program wrote is shown once its writer is done with it.
void AppController::followDataFile() {
    if (const std::optional<double> wait = dataFile_->followDisk()) after(*wait, [this] { followDataFile(); });
}

void AppController::dataFileChanged(const JSONFileStore::DiskChange& change) {
    const std::string file = dataFile_->url().string();
    if (change.written)
        Log::app().info("The data file %{public}s didn't hold what Bramlo shows (removed, emptied, cut short or "
                        "still to be saved); it is written again",
                        file);
    if (change.adopted) {
        model_->reload();
        Log::app().info("The data file %{public}s was written by another program; it is shown as it is now: "
                        "%ld reminders, %ld todos",
                        file, engine_->reminders().size(), model_->todos()->size());
    }
    std::optional<std::string> text;
    if (change.keptBeside) {
        Log::app().error("Another program's data file arrived while this copy held changes it lacks; this copy's "
                         "are kept in %{public}s",
                         change.keptBeside->string());
        text = "Another program changed your reminders file while this copy had changes it doesn't have. Its "
               "reminders are shown now; this copy's were kept as " +
               change.keptBeside->filename().string() + ".";
    }
    if (change.othersKeptAt) {
        Log::app().error("Another program's data file arrived while this copy saved; it is kept in %{public}s",
                         change.othersKeptAt->string());
        text = "Another program wrote your reminders file while this copy saved. Its file was kept as " +
               change.othersKeptAt->filename().string() + ".";
    }
    if (change.setAside) {
        Log::app().error("The data file was found damaged and was moved to %{public}s", change.setAside->string());
        text = setAsideText(change.setAside->filename().string());
    }
    if (text) model_->setLastError(std::move(text));
}

// A damaged data file is set aside silently by the store; the user should learn
// where it went rather than find an empty list.
void AppController::reportSetAsideDataFile() {
    if (!setAsideDataFile_) return;
    const std::string name = setAsideDataFile_->filename().string();
    if (dataFileHadDamagedCharacters_) {
        Log::app().error("The data file had damaged characters, now marked with U+FFFD; the original was moved to "
                         "%{public}s",
                         setAsideDataFile_->string());
        if (!model_->commandError())
            model_->setLastError("Your reminders file had damaged characters, now shown as \uFFFD. "
                                 "The original was set aside as " +
                                 name + ".");
        return;
    }
    Log::app().error("The data file couldn't be read and was moved to %{public}s", setAsideDataFile_->string());
    if (!model_->commandError())
        model_->setLastError(setAsideText(name));
}

// Told once, like the data file's: the user's choices are gone from view, and
// the log is no place to learn that.
void AppController::reportResetSettings() {
    if (!defaults_->wasReset() || model_->commandError()) return;
    std::string text = "Your settings file couldn't be read, so the defaults are used.";
    if (const auto& reason = defaults_->keptUnreadable()) {
        // Said first: the panel shows one line, and this is what to act on.
        text = "Your settings file couldn't be read (" + *reason +
               "), so the defaults are used. It is left as it is, and changes to the settings won't be saved.";
    }
    if (const auto& aside = defaults_->movedAsideTo())
        text += " It was set aside as " + aside->filename().string() + ".";
    model_->setLastError(text);
}

void AppController::makePeek() {
    peekPanel_ = std::make_unique<PeekPanel>();
    peekPanel_->setWindowRole(peekPanel_->objectName());
    peekTimer_ = std::make_unique<QtPeekTimer>();
    auto random = std::make_shared<std::mt19937_64>(std::random_device{}());
    PeekPanelController::Environment environment{
        [] { return std::make_unique<QtFrameClock>(); },
        [] { return Date::now(); },
        [](Date instant) { return ZonedCalendar::current().hour(instant); },
        [random](std::uint64_t bound) { return bound == 0 ? 0 : (*random)() % bound; },
    };
    peek_ = std::make_shared<PeekPanelController>(selectedCharacter(), settings_, monitor_->reduceMotion(), *peekPanel_,
                                                  *peekTimer_, std::move(environment));
}

void AppController::makeCoordinator() {
    auto context = [this] {
        return DeliveryContext{*settings_.focusModeEnabled(), monitor_->systemFocusActive(),
                               monitor_->focusStatusKnown(), monitor_->isScreenLocked(), monitor_->idleSeconds()};
    };
    auto markPresented = [this](const std::vector<Uuid>& ids) { recordPresented(ids); };
    // While the menu panel is open, reminders wait: a peek would take it away
    // with whatever the user was typing. Its closing lets them out.
    // The first-run welcome waits for no time: a reminder due meanwhile takes
    // its place, and it comes back once the reminders are over.
    presenter_ = std::make_shared<HoldablePresenter>(
        peek_, [this] { return menuPanel_ && menuPanel_->isOpen(); },
        [this] { return peek_->showsUnansweredWelcome(); });
    presenter_->onGiveWay = [this] {
        Log::peek().info("The welcome steps aside for a due reminder");
        heldGreeting_ = VoiceContext::welcome();
    };
    coordinator_ = std::make_unique<DeliveryCoordinator>(presenter_, notifications_, context, markPresented);
}

// A refusal leaves the reminders unrecorded: they may be presented again
// later, which is better than losing one.
void AppController::recordPresented(const std::vector<Uuid>& ids) {
    try {
        engine_->markPresented(ids);
    } catch (const std::exception& error) {
        Log::app().error("Couldn't record %ld reminder(s) as shown: %{public}s", ids.size(), error.what());
    }
}

void AppController::makeStatusItemAndPanel() {
    menuPanel_ = std::make_unique<MenuPanelController>([this] { return statusItem_->buttonScreenFrame(); },
                                                       [this] { return menuContent(); });
    menuPanel_->panel().setWindowRole(menuPanel_->panel().objectName());
    statusItem_->setOnClick([this] { statusItemClicked(); });
    // Not only after the engine's changes: the panel's own to-do commands and
    // the storage's state change what the tray says too.
    statusItemObservations_.push_back(model_->overdue().watch([this] { updateStatusItem(); }));
    statusItemObservations_.push_back(model_->upcoming().watch([this] { updateStatusItem(); }));
    statusItemObservations_.push_back(model_->todos().watch([this] { updateStatusItem(); }));
    statusItemObservations_.push_back(model_->storageState().watch([this] { updateStatusItem(); }));
    updateStatusItem();
    QObject::connect(&menuPanel_->panel(), &MenuPanelWindow::shown, [this] { statusItem_->setToolTipShown(false); });
    QObject::connect(&menuPanel_->panel(), &MenuPanelWindow::hidden, [this] { statusItem_->setToolTipShown(true); });
    QObject::connect(&menuPanel_->panel(), &MenuPanelWindow::hidden, context_.get(), [this] { menuPanelHidden(); });
    QObject::connect(
        &menuPanel_->panel(), &MenuPanelWindow::shown, context_.get(), [this] { makeRoomForPanel(); },
        Qt::QueuedConnection);
}

void AppController::syncProArt() {
    if (proArt_) proArt_->syncOncePerLaunch();
}

// A peek that has the keyboard gives it back before the panel opens, to the
// window that had it before. The panel is a pop-up that holds the keyboard by
// a grab and closes once the keyboard leaves the program, so the keyboard
// must not move after it has opened. Under a window manager it would: the
// manager still counts the peek as focused (focus moved during a grab doesn't
// tell it otherwise), and as the peek steps aside it hands the keyboard to
// another window. Given back first, the keyboard is where the manager thinks
// it is, the panel takes the keys by its grab, and once it closes they go on
// to that window, as after any pop-up.
void AppController::openMenuPanel() {
    if (!menuPanel_) return;
    peek_->giveKeyboardBack();
    // Not a click on the tray icon: the pointer is no stand-in for where the
    // icon is (it may be on the peek's Open button), so the panel hangs from
    // where the icon was last seen, else by the desktop panel's edge.
    menuPanel_->open();
}

} // namespace bramlo
