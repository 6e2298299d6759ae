#pragma once

#include <optional>
#include <string_view>

namespace bramlo {

// A decimal number written the plain way, as on the command line or in a
// settings value: an optional sign, digits with an optional decimal point
// (at least one digit), and an optional exponent ("1e3", "-2.5E-1"). The whole
// text must be the number: no blanks around it, no "nan", "inf" or hexadecimal
// form (all of which strtod would take). A number a double can't hold (too
// large, or so small that it would round to zero) gives nothing. Independent of the process's locale.
std::optional<double> parseDecimalNumber(std::string_view text);

} // namespace bramlo
