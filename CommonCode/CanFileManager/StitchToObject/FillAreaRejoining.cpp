/*
 * Joins neighbouring fills of a converted design back into one and then tidies the record list
 * around them. RejoinFillAreas drives the work: pass after pass it steps from fill to fill with
 * MovetoNextFillArea, tests each pair with SameDensity and SameAngle, and lets JoinAreasRemoveOld
 * swap a matching pair and the travel between them for a single record. After the passes, markers
 * are pulled onto object ends, empty stitches folded away and outlines turned into curves. The
 * steps edit one vector in place, so positions and object pointers taken before a join or an erase
 * must be fetched anew.
 */
#include "CanFileManager/StitchToObject/FillAreaRejoining.h"

#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/StitchToObject/FillOutlineJoining.h"
#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace QorSoftware::StitchToCan {

using ShapeListObjects::CurvePointType;
using ShapeListObjects::ECurvePointType;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;
using ShapeListObjects::SFillStitch;

namespace {

constexpr int kPasses = 9;
// Up to this pass JoinFillAreas is tried first, with JoinFillAreas2 as the fallback. The one pass
// after it, number 8, goes straight to JoinFillAreas2.
constexpr int kLastSharedEdgePass = 7;
// Small fills are dropped after the joins of this pass. They have had seven chances to merge by
// then, and passes 7 and 8 can still join fills that they had kept apart.
constexpr int kSmallFillPass = 6;
constexpr uint32_t kSmallFillPoints = 5;
constexpr int32_t kDensityTolerance = 1;
constexpr int kAngleTolerance = 6;
constexpr double kCurveTolerance1 = 1.0;
constexpr double kCurveTolerance2 = 3.0;

ObjectTypes TypeOf(const S2CObject& r) { return r.object ? r.object->ObjectName() : ObjectTypes(0); }

// Null for a record without an object as well as for another type, so callers need a single test.
SFillStitch* FillOf(const S2CObject& r)
{
    return TypeOf(r) == ObjectTypes::FillStitch ? dynamic_cast<SFillStitch*>(r.object.get()) : nullptr;
}

bool IsTravel(ObjectTypes t)
{
    return t == ObjectTypes::NormalStitch || t == ObjectTypes::JumpStitch || t == ObjectTypes::RunningStitch;
}

// Stricter than IsTravel alone, because JoinAreasRemoveOld deletes the records that pass this
// test.
bool IsTravelRecord(const S2CObject& r)
{
    return r.kind == int32_t(ES2CObjectKind::Object) && IsTravel(TypeOf(r));
}

CurvePointType TypeValue(ECurvePointType t)
{
    CurvePointType type;
    type.type = t;
    return type;
}

} // namespace

ShapeListObjects::MyObject* MovetoNextFillArea(S2CObjects& records, size_t& position, bool& blocked)
{
    blocked = false;
    for (; position < records.size(); ++position) {
        if (!records[position].object)
            continue;
        const ObjectTypes t = TypeOf(records[position]);
        // A blocking record does not end the search: the caller needs the position of the next
        // fill to go on from, even when the pair may not be joined.
        if (t == ObjectTypes::ColourStitch)
            blocked = true;
        if (t == ObjectTypes::FillStitch)
            return records[position].object.get();
        if (t == ObjectTypes::LegacyColumnStitch || t == ObjectTypes::LegacyCurvedColumn ||
            t == ObjectTypes::ContinuousSatin)
            blocked = true;
    }
    return nullptr;
}

bool SameDensity(const SFillStitch* a, const SFillStitch* b)
{
    const auto& da = a->GetDensityData();
    const auto& db = b->GetDensityData();
    // Fills in another density mode are not compared further, so two of them with equal settings
    // still count as different.
    if (da.mode != 0 || db.mode != 0)
        return false;
    return std::llabs(int64_t(da.baseDensity) - db.baseDensity) <= kDensityTolerance;
}

bool SameAngle(const SFillStitch* a, const SFillStitch* b)
{
    const int64_t x = a->angle;
    // Shifting y by half turns brings the difference into -90 to 90, because rows at 2 and 178
    // degrees run almost alike. There y - x is 176, the division gives 265 / 180 = 1, y becomes -2
    // and the difference of 4 passes.
    int64_t y = b->angle;
    // Whole half turns at once: a stored angle may be far outside a turn.
    if (y - x > 90)
        y -= 180 * ((y - x - 90 + 179) / 180);
    if (y - x < -90)
        y += 180 * ((x - y - 90 + 179) / 180);
    return std::llabs(y - x) <= kAngleTolerance;
}

size_t JoinAreasRemoveOld(S2CObjects& records, const SFillStitch* first, const SFillStitch* second, size_t i,
                          size_t j, int pass)
{
    if (i >= j || j >= records.size() || !first || !second)
        return j;
    // Only travel may go with the two fills; anything else between them stays, and so
    // do the fills.
    for (size_t r = i + 1; r < j; ++r)
        if (!IsTravelRecord(records[r]))
            return j;
    // The ends are copied now because erasing the records below may free both fills, and the link
    // correction has to know where the ends were.
    const PointI* firstPoint = first->GetFirstPoint(nullptr);
    const PointI* lastPoint = second->GetLastPoint(nullptr);
    const PointI formerFirst = firstPoint ? *firstPoint : PointI{};
    const PointI formerLast = lastPoint ? *lastPoint : PointI{};

    std::unique_ptr<SFillStitch> joined;
    if (pass <= kLastSharedEdgePass)
        joined = JoinFillAreas(first, second, pass);
    if (!joined)
        joined = JoinFillAreas2(first, second, i, j, records);
    if (!joined)
        return j;

    // The stitch range runs from the start of the first fill to the end of the second, so the
    // stitches of the erased travel stay covered by the new record.
    S2CObject record = MakeRecord(ES2CObjectKind::Object, std::shared_ptr<MyObject>(std::move(joined)),
                                  records[i].firstStitch, records[j].lastStitch);
    records.erase(records.begin() + std::ptrdiff_t(i), records.begin() + std::ptrdiff_t(j) + 1);
    records.insert(records.begin() + std::ptrdiff_t(i), std::move(record));
    CorrectLinkPositionsForFill(records, i, formerFirst, formerLast);
    return i;
}

void CorrectLinkPositionsForFill(S2CObjects& records, size_t position, PointI formerFirst, PointI formerLast)
{
    if (position >= records.size())
        return;
    const SFillStitch* fill = FillOf(records[position]);
    if (!fill)
        return;
    const CurvePointType corner = TypeValue(ECurvePointType::CornerPoint);
    const PointI* first = fill->GetFirstPoint(nullptr);
    const PointI* last = fill->GetLastPoint(nullptr);
    // Travel is left alone where the fill's end has not moved, and so keeps whatever gap it
    // already had. Its last point, "outline.-1", is the one that meets the fill.
    if (first && !(*first == formerFirst) && position > 0 && IsTravel(TypeOf(records[position - 1]))) {
        const PointI p = *first;
        records[position - 1].object->SetPoint("outline.-1", &p, corner, {});
    }
    if (last && !(*last == formerLast) && position + 1 < records.size() &&
        IsTravel(TypeOf(records[position + 1]))) {
        const PointI p = *last;
        records[position + 1].object->SetPoint("outline.0", &p, corner, {});
    }
}

void ReDivivirObjects(S2CObjects& records)
{
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        if (!records[i].object || !records[i + 1].object)
            continue;
        // The marker's own name for its point ("outline.0" of a line, "single.0" of a
        // one-point object).
        std::string path;
        // Going forwards, a marker is compared with a predecessor that has already been dealt
        // with, so markers in a row follow one another.
        const PointI* e = records[i].object->GetLastPoint(nullptr);
        const PointI* s = records[i + 1].object->GetFirstPoint(&path);
        if (!e || !s || *s == *e)
            continue;
        const ObjectTypes t = TypeOf(records[i + 1]);
        if (t == ObjectTypes::StopStitch || t == ObjectTypes::ColourStitch || t == ObjectTypes::TieStitch) {
            const PointI end = *e;
            records[i + 1].object->SetPoint(path.empty() ? std::string("outline.0") : path, &end,
                                            TypeValue(ECurvePointType(0)), {});
        }
    }
    RemoveZeroLengthStitches(records);
}

void RemoveZeroLengthStitches(S2CObjects& records)
{
    const auto zeroLength = [](const S2CObject& r) {
        const ObjectTypes t = TypeOf(r);
        if (t != ObjectTypes::NormalStitch && t != ObjectTypes::JumpStitch)
            return false;
        const PointI* a = r.object->GetFirstPoint(nullptr);
        const PointI* b = r.object->GetLastPoint(nullptr);
        return a && b && *a == *b;
    };
    // Starts at 1 because the first record has no predecessor to take over its stitches; an empty
    // stitch in that place stays.
    for (size_t r = 1; r < records.size(); ++r) {
        // After an erase the next record has moved up to r and may be empty too, so r is tested
        // again before going on.
        while (r < records.size() && zeroLength(records[r]) &&
               records[r - 1].kind == int32_t(ES2CObjectKind::Object)) {
            records[r - 1].lastStitch = records[r].lastStitch;
            records.erase(records.begin() + std::ptrdiff_t(r));
        }
    }
}

void RejoinFillAreas(S2CObjects& records)
{
    for (const S2CObject& r : records)
        if (SFillStitch* fill = FillOf(r))
            CorrectCornerPoints(fill);

    // Fills made by a join: a union of rectangles can come out as a closed ring of five
    // points, which the removal of small fragments must not take.
    std::vector<std::shared_ptr<MyObject>> joined;
    // Fills are told apart by address. The list owns a share of each joined fill, so one that a
    // later join absorbs stays allocated and its address cannot turn up again for another fill.
    const auto isJoined = [&](const MyObject* o) {
        return std::any_of(joined.begin(), joined.end(), [o](const auto& p) { return p.get() == o; });
    };
    for (int pass = 0; pass < kPasses; ++pass) {
        size_t i = 0;
        while (i < records.size() && !FillOf(records[i]))
            ++i;
        while (i + 1 < records.size()) {
            size_t j = i + 1;
            bool blocked = false;
            MyObject* next = MovetoNextFillArea(records, j, blocked);
            if (!next)
                break;
            const SFillStitch* f = FillOf(records[i]);
            const SFillStitch* g = FillOf(records[j]);
            if (!blocked && f && g && SameDensity(f, g) && SameAngle(f, g)) {
                // After a join j equals i, so the merged fill meets its next neighbour in the same
                // pass: A and B become one, which is then tried against C.
                j = JoinAreasRemoveOld(records, f, g, i, j, pass);
                // Without a join, position j still holds g, so a different object there shows that
                // one took place.
                if (records[j].object.get() != g)
                    joined.push_back(records[j].object);
            }
            i = j;
        }
        if (pass == kSmallFillPass) {
            for (size_t r = 0; r < records.size();) {
                const SFillStitch* fill = FillOf(records[r]);
                if (fill && fill->GetCount() <= kSmallFillPoints && !isJoined(fill))
                    records.erase(records.begin() + std::ptrdiff_t(r));
                else
                    ++r;
            }
        }
    }

    // Has to follow the passes, since joins can move the fill ends on which the markers sit.
    ReDivivirObjects(records);

    std::vector<PointI> curve;
    std::vector<int> curveTypes;
    for (size_t r = 0; r < records.size(); ++r) {
        SFillStitch* fill = FillOf(records[r]);
        if (!fill || !fill->Shape() || !fill->Shape()->outline)
            continue;
        const PointI* firstPoint = fill->GetFirstPoint(nullptr);
        const PointI* lastPoint = fill->GetLastPoint(nullptr);
        if (!firstPoint || !lastPoint)
            continue;
        // Ends and outline are copied because SetFillPoints replaces the outline, while the old
        // ends are needed to choose the new ones.
        const PointI first = *firstPoint, last = *lastPoint;
        const std::vector<PointI> outline = fill->Shape()->outline->points;
        ConvertPolylineToCurve(outline.data(), int(outline.size()), kCurveTolerance1, kCurveTolerance2, curve,
                               curveTypes);
        // A curve that saves no points is discarded, and the fill keeps its outline and its ends.
        if (curve.empty() || curve.size() >= outline.size())
            continue;
        std::vector<int32_t> types(curveTypes.begin(), curveTypes.end());
        fill->SetFillPoints(curve.data(), types.data(), int32_t(curve.size()));
        // The point numbers changed with the outline, so start and end are looked up again near
        // their old places. They may shift a little, which is why the links are corrected once
        // more afterwards.
        fill->SetStartIndex(int32_t(fill->FindNearestPointOnOutline(first)), ShapeListObjects::ESetIndexFailure::Accept);
        fill->SetEndIndex(int32_t(fill->FindNearestPointOnOutline(last)), ShapeListObjects::ESetIndexFailure::Accept);
        CorrectLinkPositionsForFill(records, r, first, last);
        CorrectCornerPoints(fill);
    }
}

} // namespace QorSoftware::StitchToCan
