#include "BramloApp/settings/CustomBuddyRequest.h"

#include "Support/Text.h"

namespace bramlo::CustomBuddyRequest {
namespace {

#ifndef BRAMLO_CUSTOM_BUDDY_ADDRESS
#define BRAMLO_CUSTOM_BUDDY_ADDRESS "buddies@bramlo.invalid"
#endif

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string requestAddress() { return BRAMLO_CUSTOM_BUDDY_ADDRESS; }

std::string subject(std::string_view name) {
    const std::string trimmedName = Text::trimmed(name);
    std::string result = "Custom Bramlo buddy request";
    if (!trimmedName.empty()) result += ": " + trimmedName;
    return result;
}

std::string body(std::string_view name, std::string_view details) {
    const std::string trimmedName = Text::trimmed(name);
    return "Buddy name: " + (trimmedName.empty() ? std::string("(you pick)") : trimmedName) +
           "\n\nWhat it looks like and how it talks:\n" + std::string(details) + "\n";
}

bool canSend(std::string_view details) { return !Text::trimmed(details).empty(); }

std::string percentEncoded(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (isUnreserved(c)) {
            result.push_back(byte);
        } else {
            result.push_back('%');
            result.push_back(digits[c >> 4]);
            result.push_back(digits[c & 0x0F]);
        }
    }
    return result;
}

std::string mailLink(std::string_view name, std::string_view details) {
    return "mailto:" + requestAddress() + "?subject=" + percentEncoded(subject(name)) +
           "&body=" + percentEncoded(body(name, details));
}

std::optional<QUrl> mailURL(std::string_view name, std::string_view details) {
    const std::string link = mailLink(name, details);
    QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(link), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("mailto")) return std::nullopt;
    return url;
}

void send(std::string_view name, std::string_view details, const UrlOpener& opener) {
    if (const std::optional<QUrl> url = mailURL(name, details)) opener(*url);
}

} // namespace bramlo::CustomBuddyRequest
