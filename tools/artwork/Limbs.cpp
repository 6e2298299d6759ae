/*
 * Paints an arm as a curved sleeve tube, then a round hand only when handRadius is positive.
 */
#include "Limbs.h"

namespace artgen {

void paintArm(QPainter& p, const Arm& arm, const ArmLook& look) {
    fillOutlined(p, tube(arm.shoulder, arm.bend, arm.hand, look.width), look.sleeve);
    if (look.handRadius > 0) fillOutlined(p, ellipsePath(arm.hand, look.handRadius, look.handRadius), look.hand);
}

} // namespace artgen
