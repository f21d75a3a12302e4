/*
 * Mirrors the bead records, and measures and draws the element they make up. A mirror rewrites the
 * records and clears the cache; drawing and the line-based rectangles then use the lines that
 * EnumerateBeadLines hands out. Those lines are in local coordinates and GetTransform places them,
 * except in GetUnderlyingDesignRectangle, whose result stays local. The stitches rectangle comes
 * from the finished design instead.
 */
#include "EmbroideryEditing/DesignElements/Beads.h"

#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {


int32_t RoundedEdge(float v)
{
    // Converting a float beyond the int32 range is undefined, so such values, infinities and NaN
    // become the smallest int32. As a float, 2147483647 is 2147483648, hence the >=.
    if (!std::isfinite(v) || v >= 2147483647.0f || v < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return Maths::RoundHalfAwayFromZero(v);
}

// Widens r by the bounding box of the box's four corners under t, each edge rounded.
void AddMappedBox(RectI& r, const AffineTransform& t, float left, float top, float right, float bottom)
{
    const PointF c[4] = {t.Apply(PointF{left, top}), t.Apply(PointF{right, top}), t.Apply(PointF{right, bottom}),
                         t.Apply(PointF{left, bottom})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // After a turn any corner can be the outermost: a 10 by 4 box at the origin, turned by 90
    // degrees, can span x -4 to 0 and y 0 to 10.
    for (const PointF p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    r.left = std::min(r.left, RoundedEdge(x0));
    r.top = std::min(r.top, RoundedEdge(y0));
    r.right = std::max(r.right, RoundedEdge(x1));
    r.bottom = std::max(r.bottom, RoundedEdge(y1));
}

// A mirror turns a bead's angle θ into 180 - θ (left and right) or -θ (top and
// bottom), in tenths of a degree.
uint16_t MirroredAngle(uint16_t tenths, bool leftRight)
{
    const int32_t t = int32_t(tenths % 3600);
    const int32_t mirrored = leftRight ? 1800 - t : -t;
    // The remainder keeps the sign of its dividend, so 3600 is added before the second one. For
    // left and right, 300 gives 1500, while 2000 gives -200 and then 3400.
    return uint16_t(((mirrored % 3600) + 3600) % 3600);
}

} // namespace

// ---- scaling and mirroring -----------------------------------------------------------

void CBeads::FlipLeftToRight(bool leftRight)
{
    const AffineTransform mirror = leftRight ? AffineTransform{-1, 0, 0, 1, 0, 0} : AffineTransform{1, 0, 0, -1, 0, 0};
    for (auto& e : beads.elements) {
        // Read before Transform, which may change Rotation; the mirrored angle must start from the
        // old value.
        const uint16_t angle = e.Rotation;
        e.Transform(mirror);
        // The record's transform turns fixed angles by the mirror's rotation; a mirror
        // reflects them instead.
        if (!(e.ElemType != 0 && e.FollowLine))
            e.Rotation = MirroredAngle(angle, leftRight);
    }
    // Toggled, not set, so a second flip the same way cancels the first.
    if (leftRight)
        flippedLeftRight = !flippedLeftRight;
    else
        flippedTopBottom = !flippedTopBottom;
    ClearCache();
}

// ---- rectangles ----------------------------------------------------------------------

RectI CBeads::GetUnderlyingDesignRectangle()
{
    RectI r = EmbellishmentGeometry::kEmptyRect;
    EnumerateBeadLines([&](const LinePtr& line) { EmbellishmentGeometry::Unite(r, line->Bounds()); });
    return r;
}

RectI CBeads::GetDisplayRectangle()
{
    RectI r = EmbellishmentGeometry::kEmptyRect;
    const AffineTransform t = GetTransform();
    // Pairs each line with its record, which relies on the lines arriving in record order with
    // none left out.
    size_t index = 0;
    EnumerateBeadLines([&](const LinePtr& line) {
        const auto& record = beads.elements[index++];
        // A line without points is measured by its bounds. The return ends only this line's turn,
        // and the enumeration goes on.
        if (line->Points().empty()) {
            const RectI& b = line->Bounds();
            if (!EmbellishmentGeometry::IsEmpty(b))
                AddMappedBox(r, t, float(b.left), float(b.top), float(b.right), float(b.bottom));
            return;
        }
        const int32_t w = Maths::RoundHalfAwayFromZero(float(record.Size) * line->HorizontalScale());
        const int32_t h = Maths::RoundHalfAwayFromZero(float(record.Size) * line->VerticalScale());
        for (const auto& bead : line->Placements()) {
            // Centres the box on the bead: Size 20 at scale 0.5 gives w 10, so a bead at x 50
            // spans 45 to 55.
            const int32_t left = Maths::RoundHalfAwayFromZero(bead.position.x - float(w) * 0.5f);
            const int32_t top = Maths::RoundHalfAwayFromZero(bead.position.y - float(h) * 0.5f);
            AddMappedBox(r, t, float(left), float(top), float(left + w), float(top + h));
        }
    });
    return r;
}

RectI CBeads::GetDisplayStitchesRectangle()
{
    const auto design = GetTemporaryFinishedDesign();
    return design ? Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches) : RectI{0, 0, 0, 0};
}

// ---- handles and drawing -------------------------------------------------------------

bool CBeads::Draw(IDrawContext& context)
{
    const AffineTransform t = GetTransform();
    EnumerateBeadLines([&](const LinePtr& line) { line->Draw(t, context); });
    return true;
}

bool CBeads::DrawSelectedEmbellishmentLines(IDrawContext& context, float zoom)
{
    const AffineTransform t = GetTransform();
    // Goes over the stored lines directly, so a stale line is skipped, not prepared in the middle
    // of drawing.
    for (const auto& line : lines)
        if (line->IsSelected() && !line->NeedsPreparing())
            line->DrawTracker(t, context, zoom);
    return true;
}

BaseElementDrawFunction CBeads::MakeDrawDesignFn(IDrawContext&)
{
    const AffineTransform t = GetTransform();
    auto captured = std::make_shared<std::vector<std::shared_ptr<CBeadsLine>>>();
    RectI r = EmbellishmentGeometry::kEmptyRect;
    EnumerateBeadLines([&](const LinePtr& line) {
        // Clones keep later edits of the element out of the function. Each makes its own image on
        // its first draw, and the shared vector keeps it for later draws.
        captured->push_back(std::shared_ptr<CBeadsLine>(line->Clone()));
        const RectI& b = line->Bounds();
        if (!EmbellishmentGeometry::IsEmpty(b))
            AddMappedBox(r, t, float(b.left), float(b.top), float(b.right), float(b.bottom));
    });
    // With nothing to show, draw is left empty, so the caller has to check it before calling.
    if (captured->empty() || EmbellishmentGeometry::IsEmpty(r))
        return BaseElementDrawFunction{{}, RectI{0, 0, 0, 0}};
    BaseElementDrawFunction fn;
    fn.rectangle = r;
    fn.draw = [captured, t](IDrawContext& context, const AffineTransform& e) {
        // The element's own placement applies first, then the transform given at draw time.
        const AffineTransform et = Maths::Concat(e, t);
        for (const auto& line : *captured)
            line->Draw(et, context);
    };
    return fn;
}

} // namespace QorSoftware::EmbroideryEditing
