#pragma once

// The fake desktop services. Each starts on a bus connection of its own and
// lives until the process ends. Every fake has a control object at
// /org/bramlo/Control on the same connection, through which a test reads what
// the fake was asked and makes it emit events.

namespace bramlo::fakes {

inline constexpr const char* controlPath = "/org/bramlo/Control";

// org.freedesktop.Notifications; control org.bramlo.FakeNotifications:
//   Calls() -> s             JSON list of Notify/CloseNotification calls, hints typed
//   InvokeAction(u id, s key), Close(u id, u reason)   emit the server's signals
//   SetInhibited(b), DropInhibited()   the Inhibited property (announced), or none at all
//   SetCapabilities(as)
void startNotifications();

// org.kde.StatusNotifierWatcher; control org.bramlo.FakeWatcher: Items() -> as
void startWatcher();

// org.freedesktop.systemd1 (a user manager); control org.bramlo.FakeSystemd:
//   Units() -> s             JSON object: unit name -> {properties, aux}
//   Fire(s timer) -> i       runs the ExecStart of the timer's service, then unloads both;
//                            answers with the exit status once the command has finished
//                            (-1 when it was killed). While it runs, the service stays
//                            loaded even when its timer is stopped, and StopUnit of the
//                            service ends the command with SIGTERM.
// (Run a test without this fake to see the program with no user manager.)
void startSystemd();

// org.freedesktop.portal.Desktop Settings and GlobalShortcuts; control org.bramlo.FakePortal:
//   Set(s namespace, s key, v value)   stores and emits SettingChanged
//   RefuseShortcuts(b)       BindShortcuts answers as if the user cancelled
//   SetTrigger(s)            the trigger_description bound shortcuts get ("Alt+Space")
//   Activate(s id)           emits Activated for that shortcut in every session
//   Shortcuts() -> s         JSON list of bound shortcuts {id, description, preferred_trigger}
//   Sessions() -> as         the session handles made
void startPortal();

// org.freedesktop.ScreenSaver on the session bus (the lock where logind gives
// none); control org.bramlo.FakeScreenSaver:
//   SetActive(b)             GetActive's answer, announced by ActiveChanged
//   SetSessionIdleTime(u)    GetSessionIdleTime's answer (KDE's: milliseconds);
//                            until set, and after DropSessionIdleTime(), it fails
void startScreenSaver();

// org.gnome.Mutter.IdleMonitor on the session bus (GNOME's idle time);
// control org.bramlo.FakeMutterIdle:
//   SetIdletime(t)           GetIdletime's answer in milliseconds
void startMutterIdle();

// org.freedesktop.login1 on the system bus; control org.bramlo.FakeLogind:
//   PrepareForSleep(b)       emits the signal
//   SetLocked(b)             the session's LockedHint, announced by PropertiesChanged
//   Inhibitors() -> s        JSON list {what, who, why, mode, released}
//   Events() -> as           "sleep true", "released <who>", "inhibit <who>" in order
void startLogind();

} // namespace bramlo::fakes
