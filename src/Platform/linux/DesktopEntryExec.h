#pragma once

// Writing a command line into the Exec key of a desktop entry, by the quoting
// rules of the freedesktop Desktop Entry standard.

#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// The value of an Exec key that runs exactly `arguments` (the program first):
// an argument holding a reserved character is put in double quotes with `"`,
// `` ` ``, `$` and `\` escaped; `%` is doubled so it is never a field code; and
// the result is escaped as a string value (`\\`, `\n`, `\t`, `\r`).
// Throws std::invalid_argument for text a desktop entry cannot hold (invalid
// UTF-8, control characters other than newline, tab and carriage return).
std::string desktopEntryExec(const std::vector<std::string>& arguments);

} // namespace bramlo
