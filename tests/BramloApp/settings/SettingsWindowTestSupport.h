/*
 * Gives each settings-window test fresh state: a settings store in its own temporary folder, start
 * at login backed by a fake registry, and a permissions model whose sources read fields the test
 * can set. Members are built in declaration order, so everything `permissionSources()` captures
 * exists before `permissions` is made. `makeView` builds the real view with callbacks that only
 * count calls or record them. The free helpers find named children and click them.
 */
#pragma once

// What the tests of the settings and update windows share: live settings in a
// temporary file, start at login over an in-memory registry, a permissions
// model over chosen states, the program's four buddies, and helpers to click.

#include "AppCore/AppSettings.h"
#include "BramloApp/settings/PermissionGuide.h"
#include "BramloApp/settings/SettingsView.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "characters/BuddyRoster/BuddyRoster.h"
#include "DesignSystem/Appearance.h"
#include "Platform/linux/LaunchAtLogin.h"
#include "TestSupport/FakeLoginItemRegistry.h"
#include "TestSupport/FakeMail.h"
#include "TestSupport/TemporaryFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bramlo::testing {

class SettingsWindowTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // The store's file lives inside `folder`, which is declared first so the folder exists before
    // the store does.
    std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStore>(folder / "settings.json");
    AppSettings settings{store};
    std::shared_ptr<FakeLoginItemRegistry> registry = std::make_shared<FakeLoginItemRegistry>();
    std::unique_ptr<LaunchAtLogin> launchAtLogin = std::make_unique<LaunchAtLogin>(true, registry);

    NotificationAccess notificationAccess = NotificationAccess::allowed;
    FocusAccess focusAccess = FocusAccess::readable;
    // Counts each read of the notification source, so a test can tell how often the model asked
    // again.
    int permissionRefreshes = 0;
    // Built after `notificationAccess`, `focusAccess` and `launchAtLogin`, because its sources
    // read them from the first call.
    std::unique_ptr<PermissionsModel> permissions = std::make_unique<PermissionsModel>(permissionSources());

    std::vector<SharedBuddyCharacter> buddies = BuddyRoster::registry().characters();
    std::vector<std::string> selectedBuddies;
    int updateChecks = 0;
    int previews = 0;
    FakeMail mail;

    // Runs in the constructor, so the decoder is in place before any test body builds a view that
    // draws artwork.
    SettingsWindowTest() { installQtArtworkDecoder(); }
    // `Appearance::shared()` outlives the test, so a test that switches the scheme would otherwise
    // leave it switched for the next one.
    void TearDown() override { Appearance::shared().setColorSchemePreference(ColorScheme::light); }

    PermissionsModel::Sources permissionSources() {
        PermissionsModel::Sources sources;
        sources.notifications = [this] {
            ++permissionRefreshes;
            return notificationAccess;
        };
        sources.focus = [this] { return focusAccess; };
        sources.startAtLogin = [this] {
            // The four statuses map one to one; `unavailable` breaks out to the return below,
            // which also catches any value outside the switch.
            switch (launchAtLogin->status()) {
            case LaunchAtLogin::Status::enabled: return StartAtLoginStatus::enabled;
            case LaunchAtLogin::Status::disabled: return StartAtLoginStatus::disabled;
            case LaunchAtLogin::Status::needsApproval: return StartAtLoginStatus::needsApproval;
            case LaunchAtLogin::Status::unavailable: break;
            }
            return StartAtLoginStatus::unavailable;
        };
        // These three forward to `launchAtLogin`, so the model's actions land on the fake
        // registry.
        sources.refreshStartAtLogin = [this] { launchAtLogin->refresh(); };
        sources.turnOnStartAtLogin = [this] { launchAtLogin->set(true); };
        sources.openStartupSettings = [this] { launchAtLogin->openSystemSettings(); };
        return sources;
    }

    // The view as the program builds it; the stored buddy speaks and waves.
    std::unique_ptr<SettingsView> makeView(SettingsView::Tab tab = SettingsView::Tab::general,
                                           HotKeyStatus hotKey = HotKeyStatus::active(),
                                           std::string trigger = "Alt+Space") {
        SettingsView::Callbacks callbacks;
        // Records each choice and stores it, so a later read of `selectedBuddyID()` returns the
        // picked buddy.
        callbacks.onSelectBuddy = [this](const std::string& id) {
            selectedBuddies.push_back(id);
            settings.setSelectedBuddyID(id);
        };
        callbacks.onCheckUpdates = [this] { ++updateChecks; };
        callbacks.onPreviewPeek = [this] { ++previews; };
        // Dereferences the stored ID, so it requires that the settings already hold a selected
        // buddy.
        const auto character = BuddyRoster::registry().resolve(*settings.selectedBuddyID());
        return std::make_unique<SettingsView>(settings, *launchAtLogin, *permissions, hotKey, trigger, character,
                                              buddies, callbacks, tab, mail.mail());
    }
};

// The child of `parent` with this object name; fails the test when missing.
template <typename Widget>
Widget* child(const QObject& parent, const char* name) {
    // `findChild` searches every level below `parent`, not only direct children.
    auto* found = parent.findChild<Widget*>(QString::fromUtf8(name));
    // EXPECT rather than ASSERT: the test goes on, and the caller receives nullptr.
    EXPECT_NE(found, nullptr) << "no child named " << name;
    return found;
}

inline void click(QWidget* widget, QPoint at = {}) {
    // A null point means "no point given", so the click lands in the centre; a widget 100x40 is
    // clicked at (50,20). An explicit (0,0) is also null and is therefore clicked at the centre
    // too.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

} // namespace bramlo::testing
