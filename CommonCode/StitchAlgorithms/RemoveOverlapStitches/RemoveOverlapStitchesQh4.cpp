/*
 * Cuts away the stitches of one sub-design that lie under another. RemoveOverlapStitches turns
 * down lists holding appliqué, then sets the reporter, covering order and cut line offset on a
 * worker before GetCutDesigns, which hands the worker itself to the shared pass code. To cut, the
 * covering design is drawn into a raster, the raster is traced into polygons in pixel coordinates,
 * and these are shifted back to design coordinates and applied to a clone of the covered design.
 * Polygons travel as three vectors that must stay in step: points, point counts and outline
 * positions.
 */
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include "Maths/BorderTracer.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"
#include "StitchAlgorithms/RemoveOverlapStitches/OverlapRemovalDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace QorSoftware::StitchAlgorithmsQh4 {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

namespace {

// Indexed directly by the weight, so a higher weight number draws a thinner line: 2 gives 6
// pixels, 3 gives 5 and 8 gives 3.
constexpr int kWeights[9] = {6, 6, 6, 5, 5, 4, 4, 3, 3};

// The layout shared by the three vectors: points holds the polygons end to end, sizes has one
// point count per polygon, and outlines holds the positions in sizes where an outline starts, its
// holes following it. An outline of 4 points with a hole of 3, then an outline of 5, gives sizes
// 4, 3, 5 and outlines 0, 2.
void ClearOutputs(std::vector<PointI>& points, std::vector<int>& sizes, std::vector<int>& outlines)
{
    points.clear();
    sizes.clear();
    outlines.clear();
}

// Adds in 64 bits and clamps, so bounds near the ends of the int range stick there instead of
// wrapping round.
RectI Grown(const RectI& r, int64_t by)
{
    auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return RectI{clamp(r.left - by), clamp(r.top - by), clamp(r.right + by), clamp(r.bottom + by)};
}

} // namespace

bool CRemoveOverlapStitches::MaskSizeAllowed(const RectI& rect)
{
    // Widened before subtracting, as the difference of two ints may not fit an int. Each side is
    // limited before the product is formed, which keeps w * h from overflowing. 8192 x 2048 is
    // just allowed, 4097 x 4096 is not.
    const int64_t w = int64_t(rect.right) - rect.left, h = int64_t(rect.bottom) - rect.top;
    return w > 0 && h > 0 && w <= kMaxMaskPixels && h <= kMaxMaskPixels && w * h <= kMaxMaskPixels;
}

int CRemoveOverlapStitches::WidthForWeight(int64_t weight)
{
    return weight >= 0 && weight <= 8 ? kWeights[weight] : 4;
}

int CRemoveOverlapStitches::GetThreadWidth(const Qh4::CEmbThread& thread)
{
    return WidthForWeight(thread.threadWeight);
}

// With a margin of 5 and an offset of -3, a left edge of 100 moves to 92. A positive offset needs
// no extra room because shrinking stays within the drawing.
RectI CRemoveOverlapStitches::CutlineRect(const RectI& bounds, int margin, int offset)
{
    RectI rect = Grown(bounds, margin);
    return offset < 0 ? Grown(rect, -int64_t(offset)) : rect;
}

bool CRemoveOverlapStitches::IsLongCutworkStitch(const PointI& a, const PointI& b)
{
    // Converted to double before subtracting, so far apart points cannot overflow. A length of
    // exactly 60 does not count as long.
    const auto length = float(std::hypot(double(a.x) - b.x, double(a.y) - b.y));
    return length > 60.0f;
}

// True only when no part of the segment needs drawing. Two ends beyond the same side settle it at
// once. Otherwise a segment that passes through the rectangle must cross one of its diagonals: for
// a square from 0 to 10, (-5,5) to (15,5) crosses at (5,5) and is kept, while (-5,3) to (3,-5)
// passes the corner and is dropped.
bool CRemoveOverlapStitches::StrictLineOutsideRect(const PointI& a, const PointI& b, const RectI& r)
{
    auto inside = [&](const PointI& p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; };
    if (inside(a) || inside(b))
        return false;
    if ((a.x < r.left && b.x < r.left) || (a.y < r.top && b.y < r.top) || (a.x > r.right && b.x > r.right) ||
        (a.y > r.bottom && b.y > r.bottom))
        return true;
    if (Maths::LineIntersect(a, b, {r.left, r.top}, {r.right, r.bottom}))
        return false;
    return !Maths::LineIntersect(a, b, {r.right, r.top}, {r.left, r.bottom});
}

std::unique_ptr<Graphics::BWMap> CRemoveOverlapStitches::CreateDesignMonoDrawing(const Qh4::IEmbSubDesign& design,
                                                                                   const RectI& rect)
{
    // Also guarantees that the reader has a first item to read below.
    if (design.GetStitchCount() == 0 || !MaskSizeAllowed(rect))
        return nullptr;
    auto map = std::make_unique<Graphics::BWMap>(rect.right - rect.left, rect.bottom - rect.top);
    auto reader = design.GetStitchReader();
    reader->First();
    PointI previous = reader->GetCurrentItem().pt;
    bool penDown = true, cutwork = false;
    int width = 4;
    // Wraps to 0 at the first colour change. Stitches ahead of that change are drawn with the
    // default width of 4 and without the cutwork rule.
    size_t colour = size_t(-1);
    for (; !reader->IsDone(); reader->Next()) {
        const CEmbStitch s = reader->GetCurrentItem();
        // A colour change only moves the position: no line is drawn to it, and the pen is down
        // again even if a trim came just before.
        if (s.stitchType == EmbStitchType::ColourChange) {
            ++colour;
            const Qh4::CEmbThread thread = design.GetColour(colour);
            width = GetThreadWidth(thread);
            cutwork = Qh4::HasThreadCutworkNeedle(thread, nullptr);
            penDown = true;
            previous = s.pt;
            continue;
        }
        // Visibility counts for plain stitches only; items of other types are drawn whatever their
        // flag says.
        const bool sewn = s.stitchType != EmbStitchType::Stitch || s.visible;
        // Long stitches of a cutwork needle are left out, so they do not count as cover.
        // Subtracting the rectangle's corner makes pixel (0,0) its top left; GetDesignCutlines
        // adds it back.
        if (penDown && sewn && !(cutwork && IsLongCutworkStitch(previous, s.pt)) &&
            !StrictLineOutsideRect(previous, s.pt, rect))
            map->DrawThickenedLine(previous.x - rect.left, previous.y - rect.top, s.pt.x - rect.left,
                                   s.pt.y - rect.top, double(width), true);
        // Updated for skipped lines too, so the next line starts at the right place. After a trim
        // just one line is missing: for stitch A, trim B, stitches C and D, the lines AB and CD
        // are drawn but BC is not.
        previous = s.pt;
        penDown = s.stitchType != EmbStitchType::Trim;
    }
    return map;
}

void CRemoveOverlapStitches::GetShrunkBorderPolygons(const std::vector<int>& mask, const SizeI& size,
                                                     std::vector<PointI>& points, std::vector<int>& polygonSizes,
                                                     std::vector<int>& outlineIndices, bool withHoles, int shrink)
{
    // Cleared before the checks, so an early return leaves empty lists rather than a previous
    // caller's polygons.
    ClearOutputs(points, polygonSizes, outlineIndices);
    // The tracer gets a bare pointer to the mask, so the mask must hold at least width times
    // height values.
    if (size.width <= 0 || size.height <= 0 || mask.size() < size_t(size.width) * size_t(size.height))
        return;
    Maths::CBorderTracer tracer;
    tracer.m_image = mask.data();
    tracer.m_size = size;
    tracer.m_reduceToControlPoints = true;
    tracer.CreateBorderPoints();
    // Shapes are numbered from 1, and m_currentShape selects the one that the border and hole
    // calls below refer to.
    for (int border = 1; border <= tracer.m_numberOfShapes; ++border) {
        tracer.m_currentShape = border;
        const auto* info = tracer.GetBorderPoints();
        if (info == nullptr || info->numPoints <= 0)
            continue;
        if (!withHoles && !polygonSizes.empty()) {
            // An island inside a hole of an outline taken already.
            bool inside = false;
            size_t offset = 0;
            // The polygons lie end to end, so the running offset finds the start of each. Only the
            // first border point is tested, against the outlines already stored, which makes the
            // result depend on the tracing order.
            for (int n : polygonSizes) {
                inside = inside || Maths::CheckPointInPolygon(points.data() + offset, n, info->points[0]);
                offset += size_t(n);
            }
            if (inside)
                continue;
        }
        // Entry 0 is the outline and the entries after it are its holes, so that both are offset
        // together as one shape.
        Maths::OffsetShape shape(1);
        Maths::ConvertShapeToPolygon(shape[0], info->points, info->pointTypes, info->numPoints, 15);
        if (withHoles && tracer.GetFirstHole()) {
            while (const auto* hole = tracer.GetNextHole()) {
                shape.emplace_back();
                Maths::ConvertShapeToPolygon(shape.back(), hole->points, hole->pointTypes, hole->numPoints, 15);
            }
        }
        Maths::OffsetGroups groups;
        // The sign is turned because a positive shrink must move the outline inwards. Shrinking
        // can split a shape at a narrow neck or make it vanish, so one traced border may yield
        // several groups or none.
        Maths::OffsetPolygon(shape, -double(shrink), Maths::JoinRound, groups, false);
        Maths::FilterOutTinyOutlineOrHole(groups, 30.0f);
        for (const auto& group : groups) {
            if (group.empty())
                continue;
            // Taken before the group's sizes are added, so it is the position of the group's
            // outline. Without holes only the first polygon of the group is stored.
            outlineIndices.push_back(int(polygonSizes.size()));
            const size_t count = withHoles ? group.size() : 1;
            for (size_t k = 0; k < count; ++k) {
                points.insert(points.end(), group[k].begin(), group[k].end());
                polygonSizes.push_back(int(group[k].size()));
            }
        }
    }
}

// Zero or a positive offset goes straight to the shrinking trace. A negative one first widens the
// covered pixels by that radius, in the caller's mask, and then traces the result without any
// shrink.
void CRemoveOverlapStitches::GetBorderPolygons(std::vector<int>& mask, const SizeI& size, std::vector<PointI>& points,
                                               std::vector<int>& polygonSizes, std::vector<int>& outlineIndices,
                                               bool withHoles, int offset)
{
    if (offset >= 0) {
        GetShrunkBorderPolygons(mask, size, points, polygonSizes, outlineIndices, withHoles, offset);
        return;
    }
    ClearOutputs(points, polygonSizes, outlineIndices);
    if (size.width <= 0 || size.height <= 0 || mask.size() < size_t(size.width) * size_t(size.height))
        return;
    // A disc wider than the mask covers all of it from any border pixel.
    const int r = int(std::min<int64_t>(-int64_t(offset), int64_t(size.width) + size.height));
    std::vector<PointI> borderPoints, firstPoints;
    {
        // The scope ends the tracer before the mask it points to is written; the border points are
        // copied out for that reason.
        Maths::CBorderTracer tracer;
        tracer.m_image = mask.data();
        tracer.m_size = size;
        // Every border pixel is needed here: with control points alone, the ring stamps below
        // would lie apart and leave gaps.
        tracer.m_reduceToControlPoints = false;
        tracer.CreateBorderPoints();
        auto take = [&](const Maths::CBorderTracer::BorderInfo* info) {
            if (info == nullptr || info->numPoints <= 0)
                return;
            borderPoints.insert(borderPoints.end(), info->points, info->points + info->numPoints);
            firstPoints.push_back(info->points[0]);
        };
        for (int border = 1; border <= tracer.m_numberOfShapes; ++border) {
            tracer.m_currentShape = border;
            take(tracer.GetBorderPoints());
            // Hole borders are widened only when holes are wanted, which makes the holes smaller
            // as the cover grows.
            if (withHoles && tracer.GetFirstHole())
                while (const auto* hole = tracer.GetNextHole())
                    take(hole);
        }
    }
    std::vector<PointI> ring;
    Maths::GetPointsOfEllipse(&ring, 0, 0, r, r);
    // 4-connected, so that stamping it along a border leaves no diagonal gaps.
    for (size_t k = ring.size() >= 2 ? ring.size() - 1 : 0; k-- > 0;) {
        const PointI a = ring[k], b = ring[k + 1];
        if (std::abs(a.x - b.x) == 1 && std::abs(a.y - b.y) == 1) {
            // Of the two pixels that can join a diagonal step, the one nearer the centre is taken,
            // so the ring does not grow outwards. Between (3,1) and (2,2) the choice is (2,1), not
            // (3,2).
            const PointI corner = std::abs(a.x) + std::abs(b.y) < std::abs(b.x) + std::abs(a.y) ? PointI{a.x, b.y}
                                                                                                 : PointI{b.x, a.y};
            ring.insert(ring.begin() + std::ptrdiff_t(k + 1), corner);
        }
    }
    std::vector<PointI> disc;
    for (int y = -r; y <= r; ++y) {
        // Half the width of the disc in row y: for r = 5 and y = 3 it is 5 * 0.8 = 4, so x runs
        // from -4 to 4. The radius is at least 1 here, so the division is sound.
        const int half = Maths::RoundHalfAwayFromZero(double(r) * std::sqrt(1.0 - double(y) * y / (double(r) * r)));
        for (int x = -half; x <= half; ++x)
            disc.push_back({x, y});
    }
    // Pixels beyond the mask are dropped, so growth stops at its edge. CutlineRect adds the offset
    // to the rectangle to leave room for it.
    auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < size.width && y < size.height)
            mask[size_t(y) * size_t(size.width) + size_t(x)] = 1;
    };
    // One full disc per border, then only rings along the rest: moving a disc by one pixel
    // uncovers nothing but pixels on its rim. The work per border pixel thus rises with the radius
    // and not with its square. The second loop starts at 1 because point 0 already has its disc.
    for (const PointI& p : firstPoints)
        for (const PointI& d : disc)
            set(p.x + d.x, p.y + d.y);
    for (size_t k = 1; k < borderPoints.size(); ++k)
        for (const PointI& c : ring)
            set(borderPoints[k].x + c.x, borderPoints[k].y + c.y);
    GetShrunkBorderPolygons(mask, size, points, polygonSizes, outlineIndices, withHoles, 0);
}

void CRemoveOverlapStitches::GetDesignCutlines(const Qh4::IEmbSubDesign& design, std::vector<PointI>& points,
                                               std::vector<int>& polygonSizes, std::vector<int>& outlineIndices,
                                               int offset, bool withHoles)
{
    ClearOutputs(points, polygonSizes, outlineIndices);
    if (design.GetStitchCount() == 0)
        return;
    const RectI bounds = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    // At least 4, the width used before the first colour change, and otherwise the widest thread,
    // so thick lines are not clipped at the bounds. Widths of 5 and 3 give a margin of 5; with the
    // extra pixel and an offset of -5 the rectangle grows by 11 on each side.
    int margin = 4;
    for (size_t k = 0; k < design.GetColourCount(); ++k)
        margin = std::max(margin, GetThreadWidth(design.GetColour(k)));
    const RectI rect = CutlineRect(bounds, margin + 1, offset);
    const auto drawing = CreateDesignMonoDrawing(design, rect);
    // A drawing that is refused for its size leaves the outputs empty, just as a design without
    // stitches does.
    if (!drawing)
        return;
    std::vector<int> mask;
    int width = 0, height = 0;
    drawing->ExtractBitmapData(mask, width, height);
    GetBorderPolygons(mask, SizeI{width, height}, points, polygonSizes, outlineIndices, withHoles, offset);
    // Back from pixels to design units, undoing the shift made while drawing.
    for (PointI& p : points) {
        p.x += rect.left;
        p.y += rect.top;
    }
}

void GetDesignCutlines(const Qh4::IEmbSubDesign& design, std::vector<PointI>& points, std::vector<int>& polygonSizes,
                       std::vector<int>& outlineIndices, int offset, bool withHoles)
{
    CRemoveOverlapStitches::GetDesignCutlines(design, points, polygonSizes, outlineIndices, offset, withHoles);
}

} // namespace QorSoftware::StitchAlgorithmsQh4

// Overlap removal.

namespace QorSoftware::StitchAlgorithmsQh4 {

namespace {

// What the shared shape cut needs of a sub-design.
struct SubDesignCutter {
    // A separate copy, which keeps its stitches while the design itself is replaced or added to.
    std::unique_ptr<Qh4::IEmbSubDesign> Snapshot(const std::unique_ptr<Qh4::IEmbSubDesign>& d) const
    {
        return d->Clone();
    }
    RectI Bounds(const std::unique_ptr<Qh4::IEmbSubDesign>& d) const
    {
        return Qh4::GetBounds(*d, Qh4::EGetBounds::Stitches);
    }
    // Two forms of the same cut: the working design is held by a unique_ptr, a snapshot can be
    // passed by reference. keepInside chooses which side of the polygon is returned.
    std::unique_ptr<Qh4::IEmbSubDesign> CutOut(const std::unique_ptr<Qh4::IEmbSubDesign>& d,
                                               const std::vector<PointI>& polygon, bool keepInside) const
    {
        return CutOut(*d, polygon, keepInside);
    }
    std::unique_ptr<Qh4::IEmbSubDesign> CutOut(const Qh4::IEmbSubDesign& d, const std::vector<PointI>& polygon,
                                               bool keepInside) const
    {
        return CutOutDesignWithPolygon(d, polygon.data(), int(polygon.size()), keepInside, true, false, false,
                                       nullptr, nullptr);
    }
    bool HasStitches(const Qh4::IEmbSubDesign& d) const { return d.GetStitchCount() > 0; }
    // Destroys the design held so far, so references to the old object must not be used
    // afterwards.
    void Replace(std::unique_ptr<Qh4::IEmbSubDesign>& d, std::unique_ptr<Qh4::IEmbSubDesign> part) const
    {
        d = std::move(part);
    }
    void Append(std::unique_ptr<Qh4::IEmbSubDesign>& d, const Qh4::IEmbSubDesign& part) const
    {
        Qh4::StitchAlgorithms::MergeDesign(*d, part, false);
    }
};

} // namespace

bool HasApplique(const Qh4::IEmbSubDesign& design)
{
    bool found = false;
    // The visit ends at the first appliqué stitch, so only a design without any is read in full.
    design.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        if (s.stitchType == EmbStitchType::Applique) {
            found = true;
            return Qh4::IEmbSubDesign::VisitContinuation::Stop;
        }
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    return found;
}

RectI CRemoveOverlapStitches::Bounds(const Qh4::IEmbSubDesign* design)
{
    return Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
}

bool CRemoveOverlapStitches::FastTestThinImage(std::vector<int>& mask, const SizeI& size, double thinRun,
                                               double longRun)
{
    return StitchAlgorithms::FastTestThinImage(mask, size, thinRun, longRun);
}

void CRemoveOverlapStitches::IntersectTwoMasks(const SizeI& size, const std::vector<int>& a,
                                               const std::vector<int>& b, std::vector<int>& out)
{
    StitchAlgorithms::IntersectTwoMasks(size, a, b, out);
}

bool CRemoveOverlapStitches::IsThinOverlap(const Qh4::IEmbSubDesign* a, const Qh4::IEmbSubDesign* b,
                                           const RectI& rect) const
{
    // Both designs are drawn in the same rectangle, so equal pixels mean equal places. Either
    // drawing may be null, for example when the rectangle is empty, and is passed on as such.
    return StitchAlgorithms::IsThinOverlapOfDrawings(CreateDesignMonoDrawing(*a, rect).get(),
                                                     CreateDesignMonoDrawing(*b, rect).get());
}

bool CRemoveOverlapStitches::IsToRemoveOverlap(const Qh4::IEmbSubDesign* a, const Qh4::IEmbSubDesign* b) const
{
    const RectI ra = Bounds(a), rb = Bounds(b);
    // The cheap test on the bounds comes first; the designs are drawn only if it passes, and then
    // only within the area their bounds share.
    return StitchAlgorithms::RectsOverlapInclusive(ra, rb) &&
           !IsThinOverlap(a, b, StitchAlgorithms::Intersection(ra, rb));
}

void CRemoveOverlapStitches::AttachAdditionalDesign(Qh4::IEmbSubDesign& design, const Qh4::IEmbSubDesign& other)
{
    Qh4::StitchAlgorithms::MergeDesign(design, other, false);
}

void CRemoveOverlapStitches::ReplaceContent(Qh4::IEmbSubDesign* design, const Qh4::IEmbSubDesign& cut)
{
    const std::set<Qh4::EmbTextType> types = design->EnumerateTextTypes();
    const std::wstring lineBreak(1, wchar_t(0x2028));
    // A text type the design does not have is read as an empty string, and is still written back
    // as one below.
    auto text = [&](Qh4::EmbTextType t) {
        return types.count(t) ? design->GetDesignText(t, lineBreak) : std::string();
    };
    // Read before Copy changes the design and put back after it, so the order of these steps
    // matters.
    const std::string notes = text(Qh4::EmbTextType::Notes), settings = text(Qh4::EmbTextType::Settings);
    Qh4::StitchAlgorithms::Copy(cut, *design, false);
    design->SetDesignText(Qh4::EmbTextType::Notes, notes);
    design->SetDesignText(Qh4::EmbTextType::Settings, settings);
}

// Works on a clone and leaves both arguments unchanged. Without a cover the result is a plain
// clone; null means there was no design or that the removal returned false, so callers must check
// for it.
std::unique_ptr<Qh4::IEmbSubDesign> CRemoveOverlapStitches::CutDesignUsingAnotherDesign(
    const Qh4::IEmbSubDesign* design, const Qh4::IEmbSubDesign* cover, const ProgressBlock* block)
{
    if (!cover)
        return design ? design->Clone() : nullptr;
    if (!design)
        return nullptr;
    AssignProgressPosition(block, 0.1);
    std::vector<PointI> points;
    std::vector<int> sizes, outlines;
    // Traced with holes, so stitches that show through an opening in the cover are not treated as
    // covered. A positive offset shrinks the cut area, leaving some stitches under the cover's
    // edge.
    GetDesignCutlines(*cover, points, sizes, outlines, m_cutlineOffset, true);
    std::unique_ptr<Qh4::IEmbSubDesign> result = design->Clone();
    ProgressBlock sub;
    if (block) {
        // The cut takes the last four fifths of the block: a block from 0 with size 50 gives a
        // part from 10 with size 40, which ends at the same 50.
        sub = ProgressBlock{block->start + 0.2 * block->size, 0.8 * block->size};
        AssignProgressPosition(&sub, 0.0);
    }
    if (!RemoveStitchesInShape(points, sizes, outlines, result, block ? &sub : nullptr))
        return nullptr;
    return result;
}

bool CRemoveOverlapStitches::RemoveStitchesInShape(const std::vector<PointI>& points,
                                                   const std::vector<int>& polygonSizes,
                                                   const std::vector<int>& outlineIndices,
                                                   std::unique_ptr<Qh4::IEmbSubDesign>& design,
                                                   const ProgressBlock* block)
{
    // The cutter has no state of its own. The design is passed as a unique_ptr reference because
    // Replace swaps the object, so a caller's raw pointer to it may no longer be valid.
    SubDesignCutter cutter;
    return StitchAlgorithms::RemoveStitchesInShapeWith(cutter, points, polygonSizes, outlineIndices, design, block,
                                                       m_reporter);
}

bool CRemoveOverlapStitches::GetCutDesigns(const std::vector<Qh4::IEmbSubDesign*>& designs, bool skipThinOverlaps)
{
    // Passing the worker itself lets the shared passes use its cutting, testing and progress
    // members along with its settings.
    return StitchAlgorithms::RunOverlapPasses(*this, designs, skipThinOverlaps);
}

bool RemoveOverlapStitches(const std::vector<Qh4::IEmbSubDesign*>& designs, bool skipThinOverlaps,
                           bool firstCoversLast, int cutlineOffset, ISubThreadProgress* progress)
{
    // Checked for the whole list before any cutting, so a single appliqué design leaves every
    // design as it was. Null entries are passed over here.
    for (const Qh4::IEmbSubDesign* d : designs)
        if (d && HasApplique(*d))
            return false;
    CRemoveOverlapStitches worker;
    worker.m_reporter.SetReceiver(progress);
    worker.m_firstCoversLast = firstCoversLast;
    worker.m_cutlineOffset = cutlineOffset;
    return worker.GetCutDesigns(designs, skipThinOverlaps);
}

} // namespace QorSoftware::StitchAlgorithmsQh4
