#pragma once

#include "AppCore/LogSink.h"

#include <array>
#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace bramlo {

// One argument of a log message: a number, a yes/no or a text. Texts print
// only where the format marks them public ("%{public}s"); anywhere else they
// print as "<private>", so a reminder's title can't reach the log by accident.
class LogArgument {
public:
    template <typename T>
    requires std::same_as<T, bool> LogArgument(T flag) : value_(flag) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) LogArgument(T number) : value_(static_cast<long long>(number)) {}
    LogArgument(std::string_view text) : value_(text) {}
    LogArgument(const char* text) : value_(std::string_view(text)) {}
    LogArgument(const std::string& text) : value_(std::string_view(text)) {}

    const std::variant<bool, long long, std::string_view>& value() const { return value_; }

private:
    std::variant<bool, long long, std::string_view> value_;
};

// Fills a printf-style format with the arguments in order:
//   %d %i %ld %lld %u %lu %zu   a number ("%d" of a yes/no gives 1 or 0)
//   %{bool}d                    a yes/no as "true" or "false"
//   %{public}s                  a text as it is
//   %s %{private}s              a text as "<private>"
//   %%                          a percent sign
// A missing argument or one of the wrong kind prints as "<?>"; a conversion
// not listed here is copied as written.
std::string formatLogMessage(std::string_view format, std::span<const LogArgument> arguments);

// A logger of one category. Sparse, main-thread logging: each message is
// formatted only when its level is on.
class Logger {
public:
    explicit Logger(std::string category) : category_(std::move(category)) {}

    const std::string& category() const { return category_; }

    template <typename... Args>
    void info(std::string_view format, const Args&... args) const {
        log(LogLevel::info, format, args...);
    }
    template <typename... Args>
    void error(std::string_view format, const Args&... args) const {
        log(LogLevel::error, format, args...);
    }
    template <typename... Args>
    void log(LogLevel level, std::string_view format, const Args&... args) const {
        const std::shared_ptr<LogSink> sink = currentSink();
        if (!sink->isEnabled(level)) return;
        const std::array<LogArgument, sizeof...(Args)> arguments{LogArgument(args)...};
        const std::string message = formatLogMessage(format, arguments);
        sink->write(LogRecord{category_, level, message});
    }

private:
    static std::shared_ptr<LogSink> currentSink();

    std::string category_;
};

// The program's three loggers. They share one sink: the journal, or standard
// error where there is none, made on first use.
namespace Log {

const Logger& app();
const Logger& peek();
const Logger& reminders();

std::shared_ptr<LogSink> sink();
// Puts another sink in place (tests); returns the one it replaces.
std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink);

} // namespace Log
} // namespace bramlo
