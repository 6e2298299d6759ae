#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace bramlo {

enum class LogLevel { debug, info, error };

// One finished log line on its way out.
struct LogRecord {
    std::string_view category; // "app", "peek", "reminders"
    LogLevel level = LogLevel::info;
    std::string_view message;
};

// Where the loggers' lines go. The program writes to the systemd journal, or
// to standard error where there is no journal; tests put a recorder here.
class LogSink {
public:
    virtual ~LogSink() = default;
    // Asked before a message is formatted: nothing is built for a level that is off.
    virtual bool isEnabled(LogLevel level) const = 0;
    virtual void write(const LogRecord& record) = 0;
};

// The journal's native protocol: the message with SYSLOG_IDENTIFIER=bramlo,
// the category in BRAMLO_CATEGORY, the program's identifier in
// BRAMLO_SUBSYSTEM and the level as the syslog PRIORITY. Debug is off.
class JournalLogSink : public LogSink {
public:
    bool isEnabled(LogLevel level) const override { return level != LogLevel::debug; }
    void write(const LogRecord& record) override;

    // Whether this machine has a journal to send to.
    static bool journalIsAvailable();
};

// One line per message on a stream (standard error unless told otherwise):
// "bramlo[app] info: Launched: 3 reminders, 2 todos, waiting 1". Debug is off.
class StreamLogSink : public LogSink {
public:
    explicit StreamLogSink(std::FILE* stream = stderr) : stream_(stream) {}
    bool isEnabled(LogLevel level) const override { return level != LogLevel::debug; }
    void write(const LogRecord& record) override;

    // The line as written, without the line break.
    static std::string formatLine(const LogRecord& record);

private:
    std::FILE* stream_;
};

// The journal when there is one, else standard error.
std::shared_ptr<LogSink> makeSystemLogSink();

} // namespace bramlo
