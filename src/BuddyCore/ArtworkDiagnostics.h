#pragma once

// Where the artwork store reports a fault a person should hear about (images
// asked for before the program installed a decoder). For now a line on
// standard error; the program's log takes this one function over once it has one.

#include <string_view>

namespace bramlo {

void logArtworkProblem(std::string_view message);

} // namespace bramlo
