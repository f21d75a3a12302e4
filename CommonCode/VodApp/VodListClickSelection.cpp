/*
 * Finds the list entry a click lands on and selects it. TrySelectingObjectByClickWithEvent can
 * first walk the whole list against the stitches; when that finds nothing, or was not asked for,
 * TestHitUsingOutline walks it again against the drawn outlines. Both routes end in
 * SelectClickedEntry, which selects by index, can widen the selection to a group and sends the
 * notification. Tolerances are set in view pixels and divided by the view scale, so their reach in
 * design units follows the zoom.
 */
#include "VodApp/VodListClickSelection.h"

#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/Drawing/CBezierPath.h"
#include "VodApp/Drawing/ShapeListDrawing.h"
#include "VodApp/VodListIterate.h"
#include "VodApp/ViewScale.h"
#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4/Drawing/AppliqueRendering.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace QorSoftware::VodApp {

// The literal's own terminating NUL follows the last written one and forms the empty name that
// ends the list. Within one entry the names are tried in this order.
const char kClickSelectionOutlineNames[] = "outline\0hole\0column\0single\0";

namespace {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

int64_t ClickRound(double v) { return Maths::RoundHalfAwayFromZero(v); }

// The stitch test of one click: a box of cells around the click, both ends included.
struct ClickStitchBox {
    // The member order matters: the box is filled by an aggregate initialiser as minX, maxX, minY,
    // maxY.
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;

    bool Contains(int64_t x, int64_t y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }

    // The cells of the segment on the design grid, walked along its longer axis, but only
    // over the box's span on that axis: the first cell inside the box is the same, and a
    // stitch of 2^32 units from a damaged file costs no more than a short one.
    bool SegmentHits(int64_t ax, int64_t ay, int64_t bx, int64_t by) const
    {
        // A segment without length has no axis to walk, and the slope below would divide by zero.
        if (ax == bx && ay == by)
            return false;
        const bool alongX = std::llabs(bx - ax) >= std::llabs(by - ay);
        int64_t u0 = alongX ? ax : ay, v0 = alongX ? ay : ax;
        int64_t u1 = alongX ? bx : by, v1 = alongX ? by : bx;
        // The walk runs upwards, so the ends are swapped as pairs and the line stays the same.
        if (u1 < u0) {
            std::swap(u0, u1);
            std::swap(v0, v1);
        }
        const int64_t lowU = alongX ? minX : minY, highU = alongX ? maxX : maxY;
        const int64_t lowV = alongX ? minY : minX, highV = alongX ? maxY : maxX;
        // When the segment lies beside the box on this axis, from exceeds to and the loop does not
        // run.
        const int64_t from = std::max(u0, lowU), to = std::min(u1, highU);
        // u is the longer axis, so the slope stays between -1 and 1. v is computed from the
        // unclipped start, which keeps the cells independent of the box. From (0,0) to (10,4) with
        // a box of x 4 to 6 and y 2 to 8, u = 4 gives v = 1.6, rounded to 2, a hit.
        const double slope = double(v1 - v0) / double(u1 - u0);
        for (int64_t u = from; u <= to; ++u) {
            const int64_t v = ClickRound(double(v0) + double(u - u0) * slope);
            if (v >= lowV && v <= highV)
                return true;
        }
        return false;
    }
};

// Tests the applique pieces of the whole buffer first, then the segments between successive
// stitches of the other types.
bool ObjectStitchesHit(const MyObject& object, const ClickStitchBox& box, float x, float y, float viewScale)
{
    const auto buffer = object.GetStitchBuffer();
    if (!buffer.get())
        return false;
    const CEmbStitch* begin = buffer->BeginStitch();
    const CEmbStitch* end = buffer->EndStitch();
    if (!begin || begin == end)
        return false;
    // Three view pixels in design units, so 6 units at a view scale of 0.5.
    const float tolerance = 3.0f / viewScale;
    for (const CEmbStitch* s = begin; s != end; ++s) {
        if (s->stitchType != EmbStitchType::Applique)
            continue;
        const auto* piece = dynamic_cast<const Qh4::AppliqueData*>(s->GetEmbStitchData());
        if (piece && Qh4::HitTestApplique(*piece, x, y, tolerance))
            return true;
    }
    // The pair loop below needs two stitches, and SegmentHits rejects a segment without length.
    if (end - begin == 1) // a single stitch gets a segment one unit long
        return begin->stitchType != EmbStitchType::Applique &&
               box.SegmentHits(begin->pt.x, begin->pt.y, int64_t(begin->pt.x) + 1, begin->pt.y);
    const CEmbStitch* previous = nullptr;
    for (const CEmbStitch* s = begin; s != end; ++s) {
        // An applique entry does not break the chain: the stitches before and after it are tested
        // as one segment.
        if (s->stitchType == EmbStitchType::Applique)
            continue;
        if (previous && box.SegmentHits(previous->pt.x, previous->pt.y, s->pt.x, s->pt.y))
            return true;
        previous = s;
    }
    return false;
}

void SelectClickedEntry(CVodList& list, int32_t index, Selection::SelectModeType mode,
                        ETrySelectingGroupMode groupMode)
{
    if (!Selection::SelectOneObjectByIndex(list, index, mode))
        return;
    if (groupMode == SelectWholeGroup) {
        const auto first = std::find_if(list.items.begin(), list.items.end(),
                                        [](const VodListObj& e) { return (e.flags & SelectedBit) != 0; });
        // Ungrouped entries share the empty name, so widening by it would select all of them.
        if (first != list.items.end() && !first->groupName.empty()) {
            const std::string group = first->groupName;
            for (VodListObj& e : list.items) {
                if (e.groupName == group)
                    e.flags |= SelectedBit;
            }
        }
    }
    // Sent after the widening, so listeners find the group already selected.
    list.NotifyChanged(SelectionChanged);
}

} // namespace

// The extension lets a click slightly past an end still project onto the segment. From (0,0) to
// (10,0) with a tolerance of 4 the ends move to x = -4 and x = 14, so a click at (12,3) is 3 away
// instead of missing.
double OutlineSegmentDistance(CommonTypes::PointF i, CommonTypes::PointF j, PointI click, float tolerance)
{
    const double dx = double(j.x) - double(i.x), dy = double(j.y) - double(i.y);
    const double squared = dx * dx + dy * dy;
    double ix = i.x, iy = i.y, jx = j.x, jy = j.y;
    // The limit is 0.001 squared; below it the division by the length would be unstable or by
    // zero.
    if (squared >= 0.000001) {
        const double length = std::sqrt(squared);
        const double ux = dx / length * tolerance, uy = dy / length * tolerance;
        ix -= ux;
        iy -= uy;
        jx += ux;
        jy += uy;
    }
    const PointI a{Maths::RoundHalfAwayFromZero(ix), Maths::RoundHalfAwayFromZero(iy)};
    const PointI b{Maths::RoundHalfAwayFromZero(jx), Maths::RoundHalfAwayFromZero(jy)};
    return Maths::GetSmallestDistanceToLine(a, b, click, 1e20);
}

bool TestHitUsingOutline(CVodList& list, float viewScale, float x, float y,
                         const std::function<bool(const ActionOnSelectingObjectData&)>& action,
                         const char* nameList)
{
    if (!IsUsableViewScale(viewScale) || !std::isfinite(x) || !std::isfinite(y) || !nameList)
        return false;
    // Eight view pixels in design units, so 4 units at a view scale of 2.
    const float tolerance = 8.0f / viewScale;
    const PointI click{Maths::RoundHalfAwayFromZero(x), Maths::RoundHalfAwayFromZero(y)};
    const ShapeListObjects::EnumPointParameters parameters(1.0f / viewScale);
    bool hit = false;
    RIterate2(list, [&](VodListObj* entry, const IndexQuery& index, const IndexQuery&, const VisibleQuery& visible,
                        ItContinue& go) {
        // An empty visibility query counts as visible.
        if (!entry->object || (visible && !visible()))
            return;
        for (const char* name = nameList; *name && !hit; name += std::strlen(name) + 1) {
            EnumPointDataHelperRO helper;
            helper.CollectFrom(*entry->object, parameters, name);
            // The decrement inside the condition lets the unsigned index run down to 0 and copes
            // with an empty list: three groups are visited as 2, 1, 0.
            for (size_t g = helper.groups.size(); g-- > 0 && !hit;) {
                const auto& group = *helper.groups[g];
                for (const Drawing::BezierPathPtr& path : Drawing::DrawToPaths(group.data, false)) {
                    if (!path || hit)
                        continue;
                    for (const auto& curve : path->Curves()) {
                        const auto& polyline = curve->GetPolylineRep();
                        for (size_t k = 1; k < polyline.size() && !hit; ++k) {
                            // The negated comparison also skips a distance that is not a number.
                            if (!(OutlineSegmentDistance(polyline[k - 1], polyline[k], click, tolerance) < tolerance))
                                continue;
                            ActionOnSelectingObjectData data;
                            data.entry = entry;
                            data.index = int32_t(index());
                            data.groupIndex = int32_t(g);
                            data.nameListEntry = name;
                            data.groupName = group.name;
                            // An action that returns false does not end the search, so it can be
                            // called again for further segments of the same entry.
                            hit = action(data);
                        }
                        if (hit)
                            break;
                    }
                }
            }
        }
        if (hit)
            go = false;
    });
    return hit;
}

bool TrySelectingObjectByClickWithEvent(float x, float y, CVodList& list, float viewScale,
                                        Selection::SelectModeType mode, bool testStitches,
                                        ETrySelectingGroupMode groupMode)
{
    if (!IsUsableViewScale(viewScale) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    if (testStitches) {
        // Five view pixels, but at least 3 units: a scale of 0.5 gives 10 and a box 21 cells wide,
        // a scale of 5 gives 1, raised to 3, and 7 cells.
        const int64_t half = std::max<int64_t>(3, ClickRound(5.0f / viewScale));
        const int64_t cx = ClickRound(x), cy = ClickRound(y);
        const ClickStitchBox box{cx - half, cx + half, cy - half, cy + half};
        int32_t hitIndex = -1;
        RIterate2(list, [&](VodListObj* entry, const IndexQuery& index, const IndexQuery&,
                            const VisibleQuery& visible, ItContinue& go) {
            if (!entry->object || (visible && !visible()))
                return;
            if (ObjectStitchesHit(*entry->object, box, x, y, viewScale)) {
                hitIndex = int32_t(index());
                go = false;
            }
        });
        // The stitch walk covers the list before an outline is tried, so a stitch hit on one entry
        // wins over an outline hit on another.
        if (hitIndex >= 0) {
            SelectClickedEntry(list, hitIndex, mode, groupMode);
            return true;
        }
    }
    return TestHitUsingOutline(
        list, viewScale, x, y,
        [&](const ActionOnSelectingObjectData& data) {
            SelectClickedEntry(list, data.index, mode, groupMode);
            return true;
        },
        kClickSelectionOutlineNames);
}

} // namespace QorSoftware::VodApp
