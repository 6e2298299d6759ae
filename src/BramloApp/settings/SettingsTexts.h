#pragma once

// The texts of the settings window's General, Buddies and About tabs and of
// the custom-buddy sheet.

namespace bramlo::SettingsTexts {

inline constexpr const char* windowTitle = "Bramlo Settings";

inline constexpr const char* generalTab = "General";
inline constexpr const char* buddiesTab = "Buddies";
inline constexpr const char* aboutTab = "About";

// General
inline constexpr const char* bramloSection = "Bramlo";
inline constexpr const char* personality = "Personality";
inline constexpr const char* calm = "Calm";
inline constexpr const char* playful = "Playful";
inline constexpr const char* peekFrom = "Peek from";
inline constexpr const char* left = "Left";
inline constexpr const char* bottom = "Bottom";
inline constexpr const char* right = "Right";
inline constexpr const char* previewPeek = "Preview peek";
inline constexpr const char* appIcon = "App icon";
inline constexpr const char* matchSystem = "Match system";
inline constexpr const char* light = "Light";
inline constexpr const char* dark = "Dark";

inline constexpr const char* focusSection = "Focus";
inline constexpr const char* focusMode = "Focus mode";
inline constexpr const char* focusModeDetail =
    "Bramlo only peeks for high-priority reminders. Others arrive as a notification with sound, unless Do Not "
    "Disturb is on or can’t be seen.";

inline constexpr const char* systemSection = "System";
inline constexpr const char* startAtLogin = "Start Bramlo when I log in";
inline constexpr const char* loginApproval = "Allow Bramlo in Startup Apps to finish.";
inline constexpr const char* openLoginItems = "Open Startup Apps";
inline constexpr const char* quickAddShortcut = "Quick add shortcut";
inline constexpr const char* shortcutActive = "Active";
inline constexpr const char* shortcutNotActive = "Not active";
// Desktops keep Alt+Space for their window menu (GNOME, Xfce, Openbox), so
// that is where a taken shortcut almost always is.
inline constexpr const char* shortcutTaken =
    "Another program is using Alt+Space, most likely your desktop’s window menu. Change its shortcut, then "
    "restart Bramlo.";
inline constexpr const char* versionPrefix = "Version ";
inline constexpr const char* checkForUpdates = "Check for Updates…";

// Buddies
inline constexpr const char* buddiesHeader = "Buddies";
inline constexpr const char* customName = "Custom";
inline constexpr const char* customTagline = "Request your own buddy";
inline constexpr const char* customHelp = "Describe the buddy you'd like and send us a request";
inline constexpr const char* useBuddyPrefix = "Use ";

// About
inline constexpr const char* aboutName = "Bramlo";
// Shown when the build carries no version.
inline constexpr const char* aboutFallbackVersion = "1.0";
inline constexpr const char* aboutDescription =
    "A little buddy that peeks in to remind you.\nMade with care. Your data never leaves this computer.";

// Custom-buddy sheet
inline constexpr const char* requestTitle = "Request a custom buddy";
inline constexpr const char* requestIntro =
    "Tell us who you'd like peeking in: a pet, a mascot, your team's style. We design it and send it to you.";
inline constexpr const char* requestNamePlaceholder = "Name (optional)";
inline constexpr const char* requestDetailsPlaceholder = "Looks, colours, outfit, personality…";
// What a screen reader calls the two fields, which show no label of their own:
// the headings they get in the mail draft. The placeholders are their hints.
inline constexpr const char* requestNameLabel = "Buddy name";
inline constexpr const char* requestNameHint = "Optional";
inline constexpr const char* requestDetailsLabel = "What it looks like and how it talks";
inline constexpr const char* requestFootnote = "Opens a draft in your mail app.";
// Said in the sheet when "Send request" led nowhere; the description stays for another try.
inline constexpr const char* requestNoAddress = "This build of Bramlo doesn’t have an address for requests.";
// Followed by the address and a full stop.
inline constexpr const char* requestNotOpened =
    "No mail app opened, so nothing was sent. Your description is still here: try again, or write to ";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* sendRequest = "Send request";

} // namespace bramlo::SettingsTexts
