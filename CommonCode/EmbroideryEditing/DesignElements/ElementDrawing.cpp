#include "EmbroideryEditing/DesignElements/ElementDrawing.h"

#include "Maths/AffineTransformOps.h"

#include <cmath>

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

// The highlight colour of a thread: blue for threads near orange, orange otherwise.
Qh4::CEmbThread HighlightThread(const Qh4::CEmbThread& thread)
{
    const uint32_t rgb = thread.colours.empty() ? 0 : thread.colours.front().rgb;
    const int r = int(rgb & 0xFF), g = int((rgb >> 8) & 0xFF), b = int((rgb >> 16) & 0xFF);
    const double rMean = (r + 255) / 2.0;
    const double dr = r - 255, dg = g - 186, db = b - 0;
    const double distance = std::sqrt((2 + rMean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rMean) / 256) * db * db);
    Qh4::CEmbThread highlight = thread;
    highlight.colourEffect.reset();
    highlight.colours = {distance <= 240 ? Qh4::CEmbThread::RGB_Length{100u | (154u << 8) | (255u << 16), 1}
                                         : Qh4::CEmbThread::RGB_Length{255u | (186u << 8), 1}};
    return highlight;
}

} // namespace QorSoftware::EmbroideryEditing
