#pragma once

// The About tab: the buddy waving, the program's name and version and what it is.

#include "BuddyCore/BuddyCharacter.h"

#include <QWidget>

namespace bramlo {

class AboutTab : public QWidget {
public:
    explicit AboutTab(SharedBuddyCharacter character, QWidget* parent = nullptr);

    // "Version " and the running version; "1.0" stands in when the build has none.
    static QString versionText();
    // The pose the buddy is drawn in: mid-wave, the arm held at 12 degrees.
    static BuddyPose pose(const BuddyCharacter& character);
};

} // namespace bramlo
