#include "BuddyRender/Layer.h"

namespace bramlo {

Layer::~Layer() = default;

void Layer::drawContent(QPainter&) const {}

} // namespace bramlo
