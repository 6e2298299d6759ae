#pragma once

// Draws a layer tree with QPainter: each layer placed by its frame and bounds,
// its content below its sublayers, sublayers through the sublayer transform.
// A layer with a mask, or a translucent one whose pieces could overlap, is
// composed offscreen at its contents scale and put down as one image.

class QPainter;

namespace bramlo {

class Layer;

namespace LayerRenderer {

// The layer in the painter's current coordinates, which are those of the
// layer's parent.
void render(const Layer& layer, QPainter& painter);

} // namespace LayerRenderer
} // namespace bramlo
