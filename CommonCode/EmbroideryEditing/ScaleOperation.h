#pragma once
// The arithmetic behind every scale operation of the editor. An element is placed by
// translation ∘ middle ∘ scale (scale applied first); these functions write a new
// diagonal scale and move the translation so that a fixed point stays on screen.
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"

namespace QorSoftware::EmbroideryEditing {

// Drag of a scale handle. mouse is in design coordinates; fixedPoint, handlePoint and
// designRect are in the element's unscaled coordinates. A factor that would make the
// design narrower or lower than one unit (zero, negative or not a number) keeps the old
// factor of that axis.
void AdjustForScaleOperation(CommonTypes::PointI mouse, CommonTypes::PointF fixedPoint,
                             CommonTypes::PointI handlePoint, bool proportional, const CommonTypes::RectI& designRect,
                             Maths::AffineTransform& translation, Maths::AffineTransform& scale,
                             Maths::AffineTransform middle);
// Uniform scale by a factor about the fixed point.
void AdjustForScaleOperation(CommonTypes::PointF fixedPoint, float factor, Maths::AffineTransform& translation,
                             Maths::AffineTransform& scale, Maths::AffineTransform middle);
// Scale by two factors about the fixed point.
void AdjustForScaleOperation(CommonTypes::PointF fixedPoint, float factorX, float factorY,
                             Maths::AffineTransform& translation, Maths::AffineTransform& scale,
                             Maths::AffineTransform middle);

} // namespace QorSoftware::EmbroideryEditing
