#pragma once
// A rectangle outline that shows on every background: white under black, for the drag
// rectangles of the editors' tools.
#include "Platform/Graphics/GraphicsContext.h"

namespace QorSoftware::ObjC {

// A white stroke of `width` under a black stroke of 0.66 times that width (user units).
void DrawEmphasisedRect(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::RectF rect, double width);

} // namespace QorSoftware::ObjC
