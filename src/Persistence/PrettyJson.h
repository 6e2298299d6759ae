#pragma once

#include "Support/JsonCoding.h"

#include <string>

namespace bramlo {

// The document as the Mac version of the program writes its data file, so
// the two are byte for byte alike: one member or element per line, two
// spaces of indent per level, `"key" : value`, keys in ascending order at
// every level, "/" escaped as "\/", an empty array as "[", a blank line and
// "]", no newline at the end. Numbers are the shortest text that reads back
// as the same double, with no ".0" on whole numbers (792000000, 792000000.5);
// exponent form only below 0.0001 or above 2^53 in magnitude.
//
// Throws CodingError for a string that is not valid UTF-8 or a number that is
// not finite: either would give a file that could never be read back.
std::string prettyPrinted(const json::Value& document);

} // namespace bramlo
