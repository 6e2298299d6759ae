/*
 * Creates, parses and prints 16-byte identifiers. random() fills the bytes from getrandom and
 * stamps the version and variant bits. parse() reads hex digits around fixed dash positions into
 * the same byte layout that string() writes out, so the two round-trip. A std::hash specialisation
 * folds the bytes into one word.
 */
#include "Support/Uuid.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

#include <sys/random.h>

namespace bramlo {
namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";
// 32 hex digits plus 4 dashes.
constexpr std::size_t textLength = 36;

// Text indices of the dashes that string() inserts before bytes 4, 6, 8 and 10.
bool isDashPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void fillRandom(std::uint8_t* out, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        // getrandom may fill only part of the request or be interrupted; the loop resumes at
        // filled until every byte is set, and EINTR is retried.
        const ssize_t n = getrandom(out + filled, size - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("Couldn't read the system's random source: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(n);
    }
}

} // namespace

Uuid Uuid::random() {
    Bytes bytes;
    fillRandom(bytes.data(), bytes.size());
    // Keeps the low nibble and forces the high one to 4, e.g. 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // Keeps the low six bits and sets the top two to 10, e.g. 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != textLength) return std::nullopt;
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < textLength; ++i) {
        if (isDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        const int v = hexValue(text[i]);
        if (v < 0) return std::nullopt;
        // Bytes start zeroed, so OR builds each byte from two digits: for "4B", nibble 0 sets 0x40
        // and nibble 1 adds 0x0B.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? v << 4 : v));
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::string() const {
    std::string out;
    out.reserve(textLength);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hexDigits[bytes_[i] >> 4]);
        out.push_back(hexDigits[bytes_[i] & 0x0F]);
    }
    return out;
}

// Lets GoogleTest show a Uuid in failure messages as its text form.
void PrintTo(const Uuid& id, std::ostream* os) { *os << id.string(); }

} // namespace bramlo

std::size_t std::hash<bramlo::Uuid>::operator()(const bramlo::Uuid& id) const noexcept {
    // The bytes are random already; fold them into one word.
    std::uint64_t a = 0, b = 0;
    // memcpy reads the halves without alignment or aliasing concerns.
    std::memcpy(&a, id.bytes().data(), 8);
    std::memcpy(&b, id.bytes().data() + 8, 8);
    // Multiplying b first keeps two equal halves from cancelling to zero, as a plain XOR would.
    return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ULL));
}
