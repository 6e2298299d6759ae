#pragma once

// The General tab: the buddy's personality with a sample of its voice, the
// peek edge and a preview, the app icon, Focus mode, start at login, the quick
// add shortcut's state, the version with an update check, and the permissions
// guide. The controls write straight into AppSettings and LaunchAtLogin and
// follow them when anyone else changes them.

#include "BramloApp/settings/SettingsObservations.h"
#include "BuddyCore/BuddyCharacter.h"
#include "Platform/linux/HotKeyRegistering.h"

#include <QScrollArea>

#include <functional>

class QComboBox;
class QVariantAnimation;

namespace bramlo {

class AppSettings;
class LaunchAtLogin;
class PermissionsModel;
class PermissionsView;
class SegmentedPicker;
class SettingsLabel;
class SettingsSwitch;

class GeneralTab : public QScrollArea {
public:
    struct Callbacks {
        std::function<void()> onCheckUpdates;
        std::function<void()> onPreviewPeek;
    };

    GeneralTab(AppSettings& settings, LaunchAtLogin& launchAtLogin, PermissionsModel& permissions,
               HotKeyStatus hotKeyStatus, std::string hotKeyTrigger, SharedBuddyCharacter character,
               Callbacks callbacks, QWidget* parent = nullptr);

    // What `character` says for three waiting reminders, none overdue.
    static QString sampleLine(const BuddyCharacter& character, Personality personality);
    // The version row's title: "Version " and the running version.
    static QString versionTitle();

    PermissionsView* permissions() const { return permissions_; }

private:
    QWidget* buildBramloSection();
    QWidget* buildFocusSection();
    QWidget* buildSystemSection(HotKeyStatus hotKeyStatus, const std::string& hotKeyTrigger);
    void showPersonality();
    void showLaunchAtLogin();

    AppSettings& settings_;
    LaunchAtLogin& launchAtLogin_;
    SharedBuddyCharacter character_;
    Callbacks callbacks_;

    SegmentedPicker* personalityPicker_ = nullptr;
    SettingsLabel* sample_ = nullptr;
    QVariantAnimation* sampleFade_ = nullptr;
    SegmentedPicker* edgePicker_ = nullptr;
    QComboBox* iconPicker_ = nullptr;
    SettingsSwitch* focusSwitch_ = nullptr;
    SettingsSwitch* loginSwitch_ = nullptr;
    QWidget* approvalRow_ = nullptr;
    PermissionsView* permissions_ = nullptr;
    SettingsObservations observations_;
};

} // namespace bramlo
