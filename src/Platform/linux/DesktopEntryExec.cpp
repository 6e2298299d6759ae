/*
 * Builds the Exec value of a desktop entry from an argument list in layers. Each argument is
 * checked, then quoted if it holds a reserved character, then has every % doubled, and the
 * arguments are joined with single spaces. The whole line is then escaped as a string value. That
 * last step must come last, because a reader undoes string-value escapes before it reads the
 * quoting.
 */
#include "Platform/linux/DesktopEntryExec.h"

#include <stdexcept>

namespace bramlo {
namespace {

// The characters that make an argument need quotes.
constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
// The characters that need a backslash inside quotes.
constexpr std::string_view escapedInQuotes = "\"`$\\";

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        // ASCII bytes stand alone. Any other lead byte gives the sequence length and its payload
        // bits, and a stray continuation byte or a lead of 0xF8 and above fails.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, this rejects overlong forms. For example, C0 80 decodes to 0 with
        // length 2, which is below 0x80, so it fails; code points past 0x10FFFF and surrogates
        // fail too.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

void check(std::string_view argument) {
    if (!isValidUtf8(argument)) {
        throw std::invalid_argument("A desktop entry can't hold this command: it isn't valid UTF-8.");
    }
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        // Newline, tab and carriage return pass because asStringValue escapes them later. Every
        // other C0 control and DEL is refused.
        if ((byte < 0x20 && c != '\n' && c != '\t' && c != '\r') || byte == 0x7F) {
            throw std::invalid_argument("A desktop entry can't hold this command: it contains a control character.");
        }
    }
}

std::string quoted(std::string_view argument) {
    // An empty argument is quoted as "" so that it still stands as an argument of its own.
    const bool needsQuotes = argument.empty() || argument.find_first_of(reserved) != std::string_view::npos;
    if (!needsQuotes) return std::string(argument);
    std::string result = "\"";
    for (const char c : argument) {
        if (escapedInQuotes.find(c) != std::string_view::npos) result += '\\';
        result += c;
    }
    result += '"';
    return result;
}

std::string withoutFieldCodes(std::string_view text) {
    std::string result;
    for (const char c : text) {
        result += c;
        // The doubling runs after quoting, so a % inside quotes is doubled too: 100% becomes
        // 100%%.
        if (c == '%') result += '%';
    }
    return result;
}

// The escapes of a string value, undone before the quoting is read.
std::string asStringValue(std::string_view text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '\\': result += "\\\\"; break;
        case '\n': result += "\\n"; break;
        case '\t': result += "\\t"; break;
        case '\r': result += "\\r"; break;
        default: result += c;
        }
    }
    return result;
}

} // namespace

std::string desktopEntryExec(const std::vector<std::string>& arguments) {
    if (arguments.empty()) throw std::invalid_argument("A desktop entry needs a program to run.");
    std::string line;
    for (const std::string& argument : arguments) {
        check(argument);
        if (!line.empty()) line += ' ';
        line += withoutFieldCodes(quoted(argument));
    }
    return asStringValue(line);
}

} // namespace bramlo
