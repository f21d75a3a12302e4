#pragma once
// Marks where the pearl strings of different elements run into each other: a pale
// halo with the collision colour on top, drawn after the designs.
#include "EmbroideryEditing/DrawContext.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <functional>

namespace QorSoftware::EmbroideryEditing {

class CDesignElementList;

// points, count, red, green, blue, alpha, width in design units.
using PearlLineDrawFn =
    std::function<void(const CommonTypes::PointF*, unsigned long, uint8_t, uint8_t, uint8_t, uint8_t, float)>;

// Through the context's poly cubic Bezier, open, without fill.
void DrawPearlsCollisions(IDrawContext& context, const CDesignElementList& list, float zoom);
void DrawPearlsCollisions(const PearlLineDrawFn& drawLine, const CDesignElementList& list, float zoom);

} // namespace QorSoftware::EmbroideryEditing
