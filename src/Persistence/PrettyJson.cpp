/*
 * Writes JSON text with one member or element per line, two spaces of indent per open level and "
 * : " between a key and its value. PrettyJsonWriter keeps a stack of levels. Each level records
 * whether anything has been written in it yet and what its last key was, so commas go only between
 * items and object keys must come in strictly ascending order. Text is escaped, with '/' escaped
 * too. Bytes that are not well-formed UTF-8, numbers that are not finite, and binary or discarded
 * values throw CodingError. insideArray and elementsWrittenElsewhere let a writer start partway
 * into an array, at a given depth, with or without elements already before it.
 */
#include "Persistence/PrettyJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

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
    // C0 and C1 are not accepted as leads because they could only spell code points below 0x80
    // (overlong forms). For example, C2 A9 gives 2.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0 the second byte must be at least A0 so the value reaches U+0800. After ED it
        // may be at most 9F, which rules out the surrogates U+D800–U+DFFF: ED A0 80 gives 0.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0 the second byte must be at least 90 (U+10000 and up), and after F4 at most 8F
        // (up to U+10FFFF). Leads F5–FF, and a sequence cut short by the end of `s`, give 0.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// '/' counts as needing escape here because appendEscapedCharacter writes it as "\/"; 0x7F passes
// as plain.
bool isPlainAscii(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\' && c != '/'; }

// How many bytes at the start of `text` need no escaping. Eight at a time
// while none of them does: a data file is mostly plain text, and a byte at a
// time was the larger part of encoding a large file.
std::size_t plainRunLength(std::string_view text) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // Whether any byte of `word` is below `n` (n at most 0x80).
    const auto anyBelow = [](std::uint64_t word, std::uint64_t n) { return (word - ones * n) & ~word & highs; };
    // XOR with c repeated in every byte turns each byte equal to c into zero, and zero is the only
    // byte below 1.
    const auto anyEqual = [&](std::uint64_t word, unsigned char c) { return anyBelow(word ^ (ones * c), 1); };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // A word holding any byte that needs escaping stops the fast loop, and the byte loop below
        // then finds that byte's exact place. For "ab/cdefg" the word breaks at i = 0 and the loop
        // stops at i = 2.
        if ((word & highs) || anyBelow(word, 0x20) || anyEqual(word, '"') || anyEqual(word, '\\') ||
            anyEqual(word, '/'))
            break;
    }
    while (i < text.size() && isPlainAscii(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

void appendEscapedCharacter(std::string& out, std::string_view& text) {
    constexpr char hex[] = "0123456789abcdef";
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
    // `length` is 1 for an escaped byte and the sequence length otherwise, so `text` always
    // shrinks and appendEscaped's loop ends.
    text.remove_prefix(length);
}

void appendEscaped(std::string& out, std::string_view text) {
    out.push_back('"');
    while (!text.empty()) {
        // Most text is plain: copy runs of it at once.
        const std::size_t run = plainRunLength(text);
        out.append(text.substr(0, run));
        text.remove_prefix(run);
        // This runs only when the run stopped before the end, so text.front() is a byte that needs
        // escaping.
        if (!text.empty()) appendEscapedCharacter(out, text);
    }
    out.push_back('"');
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) throw CodingError("A number that is not finite can't be saved.");
    constexpr double twoToThe53 = 9007199254740992.0;
    const double magnitude = std::fabs(value);
    // Zero and magnitudes from 1e-4 up to 2^53 are written in fixed form, and all others in
    // exponent form. Without a precision, to_chars writes the shortest text that reads back to the
    // same double: 0.5 becomes "0.5" and 1e20 becomes "1e+20".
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

} // namespace

void PrettyJsonWriter::open(char bracket) {
    out_.push_back(bracket);
    out_.push_back('\n');
    levels_.emplace_back();
}

void PrettyJsonWriter::next() {
    Level& level = levels_.back();
    // Every item except the first at its level is preceded by ",\n".
    if (!level.isEmpty) out_ += ",\n";
    level.isEmpty = false;
    out_.append(levels_.size() * 2, ' ');
}

void PrettyJsonWriter::close(char bracket) {
    // The level is popped before indenting, so the closing bracket lines up with the line that
    // opened it.
    levels_.pop_back();
    out_.push_back('\n');
    out_.append(levels_.size() * 2, ' ');
    out_.push_back(bracket);
}

PrettyJsonWriter PrettyJsonWriter::insideArray(std::size_t depth, bool afterElements) {
    PrettyJsonWriter writer;
    // A depth of at least 1 guarantees levels_.back() exists. With afterElements false, the first
    // element written gets no leading comma.
    writer.levels_.resize(std::max<std::size_t>(depth, 1));
    writer.levels_.back().isEmpty = !afterElements;
    return writer;
}

void PrettyJsonWriter::elementsWrittenElsewhere() { levels_.back().isEmpty = false; }

void PrettyJsonWriter::beginObject() { open('{'); }
void PrettyJsonWriter::endObject() { close('}'); }
void PrettyJsonWriter::beginArray() { open('['); }
void PrettyJsonWriter::endArray() { close(']'); }
void PrettyJsonWriter::element() { next(); }

void PrettyJsonWriter::member(std::string_view key) {
    Level& level = levels_.back();
    // Keys compare as bytes. An equal key counts as a duplicate and throws too; the first key at a
    // level is not checked.
    if (!level.isEmpty && key <= level.lastKey) {
        throw std::logic_error("JSON keys must be written in ascending order: \"" + std::string(key) + "\"");
    }
    level.lastKey = key;
    next();
    appendEscaped(out_, key);
    out_ += " : ";
}

void PrettyJsonWriter::value(const Json::Value& value) {
    switch (value.type()) {
    case Json::Value::value_t::object:
        beginObject();
        // The object's map holds its keys in ascending byte order.
        for (const auto& [key, memberValue] : value.items()) {
            member(key);
            this->value(memberValue);
        }
        endObject();
        break;
    case Json::Value::value_t::array:
        beginArray();
        for (const Json::Value& elementValue : value) {
            element();
            this->value(elementValue);
        }
        endArray();
        break;
    case Json::Value::value_t::string: appendEscaped(out_, value.get_ref<const std::string&>()); break;
    case Json::Value::value_t::boolean: out_ += value.get<bool>() ? "true" : "false"; break;
    // Signed and unsigned integers are kept apart so that values above INT64_MAX print exactly.
    case Json::Value::value_t::number_integer: appendInteger(out_, value.get<std::int64_t>()); break;
    case Json::Value::value_t::number_unsigned: appendInteger(out_, value.get<std::uint64_t>()); break;
    case Json::Value::value_t::number_float: appendNumber(out_, value.get<double>()); break;
    case Json::Value::value_t::null: out_ += "null"; break;
    case Json::Value::value_t::binary:
    case Json::Value::value_t::discarded: throw CodingError("A value of this kind can't be saved as JSON.");
    }
}

void PrettyJsonWriter::string(std::string_view text) { appendEscaped(out_, text); }
void PrettyJsonWriter::number(double value) { appendNumber(out_, value); }
void PrettyJsonWriter::boolean(bool value) { out_ += value ? "true" : "false"; }

std::string prettyPrinted(const Json::Value& document) {
    PrettyJsonWriter writer;
    writer.value(document);
    return std::move(writer.text());
}

} // namespace bramlo
