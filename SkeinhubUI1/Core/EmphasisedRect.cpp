/*
 * Strokes one rectangle path twice, the wide white line first, so that white stays visible on both
 * sides of the black: at width 3, black covers 1.98 and leaves 0.51 each side.
 */
#include "SkeinhubUI1/Core/EmphasisedRect.h"

#include "Platform/Graphics/BezierPath.h"

namespace QorSoftware::ObjC {

void DrawEmphasisedRect(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::RectF rect, double width)
{
    using QorPlatform::Graphics::BezierPath;
    auto path = BezierPath::WithRect(rect.x, rect.y, rect.width, rect.height);
    path.SetLineWidth(width);
    context.Stroke(path, QorPlatform::Graphics::Color{1, 1, 1, 1});
    path.SetLineWidth(width * 0.66);
    context.Stroke(path, QorPlatform::Graphics::Color{0, 0, 0, 1});
}

} // namespace QorSoftware::ObjC
