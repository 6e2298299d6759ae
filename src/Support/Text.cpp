/*
 * Trims white space by walking whole code points inward from both ends with ICU's UTF-8 macros.
 */
#include "Support/Text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace bramlo::Text {

std::string trimmed(std::string_view utf8) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        // A malformed sequence decodes to a negative value; stopping there keeps those bytes.
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        // Stepping back never passes begin, so text made only of spaces ends with begin == end and
        // returns empty.
        U8_PREV(s, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(utf8.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

} // namespace bramlo::Text
