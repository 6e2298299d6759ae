#pragma once

// A window whose glass holds the design system's controls in a row (an empty
// done-box, a ticked one, a plain pill and a prominent one), drawn with the
// keyboard on one of them or elsewhere: what the focus ring's tests measure
// and its screenshots show.

#include "DesignSystem/ColorScheme.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace bramlo {

class BramloCheckbox;
class BramloPillButton;
class GlassSurface;

namespace testing {

enum class Backdrop { colourful, black, white };

class GlassRow {
public:
    GlassRow();

    std::vector<QWidget*> controls() const;
    bool isActive() const { return window_.isActiveWindow(); }

    // The glass over the backdrop, `margin` of the backdrop showing round it,
    // the keyboard on `focused` (or elsewhere), at the pixel density.
    QImage render(Backdrop backdrop, ColorScheme scheme, QWidget* focused, int margin = 0, int density = 1);

private:
    QWidget window_;
    GlassSurface* glass_;
    QWidget elsewhere_;
    BramloCheckbox* boxOff_ = nullptr;
    BramloCheckbox* boxOn_ = nullptr;
    BramloPillButton* plain_ = nullptr;
    BramloPillButton* prominent_ = nullptr;
};

} // namespace testing
} // namespace bramlo
