#include "Platform/linux/GSettingsBoolean.h"

#include <gio/gio.h>

#include <string>

namespace bramlo {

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
    // g_settings_new() aborts the program for a schema that isn't installed.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* found = source ? g_settings_schema_source_lookup(source, schema, TRUE) : nullptr;
    if (!found) return;
    const bool hasKey = g_settings_schema_has_key(found, key);
    g_settings_schema_unref(found);
    if (!hasKey) return;
    state_->settings = g_settings_new(schema);
    const std::string signal = "changed::" + state_->key;
    state_->handler = g_signal_connect(state_->settings, signal.c_str(), G_CALLBACK(&State::changed), state_.get());
    // GSettings tells of changes only to keys read since the handler was connected.
    g_settings_get_boolean(state_->settings, key);
}

GSettingsBoolean::~GSettingsBoolean() {
    if (!state_->settings) return;
    g_signal_handler_disconnect(state_->settings, state_->handler);
    g_object_unref(state_->settings);
}

std::optional<bool> GSettingsBoolean::value() const {
    if (!state_->settings) return std::nullopt;
    return g_settings_get_boolean(state_->settings, state_->key.c_str()) != FALSE;
}

} // namespace bramlo
