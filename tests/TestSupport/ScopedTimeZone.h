#pragma once

#include "Support/TimeZone.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace bramlo::testing {

// Sets TZ for as long as it lives and puts back what was there before (or
// nothing), re-reading the system zone both times so SystemZone::current()
// and the C library follow along.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& tz) {
        if (const char* saved = std::getenv("TZ")) saved_ = saved;
        set(tz);
    }
    // Without TZ, so the zone comes from /etc/localtime (or what the test gives instead).
    explicit ScopedTimeZone(std::nullopt_t) {
        if (const char* saved = std::getenv("TZ")) saved_ = saved;
        ::unsetenv("TZ");
        reread();
    }
    ~ScopedTimeZone() {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        reread();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    void set(const std::string& tz) {
        ::setenv("TZ", tz.c_str(), 1);
        reread();
    }

private:
    static void reread() {
        ::tzset();
        SystemZone::refresh();
    }

    std::optional<std::string> saved_;
};

} // namespace bramlo::testing
