/*
 * Finds, selects and edits appliqué pieces, which are stitches of type Applique that carry their
 * outline and fabric as attached data. The selection is stored in the stitches themselves, so each
 * operation searches the sub-design for it anew. Point and fabric edits change a copy of the data
 * and write the stitch back only if the edit was accepted. Clicking, stepping and deleting work on
 * visible pieces, whereas the data edits take the first selected piece even when it is hidden.
 */
#include "StEdCommon/Applique/AppliquePieces.h"

#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Drawing/AppliqueRendering.h"
#include "Qh4/Emb/AppliquePointRounding.h"
#include "StEdCommon/Applique/AppliqueStitches.h"
#include "StitchAlgorithms/FindLegacyQuickApplique.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Qh4::AppliqueData;
using Qh4::CEmbStitch;

namespace {

bool IsPieceStitch(const CEmbStitch& s) { return s.stitchType == Qh4::EmbStitchType::Applique; }
bool IsSelectedPiece(const CEmbStitch& s) { return IsPieceStitch(s) && s.selected; }

// The first selected piece in sewing order, visible or not; -1 without one.
int64_t SelectedPieceIndex(const Qh4::IEmbSubDesign& design)
{
    int64_t found = -1;
    StEdAlgorithms::WalkPositions(design, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        if (!IsSelectedPiece(s))
            return true;
        found = i;
        // Answering false ends the walk, so the first match is the one returned.
        return false;
    });
    return found;
}

// Gives null when the data is of another class. The pointer is borrowed from the stitch, so the
// stitch must stay alive while it is used.
const AppliqueData* PieceData(const CEmbStitch& s) { return dynamic_cast<const AppliqueData*>(s.GetEmbStitchData()); }

// Runs change(data) on a copy of the selected piece's data (none when it carries none
// and anyData is false) and, when it answers true, writes the stitch back through the
// iterator with a copy of the changed data.
template <class Change>
void ChangeSelectedPiece(CZudizoRuzodeDesign& design, Change&& change, bool anyData = false)
{
    if (!design.subDesign)
        return;
    auto it = design.subDesign->GetStitchReader();
    if (!LocateSelectedApplique(*it))
        return;
    // The iterator still stands on the piece that was found, which is why SetCurrentItem below
    // needs no index. The local stitch keeps the data behind "held" alive.
    CEmbStitch s = it->GetCurrentItem();
    const AppliqueData* held = PieceData(s);
    if (!held && !anyData)
        return;
    AppliqueData data = held ? *held : AppliqueData();
    // A refused change ends here, before anything is written, so change may alter the copy freely
    // before it answers false.
    if (!change(data))
        return;
    s.stitchData = data.Clone();
    it->SetCurrentItem(s);
}

// Reads the selected piece's data in place; false without one.
template <class Read>
bool ReadSelectedPiece(const CZudizoRuzodeDesign& design, Read&& read)
{
    if (!design.subDesign)
        return false;
    const int64_t index = SelectedPieceIndex(*design.subDesign);
    if (index < 0)
        return false;
    const CEmbStitch s = design.subDesign->GetStitchAt(uint32_t(index));
    const AppliqueData* data = PieceData(s);
    // The reader's own answer is passed on, so false can also mean that the piece was found but
    // did not qualify.
    return data && read(*data);
}

double DistanceToStored(const AppliqueData::Point_Corner& c, PointI point)
{
    PointI p;
    // A point that cannot be rounded counts as infinitely far, and as the search compares with
    // "less than", it can never become the nearest.
    if (!Qh4::RoundAppliquePoint(c.point, p))
        return std::numeric_limits<double>::infinity();
    return Maths::DistanceBetween2Points(p, point);
}

bool NearestAppliquePoint(const AppliqueData& data, PointI point, double limit, AppliquePointAddress& address)
{
    // The limit shrinks to the best distance so far. Because the comparison is strict, a point
    // exactly at the limit is not found, and of equally near points the earlier one wins: in a
    // closed shape that is index 0, not its repeat at the end. The address is left as it was when
    // nothing is found.
    bool found = false;
    for (size_t s = 0; s < data.shapes.size() && s <= size_t(INT32_MAX); ++s) {
        const auto& shape = data.shapes[s];
        for (size_t k = 0; k < shape.size() && k <= size_t(INT32_MAX); ++k) {
            const double d = DistanceToStored(shape[k], point);
            if (d < limit) {
                address = {int32_t(s), int32_t(k)};
                limit = d;
                found = true;
            }
        }
    }
    return found;
}

// The step brought into range: negative steps gain whole turns up to 0 and more,
// positive ones above a turn lose them down to 1 to 3600.
int32_t NormalisedRotationStep(int32_t step)
{
    // The remainder keeps the sign of the step in C++, hence the added turn: -30 becomes 3570 and
    // -3600 becomes 0. Above a turn, 3601 becomes 1, but 7200 becomes 3600, not 0.
    if (step < 0) {
        step %= 3600;
        return step < 0 ? step + 3600 : step;
    }
    return step > 3600 ? (step - 1) % 3600 + 1 : step;
}

void SelectPieceAt(Qh4::IEmbSubDesign& design, uint32_t index, bool selected)
{
    CEmbStitch s = design.GetStitchAt(index);
    s.selected = selected;
    design.SetStitchAt(s, index);
}

// The finder counts blocks from -1 before the first colour change; the stitch editor
// counts block 0 from stitch 0.
StitchAlgorithms::LegacyAppliqueStitchFilter VisibleStitchFilter(const CZudizoRuzodeDesign& design)
{
    // Block 0 starts at stitch 0 even if that stitch is a colour change. Then both counts agree;
    // otherwise the finder's -1 is block 0 and its 0 is block 1.
    const bool startsWithColour =
        design.subDesign->GetStitchCount() > 0 && StEdAlgorithms::IsColourChange(design.subDesign->GetStitchAt(0));
    // The filter holds the design by reference and must not outlive it. A block outside the
    // visibility list counts as shown here, unlike in VisibleInDesign.
    return [&design, startsWithColour](unsigned index, int colour) {
        if (index < design.drawRange.first || index > design.drawRange.second)
            return false;
        const int64_t block = startsWithColour ? int64_t(colour) : int64_t(colour) + 1;
        return block < 0 || size_t(block) >= design.colourVisibility.size() || design.colourVisibility[size_t(block)];
    };
}

} // namespace

bool IsAppliqueSelected(const CZudizoRuzodeDesign& design)
{
    return design.subDesign && SelectedPieceIndex(*design.subDesign) >= 0;
}

std::shared_ptr<AppliqueData> GetSelectedAppliqueData(const CZudizoRuzodeDesign& design)
{
    // Stays null when no piece is selected or it carries no data. The caller gets a copy, so
    // changes reach the design only through SetSelectedAppliqueData.
    std::shared_ptr<AppliqueData> copy;
    ReadSelectedPiece(design, [&](const AppliqueData& data) {
        copy = std::make_shared<AppliqueData>(data);
        return true;
    });
    return copy;
}

bool GetSelectedAppliqueBounds(const CZudizoRuzodeDesign& design, CommonTypes::RectI& rect)
{
    if (!design.subDesign)
        return false;
    const int64_t index = SelectedPieceIndex(*design.subDesign);
    return index >= 0 && GetAppliqueBounds(design.subDesign->GetStitchAt(uint32_t(index)), rect);
}

// On success the iterator is left standing on the piece, which ChangeSelectedPiece relies on to
// write it back.
bool LocateSelectedApplique(StEdAlgorithms::StitchIterator& it)
{
    for (it.First(); !it.IsDone(); it.Next())
        if (IsSelectedPiece(it.GetCurrentItem()))
            return true;
    return false;
}

void DeselectAppliquePiece(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    // Clears every selected piece, hidden ones too, not just the first.
    StEdAlgorithms::MutatePositions(*design.subDesign, [](CEmbStitch& s, uint32_t, uint32_t) {
        if (!IsSelectedPiece(s))
            return false;
        s.selected = false;
        return true;
    });
}

// The counterpart of DeselectAppliquePiece: pieces keep their selection while the other stitches
// lose theirs.
void DeselectNonAppliqueStitches(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    StEdAlgorithms::MutatePositions(*design.subDesign, [](CEmbStitch& s, uint32_t, uint32_t) {
        if (IsPieceStitch(s) || !s.selected)
            return false;
        s.selected = false;
        return true;
    });
}

// The locations come out in ascending order. Here "selected" is the last selected piece among the
// visible ones and stays -1 when the selected piece is hidden, so it can differ from
// SelectedPieceIndex.
bool FindVisibleAppliqueLocations(const CZudizoRuzodeDesign& design, std::vector<uint32_t>& locations,
                                  int64_t& selected)
{
    locations.clear();
    selected = -1;
    if (!design.subDesign)
        return false;
    StEdAlgorithms::VisibleInDesign visible(design);
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (IsPieceStitch(s) && visible(i, block)) {
            locations.push_back(i);
            if (s.selected)
                selected = i;
        }
        return true;
    });
    return !locations.empty();
}

// A cheap rectangle test that spares far pieces the exact hit test. The bounds grow on each side
// by their own size plus the tolerance and 2: for x from 100 to 200 and a tolerance of 5 that is
// 107, so x from -7 to 307 passes.
bool AppliquePieceMayBeHit(const AppliqueData& piece, float x, float y, float tolerance)
{
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& shape : piece.shapes)
        for (const auto& c : shape) {
            PointI p;
            if (!Qh4::RoundAppliquePoint(c.point, p))
                continue;
            left = std::min(left, double(p.x)), right = std::max(right, double(p.x));
            top = std::min(top, double(p.y)), bottom = std::max(bottom, double(p.y));
        }
    // The bounds start inverted, so this also catches a piece without a usable point.
    if (!(left <= right))
        return false;
    const double reach = std::abs(double(tolerance)) + 2;
    const double growX = right - left + reach, growY = bottom - top + reach;
    // Written as "not outside" so that a NaN coordinate, for which each comparison is false, is
    // left to the exact test.
    return !(double(x) < left - growX || double(x) > right + growX || double(y) < top - growY ||
             double(y) > bottom + growY);
}

void SelectAppliquePiece(CZudizoRuzodeDesign& design, PointI point)
{
    if (!design.subDesign)
        return;
    // The old selection goes first, so a click beside all pieces leaves none selected.
    DeselectAppliquePiece(design);
    int64_t hit = -1;
    StEdAlgorithms::VisibleInDesign visible(design);
    // The walk runs to the end and later hits replace earlier ones, so where pieces overlap the
    // one sewn last is taken.
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (IsPieceStitch(s) && visible(i, block))
            if (const AppliqueData* data = PieceData(s))
                if (AppliquePieceMayBeHit(*data, float(point.x), float(point.y), kAppliqueHitTolerance) &&
                    Qh4::HitTestApplique(*data, float(point.x), float(point.y), kAppliqueHitTolerance))
                    hit = i;
        return true;
    });
    if (hit >= 0)
        SelectPieceAt(*design.subDesign, uint32_t(hit), true);
}

namespace {

void StepAppliquePiece(CZudizoRuzodeDesign& design, bool forward)
{
    std::vector<uint32_t> locations;
    int64_t selected = -1;
    if (!FindVisibleAppliqueLocations(design, locations, selected))
        return;
    // A single piece that is already selected has no neighbour, and locations[1] below would lie
    // past the end.
    if (locations.size() == 1 && selected >= 0)
        return;
    // With no visible piece selected, stepping forward begins at the first piece and stepping back
    // at the last.
    if (selected < 0) {
        SelectPieceAt(*design.subDesign, forward ? locations.front() : locations.back(), true);
        return;
    }
    // Rotating the selected piece to the front makes the wrap-around fall out by itself. From 4,
    // 9, 15 with 15 selected comes 15, 4, 9: the next piece is 4, the previous one 9. The search
    // cannot fail, as the index came from this list.
    const auto at = std::find(locations.begin(), locations.end(), uint32_t(selected));
    std::rotate(locations.begin(), at, locations.end());
    SelectPieceAt(*design.subDesign, locations.front(), false);
    SelectPieceAt(*design.subDesign, forward ? locations[1] : locations.back(), true);
}

} // namespace

void SelectNextAppliquePiece(CZudizoRuzodeDesign& design) { StepAppliquePiece(design, true); }

void SelectPreviousAppliquePiece(CZudizoRuzodeDesign& design) { StepAppliquePiece(design, false); }

void DeleteSelectedAppliquePiece(CZudizoRuzodeDesign& design)
{
    std::vector<uint32_t> locations;
    int64_t selected = -1;
    FindVisibleAppliqueLocations(design, locations, selected);
    if (selected < 0)
        return;
    const uint32_t removed = uint32_t(selected);
    design.subDesign->RemoveStitchesAt(removed, 1);
    // The draw range includes both ends and must keep covering the same stitches. For 10 to 20,
    // removing 5 gives 9 to 19, removing 15 gives 10 to 19 and removing 25 changes nothing. The
    // test for 0 keeps the unsigned end from wrapping.
    if (design.drawRange.first > removed)
        --design.drawRange.first;
    if (design.drawRange.second >= removed && design.drawRange.second > 0)
        --design.drawRange.second;
    // Stitches after the removed one now have an index one lower, hence the flag.
    design.canObjectsOutOfDate = true;
}

bool GetNearestPointOfSelectedApplique(const CZudizoRuzodeDesign& design, PointI point, double limit,
                                       AppliquePointAddress& address)
{
    return ReadSelectedPiece(design, [&](const AppliqueData& data) {
        return !data.shapes.empty() && NearestAppliquePoint(data, point, limit, address);
    });
}

void EditSelectedAppliquePoint(CZudizoRuzodeDesign& design, AppliquePointAddress address, PointI offset, bool corner)
{
    ChangeSelectedPiece(design, [&](AppliqueData& data) {
        // The address may stem from an earlier search, so it is checked against the present
        // shapes; a stale one leaves the piece unchanged.
        const auto [s, k] = address;
        if (s < 0 || size_t(s) >= data.shapes.size() || k < 0 || size_t(k) >= data.shapes[size_t(s)].size())
            return false;
        auto& shape = data.shapes[size_t(s)];
        auto& moved = shape[size_t(k)];
        moved.point.x += float(offset.x);
        moved.point.y += float(offset.y);
        // The given flag applies to the edited entry only. At an end of the shape, the entry at
        // the other end takes the same position and is marked as a corner whatever was passed.
        moved.corner = corner;
        // The seam stays closed.
        if (k == 0)
            shape.back() = {moved.point, true};
        else if (size_t(k) + 1 == shape.size())
            shape.front() = {moved.point, true};
        return true;
    });
}

void InsertSelectedAppliquePoint(CZudizoRuzodeDesign& design, PointI point, bool corner)
{
    ChangeSelectedPiece(design, [&](AppliqueData& data) {
        AppliquePointAddress at;
        if (!NearestAppliquePoint(data, point, kUnlimitedAppliquePointDistance, at))
            return false;
        auto& shape = data.shapes[size_t(at.first)];
        const int64_t n = int64_t(shape.size()), k = at.second;
        if (n == 0)
            return false;
        // A closed shape repeats its first point at the end, so the neighbour across the seam lies
        // one entry further in. For A B C D A with the first A nearest, the previous point is D at
        // index 3, not the repeated A at index 4.
        const bool closed = shape.front().point == shape.back().point;
        int64_t previous = k > 0 ? k - 1 : (closed ? n - 2 : n - 1);
        int64_t next = k + 1 < n ? k + 1 : (closed ? 1 : 0);
        // Needed for very short shapes: a single point counts as closed and would give -1 and 1 as
        // neighbours.
        previous = std::clamp<int64_t>(previous, 0, n - 1);
        next = std::clamp<int64_t>(next, 0, n - 1);
        // The nearer neighbour decides which edge is split. If point 2 is nearest and point 1 is
        // nearer than point 3, the new point goes in at index 2 and pushes the old one to 3;
        // otherwise, also at equal distance, it goes in at 3.
        const bool beforeNearest =
            DistanceToStored(shape[size_t(previous)], point) < DistanceToStored(shape[size_t(next)], point);
        const int64_t where = beforeNearest ? k : k + 1;
        shape.insert(shape.begin() + where, AppliqueData::Point_Corner{{float(point.x), float(point.y)}, corner});
        return true;
    });
}

void DeleteSelectedAppliquePoint(CZudizoRuzodeDesign& design, PointI point)
{
    ChangeSelectedPiece(design, [&](AppliqueData& data) {
        AppliquePointAddress at;
        if (!NearestAppliquePoint(data, point, kUnlimitedAppliquePointDistance, at))
            return false;
        auto& shape = data.shapes[size_t(at.first)];
        // Five entries are needed to lose one, because the four that remain are just enough for a
        // closed triangle.
        if (shape.size() >= 5) {
            shape.erase(shape.begin() + at.second);
            return true;
        }
        // A small hole goes whole; a small outline stays, so no hole becomes the outline.
        if (at.first == 0)
            return false;
        data.shapes.erase(data.shapes.begin() + at.first);
        return true;
    });
}

void SetSelectedAppliqueData(CZudizoRuzodeDesign& design, const AppliqueData& data)
{
    // The final true admits a selected piece that carries no data yet, so this call can also give
    // it its first.
    ChangeSelectedPiece(
        design,
        [&](AppliqueData& replaced) {
            replaced = data;
            return true;
        },
        true);
}

void MoveSelectedAppliqueFabric(CZudizoRuzodeDesign& design, PointF offset)
{
    if (offset.x == 0 && offset.y == 0)
        return;
    ChangeSelectedPiece(design, [&](AppliqueData& data) {
        const PointF moved{data.position.x + offset.x, data.position.y + offset.y};
        // An offset that is not finite, or a sum that overflows, is refused, and the stored
        // position stays as it was.
        if (!std::isfinite(moved.x) || !std::isfinite(moved.y))
            return false;
        data.position = moved;
        return true;
    });
}

namespace {

// A field of the selected piece's fabric, given for a fabric-texture piece only.
template <class T>
bool ReadFabricTextureField(const CZudizoRuzodeDesign& design, T AppliqueData::*field, T& out)
{
    // The member pointer chooses the field, so position and rotation share one check of the type.
    // "out" is written only when the answer is true.
    return ReadSelectedPiece(design, [&](const AppliqueData& data) {
        if (data.type != Qh4::AppliqueType::FabricApplique)
            return false;
        out = data.*field;
        return true;
    });
}

} // namespace

bool GetSelectedAppliqueTilingPoint(const CZudizoRuzodeDesign& design, PointF& point)
{
    return ReadFabricTextureField(design, &AppliqueData::position, point);
}

bool GetSelectedAppliqueRotationAngle(const CZudizoRuzodeDesign& design, uint16_t& angle)
{
    return ReadFabricTextureField(design, &AppliqueData::rotation, angle);
}

void RotateSelectedAppliqueFabric(CZudizoRuzodeDesign& design, int16_t step)
{
    if (step == 0)
        return;
    ChangeSelectedPiece(design, [&](AppliqueData& data) {
        // Summed in 32 bits: a stored rotation past a turn (from a file) is brought into
        // range instead of wrapping at 16 bits.
        const int32_t sum = int32_t(data.rotation) + NormalisedRotationStep(step);
        // The result lies between 0 and 3600, so it fits 16 bits. A rotation of 3500 with a step
        // of 200 gives 3700 and is stored as 100; a sum of exactly 3600 stays 3600.
        data.rotation = uint16_t(sum <= 3600 ? sum : (sum - 1) % 3600 + 1);
        return true;
    });
}

bool FindAppliquePiecesAsPolygons(const CZudizoRuzodeDesign& design, std::vector<uint64_t>& stitchIndices,
                                  std::vector<PointI>& points, std::vector<int32_t>& sizes)
{
    // Cleared before the first return, so a design without a sub-design leaves no results of an
    // earlier call behind.
    stitchIndices.clear();
    points.clear();
    sizes.clear();
    if (!design.subDesign)
        return false;
    return StitchAlgorithms::FindAppliquePiecesAsPolygons(*design.subDesign, stitchIndices, points, sizes,
                                                          VisibleStitchFilter(design));
}

bool FindAppliquePiecesAsQorCurves(const CZudizoRuzodeDesign& design, std::vector<uint64_t>& stitchIndices,
                                   std::vector<PointI>& points, std::vector<int32_t>& sizes, std::vector<int>& kinds)
{
    stitchIndices.clear();
    points.clear();
    sizes.clear();
    kinds.clear();
    if (!design.subDesign)
        return false;
    // The finder takes the kinds before the sizes, the reverse of this function's own parameter
    // order.
    return StitchAlgorithms::FindAppliquePiecesAsQorCurves(*design.subDesign, stitchIndices, points, kinds, sizes,
                                                           VisibleStitchFilter(design));
}

} // namespace QorSoftware::StitchEditing
