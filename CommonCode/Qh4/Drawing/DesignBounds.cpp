/*
 * Works out the rectangle a design's picture must cover, starting from the bounds of its stitches
 * and only ever growing it. One walk over the stitches carries the current thread's margin along,
 * so the order of colour changes and stitches matters. Data attached to stitches, and then the
 * design's recreation record, widen the same rectangle in place. The list form joins the results
 * of the single form.
 */
#include "Qh4/Drawing/DesignBounds.h"

#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace QorSoftware::Qh4 {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {


void Include(RectI& r, int32_t x, int32_t y)
{
    r.left = std::min(r.left, x);
    r.top = std::min(r.top, y);
    r.right = std::max(r.right, x);
    r.bottom = std::max(r.bottom, y);
}

int32_t RoundHalfAway(float v)
{
    return int32_t(std::round(v));
}

} // namespace

optional<RectI> GetBoundsForThumbnailDesign(const IEmbSubDesign&)
{
    return {}; // no stored thumbnail rectangle in the design model yet
}

void DrawablesMargin::UpdateMarginForColour(const CEmbThread& thread, int angle)
{
    // Cleared first, so a thread without a needle effect ends the margin of the thread before it.
    hasMargin = false;
    margin = {0, 0};
    if (!thread.colourEffect)
        return;
    if (const auto* twin = dynamic_cast<const CE_TwinNeedle*>(thread.colourEffect.get())) {
        // Half the needle spacing, turned by the angle in degrees: width 4 gives 2.5, which at
        // angle 90 becomes (0, -3). The sign is harmless because the caller applies the margin
        // both ways.
        const float f = float(twin->width + 1) * 0.5f;
        const double theta = -double(angle) * 0.017453292522222223;
        const float s = float(std::sin(theta)), c = float(std::cos(theta));
        margin = {RoundHalfAway(f * c), RoundHalfAway(f * s)};
        hasMargin = true;
    } else if (dynamic_cast<const CE_FeltingNeedle*>(thread.colourEffect.get())) {
        margin = {13, 13};
        hasMargin = true;
    }
}

RectI GetBoundsIncludingOtherDrawables(const IEmbSubDesign& design, int angle)
{
    const optional<RectI> stored = GetBoundsForThumbnailDesign(design);
    RectI r = stored ? *stored : GetBounds(design, EGetBounds::StitchesOnly);
    DrawablesMargin margin;
    const auto visit = [&](const CEmbStitch& s, unsigned, unsigned colourIndex) {
        // The margin changes before this stitch's own point is widened. Until the first colour
        // change there is none, and an index beyond the colours keeps the previous one.
        if (s.stitchType == EmbStitchType::ColourChange && colourIndex < design.GetColourCount())
            margin.UpdateMarginForColour(design.GetColour(colourIndex), angle);
        if (margin.hasMargin) {
            // Summed in 64 bits and clamped, since a point near the integer limits would overflow.
            const int64_t mx = margin.margin.x, my = margin.margin.y;
            for (int sign : {-1, 1})
                Include(r, int32_t(std::clamp<int64_t>(s.pt.x + sign * mx, INT32_MIN, INT32_MAX)),
                        int32_t(std::clamp<int64_t>(s.pt.y + sign * my, INT32_MIN, INT32_MAX)));
        }
        if (const IEmbStitchSupplementary* data = s.GetEmbStitchData())
            data->UpdateBounds(r);
        return IEmbSubDesign::VisitContinuation::Continue;
    };
    // The design model's own walk without a call through a function object a stitch.
    if (typeid(design) == typeid(CEmbSubDesign))
        static_cast<const CEmbSubDesign&>(design).VisitStitchesInPlace(visit);
    else
        design.VisitStitches(visit);
    if (const auto* record =
            dynamic_cast<const RecreationParams::CEmbRecreationParameters*>(design.GetRecreationParams().get()))
        record->UpdateBounds(r);
    return r;
}

RectI GetBoundsIncludingOtherDrawables(const std::vector<std::shared_ptr<IEmbSubDesign>>& designs, int angle)
{
    // A design whose stitches lie on one line still counts: only designs without
    // stitches (inverted bounds) are left out of the union.
    optional<RectI> r;
    for (const auto& design : designs) {
        if (!design)
            continue;
        const RectI d = GetBoundsIncludingOtherDrawables(*design, angle);
        if (d.left > d.right || d.top > d.bottom) {
            // An inverted rectangle is kept only as a placeholder: the first design with stitches
            // replaces it, and it is returned if none has any.
            if (!r)
                r = d;
            continue;
        }
        if (r && r->left <= r->right && r->top <= r->bottom) {
            r->left = std::min(r->left, d.left);
            r->top = std::min(r->top, d.top);
            r->right = std::max(r->right, d.right);
            r->bottom = std::max(r->bottom, d.bottom);
        } else {
            r = d;
        }
    }
    // Zeros come back only for a list that is empty or holds nothing but null pointers.
    return r ? *r : RectI{0, 0, 0, 0};
}

} // namespace QorSoftware::Qh4
