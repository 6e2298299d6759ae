#pragma once

// The settings window's content: a tab bar over the General, Buddies and
// About tabs. Built afresh for every opening, with the tab to start on; the
// preferences are changed in AppSettings and LaunchAtLogin directly, the rest
// goes back through the callbacks.

#include "BramloApp/settings/SettingsObservations.h"
#include "BuddyCore/BuddyCharacter.h"
#include "BramloApp/settings/CustomBuddyRequest.h"
#include "Platform/linux/HotKeyRegistering.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QStackedWidget;

namespace bramlo {

class AboutTab;
class AppSettings;
class GeneralTab;
class LaunchAtLogin;
class MoreBuddiesView;
class PermissionsModel;
class SegmentedPicker;

class SettingsView : public QWidget {
public:
    enum class Tab { general, buddies, about };

    static constexpr int windowWidth = 620;
    static constexpr int windowHeight = 470;

    struct Callbacks {
        // A buddy card was chosen.
        std::function<void(const std::string& id)> onSelectBuddy;
        // "Check for Updates…"
        std::function<void()> onCheckUpdates;
        // "Preview peek"
        std::function<void()> onPreviewPeek;
    };

    // `hotKeyStatus`, `hotKeyTrigger` (the shortcut as the desktop names it) and
    // `character` are taken as they stand now; `settings`,
    // `launchAtLogin` and `permissions` are followed while the view lives and
    // must outlive it. `requestMail` takes the custom-buddy request's draft.
    SettingsView(AppSettings& settings, LaunchAtLogin& launchAtLogin, PermissionsModel& permissions,
                 HotKeyStatus hotKeyStatus, std::string hotKeyTrigger, SharedBuddyCharacter character,
                 std::vector<SharedBuddyCharacter> buddies, Callbacks callbacks, Tab tab,
                 CustomBuddyRequest::Mail requestMail = {}, QWidget* parent = nullptr);

    Tab tab() const { return tab_; }
    void setTab(Tab tab);
    // Ctrl+Tab and Ctrl+PageDown (1), Ctrl+Shift+Tab and Ctrl+PageUp (-1): the
    // next or previous tab, round from the last to the first, with the
    // keyboard on it.
    void stepTab(int step);

    GeneralTab* general() const { return general_; }
    MoreBuddiesView* buddiesTab() const { return buddiesTab_; }
    AboutTab* about() const { return about_; }
    SegmentedPicker* tabBar() const { return tabBar_; }

    // The id the Buddies tab rings: the stored one when it names an offered
    // buddy, else the first buddy's (the stored one when none is offered).
    static std::string selectedBuddyID(const std::string& stored, const std::vector<SharedBuddyCharacter>& buddies);

private:
    void showSelectedBuddy();

    AppSettings& settings_;
    std::vector<SharedBuddyCharacter> buddies_;
    Tab tab_;
    SegmentedPicker* tabBar_;
    QStackedWidget* pages_;
    GeneralTab* general_;
    MoreBuddiesView* buddiesTab_;
    AboutTab* about_;
    SettingsObservations observations_;
};

} // namespace bramlo
