/*
 * Builds sibling file names with a word and a UTC time stamp between stem and extension;
 * setAsidePath is stampedPath with the word "corrupt".
 */
#include "Support/SetAsideName.h"

#include <cmath>
#include <ctime>
#include <string>

namespace bramlo {
namespace {

std::string fileNameStamp(Date moment) {
    // Rounds down rather than toward zero, so 12.9 stamps second 12 and -0.5 stamps second -1.
    const double unix = std::floor(moment.unixSeconds());
    // A NaN or infinite moment falls back to 0, giving the stamp 1970-01-01T00-00-00Z.
    const std::time_t seconds = std::isfinite(unix) ? static_cast<std::time_t>(unix) : 0;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    // A four-digit year needs 20 characters, well within 32; strftime returns 0 on overflow, which
    // gives an empty stamp.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%SZ", &utc);
    return std::string(text, length);
}

} // namespace

std::filesystem::path stampedPath(const std::filesystem::path& file, std::string_view word, Date moment) {
    std::string name = file.stem().string();
    name += '.';
    name += word;
    name += '-';
    name += fileNameStamp(moment);
    name += file.extension().string();
    return file.parent_path() / name;
}

std::filesystem::path setAsidePath(const std::filesystem::path& file, Date moment) {
    return stampedPath(file, "corrupt", moment);
}

} // namespace bramlo
