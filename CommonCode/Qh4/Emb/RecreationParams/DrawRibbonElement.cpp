/*
 * Turns a ribbon record into stitches once, then paints from them through the caller's callbacks.
 * The stitches are made from points already in drawing coordinates, and one optional holds them
 * for the band, the centre line and the bitmap, so these line up. Painting runs from bottom to
 * top: the translucent band, then the centre line or the stitch picture, then the control lines,
 * which are computed from the record's own points instead of the stitches.
 */
#include "Qh4/Emb/RecreationParams/DrawRibbonElement.h"

#include "Maths/CurveToPolyCubicBezier.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

// This caps the area, not the sides: bounds of 8192 x 512 still render at scale 1.
constexpr float kLargestBitmap = 4194304.0f; // 2048 x 2048 pixels

// Works on a copy because the record is const. Corner flags and Width come through unchanged; only
// the coordinates move.
RibbonObject Transformed(const RibbonObject& object, const RibbonPointTransform& transform)
{
    RibbonObject copy = object;
    for (auto& [p, corner] : copy.points)
        transform(p.x, p.y);
    return copy;
}

void Colour(const CEmbThread& thread, uint8_t& r, uint8_t& g, uint8_t& b)
{
    // Red sits in the lowest byte: 0x204080 gives r 0x80, g 0x40, b 0x20. A thread without colours
    // draws black.
    const uint32_t rgb = thread.colours.empty() ? 0 : thread.colours.front().rgb;
    r = uint8_t(rgb);
    g = uint8_t(rgb >> 8);
    b = uint8_t(rgb >> 16);
}

} // namespace

void MakeStitchesIfNeeded(optional<RibbonStitches>& stitches, const CEmbRibbonParam& ribbons,
                          const RibbonPointTransform& transform)
{
    // A filled optional is returned as it is, without looking at the other arguments, so one
    // optional must stay with one record and one transform.
    if (stitches)
        return;
    RibbonStitches made;
    CEmbRibbonParam whole = ribbons;
    for (auto& object : whole.ribbons)
        object = Transformed(object, transform);
    made.design = std::make_shared<CEmbSubDesign>();
    ReplaceEmbSubDesignStitchesFromRibbon(whole, *made.design);
    // Each object is also stitched alone, which gives it its own thread and point list; the
    // combined design serves the bitmap.
    for (const auto& object : whole.ribbons) {
        CEmbRibbonParam one;
        one.ribbons = {object};
        CEmbSubDesign sub;
        ReplaceEmbSubDesignStitchesFromRibbon(one, sub);
        // GetColour(0) needs a colour and a line needs two stitches. Objects that fail are
        // dropped, so an index into parts need not match one into ribbons.
        if (sub.GetColourCount() < 1 || sub.GetStitchCount() < 2)
            continue;
        RibbonPart part;
        part.thread = sub.GetColour(0);
        // Only consecutive repeats are merged: A, A, B, A becomes A, B, A.
        StitchAlgorithms::VisitAllStitches(sub, [&](const CEmbStitch& s, unsigned, unsigned) {
            if (part.stitchPoints.empty() || part.stitchPoints.back() != s.pt)
                part.stitchPoints.push_back(s.pt);
        });
        for (const PointI p : part.stitchPoints)
            part.points.push_back(PointF{float(p.x), float(p.y)});
        part.width = float(object.Width);
        made.parts.push_back(std::move(part));
    }
    stitches = std::move(made);
}

void DrawRibbonElement_Stitches(const CEmbRibbonParam& ribbons, const DrawRibbonParams& params, StitchStyle style,
                                optional<RibbonStitches>& stitches, const RibbonPointTransform& transform,
                                const DecorationRenderers& renderers)
{
    MakeStitchesIfNeeded(stitches, ribbons, transform);
    // Nothing to render (the renderers would answer an empty picture).
    if (!stitches->design || stitches->design->GetStitchCount() == 0)
        return;
    const auto bounds = GetBounds(*stitches->design, EGetBounds::Stitches);
    // The floor of 1 keeps a perfectly straight ribbon, whose bounds have no width or height, from
    // causing a division by zero.
    const float w = std::max(1.0f, float(bounds.right - bounds.left));
    const float h = std::max(1.0f, float(bounds.bottom - bounds.top));
    // Bounds of 4096 x 4096 give sqrt(4194304 / 16777216) = 0.5; smaller designs are never
    // enlarged.
    const float scale = std::min(1.0f, std::sqrt(kLargestBitmap / (w * h)));
    if (!(scale > 0.0f))
        return;
    std::vector<uint32_t> pixels;
    CommonTypes::SizeI size{0, 0};
    DecorationRenderers::Placement placement;
    const auto& render = style == StitchStyle::Flat ? renderers.flat : renderers.realistic;
    render(*stitches->design, scale, pixels, size, placement);
    if (pixels.empty() || !params.bitmap)
        return;
    // The far corner is the pixel size times the placement's factor plus its offset: 200 pixels at
    // factor 2 and offset 10 end at 410.
    params.bitmap(pixels, size, placement.tx, placement.ty, float(size.width) * placement.sx + placement.tx,
                  float(size.height) * placement.sy + placement.ty);
}

void DrawRibbonElementControlLines(const CEmbRibbonParam& ribbons, const DrawRibbonParams& params,
                                   const RibbonPointTransform& transform)
{
    const float pixel = 1.0f / params.scale;
    for (const auto& original : ribbons.ribbons) {
        const RibbonObject object = Transformed(original, transform);
        const auto chain = Maths::QorCurveToPolyCubicBezier(
            [&](uint32_t i) { return PointF{object.points[i].first.x, object.points[i].first.y}; },
            [&](uint32_t i) { return object.points[i].second != 0; }, uint32_t(object.points.size()), 0.6f);
        params.curve(chain, 255, 255, 255, 0x80, DrawLineStyle{3 * pixel, 0, 0});
        params.curve(chain, 0, 0, 0, 255, DrawLineStyle{pixel, 0, 0});
    }
}

void DrawRibbonElement(const CEmbRibbonParam& ribbons, const DrawRibbonParams& params)
{
    DrawRibbonElement(ribbons, params, DecorationRenderers::Default());
}

void DrawRibbonElement(const CEmbRibbonParam& ribbons, const DrawRibbonParams& params,
                       const DecorationRenderers& renderers)
{
    if (params.mode > 4)
        return;
    const Maths::AffineTransform t = params.transform;
    const RibbonPointTransform transform = [t](float& x, float& y) {
        // Both coordinates are read before either is written, since the new x and y may each
        // depend on both old values.
        const PointF p = t.Apply(PointF{x, y});
        x = p.x;
        y = p.y;
    };
    optional<RibbonStitches> stitches;
    MakeStitchesIfNeeded(stitches, ribbons, transform);
    // The band is painted in each accepted mode and before the switch, so that the later layers
    // lie over it.
    for (const auto& part : stitches->parts) {
        uint8_t r, g, b;
        Colour(part.thread, r, g, b);
        params.line(part.points, r, g, b, 0xC0, DrawLineStyle{part.width, 0, 0});
    }
    switch (params.mode) {
    case 0:
        for (const auto& part : stitches->parts) {
            uint8_t r, g, b;
            Colour(part.thread, r, g, b);
            params.line(part.points, r, g, b, 255, DrawLineStyle{1.0f, 0, 0});
        }
        break;
    case 1:
    case 3:
        DrawRibbonElement_Stitches(ribbons, params, StitchStyle::Flat, stitches, transform, renderers);
        break;
    case 2:
    case 4:
        DrawRibbonElement_Stitches(ribbons, params, StitchStyle::Realistic, stitches, transform, renderers);
        break;
    }
    // Modes 3 and 4 are modes 1 and 2 with the control lines added on top.
    if (params.mode >= 3)
        DrawRibbonElementControlLines(ribbons, params, transform);
}

} // namespace QorSoftware::Qh4::RecreationParams
