/*
 * Changes bubble visibility only when it differs, storing its animation before observers hear.
 */
#include "BramloApp/peek/PeekViewModel.h"

namespace bramlo {

void PeekViewModel::setBubbleVisible(bool visible, BubbleAnimation animation) {
    if (visible == *bubbleVisible_) return;
    bubbleAnimation_ = animation;
    bubbleVisible_.set(visible);
}

} // namespace bramlo
