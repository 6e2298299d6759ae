/*
 * Turns a feed JSON document into an UpdateFeed and back. decode returns nothing for oversized or
 * malformed text, a non-object, a missing or mistyped field, or a version that isn't dotted
 * decimal. encode writes minimumSystemVersion only when it is set.
 */
#include "Online/UpdateFeed.h"

#include "Online/AppVersion.h"
#include "Support/JsonCoding.h"

namespace bramlo {

std::optional<UpdateFeed> UpdateFeed::decode(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(largestDocument)) return std::nullopt;
    // A non-throwing parse: invalid JSON comes back as a discarded value.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    try {
        UpdateFeed feed;
        feed.version = Json::requireString(document, "version");
        feed.url = Json::requireString(document, "url");
        feed.sha256 = Json::requireString(document, "sha256");
        const auto notes = document.find("notes");
        // notes must be an array; an empty one passes. Any non-string entry rejects the whole
        // feed.
        if (notes == document.end() || !notes->is_array()) return std::nullopt;
        for (const nlohmann::json& note : *notes) {
            if (!note.is_string()) return std::nullopt;
            feed.notes.push_back(note.get<std::string>());
        }
        feed.minimumSystemVersion = Json::optionalString(document, "minimumSystemVersion");
        if (!AppVersion::isDottedDecimal(feed.version)) return std::nullopt;
        return feed;
    } catch (const CodingError&) {
        return std::nullopt;
    }
}

std::string UpdateFeed::encode() const {
    nlohmann::json document = {{"version", version}, {"url", url}, {"sha256", sha256}, {"notes", notes}};
    if (minimumSystemVersion) document["minimumSystemVersion"] = *minimumSystemVersion;
    return document.dump();
}

} // namespace bramlo
