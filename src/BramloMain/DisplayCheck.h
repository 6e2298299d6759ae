#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bramlo::DisplayCheck {

// Why the program would find no display to show anything on, asked before Qt
// is: Qt's X11 platform ends the process with abort() and a hint to reinstall
// when it can't open one. Only the X11 platform is looked at, chosen as Qt
// chooses it (a "-platform" argument, else QT_QPA_PLATFORM, else X11); the
// display as Qt's X11 platform takes it (a "-display" argument, else
// DISPLAY). Nothing when the display opens, or another platform is chosen.
std::optional<std::string> problem(const std::vector<std::string>& arguments);

} // namespace bramlo::DisplayCheck
