#pragma once

#include "AppCore/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace bramlo::testing {

// Keeps every line the loggers send, as "category level: message".
class RecordingLogSink : public LogSink {
public:
    bool enabled = true;
    mutable int enabledQueries = 0;
    std::vector<std::string> lines;

    bool isEnabled(LogLevel level) const override {
        ++enabledQueries;
        return enabled && level != LogLevel::debug;
    }
    void write(const LogRecord& record) override {
        lines.push_back(std::string(record.category) + " " + (record.level == LogLevel::error ? "error" : "info") +
                        ": " + std::string(record.message));
    }
};

// Puts a recording sink in place for the life of the test.
class ScopedLogRecording {
public:
    ScopedLogRecording() : previous_(Log::setSink(sink)) {}
    ~ScopedLogRecording() { Log::setSink(previous_); }
    ScopedLogRecording(const ScopedLogRecording&) = delete;
    ScopedLogRecording& operator=(const ScopedLogRecording&) = delete;

    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();

private:
    std::shared_ptr<LogSink> previous_;
};

} // namespace bramlo::testing
