#pragma once

#include <string>
#include <string_view>

namespace bramlo::Text {

// The UTF-8 text without white space and line breaks at either end (Unicode's
// White_Space property: spaces, tabs, NBSP, line and paragraph separators...).
// Malformed bytes are kept as they are.
std::string trimmed(std::string_view utf8);

} // namespace bramlo::Text
