#include "BramloMain/DisplayCheck.h"

#include <cstdlib>
#include <string_view>

#include <xcb/xcb.h>

namespace bramlo::DisplayCheck {
namespace {

// The value of the last "-name value" among the arguments (Qt reads them with
// one dash or two, and the last one counts).
std::optional<std::string> lastValue(const std::vector<std::string>& arguments, std::string_view name) {
    std::optional<std::string> value;
    for (std::size_t index = 1; index + 1 < arguments.size(); ++index) {
        std::string_view argument(arguments[index]);
        if (argument.starts_with("--")) argument.remove_prefix(1);
        if (argument.size() == name.size() + 1 && argument.front() == '-' && argument.substr(1) == name)
            value = arguments[++index];
    }
    return value;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

} // namespace

std::optional<std::string> problem(const std::vector<std::string>& arguments) {
    std::string platform = lastValue(arguments, "platform").value_or(environment("QT_QPA_PLATFORM"));
    // "xcb:option=value" still names the X11 platform; a list ("wayland;xcb") is Qt's to try.
    platform = platform.substr(0, platform.find(':'));
    if (!platform.empty() && platform != "xcb") return std::nullopt;

    const std::optional<std::string> given = lastValue(arguments, "display");
    const std::string display = given.value_or(environment("DISPLAY"));
    if (display.empty()) {
        return given ? "cannot open display: no X11 display (the -display option names none)"
                     : "cannot open display: no X11 display (DISPLAY is not set)";
    }
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (opened) return std::nullopt;
    return "cannot open display '" + display + "'";
}

} // namespace bramlo::DisplayCheck
