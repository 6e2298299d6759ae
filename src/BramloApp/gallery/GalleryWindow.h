#pragma once

// The demo window "Bramlo sizes": one buddy in its resting pose at three
// sizes side by side (48, 128 and 320 points wide), each with its width below,
// for checking how the drawing holds up small and large.

#include "BuddyCore/BuddyCharacter.h"

#include <QWidget>

#include <array>

namespace bramlo {

class GalleryWindow : public QWidget {
public:
    static constexpr std::array<int, 3> sizes{48, 128, 320};
    static constexpr int width = 640;
    static constexpr int height = 500;

    // The pose every size shows: idle at time 0, playful, on the portrait
    // stage, motion on, seed 1, so the three drawings are the same moment.
    static BuddyPose pose(const BuddyCharacter& character);

    // A null character draws no buddy, only the sizes.
    explicit GalleryWindow(SharedBuddyCharacter character, QWidget* parent = nullptr);

    // Centred on the screen, shown in front and given the focus. Closing
    // hides the window; it can be shown again.
    void present();
};

} // namespace bramlo
