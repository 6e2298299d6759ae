#pragma once

namespace bramlo {

// Content of the menu panel that can give up height, so that all of it fits
// on a short screen: what would not fit scrolls inside it instead.
class HeightFitting {
public:
    virtual ~HeightFitting() = default;
    // At most `maximumHeight` pixels tall from now on, where it can manage it.
    virtual void fitHeight(int maximumHeight) = 0;

protected:
    HeightFitting() = default;
    HeightFitting(const HeightFitting&) = default;
    HeightFitting& operator=(const HeightFitting&) = default;
};

} // namespace bramlo
