#pragma once

#include <exception>
#include <string>

namespace bramlo {

// An error's text with the system's reason at the front ("No space left on
// device. The data file "/home/…/Bramlo.json" couldn't be written."): a
// message shown on one line is cut at its end, and a long path before the
// reason would hide what the user can act on. Other errors keep their text.
std::string reasonFirst(const std::exception& error);

} // namespace bramlo
