/*
 * A portrait stage is checked before the edge, so it wins whatever its edge.
 */
#include "BuddyCore/BuddyCharacter.h"

namespace bramlo {

Size stageCanvasSize(const BuddyStage& stage) {
    if (stage.isPortrait()) return {220, 272};
    if (stage.edge() == PeekEdge::bottom) return {260, 200};
    return {220, 270};
}

} // namespace bramlo
