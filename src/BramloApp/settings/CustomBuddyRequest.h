#pragma once

#include "Online/UrlOpener.h"

#include <QUrl>

#include <optional>
#include <string>
#include <string_view>

namespace bramlo {

// A buddy of the user's own, asked for by e-mail: the program builds a
// "mailto" draft and hands it to the user's mail program; it sends nothing itself.
namespace CustomBuddyRequest {

// Where requests go: the BRAMLO_CUSTOM_BUDDY_ADDRESS build value (by default
// an address under the reserved ".invalid" domain, which no mail reaches).
std::string requestAddress();

// "Custom Bramlo buddy request", and ": " with the trimmed name when it has one.
std::string subject(std::string_view name);
// "Buddy name: <trimmed name or (you pick)>", an empty line, the heading, the
// details exactly as typed, and a final line feed.
std::string body(std::string_view name, std::string_view details);

// "Send request" is offered only when the details hold more than white space.
bool canSend(std::string_view details);

// "mailto:<address>?subject=…&body=…" with every byte of both values outside
// RFC 3986's unreserved set percent-encoded (UTF-8), so "&", "=", "+", "#",
// "%", "?", line breaks and emoji arrive as typed. Nothing when the address
// doesn't make a URL.
std::optional<QUrl> mailURL(std::string_view name, std::string_view details);
// The same link as text, byte for byte.
std::string mailLink(std::string_view name, std::string_view details);

// The bytes with everything outside A-Z a-z 0-9 "-" "." "_" "~" as %XX (capitals).
std::string percentEncoded(std::string_view bytes);

// "Send request": opens the draft when a link results. Whether the desktop
// took it isn't examined; the sheet closes either way.
void send(std::string_view name, std::string_view details, const UrlOpener& opener);

} // namespace CustomBuddyRequest
} // namespace bramlo
