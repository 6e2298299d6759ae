#pragma once

#include "Support/Date.h"

#include <filesystem>
#include <string_view>

namespace bramlo {

// Where a file that can't be read is moved so that nothing overwrites it:
// "Bramlo.json" becomes "Bramlo.corrupt-2026-12-05T19-45-11Z.json" in the same
// folder, stamped with the moment in UTC (whole seconds, "-" for ":" so the
// name is valid everywhere).
std::filesystem::path setAsidePath(const std::filesystem::path& file, Date moment);

// The same with another word for why it is kept: "Bramlo.unsaved-2026-12-05T19-45-11Z.json".
std::filesystem::path stampedPath(const std::filesystem::path& file, std::string_view word, Date moment);

} // namespace bramlo
