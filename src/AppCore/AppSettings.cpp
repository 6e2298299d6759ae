/*
 * Reads each preference from the store once, in the constructor, and falls back to its default
 * when the key is missing or the stored text names no known value. Each setter first updates the
 * observed value, which tells observers only on a real change, and then writes the raw text or
 * boolean under the same key.
 */
#include "AppCore/AppSettings.h"

#include "Support/RawValue.h"

namespace bramlo {
namespace {

// Exactly "calm" is calm; anything else, in any letter case, the playful default.
Personality storedPersonality(const SettingsStore& store) {
    return store.string(AppSettings::Key::personality) == "calm" ? Personality::calm : Personality::playful;
}

PeekEdge storedPeekEdge(const SettingsStore& store) {
    const auto raw = store.string(AppSettings::Key::peekEdge);
    // A text that fromRawValue rejects reads as right, the same as a missing key.
    return raw ? fromRawValue<PeekEdge>(*raw).value_or(PeekEdge::right) : PeekEdge::right;
}

AppIconStyle storedAppIcon(const SettingsStore& store) {
    const auto raw = store.string(AppSettings::Key::appIcon);
    if (!raw) return AppIconStyle::system;
    return fromRawValue<AppIconStyle>(*raw).value_or(AppIconStyle::system);
}

} // namespace

// Members initialize in declaration order, and defaults_ is declared first, so the later
// initializers may dereference it.
AppSettings::AppSettings(std::shared_ptr<SettingsStore> defaults)
    : defaults_(std::move(defaults)), personality_(storedPersonality(*defaults_)),
      focusModeEnabled_(defaults_->boolean(Key::focusMode).value_or(false)), peekEdge_(storedPeekEdge(*defaults_)),
      selectedBuddyID_(defaults_->string(Key::buddyID).value_or(std::string(defaultBuddyID))),
      appIcon_(storedAppIcon(*defaults_)),
      hasCompletedWelcome_(defaults_->boolean(Key::hasCompletedWelcome).value_or(false)) {}

void AppSettings::setPersonality(Personality personality) {
    personality_.set(personality);
    defaults_->set(Key::personality, std::string(rawValue(personality)));
}

void AppSettings::setFocusModeEnabled(bool enabled) {
    focusModeEnabled_.set(enabled);
    defaults_->set(Key::focusMode, enabled);
}

void AppSettings::setPeekEdge(PeekEdge edge) {
    peekEdge_.set(edge);
    defaults_->set(Key::peekEdge, std::string(rawValue(edge)));
}

void AppSettings::setSelectedBuddyID(std::string id) {
    // id is copied into the observed value before it is moved into the store; the other order
    // would hand observers a moved-from string.
    selectedBuddyID_.set(id);
    defaults_->set(Key::buddyID, std::move(id));
}

void AppSettings::setAppIcon(AppIconStyle style) {
    appIcon_.set(style);
    defaults_->set(Key::appIcon, std::string(rawValue(style)));
}

void AppSettings::setHasCompletedWelcome(bool completed) {
    hasCompletedWelcome_.set(completed);
    defaults_->set(Key::hasCompletedWelcome, completed);
}

} // namespace bramlo
