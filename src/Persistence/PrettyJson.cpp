#include "Persistence/PrettyJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace bramlo {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` (RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t utf8SequenceLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < s.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

void appendEscaped(std::string& out, std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        std::size_t length = 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0x0F]);
            } else {
                length = utf8SequenceLength(text);
                if (length == 0) throw CodingError("A text holds bytes that are not UTF-8 and can't be saved.");
                out.append(text.substr(0, length));
            }
        }
        text.remove_prefix(length);
    }
    out.push_back('"');
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) throw CodingError("A number that is not finite can't be saved.");
    constexpr double twoToThe53 = 9007199254740992.0;
    const double magnitude = std::fabs(value);
    const bool exponentForm = magnitude != 0.0 && (magnitude < 1e-4 || magnitude > twoToThe53);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      exponentForm ? std::chars_format::scientific : std::chars_format::fixed);
    out.append(buffer, result.ptr);
}

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendIndent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

void appendValue(std::string& out, const json::Value& value, int depth);

// Objects and arrays share one layout; an empty one keeps its blank line.
template <typename Items, typename AppendItem>
void appendContainer(std::string& out, char open, char close, const Items& items, int depth, AppendItem appendItem) {
    out.push_back(open);
    out.push_back('\n');
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += ",\n";
        first = false;
        appendIndent(out, depth + 1);
        appendItem(item);
    }
    out.push_back('\n');
    appendIndent(out, depth);
    out.push_back(close);
}

void appendValue(std::string& out, const json::Value& value, int depth) {
    switch (value.type()) {
    case json::Value::value_t::object:
        // The object's map keeps its keys in ascending byte order.
        appendContainer(out, '{', '}', value.items(), depth, [&](const auto& member) {
            appendEscaped(out, member.key());
            out += " : ";
            appendValue(out, member.value(), depth + 1);
        });
        break;
    case json::Value::value_t::array:
        appendContainer(out, '[', ']', value, depth, [&](const json::Value& element) {
            appendValue(out, element, depth + 1);
        });
        break;
    case json::Value::value_t::string: appendEscaped(out, value.get_ref<const std::string&>()); break;
    case json::Value::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case json::Value::value_t::number_integer: appendInteger(out, value.get<std::int64_t>()); break;
    case json::Value::value_t::number_unsigned: appendInteger(out, value.get<std::uint64_t>()); break;
    case json::Value::value_t::number_float: appendNumber(out, value.get<double>()); break;
    case json::Value::value_t::null: out += "null"; break;
    case json::Value::value_t::binary:
    case json::Value::value_t::discarded: throw CodingError("A value of this kind can't be saved as JSON.");
    }
}

} // namespace

std::string prettyPrinted(const json::Value& document) {
    std::string out;
    appendValue(out, document, 0);
    return out;
}

} // namespace bramlo
