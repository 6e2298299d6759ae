#include "AppCore/ReminderFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace bramlo::ReminderFormat {
namespace {

constexpr double sixDays = 518'400;

// The three locale formats the phrases use, made once per locale. Every date
// is handed to them as its wall-clock reading taken for a UTC instant, so our
// own calendar (the system's tz data) decides the day and time, not ICU's copy.
class LocaleFormats {
public:
    explicit LocaleFormats(const icu::Locale& locale) : locale_(locale) {
        UErrorCode status = U_ZERO_ERROR;
        time_.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
        weekday_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"EEE"), locale, status);
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        icu::UnicodeString monthDayPattern(u"MMM d");
        if (U_SUCCESS(status)) monthDayPattern = generator->getBestPattern(icu::UnicodeString(u"MMMd"), status);
        status = U_ZERO_ERROR;
        monthDay_ = std::make_unique<icu::SimpleDateFormat>(monthDayPattern, locale, status);
        for (icu::DateFormat* format : {time_.get(), static_cast<icu::DateFormat*>(weekday_.get()),
                                        static_cast<icu::DateFormat*>(monthDay_.get())}) {
            if (format != nullptr) format->adoptTimeZone(icu::TimeZone::createTimeZone(u"Etc/UTC"));
        }
    }

    const icu::Locale& locale() const { return locale_; }

    std::string time(UDate wallClock) { return format(time_.get(), wallClock); }
    std::string weekday(UDate wallClock) { return format(weekday_.get(), wallClock); }
    std::string monthDay(UDate wallClock) { return format(monthDay_.get(), wallClock); }

private:
    static std::string format(icu::DateFormat* format, UDate wallClock) {
        if (format == nullptr) return {};
        icu::UnicodeString text;
        format->format(wallClock, text);
        std::string utf8;
        text.toUTF8String(utf8);
        return utf8;
    }

    icu::Locale locale_;
    std::unique_ptr<icu::DateFormat> time_;
    std::unique_ptr<icu::SimpleDateFormat> weekday_;
    std::unique_ptr<icu::SimpleDateFormat> monthDay_;
};

// ICU's formats are not safe to share between threads; the phrases are asked
// for on the main thread, but a lock keeps a stray caller harmless.
std::mutex formatsMutex;
std::unique_ptr<LocaleFormats> cachedFormats;

LocaleFormats& formatsFor(const icu::Locale& locale) {
    if (!cachedFormats || cachedFormats->locale() != locale) cachedFormats = std::make_unique<LocaleFormats>(locale);
    return *cachedFormats;
}

// The wall-clock reading of the instant in the calendar's zone, as milliseconds
// of the same reading in UTC.
UDate wallClock(Date date, const ZonedCalendar& calendar) {
    const DateComponents c = calendar.components(date);
    const auto utc = ZonedCalendar(TimeZone::utc()).date(c.year, c.month, c.day, c.hour, c.minute, c.second);
    return utc ? utc->unixSeconds() * 1000.0 : 0.0;
}

// A whole, non-negative count in decimal digits, however large.
std::string wholeNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string posixLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

} // namespace

icu::Locale localeFromPosix(const std::string& posixName) {
    // "de_DE.UTF-8@euro": the encoding and the modifier don't change how times read.
    const std::string name = posixName.substr(0, posixName.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return icu::Locale("en_US_POSIX");
    return icu::Locale(name.c_str());
}

icu::Locale userLocale() { return localeFromPosix(posixLocaleName()); }

bool usesTwelveHourClock(const icu::Locale& locale) {
    // The same short time format the when-texts use; its pattern has "a" for the marker.
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (simple == nullptr) return false;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    // Letters between quotes are literal text, not fields.
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'b' || c == u'B')) return true;
    }
    return false;
}

std::string when(Date date, Date now) { return when(date, now, ZonedCalendar::current(), userLocale()); }

std::string when(const Reminder& reminder, Date now) {
    return when(reminder, now, ZonedCalendar::current(), userLocale());
}

std::string when(Date date, Date now, const ZonedCalendar& calendar, const icu::Locale& locale) {
    const std::lock_guard lock(formatsMutex);
    LocaleFormats& formats = formatsFor(locale);
    const UDate reading = wallClock(date, calendar);
    const std::string time = formats.time(reading);

    if (calendar.isSameDay(date, now)) {
        // Whole minutes, cut towards zero: a moment under a minute ago still counts as 0.
        const double minutes = std::trunc((date - now) / 60.0);
        if (minutes >= 0 && minutes <= 59) return "in " + wholeNumber(std::max(minutes, 1.0)) + " min";
        return "Today " + time;
    }
    if (const auto tomorrow = calendar.addingDays(now, 1); tomorrow && calendar.isSameDay(date, *tomorrow)) {
        return "Tomorrow " + time;
    }
    // Also every earlier day: the weekday is the shortest way to name it.
    if (date - now < sixDays) return formats.weekday(reading) + " " + time;
    return formats.monthDay(reading) + ", " + time;
}

std::string when(const Reminder& reminder, Date now, const ZonedCalendar& calendar, const icu::Locale& locale) {
    const Date due = reminder.fireDate();
    if (due > now) return when(due, now, calendar, locale);
    const double minutes = std::floor((now - due) / 60.0);
    if (minutes < 2) return "Now";
    if (minutes < 60) return wholeNumber(minutes) + " min late";
    if (minutes < 1'440) return wholeNumber(std::floor(minutes / 60)) + " h late";
    return wholeNumber(std::floor(minutes / 1'440)) + " d late";
}

} // namespace bramlo::ReminderFormat
