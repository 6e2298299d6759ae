#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bramlo::PrivateFolder {

// Makes `folder` ready for files nobody else may read or plant: created with
// its missing parents (0700) when absent, then checked without following
// links to be a real folder owned by this user with no access for anyone
// else. Anything else (a link, a file, a folder another user made first or
// opened to others) is refused: the reason is returned, and nothing there is
// changed. Checked on every use, since the folder may go and come back.
std::optional<std::string> problem(const std::filesystem::path& folder);

} // namespace bramlo::PrivateFolder
