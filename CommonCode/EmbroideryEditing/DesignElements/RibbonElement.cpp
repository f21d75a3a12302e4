/*
 * Holds ribbon lines as points in the element's own coordinates and derives stitches, bounds, hit
 * positions and drawing from them. The element's transform is kept apart and is applied to copies
 * of the lines when a result is needed where the element is shown. The record is treated as
 * copy-on-write: editing methods go through MutateRibbonData, which swaps in a fresh copy, so
 * clones, drawing functions and the hit cache can hold on to the old one. Adding, replacing or
 * mirroring lines also drops finishedDesign, because its stitches no longer match.
 */
#include "EmbroideryEditing/DesignElements/RibbonElement.h"

#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/BezierChain.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/DrawRibbonElement.h"
#include "Qh4/Emb/RecreationParams/RibbonHitTest.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using CommonTypes::RectI;
using Localization::StringID;
using Maths::AffineTransform;
using Qh4::RecreationParams::CEmbRibbonParam;
using Qh4::RecreationParams::DrawRibbonParams;
using Qh4::RecreationParams::RibbonObject;

namespace {

// The drawing mode of the element: ribbons with their stitches, realistic.
constexpr uint32_t kRibbonDrawingMode = 2;
constexpr float kCurveTension = 0.6f;


IDrawContext::dcRGBA ColourOf(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return IDrawContext::dcRGBA{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

std::vector<PointF> Mapped(const AffineTransform& v, const std::vector<PointF>& points)
{
    std::vector<PointF> out;
    out.reserve(points.size());
    for (const PointF p : points)
        out.push_back(v.Apply(p));
    return out;
}

} // namespace

RibbonObjectProxy RibbonObjectProxy::Make(IDesignElement& element, uint32_t index, std::function<bool()> query,
                                          std::function<void(bool)> select)
{
    return RibbonObjectProxy{element, index, std::move(query), std::move(select)};
}

// Supplies the callbacks through which the ribbon drawing code reaches the context. The element's
// transform is passed on for that code to use, while the view is applied here, inside each
// callback, to the points it receives.
DrawRibbonParams MakeDrawRibbonParams(IDrawContext& context, const AffineTransform& elementTransform,
                                      const AffineTransform& view)
{
    DrawRibbonParams params;
    params.transform = elementTransform;
    // The callbacks live on in the returned params and copy this pointer, so the context must
    // outlive them.
    IDrawContext* ctx = &context;
    // Line widths follow the mean of the two axis scales: 2 and 1 give 1.5. Absolute values keep
    // the width positive in a mirrored view.
    const float widthScale = (std::fabs(view.m0) + std::fabs(view.m3)) / 2.0f;
    params.line = [ctx, view, widthScale](const std::vector<PointF>& points, const uint8_t& r, const uint8_t& g,
                                          const uint8_t& b, const uint8_t& a, const DrawRibbonParams::LineParams& style) {
        const std::vector<PointF> mapped = Mapped(view, points);
        // Every point gets kind 1, the value used in this element for a corner, so none is marked
        // as smooth.
        ctx->DrawCurveShape(mapped, std::vector<int32_t>(mapped.size(), 1), mapped.size(), ColourOf(r, g, b, a),
                            style.width * widthScale, {}, false, false, {});
    };
    params.curve = [ctx, view, widthScale](const std::vector<PointF>& points, const uint8_t& r, const uint8_t& g,
                                           const uint8_t& b, const uint8_t& a, const DrawRibbonParams::LineParams& style) {
        const std::vector<PointF> mapped = Mapped(view, points);
        ctx->DrawPolyCubicBezier(mapped, mapped.size(), ColourOf(r, g, b, a), style.width * widthScale, {}, false,
                                 false, {});
    };
    params.fill = [ctx, view](const std::vector<PointF>& points, const uint8_t& r, const uint8_t& g, const uint8_t& b,
                              const uint8_t& a) {
        const std::vector<PointF> mapped = Mapped(view, points);
        ctx->FillPolyCubicBezier(mapped, mapped.size(), ColourOf(r, g, b, a));
    };
    params.bitmap = [ctx, view](const std::vector<uint32_t>& pixels, const CommonTypes::SizeI& size, const float& x0,
                                const float& y0, const float& x1, const float& y1) {
        const PointF a = view.Apply(PointF{x0, y0});
        const PointF b = view.Apply(PointF{x1, y1});
        // The rectangle takes an origin and a size, not two corners: (10, 20) and (30, 50) become
        // 10, 20, 20, 30.
        ctx->DrawBitmap(pixels, size, RectF{a.x, a.y, b.x - a.x, b.y - a.y});
    };
    params.mode = kRibbonDrawingMode;
    params.scale = 1.0f;
    return params;
}

CRibbonElement::CRibbonElement() : ribbons(std::make_shared<Record>()) {}

std::unique_ptr<CRibbonElement> CRibbonElement::CreateElement() { return std::make_unique<CRibbonElement>(); }

// Ignores the flag. The copy shares the ribbon record, which works because edits replace the
// record instead of changing it, but it gets a new id and its own duplicate of the finished
// stitches.
std::unique_ptr<IBaseElement> CRibbonElement::Clone(bool) const
{
    auto copy = std::make_unique<CRibbonElement>(*this);
    copy->uniqueId = GenerateUniqueID();
    if (finishedDesign) {
        auto design = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::StitchAlgorithms::Copy(*finishedDesign, *design, true);
        copy->finishedDesign = design;
    }
    return copy;
}

// Gives the element a private copy of its record to write to. Whoever holds the previous record
// keeps seeing the old lines, and the changed pointer is also what tells RibbonsLineHitTest that
// its cache is out of date. Writing to a record without coming through here would break both.
// finishedDesign is not touched, so a caller that changes the stitches has to drop it.
std::shared_ptr<CRibbonElement::Record> CRibbonElement::MutateRibbonData()
{
    auto copy = std::make_shared<Record>(*ribbons);
    ribbons = copy;
    return copy;
}

// Changes the stored points themselves and leaves the element's own transform as it is.
void CRibbonElement::TransformRecord(const AffineTransform& t)
{
    auto record = MutateRibbonData();
    for (auto& line : record->ribbons)
        line.Transform(t);
}

// Takes points where the user sees them and stores them in element coordinates by undoing the
// element's transform, so that applying it again puts the line back in the same place. The
// transform must be invertible, as its determinant is the divisor.
void CRibbonElement::AddRibbonLine(uint8_t red, uint8_t green, uint8_t blue, unsigned width,
                                   const std::vector<PointI>& points, const std::vector<int>& corners)
{
    const AffineTransform m = GetTransform();
    const double det = double(m.m0) * m.m3 - double(m.m1) * m.m2;
    RibbonObject line;
    line.Colour = libQh4::Qh4Rgb{red, green, blue};
    // The record has 16 bits for the width; higher bits are cut off.
    line.Width = uint16_t(width & 0xFFFFu);
    for (size_t i = 0; i < points.size(); ++i) {
        const double dx = double(points[i].x) - m.m4, dy = double(points[i].y) - m.m5;
        // Inverse of the 2 by 2 part, after the shift is taken off. With a scale of 2 and a shift
        // of (10, 0), the point (30, 8) gives dx 20, dy 8 and a determinant of 4, so it is stored
        // as (10, 4).
        const float x = float((m.m3 * dx - m.m2 * dy) / det);
        const float y = float((m.m0 * dy - m.m1 * dx) / det);
        // A missing corner entry counts as a smooth point.
        const bool corner = i < corners.size() && corners[i] != 0;
        line.points.emplace_back(libQh4::Qh4PointF{x, y}, uint8_t(corner ? 1 : 0));
    }
    MutateRibbonData()->ribbons.push_back(std::move(line));
    finishedDesign.reset();
    ResetRotationPoint(true);
}

// A non-zero lineFlag marks a selected line. The index is written even when nothing is selected
// and then equals the number of lines, so it must not be used after a false result.
bool CRibbonElement::GetFirstSelectedRibbonsElement(unsigned long& index) const
{
    const auto& lines = ribbons->ribbons;
    for (index = 0; index < lines.size(); ++index)
        if (lines[index].lineFlag != 0)
            return true;
    return false;
}

std::shared_ptr<const libQh4::RecreationParameters> CRibbonElement::GetRecreationParameters() const
{
    auto record = std::make_shared<Record>();
    record->ribbons = ribbons->ribbons;
    // The placement is worked into the copied points, so the record stands on its own; the
    // element's own lines stay untransformed.
    record->Transform(GetTransform());
    return record;
}

// A null record or one of another type is refused and changes nothing. An empty ribbon record is
// taken over, but the result is still false.
bool CRibbonElement::SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record)
{
    const auto* given = dynamic_cast<const Record*>(record.get());
    if (!given)
        return false;
    auto copy = std::make_shared<Record>();
    copy->ribbons = given->ribbons;
    ribbons = copy;
    // The points of a record already include their placement, so a transform left over from before
    // would be applied on top of it.
    ResetTransforms();
    finishedDesign.reset();
    ResetRotationPoint(true);
    return !ribbons->ribbons.empty();
}

// Makes the stitches of each line afresh and adds up the counts, without using finishedDesign.
// Each line is transformed first so that it is counted at the size shown.
uint32_t CRibbonElement::GetRibbonStitchesCount(bool selectedOnly) const
{
    const AffineTransform m = GetTransform();
    uint32_t count = 0;
    for (const auto& line : ribbons->ribbons) {
        if (selectedOnly && line.lineFlag == 0)
            continue;
        Record one;
        one.ribbons = {line};
        one.Transform(m);
        Qh4::CEmbSubDesign design;
        Qh4::RecreationParams::ReplaceEmbSubDesignStitchesFromRibbon(one, design);
        count += uint32_t(design.GetStitchCount());
    }
    return count;
}

// Without recreate, the check judges the stitches made last. If there is no finished design,
// nothing lies outside and the answer is true.
bool CRibbonElement::CheckStitchesWithinBounds(const RectI& bounds, bool recreate)
{
    if (recreate)
        CreateFinishedElement();
    if (!finishedDesign)
        return true;
    bool inside = true;
    const size_t n = finishedDesign->GetStitchCount();
    for (size_t i = 0; i < n && inside; ++i) {
        const PointI p = finishedDesign->GetStitchAt(unsigned(i)).pt;
        // Right and bottom are exclusive: with right at 100, a stitch at x 99 is inside and one at
        // 100 is not.
        if (p.x < bounds.left || p.y < bounds.top || p.x >= bounds.right || p.y >= bounds.bottom)
            inside = false;
    }
    return inside;
}

RectI CRibbonElement::GetDisplayRectangle()
{
    // Starts inside out so that the first bounds found replace all four sides. Without lines it is
    // returned that way, which MakeDrawDesignFn tests for.
    RectI r{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    const AffineTransform m = GetTransform();
    for (const auto& line : ribbons->ribbons) {
        Record one;
        one.ribbons = {line};
        one.Transform(m);
        one.UpdateBounds(r);
    }
    return r;
}

// Measures in element coordinates, without the element's transform. The curves are flattened and
// measured rather than the points alone, because a smooth curve can bulge beyond the points it
// passes through.
RectI CRibbonElement::GetUnderlyingDesignRectangle()
{
    RectI r = EmbellishmentGeometry::kStartBounds;
    if (ribbons->ribbons.empty()) {
        ribbons->UpdateBounds(r);
        return r;
    }
    r = EmbellishmentGeometry::kEmptyRect;
    for (const auto& line : ribbons->ribbons) {
        const auto& pts = line.points;
        const auto chain = Maths::QorCurveToPolyCubicBezier(
            [&](uint32_t i) { return PointF{pts[i].first.x, pts[i].first.y}; },
            [&](uint32_t i) { return pts[i].second != 0; }, uint32_t(pts.size()), kCurveTension);
        const auto polyline = Maths::PolyBezierToPolyline(chain, false, false);
        // A line that yields no polyline has no extent and must not affect the union.
        if (polyline.empty())
            continue;
        EmbellishmentGeometry::Unite(r, Maths::GetBoundingRectangle(polyline.data(), int(polyline.size())));
    }
    return r;
}

RectI CRibbonElement::GetDisplayStitchesRectangle()
{
    const auto design = GetTemporaryFinishedDesign();
    // Prefers the real stitches and falls back to the extent of the lines when no design can be
    // made.
    return design ? Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches) : GetDisplayRectangle();
}

Qh4::CEmbThread CRibbonElement::GetColour(unsigned long index)
{
    const auto& lines = ribbons->ribbons;
    // An index past the end gives a black ribbon thread instead of reading outside the list.
    if (index >= lines.size())
        return Qh4::MakeEmbellishmentThread(Qh4::EmbellishmentThreadType::Ribbon, 0, 0, 0);
    const auto c = lines[index].Colour;
    return Qh4::MakeEmbellishmentThread(Qh4::EmbellishmentThreadType::Ribbon, c.r, c.g, c.b);
}

// Both overloads accept null and then leave the element as it is.
void CRibbonElement::MergeInRibbons(Qh4::IEmbSubDesign* other, bool mergeTexts)
{
    if (other)
        MergeInDesign(*other, mergeTexts);
}

void CRibbonElement::MergeInRibbons(CRibbonElement* other, bool mergeTexts)
{
    if (other)
        MergeInElement(*other, mergeTexts);
}

// Makes stitches from the given record exactly as its points stand; neither this element's lines
// nor its transform take part. A record of another type gives null.
std::shared_ptr<Qh4::IEmbSubDesign> CRibbonElement::StitchesOf(const libQh4::RecreationParameters& record) const
{
    const auto* ribbonRecord = dynamic_cast<const Record*>(&record);
    if (!ribbonRecord)
        return nullptr;
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    Qh4::RecreationParams::ReplaceEmbSubDesignStitchesFromRibbon(*ribbonRecord, *design);
    return design;
}

// Despite the name, false mirrors top to bottom. The mirroring is done on the stored points, about
// the centre of their bounds, so it happens before the element's rotation and position are
// applied.
void CRibbonElement::FlipLeftToRight(bool leftRight)
{
    RectI b = EmbellishmentGeometry::kStartBounds;
    ribbons->UpdateBounds(b);
    // Each side is halved as a float before adding, so the sum cannot overflow an integer.
    const float cx = float(b.right) * 0.5f + float(b.left) * 0.5f;
    const float cy = float(b.bottom) * 0.5f + float(b.top) * 0.5f;
    auto record = MutateRibbonData();
    if (leftRight) {
        // Maps x to 2cx - x: with bounds of 100 to 300 the centre is 200, so 100 goes to 300 and
        // 300 to 100, and the ribbon stays in place.
        record->Transform(AffineTransform{-1.0f, 0.0f, 0.0f, 1.0f, 2.0f * cx, 0.0f});
        flippedLeftRight = !flippedLeftRight;
    } else {
        record->Transform(AffineTransform{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 2.0f * cy});
        flippedTopBottom = !flippedTopBottom;
    }
    finishedDesign.reset();
}

// lineIndex and pointIndex are written only on a hit; otherwise they keep what the caller put in.
optional<RibbonObjectProxy> CRibbonElement::RibbonsLineHitTest(PointI point, int& lineIndex, int& pointIndex,
                                                               float zoom)
{
    const AffineTransform t = GetTransform();
    // Comparing the record pointer is enough, because edits swap the record. The cache also holds
    // a share of its record, so that address cannot be reused for a new one while the cache
    // exists.
    if (!hitPositions || hitPositions->record != ribbons || !(hitPositions->transform == t))
        hitPositions = std::make_shared<const HitPositionsCache>(
            HitPositionsCache{ribbons, t, Qh4::RecreationParams::RibbonsHitPositions(*ribbons, t)});
    const auto hit = Qh4::RecreationParams::RibbonsLineHitTest(point, *ribbons, t, zoom, hitPositions->positions);
    if (!hit.hit)
        return {};
    lineIndex = int(hit.ribbonIndex);
    pointIndex = hit.pointIndex;
    return MakeLineProxy(uint32_t(hit.ribbonIndex));
}

// The proxy's functions refer to this element by pointer, so the proxy must not be used after the
// element is gone. They look the line up by index on each call: if lines have been removed, the
// query answers false and selecting does nothing.
RibbonObjectProxy CRibbonElement::MakeLineProxy(uint32_t index)
{
    auto query = [this, index] { return index < ribbons->ribbons.size() && ribbons->ribbons[index].lineFlag != 0; };
    auto select = [this, index](bool on) {
        if (index >= ribbons->ribbons.size())
            return;
        // Goes through a fresh record so that selecting a line here does not select it in a clone.
        // The finished stitches are kept.
        MutateRibbonData()->ribbons[index].lineFlag = on ? 1 : 0;
    };
    return RibbonObjectProxy::Make(*this, index, std::move(query), std::move(select));
}

bool CRibbonElement::Draw(IDrawContext& context)
{
    Qh4::RecreationParams::DrawRibbonElement(*ribbons, MakeDrawRibbonParams(context, GetTransform(), AffineTransform{}));
    return true;
}

// Returns a function that can run later, whatever happens to this element meanwhile. It owns a
// copy of the element, whose record later edits replace rather than alter, and the transform as it
// is now; the context and view come with each call.
BaseElementDrawFunction CRibbonElement::MakeDrawDesignFn(IDrawContext&)
{
    auto copy = std::make_shared<CRibbonElement>(*this);
    const AffineTransform m = GetTransform();
    const RectI rect = copy->GetDisplayRectangle();
    // An inside-out rectangle means there are no lines to show, so the result has no draw function
    // and a zero rectangle.
    if (rect.right < rect.left || rect.bottom < rect.top)
        return BaseElementDrawFunction{{}, RectI{0, 0, 0, 0}};
    BaseElementDrawFunction fn;
    fn.rectangle = rect;
    fn.draw = [copy, m](IDrawContext& context, const AffineTransform& view) {
        Qh4::RecreationParams::DrawRibbonElement(copy->Ribbons(), MakeDrawRibbonParams(context, m, view));
    };
    return fn;
}

bool CRibbonElement::DrawSelectedEmbellishmentLines(IDrawContext& context, float zoom)
{
    const AffineTransform m = GetTransform();
    for (const auto& line : ribbons->ribbons) {
        // A line needs two points to have a segment to draw, so shorter ones are passed over even
        // when selected.
        if (line.lineFlag == 0 || line.points.size() < 2)
            continue;
        std::vector<PointF> points;
        std::vector<int32_t> kinds;
        for (const auto& [p, corner] : line.points) {
            points.push_back(m.Apply(PointF{p.x, p.y}));
            // Any non-zero corner value is reduced to 1, so the kinds handed on are just 0 or 1.
            kinds.push_back(corner != 0 ? 1 : 0);
        }
        EmbellishmentGeometry::DrawLineWithHandles(context, points, kinds, zoom, EmbellishmentGeometry::BlackOnWhite());
    }
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
