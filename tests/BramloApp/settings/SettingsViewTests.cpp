// The settings window's General tab, tab bar and window owner, offscreen: the
// controls write into AppSettings and LaunchAtLogin and follow them back.

#include "SettingsWindowTestSupport.h"

#include "BramloApp/settings/AboutTab.h"
#include "BramloApp/settings/GeneralTab.h"
#include "BramloApp/settings/MoreBuddiesView.h"
#include "BramloApp/settings/PermissionsView.h"
#include "BramloApp/settings/SegmentedPicker.h"
#include "BramloApp/settings/SettingsSwitch.h"
#include "BramloApp/settings/SettingsWindowController.h"
#include "BuddyRender/BuddyCanvas.h"
#include "Online/AppVersion.h"
#include "TestSupport/TimeScale.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>

namespace bramlo::testing {
namespace {

// The view is shown on its own, without a controller, which is enough for clicks and signals.
TEST_F(SettingsWindowTest, GeneralControlsWriteThroughToTheSettingsFile) {
    auto view = makeView();
    view->show();

    auto* personality = child<SegmentedPicker>(*view, "BramloPersonalityPicker");
    // Segment 0 is calm, segment 1 playful.
    click(personality, personality->segmentRect(0).center());
    EXPECT_EQ(*settings.personality(), Personality::calm);
    click(personality, personality->segmentRect(1).center());
    EXPECT_EQ(*settings.personality(), Personality::playful);

    // Shown Left, Bottom, Right; stored by the edge's own name.
    auto* edge = child<SegmentedPicker>(*view, "BramloPeekEdgePicker");
    // In Left, Bottom, Right order, segment 1 is bottom.
    click(edge, edge->segmentRect(1).center());
    EXPECT_EQ(*settings.peekEdge(), PeekEdge::bottom);
    click(edge, edge->segmentRect(0).center());
    EXPECT_EQ(*settings.peekEdge(), PeekEdge::left);

    auto* icon = child<QComboBox>(*view, "BramloAppIconPicker");
    ASSERT_EQ(icon->count(), 3);
    EXPECT_EQ(icon->itemText(0), "Match system");
    // activated is the signal a user's choice sends; setCurrentIndex wouldn't send it. Index 2 is
    // Dark.
    emit icon->activated(2);
    EXPECT_EQ(*settings.appIcon(), AppIconStyle::dark);

    auto* focus = child<SettingsSwitch>(*view, "BramloFocusMode");
    // Reads the value first, so the check holds whatever the switch starts at.
    const bool focusBefore = *settings.focusModeEnabled();
    click(focus);
    EXPECT_EQ(*settings.focusModeEnabled(), !focusBefore);
    EXPECT_EQ(focus->isChecked(), !focusBefore);

    // Everything reached the file, not just the object.
    const SettingsStore reread(folder / "settings.json");
    EXPECT_EQ(reread.string(AppSettings::Key::personality), "playful");
    EXPECT_EQ(reread.string(AppSettings::Key::peekEdge), "left");
    EXPECT_EQ(reread.string(AppSettings::Key::appIcon), "dark");
    EXPECT_EQ(reread.boolean(AppSettings::Key::focusMode), !focusBefore);

    // previews and updateChecks count the actions; one click each must reach each exactly once.
    click(child<QAbstractButton>(*view, "BramloPreviewPeek"));
    click(child<QAbstractButton>(*view, "BramloCheckUpdates"));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(updateChecks, 1);
}

TEST_F(SettingsWindowTest, TheAppIconListShowsEveryEntryWhole) {
    SettingsWindowController controller;
    controller.show(makeView().release());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window(), scaledTimeout(15000)));
    auto* icon = child<QComboBox>(*controller.window(), "BramloAppIconPicker");
    // The popup is a window of its own, so it is waited for until shown and its viewport has its
    // width.
    icon->showPopup();
    QAbstractItemView* list = icon->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), scaledTimeout(15000)));
    for (int row = 0; row < icon->count(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        // An entry whose size hint is wider than the viewport would be cut or elided.
        EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(index).width())
            << icon->itemText(row).toStdString();
    }
    icon->hidePopup();
}

// The box was drawn white in a dark window: its style sheet had settled its
// colours before it joined the window.
TEST_F(SettingsWindowTest, TheAppIconBoxTakesTheWindowsColoursInEitherScheme) {
    // Dark is chosen before the window is built, the case where the box's colours settled too
    // early.
    Appearance::shared().setColorSchemePreference(ColorScheme::dark);
    SettingsWindowController controller;
    controller.show(makeView().release());
    auto* icon = child<QComboBox>(*controller.window(), "BramloAppIconPicker");
    // Dark, light, dark checks both directions and a return.
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light, ColorScheme::dark}) {
        Appearance::shared().setColorSchemePreference(scheme);
        for (const auto role : {QPalette::Button, QPalette::ButtonText}) {
            // Compared by colour name, so a failure shows the two hex values.
            EXPECT_EQ(icon->palette().color(role).name().toStdString(),
                      controller.window()->palette().color(role).name().toStdString())
                << (scheme == ColorScheme::dark ? "dark " : "light ") << role;
        }
    }
}

TEST_F(SettingsWindowTest, ControlsFollowChangesMadeElsewhere) {
    // Set before the view exists, so the view must read it when built.
    settings.setPersonality(Personality::playful);
    auto view = makeView();
    view->show();
    auto* sample = child<QLabel>(*view, "BramloPersonalitySample");
    // Resolves the selected buddy as the tab does, to compute the expected sample line.
    const auto character = BuddyRoster::registry().resolve(*settings.selectedBuddyID());
    EXPECT_EQ(sample->text(), GeneralTab::sampleLine(*character, Personality::playful));

    // Changed after the view exists: the picker and the sample must follow.
    settings.setPersonality(Personality::calm);
    EXPECT_EQ(child<SegmentedPicker>(*view, "BramloPersonalityPicker")->currentIndex(), 0);
    EXPECT_EQ(sample->text(), GeneralTab::sampleLine(*character, Personality::calm));
    // Without different lines the check above would pass with no update at all.
    EXPECT_NE(GeneralTab::sampleLine(*character, Personality::calm),
              GeneralTab::sampleLine(*character, Personality::playful));

    settings.setPeekEdge(PeekEdge::right);
    // Right is index 2 in Left, Bottom, Right order.
    EXPECT_EQ(child<SegmentedPicker>(*view, "BramloPeekEdgePicker")->currentIndex(), 2);
    settings.setAppIcon(AppIconStyle::light);
    // Light is index 1: 0 is Match system and 2 is Dark.
    EXPECT_EQ(child<QComboBox>(*view, "BramloAppIconPicker")->currentIndex(), 1);
    // Both directions, since the switch may already be in one of them.
    settings.setFocusModeEnabled(true);
    EXPECT_TRUE(child<SettingsSwitch>(*view, "BramloFocusMode")->isChecked());
    settings.setFocusModeEnabled(false);
    EXPECT_FALSE(child<SettingsSwitch>(*view, "BramloFocusMode")->isChecked());
}

TEST_F(SettingsWindowTest, StartAtLoginSwitchShowsEveryStatus) {
    struct Case {
        LoginItemState state;
        bool enabled; // LaunchAtLogin offered at all
        bool on;
        bool switchEnabled;
        bool approvalRow;
    };
    // requiresApproval counts as on and adds the approval row; with LaunchAtLogin not offered, the
    // switch is off and disabled.
    const Case cases[] = {
        {LoginItemState::enabled, true, true, true, false},
        {LoginItemState::notRegistered, true, false, true, false},
        {LoginItemState::requiresApproval, true, true, true, true},
        {LoginItemState::notRegistered, false, false, false, false},
    };
    for (const auto& c : cases) {
        registry->current = c.state;
        // Each case builds its own LaunchAtLogin over the shared registry, offered or not.
        launchAtLogin = std::make_unique<LaunchAtLogin>(c.enabled, registry);
        auto view = makeView();
        view->show();
        SCOPED_TRACE(static_cast<int>(launchAtLogin->status()));
        auto* toggle = child<SettingsSwitch>(*view, "BramloStartAtLogin");
        EXPECT_EQ(toggle->isChecked(), c.on);
        EXPECT_EQ(toggle->isEnabled(), c.switchEnabled);
        // isVisible holds only because the view was shown.
        EXPECT_EQ(child<QWidget>(*view, "BramloLoginApproval")->isVisible(), c.approvalRow);
    }
}

TEST_F(SettingsWindowTest, StartAtLoginSwitchReachesLaunchAtLoginAndShowsFailures) {
    registry->current = LoginItemState::notRegistered;
    // refresh() makes launchAtLogin take the notRegistered state set just above.
    launchAtLogin->refresh();
    auto view = makeView();
    view->show();
    auto* toggle = child<SettingsSwitch>(*view, "BramloStartAtLogin");

    click(toggle);
    EXPECT_EQ(launchAtLogin->status(), LaunchAtLogin::Status::enabled);
    EXPECT_EQ(registry->current, LoginItemState::enabled);
    EXPECT_TRUE(toggle->isChecked());

    // A change the system refuses leaves the switch where the state is.
    registry->failure = "The autostart folder is read-only";
    click(toggle);
    EXPECT_EQ(launchAtLogin->status(), LaunchAtLogin::Status::enabled);
    // The refused change leaves an error behind in lastError().
    EXPECT_TRUE(launchAtLogin->lastError().has_value());
    EXPECT_TRUE(toggle->isChecked());

    registry->failure.reset();
    click(toggle);
    EXPECT_EQ(registry->current, LoginItemState::notRegistered);
    EXPECT_FALSE(toggle->isChecked());

    // Changed elsewhere (the welcome answer): the switch follows.
    launchAtLogin->set(true);
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(SettingsWindowTest, ShortcutRowShowsTheHotKeyStatus) {
    struct Case {
        HotKeyStatus status;
        bool active;
        bool warning;
    };
    for (const auto& c : {Case{HotKeyStatus::active(), true, false}, Case{HotKeyStatus::taken(), false, true},
                          Case{HotKeyStatus::failed(-9), false, false}}) {
        auto view = makeView(SettingsView::Tab::general, c.status);
        view->show();
        auto* dot = child<QWidget>(*view, "BramloShortcutStatus");
        EXPECT_EQ(dot->accessibleName(), c.active ? "Active" : "Not active");
        // findChild rather than child, since in two cases the label is expected to be absent.
        auto* warning = view->findChild<QLabel*>(QStringLiteral("BramloShortcutTaken"));
        EXPECT_EQ(warning != nullptr, c.warning);
        if (warning) {
            EXPECT_TRUE(warning->text().contains("Alt+Space"));
            EXPECT_TRUE(warning->text().contains("window menu"));
        }
    }
    // A trigger the desktop chose through its portal is the one shown.
    auto view = makeView(SettingsView::Tab::general, HotKeyStatus::active(), "Ctrl+Alt+B");
    EXPECT_EQ(child<QLabel>(*view, "BramloShortcutTrigger")->text(), "Ctrl+Alt+B");
}

TEST_F(SettingsWindowTest, TabsSwitchByTheBarAndStartWhereAsked) {
    auto view = makeView(SettingsView::Tab::buddies);
    view->show();
    auto* pages = view->findChild<QStackedWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(view->tab(), SettingsView::Tab::buddies);
    EXPECT_EQ(pages->currentWidget(), static_cast<QWidget*>(view->buddiesTab()));
    // 620×470 is the size the window is expected to have.
    EXPECT_EQ(view->size(), QSize(620, 470));

    auto* bar = view->tabBar();
    // Segment 2 is About.
    click(bar, bar->segmentRect(2).center());
    EXPECT_EQ(view->tab(), SettingsView::Tab::about);
    EXPECT_EQ(pages->currentWidget(), static_cast<QWidget*>(view->about()));
    click(bar, bar->segmentRect(0).center());
    EXPECT_EQ(pages->currentWidget(), static_cast<QWidget*>(view->general()));
    // From General the Right arrow moves the bar to Buddies.
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(view->tab(), SettingsView::Tab::buddies);
}

TEST_F(SettingsWindowTest, TheTabKeysOfAnyTabbedWindowSwitchTabsFromAnywhereWithTheKeyboardOnTheTab) {
    SettingsWindowController controller;
    controller.show(makeView(SettingsView::Tab::general).release());
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller.window(), scaledTimeout(15000)));
    auto* view = static_cast<SettingsView*>(controller.content());
    auto* bar = view->tabBar();
    // Start inside the page, away from the tab bar.
    child<QWidget>(*view, "BramloPreviewPeek")->setFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        SettingsView::Tab tab;
    };
    // Each case starts where the one before left: Ctrl+Tab and Ctrl+PageDown step forward,
    // Ctrl+Shift+Backtab and Ctrl+PageUp back, wrapping at both ends; the last case, plain Left,
    // works only because the keyboard is then on the bar.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, SettingsView::Tab::buddies},
        {Qt::Key_PageDown, Qt::ControlModifier, SettingsView::Tab::about},
        {Qt::Key_Tab, Qt::ControlModifier, SettingsView::Tab::general}, // round to the first
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, SettingsView::Tab::about},
        {Qt::Key_PageUp, Qt::ControlModifier, SettingsView::Tab::buddies},
        {Qt::Key_Left, Qt::NoModifier, SettingsView::Tab::general},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // Sent to whatever holds the keyboard, as a user's key would go.
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(view->tab(), c.tab);
        EXPECT_EQ(QApplication::focusWidget(), bar);
        // One accessible child per tab; only the current tab's child may report focused, index
        // matching the tab's order.
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(bar);
        for (int index = 0; index < bar->count(); ++index) {
            EXPECT_EQ(tabs->child(index)->state().focused, index == static_cast<int>(c.tab)) << index;
        }
    }
}

TEST_F(SettingsWindowTest, EscapeAndCtrlWCloseTheWindowLikeAnyOther) {
    SettingsWindowController controller;
    // The same controller for both: each key closes the window and the next round shows it again.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        controller.show(makeView(SettingsView::Tab::general).release());
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.window(), scaledTimeout(15000)));
        QTest::keySequence(QApplication::focusWidget(), keys);
        EXPECT_FALSE(controller.window()->isVisible());
    }
}

TEST_F(SettingsWindowTest, OneWindowIsReusedWithFreshContent) {
    SettingsWindowController controller;
    // No window exists before the first show().
    EXPECT_EQ(controller.window(), nullptr);
    controller.show(makeView(SettingsView::Tab::general).release());
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Bramlo Settings");
    EXPECT_EQ(window->size(), QSize(620, 470));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);

    // QPointer turns null once the first content is deleted.
    const QPointer<QWidget> first = controller.content();
    // The position is moved before closing, so reopening must keep it.
    window->move(40, 50);
    window->close();
    EXPECT_FALSE(window->isVisible());

    controller.show(makeView(SettingsView::Tab::about).release());
    EXPECT_EQ(controller.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(static_cast<SettingsView*>(controller.content())->tab(), SettingsView::Tab::about);
    // The old content goes through deferred deletion; sending the posted DeferredDelete events
    // runs it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// At Quit the program's objects go in an order fixed elsewhere: a settings
// window still holding its view may outlive start at login and the
// permissions it observes. The view then goes without reaching into them
// (AddressSanitizer and memcheck see any read of the freed objects).
TEST_F(SettingsWindowTest, AViewThatOutlivesWhatItObservesGoesQuietly) {
    auto view = makeView();
    view->show();
    // The observed objects go first and the view last.
    permissions.reset();
    launchAtLogin.reset();
    view.reset();
    // What is still there is still heard, and nothing hears for the view.
    settings.setPersonality(Personality::playful);
    EXPECT_EQ(*settings.personality(), Personality::playful);
}

TEST_F(SettingsWindowTest, PermissionRowsCarryTheirIdentifiersAndActions) {
    notificationAccess = NotificationAccess::off;
    focusAccess = FocusAccess::unavailable;
    registry->current = LoginItemState::notRegistered;
    launchAtLogin->refresh();
    auto view = makeView();
    view->show();
    // Showing the section read the states.
    EXPECT_GE(permissionRefreshes, 1);

    // Five rows, each found by its "BramloPermission-" name.
    for (const char* kind : {"notifications", "focus", "startAtLogin", "internet", "downloads"}) {
        EXPECT_NE(view->findChild<PermissionRow*>(QStringLiteral("BramloPermission-") + kind), nullptr) << kind;
    }
    auto* notifications = child<PermissionRow>(*view, "BramloPermission-notifications");
    EXPECT_EQ(notifications->badgeText(), "Off");
    EXPECT_FALSE(notifications->badgeOk());
    EXPECT_EQ(notifications->button(), nullptr); // no known settings page to open
    auto* focus = child<PermissionRow>(*view, "BramloPermission-focus");
    EXPECT_EQ(focus->badgeText(), "Unavailable");
    EXPECT_EQ(focus->button(), nullptr);
    auto* internet = child<PermissionRow>(*view, "BramloPermission-internet");
    EXPECT_EQ(internet->badgeText(), "Allowed");
    EXPECT_TRUE(internet->badgeOk());

    auto* startAtLogin = child<PermissionRow>(*view, "BramloPermission-startAtLogin");
    EXPECT_EQ(startAtLogin->badgeText(), "Off");
    ASSERT_NE(startAtLogin->button(), nullptr);
    EXPECT_EQ(startAtLogin->button()->text(), "Turn on");
    // Turn on acts through LaunchAtLogin; the row's badge and button then follow its new status.
    click(startAtLogin->button());
    EXPECT_EQ(launchAtLogin->status(), LaunchAtLogin::Status::enabled);
    EXPECT_EQ(startAtLogin->badgeText(), "On");
    EXPECT_EQ(startAtLogin->button(), nullptr);
    // The General tab's switch heard it too.
    EXPECT_TRUE(child<SettingsSwitch>(*view, "BramloStartAtLogin")->isChecked());

    // A notification server that starts later shows after the next refresh.
    notificationAccess = NotificationAccess::allowed;
    // refresh() reads every state again, picking up the new answer.
    view->general()->permissions()->refresh();
    EXPECT_EQ(notifications->badgeText(), "Allowed");
}

// Do-not-disturb becomes readable or unreadable while the window is open
// (xfconfd ended and came back): the row follows without a refresh.
TEST_F(SettingsWindowTest, TheFocusRowFollowsTheStateWhileTheWindowIsOpen) {
    focusAccess = FocusAccess::unavailable;
    auto view = makeView();
    view->show();
    auto* focus = child<PermissionRow>(*view, "BramloPermission-focus");
    EXPECT_EQ(focus->badgeText(), "Unavailable");
    // Counts the refreshes so far, so the loop can show focusChanged() updates the row without
    // one.
    const int refreshes = permissionRefreshes;
    for (const auto& [access, badge] :
         {std::pair{FocusAccess::readable, "Allowed"}, std::pair{FocusAccess::unavailable, "Unavailable"}}) {
        focusAccess = access;
        // focusChanged() reads only the Focus state and updates that row.
        permissions->focusChanged();
        EXPECT_EQ(focus->badgeText(), badge);
        EXPECT_EQ(focus->badgeOk(), access == FocusAccess::readable);
    }
    EXPECT_EQ(permissionRefreshes, refreshes) << "only the Focus state was read again";
}

TEST_F(SettingsWindowTest, EachAllowButtonSaysWhatItAllows) {
    notificationAccess = NotificationAccess::notDetermined;
    focusAccess = FocusAccess::notDetermined;
    auto view = makeView();
    view->show();
    for (const auto& [kind, name] :
         {std::pair{"notifications", "Allow Notifications"}, std::pair{"focus", "Allow Focus status"}}) {
        auto* row = child<PermissionRow>(*view, (std::string("BramloPermission-") + kind).c_str());
        ASSERT_NE(row->button(), nullptr) << kind;
        EXPECT_EQ(row->button()->text(), "Allow");
        // The visible text stays "Allow"; the accessible name says what it allows.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(row->button())->text(QAccessible::Name), name);
    }
    // "Turn on" says what it turns on, too.
    registry->current = LoginItemState::notRegistered;
    // refresh() picks up the notRegistered registry, giving the startAtLogin row its button.
    view->general()->permissions()->refresh();
    auto* startAtLogin = child<PermissionRow>(*view, "BramloPermission-startAtLogin");
    ASSERT_NE(startAtLogin->button(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(startAtLogin->button())->text(QAccessible::Name),
              "Turn on Start when you log in");
}

TEST_F(SettingsWindowTest, AboutShowsTheBuddyNameAndVersion) {
    auto view = makeView(SettingsView::Tab::about);
    view->show();
    auto* buddy = child<BuddyCanvas>(*view, "BramloAboutBuddy");
    EXPECT_EQ(buddy->size(), QSize(120, 148));
    // The About buddy is drawn at a fixed 120×148 with a wave angle of 12.
    EXPECT_EQ(buddy->pose().waveAngle, 12);
    EXPECT_EQ(child<QLabel>(*view, "BramloAboutVersion")->text(),
              AppVersion::current() == "0" ? QString("Version 1.0")
                                           : "Version " + QString::fromStdString(AppVersion::current()));
    EXPECT_EQ(GeneralTab::versionTitle(), "Version " + QString::fromStdString(AppVersion::current()));
}

} // namespace
} // namespace bramlo::testing
