#pragma once

#include "Online/UpdateModel.h"

#include <string>

namespace bramlo::UpdateTexts {

inline constexpr const char* windowTitle = "Bramlo Update";
inline constexpr const char* notesCaption = "What’s new";
inline constexpr const char* downloadingCaption = "Downloading…";
// Shown in the ready phase under the header. The package installer replaces
// the program's files; the running copy goes on until it is started again.
inline constexpr const char* readyInstruction =
    "Bramlo.deb is open. Install it with your package installer, then quit and open Bramlo again.";

inline constexpr const char* skipButton = "Skip this version";
inline constexpr const char* laterButton = "Remind me later";
inline constexpr const char* downloadButton = "Download update";
inline constexpr const char* quitButton = "Quit Bramlo";
inline constexpr const char* okButton = "OK";

// The header's title and subtitle for a phase; `currentVersion` is the running one.
std::string title(const UpdateModel::Phase& phase);
std::string subtitle(const UpdateModel::Phase& phase, const std::string& currentVersion);

} // namespace bramlo::UpdateTexts
