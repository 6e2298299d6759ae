#include "AppCore/LogSink.h"

#include <string>

#include <sys/stat.h>
#include <systemd/sd-journal.h>

namespace bramlo {
namespace {

// The program's reverse-domain identifier, shared by the three loggers.
constexpr const char* subsystem = "org.bramlo.Bramlo";
constexpr const char* journalSocket = "/run/systemd/journal/socket";

// Syslog priorities, as the journal files them.
int priority(LogLevel level) {
    switch (level) {
    case LogLevel::debug: return 7;
    case LogLevel::info: return 6;
    case LogLevel::error: return 3;
    }
    return 6;
}

std::string_view levelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::error: return "error";
    }
    return "info";
}

} // namespace

bool JournalLogSink::journalIsAvailable() {
    struct stat info {};
    return ::stat(journalSocket, &info) == 0 && S_ISSOCK(info.st_mode);
}

void JournalLogSink::write(const LogRecord& record) {
    // Copies, because the journal's fields are NUL-terminated printf formats.
    const std::string message(record.message);
    const std::string category(record.category);
    // A message the journal doesn't take is lost, as with every logger: logging must never fail the program.
    ::sd_journal_send("MESSAGE=%s", message.c_str(), "PRIORITY=%i", priority(record.level), "SYSLOG_IDENTIFIER=bramlo",
                      "BRAMLO_CATEGORY=%s", category.c_str(), "BRAMLO_SUBSYSTEM=%s", subsystem, nullptr);
}

std::string StreamLogSink::formatLine(const LogRecord& record) {
    std::string line = "bramlo[";
    line += record.category;
    line += "] ";
    line += levelName(record.level);
    line += ": ";
    // One line per message, whatever the message holds.
    for (char c : record.message) line += (c == '\n' || c == '\r') ? ' ' : c;
    return line;
}

void StreamLogSink::write(const LogRecord& record) {
    std::string line = formatLine(record);
    line += '\n';
    // One call, so lines of two threads don't interleave.
    std::fwrite(line.data(), 1, line.size(), stream_);
    std::fflush(stream_);
}

std::shared_ptr<LogSink> makeSystemLogSink() {
    if (JournalLogSink::journalIsAvailable()) return std::make_shared<JournalLogSink>();
    return std::make_shared<StreamLogSink>();
}

} // namespace bramlo
