/*
 * Turns a custom-buddy request into a mail draft. The subject and body are built from the typed
 * name and details, percent-encoded into a mailto link, checked as a QUrl and handed to
 * Mail::open. send checks that the address is reachable before it builds anything. Each early exit
 * answers at once; otherwise the answer comes through the opener's callback. explanation turns an
 * outcome into the text the sheet shows.
 */
#include "BramloApp/settings/CustomBuddyRequest.h"

#include "BramloApp/settings/SettingsTexts.h"
#include "Support/Text.h"

#include <cctype>

namespace bramlo::CustomBuddyRequest {
namespace {

#ifndef BRAMLO_CUSTOM_BUDDY_ADDRESS
#define BRAMLO_CUSTOM_BUDDY_ADDRESS "buddies@bramlo.invalid"
#endif

// Tests plain ASCII ranges only, so every byte of a UTF-8 sequence (0x80 and up) is always
// percent-encoded.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string requestAddress() { return BRAMLO_CUSTOM_BUDDY_ADDRESS; }

bool isReachable(std::string_view address) {
    // rfind takes what follows the last '@'; without an '@' the whole string is treated as the
    // domain. Example: the domain "Mail.INVALID." is lowercased, loses its final dot and becomes
    // "mail.invalid", which is refused.
    const std::size_t at = address.rfind('@');
    std::string domain(at == std::string_view::npos ? address : address.substr(at + 1));
    for (char& c : domain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A name written fully qualified ends with a dot.
    if (domain.ends_with('.')) domain.pop_back();
    // Refused are the bare label "invalid" and any name ending in ".invalid". A name such as
    // "notinvalid" passes, because the dot is required.
    return domain != "invalid" && !domain.ends_with(".invalid");
}

std::string subject(std::string_view name) {
    const std::string trimmedName = Text::trimmed(name);
    std::string result = "Custom Bramlo buddy request";
    if (!trimmedName.empty()) result += ": " + trimmedName;
    return result;
}

std::string body(std::string_view name, std::string_view details) {
    const std::string trimmedName = Text::trimmed(name);
    // Only the name is trimmed; the details go into the body exactly as typed, line breaks
    // included.
    return "Buddy name: " + (trimmedName.empty() ? std::string("(you pick)") : trimmedName) +
           "\n\nWhat it looks like and how it talks:\n" + std::string(details) + "\n";
}

// A request whose details are empty or only white space cannot be sent.
bool canSend(std::string_view details) { return !Text::trimmed(details).empty(); }

std::string percentEncoded(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    // The worst case is every byte becoming three characters.
    result.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (isUnreserved(c)) {
            result.push_back(byte);
        } else {
            result.push_back('%');
            // The high nibble comes first, then the low: a space (0x20) becomes "%20" and a line
            // feed (0x0A) becomes "%0A".
            result.push_back(digits[c >> 4]);
            result.push_back(digits[c & 0x0F]);
        }
    }
    return result;
}

std::string mailLink(std::string_view name, std::string_view details, std::string_view address) {
    std::string link = "mailto:";
    link += address;
    link += "?subject=";
    link += percentEncoded(subject(name));
    link += "&body=";
    link += percentEncoded(body(name, details));
    return link;
}

std::optional<QUrl> mailURL(std::string_view name, std::string_view details, std::string_view address) {
    const std::string link = mailLink(name, details, address);
    QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(link), QUrl::StrictMode);
    // A link that doesn't parse in strict mode, or whose scheme came out as anything but mailto,
    // yields nothing and never reaches the opener.
    if (!url.isValid() || url.scheme() != QStringLiteral("mailto")) return std::nullopt;
    return url;
}

void send(std::string_view name, std::string_view details, const Mail& mail,
          const std::function<void(Outcome)>& answer) {
    // The address is checked before any link is built, so noAddress takes precedence over a link
    // that couldn't be made.
    if (!isReachable(mail.address)) return answer(Outcome::noAddress);
    const std::optional<QUrl> url = mailURL(name, details, mail.address);
    if (!url) return answer(Outcome::notOpened);
    // The lambda holds its own copy of `answer`, so the callback still works if the opener calls
    // it after send has returned.
    mail.open(*url, [answer](bool opened) { answer(opened ? Outcome::opened : Outcome::notOpened); });
}

std::string explanation(Outcome outcome, std::string_view address) {
    switch (outcome) {
    // A draft that opened needs no explanation, so the text is empty.
    case Outcome::opened: return {};
    case Outcome::noAddress: return SettingsTexts::requestNoAddress;
    case Outcome::notOpened: break;
    }
    // For notOpened the text is the SettingsTexts prefix, then the address, then a full stop.
    std::string text = SettingsTexts::requestNotOpened;
    text += address;
    text += '.';
    return text;
}

} // namespace bramlo::CustomBuddyRequest
