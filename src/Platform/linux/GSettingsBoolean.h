#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace bramlo {

// One boolean key of a GSettings schema (GIO, over the desktop's own store:
// dconf on GNOME), read on demand and followed through GSettings' change
// signal. The signal comes through GLib's main context, which Qt's event loop
// runs on Linux.
class GSettingsBoolean {
public:
    // Reads nothing when the schema or the key isn't installed.
    GSettingsBoolean(const char* schema, const char* key, std::function<void()> onChange);
    ~GSettingsBoolean();
    GSettingsBoolean(const GSettingsBoolean&) = delete;
    GSettingsBoolean& operator=(const GSettingsBoolean&) = delete;

    std::optional<bool> value() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace bramlo
