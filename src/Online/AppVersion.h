#pragma once

#include <string>
#include <string_view>

namespace bramlo::AppVersion {

// The running program's version: the project's version fixed at build time,
// "0" when the build has none.
std::string current();

// Whether `candidate` is a newer version than `base`. Both are split at every
// "." (empty pieces dropped); each piece is a whole signed decimal number or
// counts as 0, and a missing position counts as 0. So 1.10 is newer than 1.9,
// 1.0 is not newer than 1, and 2.0-beta compares as 2.0.
bool isNewer(std::string_view candidate, std::string_view base);

// Whether the text is one or more decimal numbers joined by single dots
// ("1.4.2"), short enough to sit in a file name. A version that passes can't
// name a folder or climb out of one.
bool isDottedDecimal(std::string_view text);

} // namespace bramlo::AppVersion
