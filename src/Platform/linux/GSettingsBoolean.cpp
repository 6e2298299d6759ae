#include "Platform/linux/GSettingsBoolean.h"

#include <gio/gio.h>

#include <dlfcn.h>

#include <string>

namespace bramlo {
namespace {

// GIO is opened when a GSettings key is first wanted, not linked: with its
// GObject, libmount, libblkid and libselinux it is seven libraries the dynamic
// loader would otherwise map and relocate before the tray icon can show, on
// every desktop, for a key only GNOME has.
struct Gio {
    decltype(&g_settings_schema_source_get_default) sourceGetDefault = nullptr;
    decltype(&g_settings_schema_source_lookup) sourceLookup = nullptr;
    decltype(&g_settings_schema_has_key) schemaHasKey = nullptr;
    decltype(&g_settings_schema_unref) schemaUnref = nullptr;
    decltype(&g_settings_new) settingsNew = nullptr;
    decltype(&g_settings_get_boolean) getBoolean = nullptr;
    decltype(&g_signal_connect_data) signalConnect = nullptr;
    decltype(&g_signal_handler_disconnect) signalDisconnect = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;

    bool complete() const {
        return sourceGetDefault && sourceLookup && schemaHasKey && schemaUnref && settingsNew && getBoolean &&
               signalConnect && signalDisconnect && objectUnref;
    }
};

template <typename Function>
void find(void* library, Function& function, const char* name) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

Gio openGio() {
    Gio gio;
    // Never closed: GLib's types can't be unregistered.
    void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return gio;
    find(library, gio.sourceGetDefault, "g_settings_schema_source_get_default");
    find(library, gio.sourceLookup, "g_settings_schema_source_lookup");
    find(library, gio.schemaHasKey, "g_settings_schema_has_key");
    find(library, gio.schemaUnref, "g_settings_schema_unref");
    find(library, gio.settingsNew, "g_settings_new");
    find(library, gio.getBoolean, "g_settings_get_boolean");
    // GObject's functions, found through GIO's own dependencies.
    find(library, gio.signalConnect, "g_signal_connect_data");
    find(library, gio.signalDisconnect, "g_signal_handler_disconnect");
    find(library, gio.objectUnref, "g_object_unref");
    return gio;
}

// The functions, or none when GIO isn't installed: then no key is ever read.
const Gio* gio() {
    static const Gio loaded = openGio();
    return loaded.complete() ? &loaded : nullptr;
}

} // namespace

struct GSettingsBoolean::State {
    GSettings* settings = nullptr;
    gulong handler = 0;
    std::string key;
    std::function<void()> onChange;

    static void changed(GSettings*, const char*, gpointer state) {
        auto* self = static_cast<State*>(state);
        if (self->onChange) self->onChange();
    }
};

GSettingsBoolean::GSettingsBoolean(const char* schema, const char* key, std::function<void()> onChange)
    : state_(std::make_unique<State>()) {
    state_->key = key;
    state_->onChange = std::move(onChange);
    const Gio* g = gio();
    if (!g) return;
    // g_settings_new() aborts the program for a schema that isn't installed.
    GSettingsSchemaSource* source = g->sourceGetDefault();
    GSettingsSchema* found = source ? g->sourceLookup(source, schema, TRUE) : nullptr;
    if (!found) return;
    const bool hasKey = g->schemaHasKey(found, key);
    g->schemaUnref(found);
    if (!hasKey) return;
    state_->settings = g->settingsNew(schema);
    const std::string signal = "changed::" + state_->key;
    state_->handler = g->signalConnect(state_->settings, signal.c_str(), G_CALLBACK(&State::changed), state_.get(),
                                       nullptr, GConnectFlags(0));
    // GSettings tells of changes only to keys read since the handler was connected.
    g->getBoolean(state_->settings, key);
}

GSettingsBoolean::~GSettingsBoolean() {
    if (!state_->settings) return;
    const Gio* g = gio();
    g->signalDisconnect(state_->settings, state_->handler);
    g->objectUnref(state_->settings);
}

std::optional<bool> GSettingsBoolean::value() const {
    if (!state_->settings) return std::nullopt;
    return gio()->getBoolean(state_->settings, state_->key.c_str()) != FALSE;
}

} // namespace bramlo
