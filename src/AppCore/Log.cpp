/*
 * Formats log messages and keeps the shared sink. formatLogMessage walks the format once, copying
 * plain characters and giving each recognised conversion the next argument. The append helpers
 * print "<?>" for a missing or mismatched argument. The sink is made lazily under a mutex and can
 * be swapped.
 */
#include "AppCore/Log.h"

#include <mutex>

namespace bramlo {
namespace {

std::mutex sinkMutex;
std::shared_ptr<LogSink> installedSink;

constexpr std::string_view unknown = "<?>";

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// The length modifiers a number conversion may carry before "d", "i" or "u".
std::size_t numberConversionLength(std::string_view format, std::size_t at) {
    // A modifier not in this list, such as "hd", yields 0, and the conversion is then copied as
    // written.
    for (std::string_view conversion : {"lld", "lli", "llu", "ld", "li", "lu", "zu", "d", "i", "u"}) {
        if (startsWith(format, at, conversion)) return conversion.size();
    }
    return 0;
}

void appendNumber(std::string& out, const LogArgument* argument) {
    if (argument == nullptr) {
        out += unknown;
    } else if (const auto* number = std::get_if<long long>(&argument->value())) {
        out += std::to_string(*number);
    } else if (const auto* flag = std::get_if<bool>(&argument->value())) {
        // A yes/no under a number conversion prints as 1 or 0.
        out += *flag ? '1' : '0';
    } else {
        out += unknown;
    }
}

void appendBool(std::string& out, const LogArgument* argument) {
    if (argument == nullptr) {
        out += unknown;
    } else if (const auto* flag = std::get_if<bool>(&argument->value())) {
        out += *flag ? "true" : "false";
    } else if (const auto* number = std::get_if<long long>(&argument->value())) {
        // Any nonzero number counts as true, so 2 prints "true".
        out += *number != 0 ? "true" : "false";
    } else {
        out += unknown;
    }
}

void appendText(std::string& out, const LogArgument* argument, bool isPublic) {
    const auto* text = argument ? std::get_if<std::string_view>(&argument->value()) : nullptr;
    if (text == nullptr) out += unknown;
    else out += isPublic ? *text : std::string_view("<private>");
}

} // namespace

std::string formatLogMessage(std::string_view format, std::span<const LogArgument> arguments) {
    std::string out;
    std::size_t next = 0;
    // take hands out arguments left to right and nullptr once they run out; surplus arguments are
    // ignored.
    const auto take = [&]() -> const LogArgument* { return next < arguments.size() ? &arguments[next++] : nullptr; };
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        const std::size_t at = i + 1;
        // "%%" takes no argument.
        if (startsWith(format, at, "%")) {
            out += '%';
            i = at + 1;
        } else if (startsWith(format, at, "{bool}d")) {
            appendBool(out, take());
            // Each offset is the length of the literal just matched; "{bool}d" is 7 characters.
            i = at + 7;
        } else if (startsWith(format, at, "{public}s")) {
            appendText(out, take(), true);
            i = at + 9;
        } else if (startsWith(format, at, "{private}s")) {
            appendText(out, take(), false);
            i = at + 10;
        } else if (startsWith(format, at, "s")) {
            appendText(out, take(), false);
            i = at + 1;
        } else if (const std::size_t length = numberConversionLength(format, at); length > 0) {
            appendNumber(out, take());
            i = at + length;
        } else {
            // An unknown conversion keeps its '%' and resumes right after it. "%x" prints as "%x",
            // and a lone '%' at the end prints as itself; neither takes an argument.
            out += '%';
            i = at;
        }
    }
    return out;
}

// The sink is fetched for every message, so a sink put in place by setSink applies from the next
// line on.
std::shared_ptr<LogSink> Logger::currentSink() { return Log::sink(); }

namespace Log {

const Logger& app() {
    // A function-local static is built once, on first call, even with concurrent callers.
    static const Logger logger("app");
    return logger;
}

const Logger& peek() {
    static const Logger logger("peek");
    return logger;
}

const Logger& reminders() {
    static const Logger logger("reminders");
    return logger;
}

std::shared_ptr<LogSink> sink() {
    const std::lock_guard lock(sinkMutex);
    // The system sink is made only if setSink hasn't already put one in place.
    if (!installedSink) installedSink = makeSystemLogSink();
    return installedSink;
}

std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink) {
    const std::lock_guard lock(sinkMutex);
    // After the swap, sink holds the previous one; setting nullptr leaves none, and the next
    // sink() call makes the system sink again.
    std::swap(installedSink, sink);
    return sink;
}

} // namespace Log
} // namespace bramlo
