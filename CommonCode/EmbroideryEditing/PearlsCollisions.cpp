/*
 * Collects the lines of each pearl element in a design list, has the collisions between these
 * groups computed, and draws each reported line twice through a caller's function. The overload
 * for a draw context only adapts that function to the context. Lines are placed in design
 * coordinates first, so that elements with different transforms can be compared, and stroke widths
 * are divided by the zoom to keep their size on screen.
 */
#include "EmbroideryEditing/PearlsCollisions.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "Qh4/Emb/RecreationParams/PearlLinesCollisions.h"

#include <vector>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Qh4::RecreationParams::PearlStitchesResult;
using Qh4::RecreationParams::YarnOrPearlObject;

namespace {

// Screen widths of the halo and of the coloured outline.
constexpr float kHaloPixels = 11.0f;
// Two pixels narrower than the halo, which leaves one pixel of halo visible on either side.
constexpr float kOutlinePixels = 9.0f;
constexpr uint8_t kHaloAlpha = 128;

// The element's lines in design coordinates; empty for yarn and for no lines.
std::vector<YarnOrPearlObject> PearlLinesOf(const CYarnPearlElementBase& element)
{
    const auto* kind = dynamic_cast<const IYarnPearlElementBaseDelegate*>(&element);
    // An element without a kind part is yarn.
    if (!kind || kind->IsYarnNotPearl())
        return {};
    // These lines are a local copy, so placing the points does not move the element itself.
    std::vector<YarnOrPearlObject> lines = element.GetLines();
    const auto t = element.GetTransform();
    for (auto& line : lines)
        for (auto& p : line.points) {
            const PointF placed = t.Apply(PointF{p.x, p.y});
            p.x = placed.x;
            p.y = placed.y;
        }
    return lines;
}

} // namespace

void DrawPearlsCollisions(IDrawContext& context, const CDesignElementList& list, float zoom)
{
    DrawPearlsCollisions(
        [&context](const PointF* points, unsigned long count, uint8_t r, uint8_t g, uint8_t b, uint8_t a, float width) {
            // The context takes colour parts from 0 to 1, so 255 becomes 1.0 and the halo's alpha
            // of 128 about 0.5.
            const IDrawContext::dcRGBA colour{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f,
                                              float(a) / 255.0f};
            context.DrawPolyCubicBezier(std::vector<PointF>(points, points + count), count, colour, width, {}, false,
                                        false, {});
        },
        list, zoom);
}

void DrawPearlsCollisions(const PearlLineDrawFn& drawLine, const CDesignElementList& list, float zoom)
{
    if (!drawLine)
        return;
    // One group per element, not per line, since collisions are sought between elements. Elements
    // without pearl lines add no group, and with fewer than two groups there is nothing to
    // compare.
    std::vector<std::vector<YarnOrPearlObject>> groups;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        if (const auto* element = dynamic_cast<const CYarnPearlElementBase*>(leaf.get()))
            if (auto lines = PearlLinesOf(*element); !lines.empty())
                groups.push_back(std::move(lines));
        return true;
    });
    if (groups.size() < 2)
        return;
    const auto collisions = Qh4::RecreationParams::FindPearlLinesCollisions(groups);
    if (!collisions)
        return;
    // Must come before the divisions by zoom below, which rely on the adjusted value.
    zoom = UsableZoom(zoom);
    PearlStitchesResult::DrawFunctions functions;
    functions.drawLine = [&](std::vector<PointI> points, PearlStitchesResult::DrawFunctions::RGB colour) {
        if (points.empty())
            return;
        // Straight segments whose control points are their ends, starting with one of
        // no length on the first point.
        std::vector<PointF> curve;
        // One start point plus three per input point. Two points A and B give seven: A, then A A
        // A, then A B B.
        curve.reserve(points.size() * 3 + 1);
        const PointF first = ToPointF(points.front());
        curve.push_back(first);
        PointF previous = first;
        for (const auto& p : points) {
            const PointF here = ToPointF(p);
            curve.push_back(previous);
            curve.push_back(here);
            curve.push_back(here);
            previous = here;
        }
        // The halo goes first so that the colour covers its middle. Both strokes use the same
        // curve.
        drawLine(curve.data(), curve.size(), 255, 255, 255, kHaloAlpha, kHaloPixels / zoom);
        drawLine(curve.data(), curve.size(), colour.red, colour.green, colour.blue, 255, kOutlinePixels / zoom);
    };
    // The drawings run while this function is still active, which they must, because drawLine,
    // zoom and the functions object are captured by reference.
    for (const auto& [key, drawings] : *collisions)
        for (const auto& drawing : drawings)
            if (drawing)
                drawing(functions);
}

} // namespace QorSoftware::EmbroideryEditing
