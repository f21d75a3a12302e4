/*
 * Builds stitches from plain geometry and puts them into a design. A basting box or cutwork line
 * is first described as an ordered shape list, with a colour change ahead of the line it colours,
 * and CreateStitchesFinal turns that list into a sub-design. The result is then inserted next to
 * the visible stitches or handed back to the caller. Cutwork also takes outlines from
 * GetOuterPoints, which come as flat arrays with one count per contour. The last two functions
 * check their arguments and pass them on to the cutline and separation algorithms.
 */
#include "StEdCommon/ModifyDesign/BastingAndCutwork.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/CurveToPixels.h"
#include "Maths/OffsetPolygon.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/AppliquePointRounding.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/ModifyDesign/InsertDesign.h"
#include "StEdCommon/ModifyDesign/SeparateDesign.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include <algorithm>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;
using ShapeListObjects::MyObject;

namespace {

constexpr int kOuterPolygonStep = 15;
constexpr float kTinyOutlineArea = 30;
// This is 0.3 mm. It is fixed for the cut line, while the stabilising lines take their length from
// CutWorkParams.
constexpr int32_t kCutLineStitchLength = 3;

// Grown by the margin in 64 bits and kept inside design coordinates.
RectI GrownBastingRect(const RectI& r, int margin)
{
    // The clamp works on the 64-bit sum, so a right edge of 2147483647 with margin 10 ends at the
    // coordinate limit instead of wrapping negative. A negative margin shrinks the box and can
    // turn it inside out.
    const auto edge = [](int64_t v) {
        return int32_t(std::clamp<int64_t>(v, -int64_t(Qh4::kAppliqueCoordinateLimit),
                                           int64_t(Qh4::kAppliqueCoordinateLimit)));
    };
    return {edge(int64_t(r.left) - margin), edge(int64_t(r.top) - margin), edge(int64_t(r.right) + margin),
            edge(int64_t(r.bottom) + margin)};
}

// The comparisons are strict, so a rectangle collapsed to a line or a point fails just as an
// inverted one does.
bool HasArea(const RectI& r) { return r.right > r.left && r.bottom > r.top; }

// Points and types are parallel arrays of count entries. The length must be positive, since a
// negative one would become a huge unsigned value in the cast.
void AddLine(ShapeListObjects::CShapeList& list, const PointI* points, const int32_t* types, size_t count,
             int32_t length)
{
    list.push_back(std::shared_ptr<MyObject>(
        std::make_shared<ShapeListObjects::SRunningStitch>(points, types, int32_t(count), uint32_t(length))));
}

} // namespace

void MakeBastingDesign(const RectI& rect, Qh4::IEmbSubDesign& target, int stitchLength, const Qh4::CEmbThread& thread)
{
    if (stitchLength < 1)
        return;
    target.ClearStitchesAndColours();
    target.ClearOtherData();
    // Summed in 64 bits because left + right can exceed 32 bits. The half is cut off: -100 and 301
    // give 100.
    const int32_t cx = int32_t((int64_t(rect.left) + rect.right) / 2);
    const int32_t cy = int32_t((int64_t(rect.top) + rect.bottom) / 2);
    ShapeListObjects::CShapeList list;
    list.push_back(std::shared_ptr<MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(PointI{cx, cy}, thread)));
    // The bottom middle is both the first and the last point, which closes the loop in mid-edge
    // instead of at a corner.
    const PointI line[] = {{cx, rect.bottom},       {rect.left, rect.bottom}, {rect.left, rect.top},
                           {rect.right, rect.top}, {rect.right, rect.bottom}, {cx, rect.bottom}};
    const int32_t corners[] = {1, 1, 1, 1, 1, 1};
    AddLine(list, line, corners, 6, stitchLength);
    ShapeListObjects::CreateStitchesParams params = ShapeListObjects::StandardStitchParams();
    params.autoTies = false;
    list.CreateStitchesFinal(params, target);
}

void BasteVisibleStitches(CZudizoRuzodeDesign& design, int stitchLength, int margin, const Qh4::CEmbThread& thread)
{
    RectI visible;
    if (!StEdAlgorithms::GetVisibleStitchRectangle(design, visible))
        return;
    const RectI box = GrownBastingRect(visible, margin);
    if (!HasArea(box))
        return;
    Qh4::CEmbSubDesign basting;
    MakeBastingDesign(box, basting, stitchLength, thread);
    // A stitch length below 1 makes MakeBastingDesign return early, which shows up here as an
    // empty sub-design.
    if (basting.GetStitchCount() == 0)
        return;
    const int32_t first = StEdAlgorithms::GetFirstVisibleStitchIndex(design);
    if (first >= 0 && size_t(first) < design.subDesign->GetStitchCount())
        StEdAlgorithms::InsertDesignAtIndex(design, &basting, uint32_t(first));
}

std::unique_ptr<Qh4::IEmbSubDesign> BasteAllDesigns(const std::vector<const CZudizoRuzodeDesign*>& designs,
                                                    int stitchLength, int margin, const Qh4::CEmbThread& thread)
{
    // Starting from the origin point keeps the origin inside the box: one design covering 100 to
    // 200 on both axes with margin 10 gives 0 to 210, not 90 to 210. If no design contributes, the
    // box stays without area and the result is null.
    RectI box{0, 0, 0, 0};
    for (const CZudizoRuzodeDesign* d : designs) {
        RectI visible;
        if (!d || !StEdAlgorithms::GetVisibleStitchRectangle(*d, visible))
            continue;
        const RectI grown = GrownBastingRect(visible, margin);
        box = {std::min(box.left, grown.left), std::min(box.top, grown.top), std::max(box.right, grown.right),
               std::max(box.bottom, grown.bottom)};
    }
    if (designs.empty() || !HasArea(box) || stitchLength < 1)
        return nullptr;
    auto basting = std::make_unique<Qh4::CEmbSubDesign>();
    MakeBastingDesign(box, *basting, stitchLength, thread);
    return basting;
}

bool CutworkLine(CZudizoRuzodeDesign& design, const std::vector<PointI>& points, const std::vector<int32_t>& types,
                 const CutWorkParams& params)
{
    if (points.size() < 2 || types.size() != points.size() || points.size() > size_t(INT32_MAX) || !design.subDesign)
        return false;
    const bool stabilise = params.stabiliseBefore || params.stabiliseAfter;
    // The stitch length matters only to the stabilising lines, so a bad value is accepted when
    // neither of them is wanted.
    if (stabilise && params.stabilisingStitchLength < 1)
        return false;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    const size_t stitchCount = sub.GetStitchCount();
    uint32_t block = 0;
    uint32_t last = StEdAlgorithms::GetLastVisibleStitchIndex(design, &block);
    // 0xFFFFFFFF stands for no visible stitch. The very last stitch then takes its place, and the
    // walk runs to the end so that block is left holding the number of the last block visited.
    if (last == 0xFFFFFFFFu && stitchCount > 0) {
        last = uint32_t(stitchCount - 1);
        StEdAlgorithms::WalkPositions(sub, [&](const Qh4::CEmbStitch&, uint32_t, uint32_t b) {
            block = b;
            return true;
        });
    }
    // The new colour changes all use the thread of the block they follow.
    const Qh4::CEmbThread thread = StEdAlgorithms::ThreadOfBlock(sub, block);

    std::vector<PointI> outer;
    std::vector<int32_t> outerTypes;
    std::vector<uint64_t> outerCounts;
    if (stabilise)
        GetOuterPoints(points.data(), types.data(), int(points.size()), outer, outerTypes, outerCounts,
                       params.stabilisingDistance);
    // Without an outline (filtered away as tiny) the colour change takes the first
    // given point and no stabilising line is sewn.
    const PointI colourAt = outer.empty() ? points.front() : outer.front();
    auto addColour = [&](ShapeListObjects::CShapeList& list) {
        list.push_back(std::shared_ptr<MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(colourAt, thread)));
    };
    // Adds one colour change, then one running line per contour. The start offset steps through
    // the flat arrays: counts of 12 and 8 give lines over points 0 to 11 and 12 to 19. This relies
    // on the counts adding up to the number of outline points.
    auto addStabilising = [&](ShapeListObjects::CShapeList& list) {
        addColour(list);
        size_t start = 0;
        for (uint64_t n : outerCounts) {
            AddLine(list, outer.data() + start, outerTypes.data() + start, size_t(n), params.stabilisingStitchLength);
            start += size_t(n);
        }
    };

    ShapeListObjects::CShapeList list;
    // List order is sewing order. After a stabilising pass the cut line follows in the same colour
    // block; without one it still needs a colour change of its own in front.
    if (params.stabiliseBefore)
        addStabilising(list);
    else
        addColour(list);
    auto cut = std::make_shared<ShapeListObjects::SRunningStitch>(points.data(), types.data(), int32_t(points.size()),
                                                                  uint32_t(kCutLineStitchLength));
    cut->isCutworkNeedle = true;
    cut->cutworkType = params.needleType;
    cut->cutworkLeaveTabs = params.leaveTabs;
    cut->cutworkTabDistance = params.tabDistance;
    list.push_back(std::shared_ptr<MyObject>(cut));
    if (params.stabiliseAfter)
        addStabilising(list);

    ShapeListObjects::CreateStitchesParams stitchParams = ShapeListObjects::StandardStitchParams();
    // The colour changes carry the same thread, so removal of redundant ones is turned off to keep
    // them.
    stitchParams.removeRedundantColours = false;
    Qh4::CEmbSubDesign made;
    list.CreateStitchesFinal(stitchParams, made);
    if (!params.stabiliseAfter && made.GetStitchCount() > 0)
        made.PopLastStitch();
    // Insertion goes right behind the chosen stitch: last = 41 gives 42. An empty design has no
    // such stitch and starts at 0.
    const uint32_t at = stitchCount == 0 ? 0 : last + 1;
    return StEdAlgorithms::InsertDesignAtIndex(design, &made, at);
}

void GetOuterPoints(const PointI* points, const int32_t* types, int count, std::vector<PointI>& outPoints,
                    std::vector<int32_t>& outTypes, std::vector<uint64_t>& outCounts, int offset)
{
    if (!points || !types || count <= 0)
        return;
    Maths::OffsetShape shape(1);
    Maths::ConvertShapeToPolygon(shape[0], points, types, count, kOuterPolygonStep);
    Maths::OffsetGroups groups;
    Maths::OffsetPolygon(shape, double(offset), Maths::JoinRound, groups, false);
    // Tiny contours go before any curve is fitted to them. If nothing is left, the outputs stay as
    // they were, and CutworkLine falls back to its first given point.
    Maths::FilterOutTinyOutlineOrHole(groups, kTinyOutlineArea);
    for (const Maths::OffsetShape& group : groups)
        for (const Maths::OffsetContour& contour : group) {
            std::vector<PointI> controls;
            std::vector<int> kinds;
            Maths::GetControlPointsFromPolyline(contour.data(), int(contour.size()), controls, kinds,
                                                Maths::ReduceControlPointsPrecision(1));
            // A contour is skipped whole, before anything is appended, so points, types and counts
            // stay in step.
            if (controls.empty() || kinds.size() != controls.size())
                continue;
            outPoints.insert(outPoints.end(), controls.begin(), controls.end());
            outTypes.insert(outTypes.end(), kinds.begin(), kinds.end());
            outCounts.push_back(controls.size());
        }
}

bool GetDesignExpandedBorderPolygons(const Qh4::IEmbSubDesign& design, uint64_t distance, std::vector<PointI>& points,
                                     std::vector<int>& polygonSizes, std::vector<int>& outlineIndices)
{
    // Clamped while still 64 bits wide, so the cast to int cannot overflow: 0 becomes 1 and 5000
    // becomes 2000. The value is negated in the call below, where a negative offset means growth.
    const int grow = int(std::clamp<uint64_t>(distance, 1, kMaxExpandedBorderDistance));
    StitchAlgorithmsQh4::GetDesignCutlines(design, points, polygonSizes, outlineIndices, -grow, true);
    return !points.empty();
}

bool SeparateDesign(const CZudizoRuzodeDesign& design, const std::vector<PointI>& points,
                    const std::vector<int32_t>& types, Qh4::IEmbSubDesign& inside, Qh4::IEmbSubDesign& outside)
{
    // One count is passed on for both arrays, so their sizes must match, and that count must fit
    // an int.
    if (points.size() != types.size() || !design.subDesign || points.size() > size_t(INT32_MAX))
        return false;
    return SeparateDesignWithPoints(points.data(), int(points.size()), types.data(), *design.subDesign, inside,
                                    outside);
}

} // namespace QorSoftware::StitchEditing
