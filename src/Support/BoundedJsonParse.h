#pragma once

#include "Support/JsonCoding.h"

#include <cstddef>
#include <string_view>

namespace bramlo::Json {

// How much a document read from disk may ask of the program. A tree of
// nlohmann values takes several times the bytes of its text, and a text of
// nothing but "[[[[" or "[{},{}," far more, so a file that is valid JSON can
// still exhaust memory. Both limits are far above anything we write.
struct ParseLimits {
    // Arrays and objects inside one another; the data file needs three.
    std::size_t maximumDepth = 64;
    // About how many bytes the tree may take while it is built.
    std::size_t maximumTreeBytes = 0;
};

// The tree of a whole document, like Value::parse, with duplicate keys
// resolved the same way (the last wins). A text that isn't JSON throws
// Value::exception; one nested deeper or growing larger than the limits
// throws CodingError before it has taken that memory.
Value parseBounded(std::string_view text, const ParseLimits& limits);

// Room for the tree of a document of this many bytes: seven times its size,
// enough for any document of ours (four times as we write it, five and a half
// without spaces), and at most `ceiling`.
std::size_t treeBytesFor(std::size_t textBytes, std::size_t ceiling);

} // namespace bramlo::Json
