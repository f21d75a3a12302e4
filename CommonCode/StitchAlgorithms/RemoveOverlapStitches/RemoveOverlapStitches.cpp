/*
 * Removes from a legacy design the stitches that lie under another one. The cover's thread is
 * drawn into a pixel mask, the mask is traced into outlines with their holes, and these polygons
 * cut a copy of the covered design; the design itself is rewritten only when the cut removed or
 * gave back something. The shared passes drive this, calling back into the worker for bounds, thin
 * test, cut and replacement, so the worker's settings must be in place before they start. Thread
 * widths and segment tests come from the sub-design class.
 */
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitches.h"

#include "Graphics/ImageEnhance.h"
#include "Maths/BorderTracer.h"
#include "Maths/CurveToPixels.h"
#include "Maths/OffsetPolygonZorv.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"
#include "StitchAlgorithms/RemoveOverlapStitches/OverlapRemovalDriver.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include <cstring>
#include <string>

namespace QorSoftware::StitchAlgorithms {

namespace {

using Shared = StitchAlgorithmsQh4::CRemoveOverlapStitches;

} // namespace

int CRemoveOverlapStitches::GetThreadWidth(const ColourData& colour)
{
    return Shared::WidthForWeight(colour.weightIndex);
}

bool CRemoveOverlapStitches::IsLongCutworkStitch(const PointI& a, const PointI& b)
{
    return Shared::IsLongCutworkStitch(a, b);
}

bool CRemoveOverlapStitches::StrictLineOutsideRect(const PointI& a, const PointI& b, const RectI& rect)
{
    return Shared::StrictLineOutsideRect(a, b, rect);
}

// The search is case-sensitive and matches anywhere in the name. strnlen stops one short of the
// field's size, so a name that fills the field without a terminator is not read past its end.
bool CRemoveOverlapStitches::BlockIsCutwork(const ColourData& colour)
{
    const std::string text(colour.manufacturer, strnlen(colour.manufacturer, sizeof colour.manufacturer - 1));
    return text.find("Cutwork") != std::string::npos;
}

// Gives null for a missing or empty design and for a rectangle whose mask size is not allowed;
// callers must check. Each segment runs from the previous position to the current one, so previous
// is updated on every command, drawn or not.
std::unique_ptr<Graphics::BWMap> CRemoveOverlapStitches::CreateDesignMonoDrawing(const IDesign* design,
                                                                                   const RectI& rect)
{
    if (design == nullptr || design->GetStitchCount() == 0 || !Shared::MaskSizeAllowed(rect))
        return nullptr;
    auto map = std::make_unique<Graphics::BWMap>(rect.right - rect.left, rect.bottom - rect.top);
    auto reader = design->GetStitchReader();
    reader->First();
    PointI previous = reader->GetCurrentItem().position;
    bool penDown = true, cutwork = false;
    int width = 4;
    for (; !reader->IsDone(); reader->Next()) {
        const CAbsStitch s = reader->GetCurrentItem();
        switch (s.command) {
        case uint8_t(EAbsStitchCommand::ColourChange): {
            // A colour index outside the palette keeps the width and cutwork state of the block
            // before.
            if (s.colourIndex < design->GetColourCount()) {
                const ColourData colour = design->GetColour(s.colourIndex);
                width = GetThreadWidth(colour);
                cutwork = BlockIsCutwork(colour);
            }
            penDown = true;
            previous = s.position;
            break;
        }
        case uint8_t(EAbsStitchCommand::Jump):
            previous = s.position;
            // A hidden jump lifts the pen, so the stitch that ends it is not drawn either. A
            // visible jump leaves the pen as it was, and the next stitch is then drawn from the
            // jump's end only.
            if (!s.visible)
                penDown = false;
            break;
        default: {
            const bool sewn = s.command != uint8_t(EAbsStitchCommand::Stitch) || s.visible;
            if (penDown && sewn && !(cutwork && IsLongCutworkStitch(previous, s.position)) &&
                !StrictLineOutsideRect(previous, s.position, rect))
                map->DrawThickenedLine(previous.x - rect.left, previous.y - rect.top, s.position.x - rect.left,
                                       s.position.y - rect.top, double(width), true);
            previous = s.position;
            // The first stitch after a trim is not drawn but puts the pen down again, so drawing
            // resumes with the second. A hidden stitch also leaves the pen down.
            penDown = s.command != uint8_t(EAbsStitchCommand::Trim);
            break;
        }
        }
    }
    return map;
}

// Writes each outline directly followed by its holes, all points in one list; outlineIndices holds
// positions in polygonSizes. The shape cut relies on this order to know which outline a hole
// belongs to. With sizes for outline, hole, outline the indices are 0 and 2. A mask smaller than
// its size leaves all three lists empty.
void CRemoveOverlapStitches::GetBorderPolygons(const std::vector<int>& mask, const SizeI& size,
                                               std::vector<PointI>& points, std::vector<int>& polygonSizes,
                                               std::vector<int>& outlineIndices, bool withHoles, int offset)
{
    points.clear();
    polygonSizes.clear();
    outlineIndices.clear();
    if (size.width <= 0 || size.height <= 0 || mask.size() < size_t(size.width) * size_t(size.height))
        return;
    Maths::CBorderTracer tracer;
    tracer.m_image = mask.data();
    tracer.m_size = size;
    tracer.m_reduceToControlPoints = true;
    tracer.CreateBorderPoints();
    std::vector<PointI> polygon;
    auto append = [&](const Maths::CBorderTracer::BorderInfo& info, bool outline) {
        Maths::ConvertShapeToPolygon(polygon, info.points, info.pointTypes, info.numPoints, 15);
        if (offset > 0)
            Maths::OffsetPolygonZorv(polygon, uint32_t(offset), outline);
        if (outline)
            outlineIndices.push_back(int(polygonSizes.size()));
        points.insert(points.end(), polygon.begin(), polygon.end());
        // A polygon left without points is still recorded with size 0, which keeps the outline
        // indices matched to the sizes; the shape cut skips it.
        polygonSizes.push_back(int(polygon.size()));
    };
    for (int border = 1; border <= tracer.m_numberOfShapes; ++border) {
        tracer.m_currentShape = border;
        const auto* info = tracer.GetBorderPoints();
        if (info == nullptr || info->numPoints <= 0)
            continue;
        append(*info, true);
        if (withHoles && tracer.GetFirstHole())
            while (const auto* hole = tracer.GetNextHole())
                append(*hole, false);
    }
}

void CRemoveOverlapStitches::GetDesignCutlines(const IDesign* design, std::vector<PointI>& points,
                                               std::vector<int>& polygonSizes, std::vector<int>& outlineIndices,
                                               int offset, bool withHoles)
{
    points.clear();
    polygonSizes.clear();
    outlineIndices.clear();
    if (design == nullptr || design->GetStitchCount() == 0)
        return;
    const RectI bounds = design->GetDesignRectangle();
    // Thread is drawn thickened around the stitch line, so the mask needs room beyond the stitch
    // positions for the widest thread in the palette.
    int margin = 4;
    for (unsigned long k = 0; k < design->GetColourCount(); ++k)
        margin = std::max(margin, GetThreadWidth(design->GetColour(k)));
    const RectI rect = Shared::CutlineRect(bounds, margin + 1, offset);
    const auto drawing = CreateDesignMonoDrawing(design, rect);
    if (!drawing)
        return;
    std::vector<int> mask;
    int width = 0, height = 0;
    drawing->ExtractBitmapData(mask, width, height);
    // A negative offset grows the mask before tracing and a positive one moves the traced
    // polygons: -3 dilates by 3 pixels and traces with offset 0. Shapes that grow into each other
    // are then traced as one. Negating in 64 bits keeps the lowest int from overflowing.
    if (offset < 0) {
        Graphics::CImageEnhance::DilateBWBitmapByN(mask, uint32_t(width), uint32_t(height), uint32_t(-int64_t(offset)),
                                                   Graphics::CImageEnhance::DilateRound);
        offset = 0;
    }
    GetBorderPolygons(mask, SizeI{width, height}, points, polygonSizes, outlineIndices, withHoles, offset);
    // The traced points count from the mask's corner; this moves them back to design coordinates.
    for (PointI& p : points) {
        p.x += rect.left;
        p.y += rect.top;
    }
}

void GetDesignCutlines(const IDesign* design, std::vector<PointI>& points, std::vector<int>& polygonSizes,
                       std::vector<int>& outlineIndices, int offset, bool withHoles)
{
    CRemoveOverlapStitches::GetDesignCutlines(design, points, polygonSizes, outlineIndices, offset, withHoles);
}

} // namespace QorSoftware::StitchAlgorithms

// Overlap removal.

namespace QorSoftware::StitchAlgorithms {

namespace {

// What the shared shape cut needs of a legacy design, changed in place.
struct LegacyCutter {
    std::unique_ptr<CSimpleDesign> Snapshot(const IDesign& d) const
    {
        auto copy = std::make_unique<CSimpleDesign>();
        CSimpleDesign::Copy(d, *copy, true);
        return copy;
    }
    RectI Bounds(const IDesign& d) const { return d.GetDesignRectangle(); }
    std::unique_ptr<CSimpleDesign> CutOut(const IDesign& d, const std::vector<PointI>& polygon, bool keepInside) const
    {
        return CutOutDesignWithPolygon(&d, polygon.data(), int(polygon.size()), keepInside, true, false, false,
                                       nullptr, nullptr);
    }
    bool HasStitches(const IDesign& d) const { return d.GetStitchCount() > 0; }
    void Replace(IDesign& d, std::unique_ptr<CSimpleDesign> part) const { CSimpleDesign::Copy(*part, d, true); }
    void Append(IDesign& d, const IDesign& part) const { CSimpleDesign::MergeDesign(d, part, false, true); }
};

} // namespace

// The design must not be null: the passes ask for bounds before the cut makes its own null check.
RectI CRemoveOverlapStitches::Bounds(const IDesign* design)
{
    return design->GetDesignRectangle();
}

bool CRemoveOverlapStitches::FastTestThinImage(std::vector<int>& mask, const SizeI& size, double thinRun,
                                               double longRun)
{
    // The namespace is needed: the bare name would find this member and call it without end.
    return StitchAlgorithms::FastTestThinImage(mask, size, thinRun, longRun);
}

void CRemoveOverlapStitches::IntersectTwoMasks(const SizeI& size, const std::vector<int>& a,
                                               const std::vector<int>& b, std::vector<int>& out)
{
    StitchAlgorithms::IntersectTwoMasks(size, a, b, out);
}

bool CRemoveOverlapStitches::IsThinOverlap(const IDesign* a, const IDesign* b, const RectI& rect) const
{
    // Rectangles that only touch give a mask without pixels, which is thin.
    if ((rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0) && a->GetStitchCount() > 0 &&
        b->GetStitchCount() > 0)
        return true;
    // Both drawings use the same rectangle, so their pixels match. The temporary drawings live
    // until the call has returned. If either cannot be made, the overlap counts as not thin and
    // the cut is tried.
    return StitchAlgorithms::IsThinOverlapOfDrawings(CreateDesignMonoDrawing(a, rect).get(),
                                                     CreateDesignMonoDrawing(b, rect).get());
}

bool CRemoveOverlapStitches::IsToRemoveOverlap(const IDesign* a, const IDesign* b) const
{
    // The overlap test must come first, because the intersection of separate rectangles has a
    // negative width or height.
    const RectI ra = Bounds(a), rb = Bounds(b);
    return RectsOverlapInclusive(ra, rb) && !IsThinOverlap(a, b, Intersection(ra, rb));
}

void CRemoveOverlapStitches::AttachAdditionalDesign(IDesign& design, const IDesign& other)
{
    CSimpleDesign::MergeDesign(design, other, false, true);
}

void CRemoveOverlapStitches::ReplaceContent(IDesign* design, const IDesign& cut)
{
    // The notes are copied out before the content is overwritten and set again afterwards, so the
    // design keeps its own and not those of the cut.
    const std::wstring notes = design->GetDesignNotes();
    CSimpleDesign::Copy(cut, *design, false);
    design->SetDesignNotes(notes);
}

// Works on a copy and leaves the design as it is. Null means that there was no design or that the
// cover changed nothing, and the passes then go on with the next cover. Without a cover the result
// is an uncut copy, not null.
std::unique_ptr<IDesign> CRemoveOverlapStitches::CutDesignUsingAnotherDesign(const IDesign* design,
                                                                             const IDesign* cover,
                                                                             const ProgressBlock* block)
{
    if (!design)
        return nullptr;
    auto result = std::make_unique<CSimpleDesign>();
    result->Reserve(1024);
    CSimpleDesign::Copy(*design, *result, true);
    if (!cover)
        return result;
    AssignProgressPosition(block, 0.1);
    std::vector<PointI> points;
    std::vector<int> sizes, outlines;
    GetDesignCutlines(cover, points, sizes, outlines, m_cutlineOffset, true);
    ProgressBlock sub;
    if (block) {
        // Cutting gets the last four fifths of the block: start 0.5 and size 0.1 become start 0.52
        // and size 0.08.
        sub = ProgressBlock{block->start + 0.2 * block->size, 0.8 * block->size};
        AssignProgressPosition(&sub, 0.0);
    }
    if (!RemoveStitchesInShape(points, sizes, outlines, *result, block ? &sub : nullptr))
        return nullptr;
    return result;
}

bool CRemoveOverlapStitches::RemoveStitchesInShape(const std::vector<PointI>& points,
                                                   const std::vector<int>& polygonSizes,
                                                   const std::vector<int>& outlineIndices, IDesign& design,
                                                   const ProgressBlock* block)
{
    LegacyCutter cutter;
    return RemoveStitchesInShapeWith(cutter, points, polygonSizes, outlineIndices, design, block, m_reporter);
}

// True means that the passes ran to the end, even if nothing was cut. False means fewer than two
// designs or a stop by the user's progress receiver; designs replaced before the stop stay cut.
bool CRemoveOverlapStitches::GetCutDesigns(const std::vector<IDesign*>& designs, bool skipThinOverlaps)
{
    return RunOverlapPasses(*this, designs, skipThinOverlaps);
}

// Designs are changed in place, and their order decides who is cut. For A, B, C the pairs are A by
// B, A by C, B by C. With firstCoversLast, C is first cut by A, and if that removed something, A
// by C is left out. The option has no effect with fewer than three designs.
bool RemoveOverlapStitches(const std::vector<IDesign*>& designs, bool skipThinOverlaps, bool firstCoversLast,
                           int cutlineOffset, ISubThreadProgress* progress)
{
    CRemoveOverlapStitches worker;
    worker.m_reporter.SetReceiver(progress);
    worker.m_firstCoversLast = firstCoversLast;
    worker.m_cutlineOffset = cutlineOffset;
    return worker.GetCutDesigns(designs, skipThinOverlaps);
}

} // namespace QorSoftware::StitchAlgorithms
