/*
 * Packs the drawing of an element into a function object that can run later, and supplies an
 * outline and a highlight colour for related cases. What a step needs is captured by shared
 * pointer or by value, so the caller's image may go away first. Steps can be wrapped into one,
 * which hands its context and transform down to them.
 */
#include "EmbroideryEditing/DesignElements/ElementDrawing.h"

#include "Maths/AffineTransformOps.h"
#include "Qh4Values/ColourEffect.h"

#include <cmath>
#include <memory>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

using Maths::AffineTransform;

CommonTypes::RectF TrackerRectOf(const CommonTypes::RectI& r)
{
    return CommonTypes::RectF{float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)};
}

BaseElementDrawFunction MakeCachedImageDrawFn(IDesignElement& element, const ICachedImage* image,
                                              const std::function<const ICachedImage*()>& render,
                                              std::shared_ptr<const IBaseElement> self, bool selfContained)
{
    BaseElementDrawFunction result;
    const bool hadImage = image != nullptr;
    if (!hadImage)
        image = render();
    if (!image)
        return result;
    // The shared pointer owns the clone: std::function needs a copyable callable, and its copies
    // then draw the same image.
    std::shared_ptr<ICachedImage> copy(image->Clone());
    // Without self the lambda draws with the transform captured now; with self it asks the element
    // for its transform at each draw. hadImage was noted before render could fill image in.
    if (hadImage || selfContained)
        self.reset();
    const AffineTransform now = element.GetTransform();
    result.draw = [copy, self, now](IDrawContext& dc, const AffineTransform& m) {
        dc.DrawDesignBitmap(Maths::Concat(m, self ? self->GetTransform() : now), *copy);
    };
    result.rectangle = element.GetDisplayStitchesRectangle();
    return result;
}

void DrawOutlineOfUndrawn(IDrawContext& context, const CommonTypes::RectI& r)
{
    // The plain outline kind, dimmed.
    constexpr IDrawContext::TrackerParamsType kOutline = 0;
    // An inverted rectangle counts as empty too: left 5 and right 3 draw nothing.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    context.DrawRectangleTrackerLine(TrackerRectOf(r), AffineTransform{}, 1.0f, context.getLineColor(kOutline, false),
                                     1.0f, {}, context.getUnderneathColor(kOutline, false));
}

BaseElementDrawFunction MakeSequenceDrawFn(std::vector<BaseElementDrawFunction> steps, CommonTypes::RectI rectangle)
{
    // Copies of the returned function share one immutable list instead of duplicating the steps.
    auto shared = std::make_shared<const std::vector<BaseElementDrawFunction>>(std::move(steps));
    BaseElementDrawFunction result;
    result.draw = [shared](IDrawContext& dc, const AffineTransform& m) {
        for (const auto& step : *shared)
            if (step.draw)
                step.draw(dc, m);
    };
    result.rectangle = rectangle;
    return result;
}

// The highlight colour of a thread: light blue for threads near amber, amber otherwise
// (integer terms of the weighted distance, its root in double precision). A felting
// needle's effect takes the highlight colour; any other thread takes it as its colour.
Qh4::CEmbThread HighlightThread(const Qh4::CEmbThread& thread)
{
    constexpr uint32_t kLightBlue = 0x00FF9B64, kAmber = 0x0000BAFF;
    // A thread without colours is measured as black, about 548 away from amber, and so gets amber.
    const uint32_t rgb = thread.colours.empty() ? 0 : thread.colours.front().rgb;
    const int64_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    const int64_t rMean = (r + 255) / 2;
    const int64_t d = (((512 + rMean) * (r - 255) * (r - 255)) >> 8) + 4 * (g - 186) * (g - 186) +
                      (((767 - rMean) * b * b) >> 8);
    // Yellow (255, 255, 0) gives d = 4 * 69 * 69 = 19044 and a root of 138, hence light blue; red
    // gives 138384 and 372, hence amber.
    const uint32_t colour = std::sqrt(double(d)) < 240 ? kLightBlue : kAmber;
    Qh4::CEmbThread highlight = thread;
    if (thread.colourEffect && thread.colourEffect->Type() == Qh4::ColourEffectType::FeltingNeedle) {
        auto felting = std::make_shared<Qh4::CE_FeltingNeedle>();
        felting->colour = colour;
        highlight.colourEffect = std::move(felting);
    } else {
        highlight.colours = {Qh4::CEmbThread::RGB_Length{colour, 1}};
    }
    return highlight;
}

} // namespace QorSoftware::EmbroideryEditing
