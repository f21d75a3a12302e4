/*
 * Cuts stitches along closed outlines, either splitting a whole sub-design into an inside and an
 * outside part or removing what lies beneath an object sewn later. Both flatten a curve to a
 * polygon and leave the cut to CDesignSplitter. The removal borrows the stitches' selected flags
 * as marks: it marks the earlier stitches, copies them out, splits the copy, deletes the marked
 * originals and inserts the outside part where they began. The flags must therefore stay untouched
 * between marking and deletion, and the draw range and visibility are carried through each step
 * that shifts stitches or blocks.
 */
#include "StEdCommon/ModifyDesign/SeparateDesign.h"

#include "CanFileManager/DesignObjectsReverse.h"
#include "Fundamentals/Optional.h"
#include "Maths/CurveToPixels.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/ColourLayers.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/ModifyDesign/InsertDesign.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitterQh4.h"

#include <vector>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

namespace SeparateDesignDetail {
namespace {

// What a curve flattens to for the cut.
constexpr int kCutFlattening = 15;

// The points of the groups an object reports under one path, joined, with a corner flag
// per point (1 for a corner or an untyped group) and the raw types for the column split.
class EnumForCollectShapeInfo : public ShapeListObjects::MyObject::IEnumData {
public:
    // May be called for several groups, each appended to the same arrays, so points, corners and
    // rawTypes stay parallel. Groups without points add nothing.
    bool Enum(const std::string&, ShapeListObjects::EnumData& data, const ShapeListObjects::MyObject*) override
    {
        if (!data.points || data.count == 0)
            return false;
        const ShapeListObjects::PointTypeView types = data.Types();
        for (uint32_t i = 0; i < data.count; ++i) {
            points.push_back(data.points[i]);
            const int32_t type = types.empty() ? 1 : types[i];
            rawTypes.push_back(type);
            corners.push_back(type == 1 ? 1 : 0);
        }
        counts.push_back(int32_t(data.count));
        return false;
    }

    std::vector<PointI> points;
    std::vector<int32_t> corners;
    std::vector<int32_t> rawTypes;
    std::vector<int32_t> counts;
};

// The column's outline when both rails begin and end on corners, else the outline
// groups; closed. Empty when the object reports neither.
void CollectCutOutline(const ShapeListObjects::MyObject& object, std::vector<PointI>& points,
                       std::vector<int32_t>& corners)
{
    // The enumeration is called on a non-const object, while callers here hold a const one.
    auto& source = const_cast<ShapeListObjects::MyObject&>(object);
    EnumForCollectShapeInfo column;
    source.EnumPointData(column, "column", ShapeListObjects::EnumPointParameters());
    if (!column.points.empty()) {
        const auto sides = ShapeListObjects::ExtractColumnSides(
            column.points.data(), ShapeListObjects::PointTypeView(column.rawTypes.data()), column.points.size(), false);
        const auto cornered = [](const ShapeListObjects::ColumnSide& side) {
            return !side.empty() && side.front().type == ShapeListObjects::ECurvePointType::CornerPoint &&
                   side.back().type == ShapeListObjects::ECurvePointType::CornerPoint;
        };
        // The second rail is added backwards so that the outline runs along one side and returns
        // along the other. Rails A, B and C, D give A, B, D, C; in forward order the outline would
        // cross itself.
        if (cornered(sides.first) && cornered(sides.second)) {
            const auto add = [&](const ShapeListObjects::ColumnSideEntry& e) {
                points.push_back(e.point);
                corners.push_back(e.type == ShapeListObjects::ECurvePointType::CornerPoint ? 1 : 0);
            };
            for (const auto& e : sides.first)
                add(e);
            for (auto it = sides.second.rbegin(); it != sides.second.rend(); ++it)
                add(*it);
        }
    }
    // Reached both when there is no column and when a rail lacks a corner at one of its ends, as
    // neither case has added a point.
    if (points.empty()) {
        EnumForCollectShapeInfo outline;
        source.EnumPointData(outline, "outline", ShapeListObjects::EnumPointParameters());
        points = std::move(outline.points);
        corners = std::move(outline.corners);
    }
    // Repeats the first point with its corner flag unless the outline is already closed. A
    // triangle thus has four points, which is what the size check in RemoveUnderlyingStitches
    // counts on.
    if (!points.empty() && !(points.back() == points.front())) {
        points.push_back(points.front());
        corners.push_back(corners.front());
    }
}

// Drops the selected stitches but never a colour change (whose flags stay), moving the
// draw range stitch by stitch; empty blocks stay.
void DeleteSelectedStitches(Qh4::IEmbSubDesign& design, std::pair<uint32_t, uint32_t>& drawRange)
{
    Qh4::CEmbSubDesign kept;
    uint32_t dropped = 0;
    // Starts before the first block because each colour change advances it first, so the first
    // change reads colour 0. A change with no colour left in the list gets a default thread.
    int64_t thread = -1;
    StEdAlgorithms::WalkPositions(design, [&](const CEmbStitch& s, uint32_t index, uint32_t) {
        if (StEdAlgorithms::IsColourChange(s)) {
            ++thread;
            kept.AddColourStitch(thread < int64_t(design.GetColourCount()) ? design.GetColour(size_t(thread))
                                                                           : Qh4::CEmbThread(),
                                 s.pt, s.selected, s.visible);
        } else if (!s.selected) {
            kept.AddStitch(s);
        } else {
            // The stitch's index after the earlier removals, comparable with the range already
            // shifted. With range 5 to 9 and stitches 3 and 7 selected, the first removal gives 4
            // to 8; stitch 7 then counts as 6 and gives 4 to 7, which are the four stitches left
            // of the original five.
            const uint32_t u = index - dropped;
            if (u < drawRange.first)
                --drawRange.first;
            if (u < drawRange.second)
                --drawRange.second;
            ++dropped;
        }
        return true;
    });
    // With nothing removed the design is not rewritten.
    if (dropped == 0)
        return;
    // The rebuilt list starts without texts, so they are taken over before it is copied onto the
    // design.
    Qh4::StitchAlgorithms::CopyTexts(design, kept);
    Qh4::StitchAlgorithms::Copy(kept, design, true);
}

// One flag per stitch in walking order, to be handed back to RestoreSelection while the stitch
// count is still the same.
std::vector<uint8_t> SelectionOf(const Qh4::IEmbSubDesign& design)
{
    std::vector<uint8_t> flags;
    flags.reserve(design.GetStitchCount());
    StEdAlgorithms::WalkPositions(design, [&](const CEmbStitch& s, uint32_t, uint32_t) {
        flags.push_back(s.selected);
        return true;
    });
    return flags;
}

// Writes only the flags that differ; a stitch beyond the saved flags ends up unselected.
void RestoreSelection(Qh4::IEmbSubDesign& design, const std::vector<uint8_t>& flags)
{
    StEdAlgorithms::MutatePositions(design, [&](CEmbStitch& s, uint32_t i, uint32_t) {
        const bool want = i < flags.size() && flags[i];
        if (bool(s.selected) == want)
            return false;
        s.selected = want;
        return true;
    });
}

} // namespace
} // namespace SeparateDesignDetail

bool SeparateDesignWithPoints(const PointI* points, int count, const int32_t* types, const Qh4::IEmbSubDesign& source,
                              Qh4::IEmbSubDesign& inside, Qh4::IEmbSubDesign& outside)
{
    if (!points || count <= 0)
        return false;
    std::vector<int32_t> corners;
    // Without types every point is a corner, so the curve is taken as a straight-sided polygon.
    if (!types) {
        corners.assign(size_t(count), 1);
        types = corners.data();
    }
    std::vector<PointI> polygon;
    Maths::ConvertShapeToPolygon(polygon, points, types, count, SeparateDesignDetail::kCutFlattening);
    if (polygon.size() < 4)
        return false;
    StitchAlgorithmsQh4::CDesignSplitter splitter;
    const int n = int(polygon.size());
    const auto result = splitter.SplitDesign(source, polygon.data(), n, StitchAlgorithmsQh4::eSplitBoth);
    if (!result)
        return false;
    // Each part is copied only if the split produced it; the output for a missing part keeps its
    // former contents even though the result is true.
    if (result->first)
        Qh4::StitchAlgorithms::Copy(*result->first, inside, true);
    if (result->second)
        Qh4::StitchAlgorithms::Copy(*result->second, outside, true);
    return true;
}

// Until the split has succeeded only the selected flags change, so each early exit after the
// marking needs nothing more than RestoreSelection. After that the design is edited in place:
// deletion, head correction, insertion, clearing of the marks and removal of empty blocks, in that
// order.
bool RemoveUnderlyingStitches(Qh4::IEmbSubDesign& design, const CZudizoRuzodeDesign::canObject& object,
                              std::pair<uint32_t, uint32_t>& drawRange, std::deque<bool>& colourVisibility)
{
    using namespace SeparateDesignDetail;
    if (!object.object)
        return false;
    std::vector<PointI> outline;
    std::vector<int32_t> corners;
    CollectCutOutline(*object.object, outline, corners);
    // Fewer than three corners of a shape close nothing in.
    if (outline.size() < 4)
        return false;

    const size_t count = design.GetStitchCount();
    // Read now because startStitch is an index into the unedited design and no longer fits once
    // stitches are deleted.
    optional<PointI> objectFirst;
    if (object.startStitch >= 0 && size_t(object.startStitch) < count)
        objectFirst = design.GetStitchAt(unsigned(object.startStitch)).pt;

    // The first stitch that lies in the draw range and in a shown block; returning false ends the
    // walk there. If there is none, the last index stands in, so nothing is marked unless the
    // object starts beyond it.
    int64_t first = -1;
    StEdAlgorithms::WalkPositions(design, [&](const CEmbStitch&, uint32_t i, uint32_t block) {
        if (i >= drawRange.first && i <= drawRange.second && block < colourVisibility.size() &&
            colourVisibility[block]) {
            first = i;
            return false;
        }
        return true;
    });
    if (first < 0)
        first = count == 0 ? 0 : int64_t(count - 1);

    // The marks are the stitches' selected flags: the user's selection comes back
    // whenever nothing is cut.
    const std::vector<uint8_t> selection = SelectionOf(design);
    bool marked = false;
    StEdAlgorithms::MutatePositions(design, [&](CEmbStitch& s, uint32_t i, uint32_t) {
        // The object's own first stitch is excluded: with first 10 and startStitch 50, stitches 10
        // to 49 are marked. A negative startStitch marks nothing.
        const bool mark = int64_t(i) >= first && int64_t(i) < int64_t(object.startStitch);
        marked = marked || mark;
        s.selected = mark;
        return true;
    });
    if (!marked) {
        RestoreSelection(design, selection);
        return false;
    }

    // Holds the marked stitches with the colour changes that give them their threads. A change
    // directly followed by another is taken out again, and so is a trailing one, so blocks without
    // marked stitches vanish: if only the middle one of three blocks has marks, only that block
    // remains.
    Qh4::CEmbSubDesign candidates;
    int64_t thread = -1;
    StEdAlgorithms::WalkPositions(design, [&](const CEmbStitch& s, uint32_t, uint32_t) {
        if (StEdAlgorithms::IsColourChange(s)) {
            ++thread;
            if (!candidates.stitches.empty() && StEdAlgorithms::IsColourChange(candidates.stitches.back()))
                candidates.PopLastStitch();
            candidates.AddColourStitch(thread < int64_t(design.GetColourCount()) ? design.GetColour(size_t(thread))
                                                                                 : Qh4::CEmbThread(),
                                       s.pt, s.selected, s.visible);
        } else if (s.selected) {
            candidates.AddStitch(s);
        }
        return true;
    });
    if (!candidates.stitches.empty() && StEdAlgorithms::IsColourChange(candidates.stitches.back()))
        candidates.PopLastStitch();
    if (!candidates.stitches.empty())
        Qh4::StitchAlgorithms::CopyTexts(design, candidates);

    std::vector<PointI> polygon;
    Maths::ConvertShapeToPolygon(polygon, outline.data(), corners.data(), int(outline.size()), kCutFlattening);
    StitchAlgorithmsQh4::CDesignSplitter splitter;
    const int n = int(polygon.size());
    // A polygon that is too small is treated like a split without result, so both take the same
    // way back.
    const auto result = polygon.size() < 4
                            ? nullptr
                            : splitter.SplitDesign(candidates, polygon.data(), n, StitchAlgorithmsQh4::eSplitOutside);
    if (!result) {
        RestoreSelection(design, selection);
        return false;
    }

    // Works from the marks on the design itself, not from the copy. Emptied blocks keep their
    // colour changes, so block numbers still match colourVisibility when the insertion below reads
    // it.
    DeleteSelectedStitches(design, drawRange);
    // A leading colour change that was cut away takes the place of the first needle
    // point left; not that of a colour change of an emptied block, which lay under the
    // object and would stay there once the block is gone.
    if (design.GetStitchCount() > 1) {
        CEmbStitch head = design.GetStitchAt(0);
        // Colour changes survive the deletion with their flags, so a first stitch that is still
        // selected is one that was marked.
        if (StEdAlgorithms::IsColourChange(head) && head.selected) {
            optional<PointI> next;
            StEdAlgorithms::WalkPositions(design, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
                if (i > 0 && !StEdAlgorithms::IsColourChange(s))
                    next = s.pt;
                return !next;
            });
            // If only colour changes are left, the position of the second one is used.
            head.pt = next ? *next : design.GetStitchAt(1).pt;
            design.SetStitchAt(head, 0);
        }
    }
    if (Qh4::IEmbSubDesign* outsidePart = result->second.get()) {
        if (!candidates.stitches.empty() && outsidePart->GetStitchCount() > 0 && objectFirst) {
            // Plain stitches enter the copy only when marked, so an unselected first candidate is
            // a colour change from before the marked stretch. If the outside part still opens with
            // that same change, it is moved to the object's first stitch instead of keeping a
            // position outside the stretch being replaced.
            CEmbStitch k = outsidePart->GetStitchAt(0);
            const CEmbStitch& t = candidates.stitches.front();
            if (k.stitchType == t.stitchType && k.pt == t.pt && k.visible == t.visible && !k.selected && !t.selected) {
                k.pt = *objectFirst;
                outsidePart->SetStitchAt(k, 0);
            }
        }
        // Everything deleted stood at or after first, so the stitches before it kept their places
        // and the index is still within the design. If the split gave no outside part, nothing is
        // sewn again.
        StEdAlgorithms::InsertDesignAtIndex2(design, drawRange, colourVisibility, *outsidePart, uint32_t(first));
    }
    // Clears the marks, including those carried by the inserted stitches. The user's earlier
    // selection is not brought back after a successful cut.
    StEdAlgorithms::MutatePositions(design, [](CEmbStitch& s, uint32_t, uint32_t) {
        const bool was = s.selected;
        s.selected = false;
        return was;
    });
    // Comes last because the deletion leaves empty blocks behind; the range and visibility go
    // along so that they can follow the removed colour changes.
    StEdAlgorithms::DeleteUnusedColourLayers(design, &drawRange, &colourVisibility);
    return true;
}

} // namespace QorSoftware::StitchEditing
