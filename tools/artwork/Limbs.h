#pragma once

#include "Shapes.h"

#include <QPointF>

class QPainter;

namespace artgen {

// An arm, sleeve or foreleg: from the shoulder, curving through a bend, to the
// hand. Expressions differ mostly in where the arms go, so each buddy keeps a
// table of these.
struct Arm {
    QPointF shoulder;
    QPointF bend;
    QPointF hand;
};

struct ArmLook {
    double width = 0;
    Tone sleeve;
    double handRadius = 0; // 0 when the hand is out of sight, e.g. in a pocket
    Tone hand;
};

void paintArm(QPainter& p, const Arm& arm, const ArmLook& look);

} // namespace artgen
