#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// The update feed: one small JSON document naming the newest published version.
// Keys are the field names; other keys are ignored.
struct UpdateFeed {
    // Dotted decimal numbers only ("1.4.2"): the version becomes part of the
    // saved file's name.
    std::string version;
    // The update package: absolute, or relative to the feed's own location.
    std::string url;
    // SHA-256 of the package as hexadecimal text, either case.
    std::string sha256;
    // Release notes, one line each, in display order.
    std::vector<std::string> notes;
    // The oldest system version the update runs on, when it has one.
    std::optional<std::string> minimumSystemVersion;

    bool operator==(const UpdateFeed&) const = default;

    // Feeds are a few hundred bytes; a reply larger than this is refused unread.
    static constexpr long long largestDocument = 64 * 1024;

    // The feed in `json`, or nothing when a required key is missing, a value
    // has another JSON type ("notes" must be an array of strings;
    // "minimumSystemVersion" a string, null or absent), the version is not
    // dotted decimal numbers, or the text is not a JSON object.
    static std::optional<UpdateFeed> decode(std::string_view json);
    std::string encode() const;
};

} // namespace bramlo
