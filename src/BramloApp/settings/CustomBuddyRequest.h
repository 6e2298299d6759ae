#pragma once

#include "Online/UrlOpener.h"

#include <QUrl>

#include <functional>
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
// Whether mail can reach the address: not where its domain is "invalid" or
// under it, a name reserved never to resolve (RFC 6761), as in a build
// without an address for requests.
bool isReachable(std::string_view address);

// How a request's draft reaches the mail program: the address it goes to and
// the desktop's opener, which answers later whether a mail program took it.
struct Mail {
    std::string address = requestAddress();
    ReportingUrlOpener open = xdgOpen();
};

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
std::optional<QUrl> mailURL(std::string_view name, std::string_view details,
                            std::string_view address = requestAddress());
// The same link as text, byte for byte.
std::string mailLink(std::string_view name, std::string_view details, std::string_view address = requestAddress());

// The bytes with everything outside A-Z a-z 0-9 "-" "." "_" "~" as %XX (capitals).
std::string percentEncoded(std::string_view bytes);

// What "Send request" came to.
enum class Outcome {
    opened,    // a mail program has the draft
    noAddress, // this build has no address for requests: nothing was opened
    notOpened, // no mail program took the draft, or no link could be made
};

// "Send request": hands the draft to the mail program when the build has an
// address for it, and answers once, maybe later, with the outcome.
void send(std::string_view name, std::string_view details, const Mail& mail,
          const std::function<void(Outcome)>& answer);

// What the sheet says when a request went nowhere; its text stays for another try.
std::string explanation(Outcome outcome, std::string_view address);

} // namespace CustomBuddyRequest
} // namespace bramlo
