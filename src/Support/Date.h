#pragma once

#include <compare>
#include <string>

namespace bramlo {

// An instant, held as seconds since 2001-01-01 00:00:00 UTC: the form the data
// file stores. Comparison is exact; nothing here rounds.
class Date {
public:
    // Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
    static constexpr double unixEpochOffset = 978307200.0;

    constexpr Date() = default;
    static constexpr Date fromReferenceSeconds(double seconds) { return Date(seconds); }
    static constexpr Date fromUnixSeconds(double seconds) { return Date(seconds - unixEpochOffset); }

    constexpr double referenceSeconds() const { return seconds_; }
    constexpr double unixSeconds() const { return seconds_ + unixEpochOffset; }

    // The current instant from the system clock. Domain code takes `now` from its
    // caller instead of calling this.
    static Date now();

    constexpr Date operator+(double seconds) const { return Date(seconds_ + seconds); }
    constexpr Date operator-(double seconds) const { return Date(seconds_ - seconds); }
    constexpr double operator-(Date other) const { return seconds_ - other.seconds_; }
    Date& operator+=(double seconds) {
        seconds_ += seconds;
        return *this;
    }

    constexpr auto operator<=>(const Date&) const = default;

    // ISO 8601 in UTC with milliseconds, for logs and test messages.
    std::string isoString() const;

private:
    constexpr explicit Date(double seconds) : seconds_(seconds) {}
    double seconds_ = 0.0;
};

// gtest and other printers.
void PrintTo(const Date& date, std::ostream* os);

} // namespace bramlo
