#include "EmbroideryEditing/DesignElements/ElementDrawing.h"

#include "Maths/AffineTransformOps.h"

namespace QorSoftware::EmbroideryEditing {

using Maths::AffineTransform;

CommonTypes::RectF TrackerRectOf(const CommonTypes::RectI& r)
{
    return CommonTypes::RectF{float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)};
}

BaseElementDrawFunction MakeCachedImageDrawFn(IDesignElement& element, const ICachedImage* image,
                                              const std::function<const ICachedImage*()>& render,
                                              std::shared_ptr<const IBaseElement> self)
{
    BaseElementDrawFunction result;
    const bool hadImage = image != nullptr;
    if (!hadImage)
        image = render();
    if (!image)
        return result;
    std::shared_ptr<ICachedImage> copy(image->Clone());
    if (hadImage)
        self.reset();
    const AffineTransform now = element.GetTransform();
    result.draw = [copy, self, now](IDrawContext& dc, const AffineTransform& m) {
        dc.DrawDesignBitmap(Maths::Concat(m, self ? self->GetTransform() : now), *copy);
    };
    result.rectangle = element.GetDisplayStitchesRectangle();
    return result;
}

} // namespace QorSoftware::EmbroideryEditing
