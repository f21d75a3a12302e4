/*
 * Edits the objects recognised in a stitch design and sews the changed ones again, so that the
 * object list and the stitches stay in step. SelectObjectPoint stores the picked point's path in
 * one object's selectedPointPath, and EditObject and CreateEditedObjectsStitches later find their
 * object by that path. The functions that insert or delete points and guide lines work on a bare
 * object and touch no design. The edits of density, settings, type and origin end in
 * RegenerateStitchesForModifiedObject, which swaps the object's stitch range for new stitches and
 * shifts the ranges after it. That step marks the object list out of date, so its callers here
 * hold a KeepObjectsInUse around it. RemoveStitchesUnderSelectedObject takes stitches out instead
 * and recognises the objects in front afresh.
 */
#include "StEdCommon/Object/ObjectEditing.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Maths/Rounding.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/ModifyDesign/InsertDesign.h"
#include "StEdCommon/ModifyDesign/SeparateDesign.h"
#include "StEdCommon/Object/ObjectHitTester.h"
#include "StEdCommon/Object/RecognisedObjects.h"
#include "VodApp/CanObj/EnumPointDataHelperRO.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;
using Object = CZudizoRuzodeDesign::canObject;

namespace ObjectEditingDetail {
namespace {

ShapeListObjects::CurvePointType GivenPointType(bool corner)
{
    ShapeListObjects::CurvePointType type;
    type.type = corner ? ShapeListObjects::ECurvePointType::CornerPoint : ShapeListObjects::ECurvePointType::CurvePoint;
    return type;
}

// Regenerations keep the adjusted list in use when it was up to date before.
class KeepObjectsInUse {
public:
    // Remembers the flag as it stands now, so the guard has to be created before the first
    // regeneration, which sets the flag.
    explicit KeepObjectsInUse(CZudizoRuzodeDesign& design)
        : m_design(design), m_wasOutOfDate(design.canObjectsOutOfDate)
    {
    }
    ~KeepObjectsInUse()
    {
        // A list that was already out of date stays so: shifted ranges do not make up for whatever
        // made it stale earlier.
        if (!m_wasOutOfDate)
            m_design.canObjectsOutOfDate = false;
    }
    KeepObjectsInUse(const KeepObjectsInUse&) = delete;
    KeepObjectsInUse& operator=(const KeepObjectsInUse&) = delete;

private:
    CZudizoRuzodeDesign& m_design;
    bool m_wasOutOfDate;
};

bool OwnTypeMatches(const MyObject& object, ObjectTypes type) { return CanObjectTypeForMatching(object) == type; }

// The new point's index in a group of the given kind, next to point k; none when the
// place lies past the group.
optional<int64_t> InsertionIndex(const ShapeListObjects::EnumData& group, uint32_t k, PointI at)
{
    // Signed 64-bit, so that the index arithmetic below can go through k - 1 without wrapping.
    const int64_t n = group.count;
    const PointI* p = group.points;
    // The click's reach along the unit vector from point k towards point `to`.
    const auto projection = [&](int64_t to) {
        const double ux = double(p[to].x) - p[k].x, uy = double(p[to].y) - p[k].y;
        const double length = std::sqrt(ux * ux + uy * uy);
        // A neighbour on the same spot gives no direction. Its reach of 0 loses to a neighbour the
        // click leans towards and beats one it leans away from.
        if (length == 0)
            return 0.0;
        return ((double(at.x) - p[k].x) * ux + (double(at.y) - p[k].y) * uy) / length;
    };
    // The group's type decides how its points follow each other, and with that where a new one may
    // go.
    switch (uint32_t(group.type)) {
    case 0:
    case 1: {
        // Neighbours wrap round at both ends. The click belongs to the side it reaches further
        // along; a tie goes to the next point.
        const int64_t previous = (k + n - 1) % n, next = (k + 1) % n;
        const bool towardsPrevious = projection(previous) > projection(next);
        // Type 0 is treated as a ring: with 5 points and k = 0, a click towards the previous point
        // (4) gives index 5, the end of the list, which lies between the last point and the first.
        if (uint32_t(group.type) == 0)
            return towardsPrevious ? previous + 1 : int64_t(k) + 1;
        // Type 1 does not close. With 5 points and k = 0, the wrapped previous point 4 would give
        // index 5, far from the click; the minimum with k brings it to 0 + 1 = 1. For k = 3 the
        // results are 3 towards point 2 and 4 towards point 4.
        return std::min<int64_t>(towardsPrevious ? previous : k, k) + 1;
    }
    case 3: {
        // Type 3 interleaves two rows, even indices and odd ones. Parity picks the row of point k,
        // m is that row's length and j the place of k in it, so both neighbours are sought in the
        // same row.
        const int64_t parity = k % 2;
        const int64_t m = (n - parity + 1) / 2;
        const int64_t j = k / 2;
        const int64_t previous = (j - 1 + m) % m, next = (j + 1) % m;
        const bool towardsPrevious = projection(parity + 2 * previous) > projection(parity + 2 * next);
        // With 8 points and k = 4, the row is even and j = 2: a click towards point 2 gives 0 + 2
        // * 1 + 2 = 4, one towards point 6 gives 0 + 2 * 2 + 2 = 6.
        const int64_t index = parity + 2 * (towardsPrevious ? previous : j) + 2;
        // Clicks beyond either end of a row land here. With 8 points, k = 6 towards the wrapped
        // next point gives 8, and so does k = 0 towards the wrapped previous one.
        if (index >= n)
            return {};
        return index;
    }
    case 4:
        return int64_t(k);
    default:
        return {};
    }
}

// Callers change the copy and then put it in the object's place, so other holders of the old
// pointer keep the state they had.
std::shared_ptr<MyObject> PrivateCopy(const MyObject& object) { return std::shared_ptr<MyObject>(object.Clone()); }

// Only the one density every satin column and pattern fill carries is stepped.
bool StepDensity(CZudizoRuzodeDesign& design, int step)
{
    // Tested before the step: 39 may still go up to 40 and 3 down to 2, while 40 and 2 are left
    // alone.
    const auto allowed = [step](int32_t density) { return step > 0 ? density <= 39 : density >= 3; };
    // One guard spans the loop, so the flag is put back once, after the last regeneration.
    KeepObjectsInUse keep(design);
    bool changed = false;
    for (size_t i = 0; i < design.canObjects.size(); ++i) {
        Object& o = design.canObjects[i];
        if (!o.selected || !o.object)
            continue;
        // The name is tested besides the cast, because a class derived from either type would pass
        // the cast alone.
        const ObjectTypes type = o.object->ObjectName();
        if (const auto* satin = dynamic_cast<const ShapeListObjects::SContinuousSatin*>(o.object.get());
            satin && type == ObjectTypes::ContinuousSatin) {
            if (!allowed(satin->densityData.GetOverallDensity()))
                continue;
            // The recognised object is shared with the undo snapshots: change a copy.
            auto copy = PrivateCopy(*satin);
            auto& column = static_cast<ShapeListObjects::SContinuousSatin&>(*copy);
            ShapeListObjects::Properties::FillDensityData2 data = column.densityData;
            data.baseDensity += step;
            column.SetDirty(true);
            column.densityData = data;
            o.object = std::move(copy);
        } else if (const auto* fill = dynamic_cast<const ShapeListObjects::SFillStitch*>(o.object.get());
                   fill && type == ObjectTypes::FillStitch) {
            if (!allowed(fill->GetDensityData().GetOverallDensity()))
                continue;
            auto copy = PrivateCopy(*fill);
            auto& pattern = static_cast<ShapeListObjects::SFillStitch&>(*copy);
            ShapeListObjects::Properties::FillDensityData2 data = pattern.GetDensityData();
            data.baseDensity += step;
            pattern.SetDensityData(data);
            o.object = std::move(copy);
        } else {
            continue;
        }
        changed = true;
        // Sewn before the next object's turn, so that object's range has already been shifted when
        // it is used. The list keeps its length, which keeps the reference o valid.
        RegenerateStitchesForModifiedObject(design, i);
    }
    return changed;
}

// The thread of each colour change in order of the stitches (threads count from the
// first colour change).
Qh4::CEmbThread ThreadAt(const Qh4::IEmbSubDesign& design, int64_t thread)
{
    // Returns a default thread for an index outside the list, as when the stitches hold more
    // colour changes than the design has threads.
    return thread >= 0 && thread < int64_t(design.GetColourCount()) ? design.GetColour(size_t(thread))
                                                                    : Qh4::CEmbThread();
}

} // namespace
} // namespace ObjectEditingDetail

using namespace ObjectEditingDetail;

bool SelectObjectPoint(CZudizoRuzodeDesign& design, PointI point, double limit, float zoom)
{
    if (!design.subDesign || !AreObjectsSelected(design))
        return false;
    // Cleared on all objects first, so at most one object is being edited afterwards, and none
    // after a miss.
    for (Object& o : design.canObjects)
        o.selectedPointPath.clear();
    const auto [nearest, path] = ObjectHitTest::FindNearestSelectedPoint(design, point, zoom, limit);
    if (!nearest)
        return false;
    nearest->selectedPointPath = path;
    return true;
}

bool EditObject(CZudizoRuzodeDesign& design, PointI point, bool corner, float zoom)
{
    // The path left by SelectObjectPoint marks the object; one that has since been deselected no
    // longer counts.
    const auto edited = std::find_if(design.canObjects.begin(), design.canObjects.end(), [](const Object& o) {
        return o.selected && o.object && !o.selectedPointPath.empty();
    });
    if (edited == design.canObjects.end())
        return false;
    edited->object->SetPoint(edited->selectedPointPath, &point, GivenPointType(corner),
                             ObjectHitTest::ZoomedParameters(zoom));
    return true;
}

// Finds the nearest point of the groups that accept new points, lets InsertionIndex choose the
// side of it, and hands the object the group name with that index.
bool InsertObjectPoint(const std::shared_ptr<MyObject>& object, PointI point, bool corner, float zoom)
{
    if (!object)
        return false;
    VodApp::EnumPointDataHelperRO groups;
    object->EnumPointData(groups, "", ObjectHitTest::ZoomedParameters(zoom));
    const VodApp::EnumPointDataHelperRO::SomePoints* nearest = nullptr;
    uint32_t k = 0;
    // Distances are compared as whole numbers, so two points that round to the same distance tie
    // and the one enumerated first wins.
    int64_t best = std::numeric_limits<int32_t>::max();
    for (const auto& group : groups.groups) {
        const uint32_t kind = uint32_t(group->data.type);
        // Direction lines take no extra points here, and neither do groups of kind 2 or above 4,
        // for which InsertionIndex has no place to offer.
        if (VodApp::HasNamePrefix(group->name, "directionLine.") || kind == 2 || kind > 4 || !group->data.points)
            continue;
        for (uint32_t i = 0; i < group->data.count; ++i) {
            const double dx = double(group->data.points[i].x) - point.x;
            const double dy = double(group->data.points[i].y) - point.y;
            const int64_t d = Maths::RoundHalfAwayFromZero(std::sqrt(dx * dx + dy * dy));
            if (d < best) {
                best = d;
                // Points into groups, which therefore has to outlive the InsertPoint call below.
                nearest = group.get();
                k = i;
            }
        }
    }
    if (!nearest)
        return false;
    const auto index = InsertionIndex(nearest->data, k, point);
    if (!index)
        return false;
    return object->InsertPoint(ShapeListObjects::StrPointIx(nearest->name) / *index, point, GivenPointType(corner),
                               ShapeListObjects::EInsertPointMode::Checked);
}

// Deletes the nearest point of the object with no limit on the distance, so the caller decides
// whether the click was close enough.
bool DeleteObjectPoint(const std::shared_ptr<MyObject>& object, PointI point)
{
    if (!object)
        return false;
    ObjectHitTest::HitTester tester(float(point.x), float(point.y));
    ObjectHitTest::EnumInto(*object, tester, "", ShapeListObjects::EnumPointParameters());
    const std::string path = tester.IndexPath();
    // The path is the group's name, a dot and the point's index. It is empty when the object
    // offered no point to hit, and then nothing is deleted.
    return !path.empty() && object->DeletePoint(path);
}

bool InsertVadadAderObjectLine(const std::shared_ptr<MyObject>& object, const std::vector<PointI>& points,
                               const std::vector<int32_t>& kinds)
{
    auto* fill = dynamic_cast<ShapeListObjects::SVadadAderFill*>(object.get());
    // The two lists are read in parallel through bare pointers, so their sizes must agree, and the
    // count has to fit the int32_t it is passed as.
    if (!fill || points.size() < 2 || kinds.size() != points.size() ||
        points.size() > size_t(std::numeric_limits<int32_t>::max()))
        return false;
    return fill->ModifyPointGroup("vadadAderLine", points.data(), ShapeListObjects::PointTypeView(kinds.data()),
                                  int32_t(points.size()), ShapeListObjects::EModifyPointGroupOperation::Add);
}

bool DeleteVadadAderObjectLine(const std::shared_ptr<MyObject>& object, PointI point, float zoom)
{
    auto* fill = dynamic_cast<ShapeListObjects::SVadadAderFill*>(object.get());
    if (!fill)
        return false;
    ObjectHitTest::HitTester tester(float(point.x), float(point.y));
    // Restricted to the guide lines, so a nearer point of another group, such as the outline,
    // cannot be picked.
    ObjectHitTest::EnumInto(*fill, tester, "vadadAderLine", ObjectHitTest::ZoomedParameters(zoom));
    const std::string path = tester.IndexPath();
    return !path.empty() && fill->DeletePointGroup(path);
}

void RegenerateStitchesForModifiedObject(CZudizoRuzodeDesign& design, uint64_t objectIndex)
{
    if (objectIndex == 0 || objectIndex >= design.canObjects.size() || !design.subDesign)
        return;
    Object& o = design.canObjects[size_t(objectIndex)];
    if (!o.object)
        return;
    const int64_t stitchCount = int64_t(design.subDesign->GetStitchCount());
    // A record left stale by an edit without rebuild names no stitches to replace.
    if (o.startStitch < 0 || o.endStitch < o.startStitch || o.endStitch >= stitchCount)
        return;
    // Both ends are inclusive: 10 to 19 stands for ten stitches.
    const uint32_t start = uint32_t(o.startStitch), end = uint32_t(o.endStitch);

    // The new stitches first: a failing stitch pass leaves the design as it was.
    ShapeListObjects::CShapeList list;
    // The leading colour change needs a position: the object's first point or, if it has none, the
    // place of the first old stitch.
    const PointI* firstPoint = o.object->GetFirstPoint(nullptr);
    const PointI at = firstPoint ? *firstPoint : design.subDesign->GetStitchAt(start).pt;
    list.push_back(std::make_shared<ShapeListObjects::SColourStitch>(at, o.thread));
    // The stitch pass gets a copy, so whatever it does to its shapes stays out of the design's
    // object.
    list.push_back(PrivateCopy(*o.object));
    Qh4::CEmbSubDesign made;
    list.CreateStitchesFinal(ShapeListObjects::StandardStitchParams(), made);
    for (Qh4::CEmbStitch& s : made.stitches)
        s.selected = false;
    // The colour change put in front only served to sew in the object's thread. When it comes out
    // with that thread, it is taken off again so that the object does not bring in a colour change
    // of its own.
    if (!made.stitches.empty() && StEdAlgorithms::IsColourChange(made.stitches.front()) && !made.threads.empty() &&
        Qh4::Equal_Simple(made.threads.front(), o.thread, true)) {
        // Stitch and thread go together, since threads are matched to colour changes by their
        // order.
        made.stitches.erase(made.stitches.begin());
        made.threads.erase(made.threads.begin());
    }
    // An object that sews nothing (no points left, say) keeps the stitches it had.
    if (made.stitches.empty())
        return;

    // The old stitches out and the new in on a copy, which replaces the sub-design whole.
    std::shared_ptr<Qh4::IEmbSubDesign> work(design.subDesign->Clone());
    // The draw range and the visibility flags are worked on as copies too and are stored together
    // with the new sub-design.
    auto drawRange = design.drawRange;
    auto visibility = design.colourVisibility;
    int64_t thread = -1, firstThread = -1;
    uint32_t firstBlock = 0, changes = 0;
    // Counts the colour changes inside the old range and notes the thread and the block of the
    // first one. Changes before the range only advance the thread number.
    StEdAlgorithms::WalkPositions(*work, [&](const Qh4::CEmbStitch& s, uint32_t i, uint32_t block) {
        if (StEdAlgorithms::IsColourChange(s)) {
            ++thread;
            if (i >= start) {
                if (changes++ == 0) {
                    firstThread = thread;
                    firstBlock = block;
                }
            }
        }
        // Stops after the stitch at end has been looked at, as that one still belongs to the
        // object.
        return i < end;
    });
    if (changes > 0) {
        const int64_t colours = int64_t(work->GetColourCount());
        // Capped at the threads that exist from firstThread on, in case there are fewer threads
        // than colour changes.
        const int64_t removed = std::min<int64_t>(changes, std::max<int64_t>(0, colours - firstThread));
        // Closes the gap by moving later threads down. With 6 threads, firstThread 3 and 2
        // removed, thread 5 moves to 3 and the count becomes 4.
        for (int64_t x = firstThread; x + removed < colours; ++x)
            work->SetColour(size_t(x), work->GetColour(size_t(x + removed)));
        work->SetColourCount(size_t(colours - removed));
        // The blocks go with their threads, so the later blocks keep their own flags.
        const size_t from = std::min<size_t>(firstBlock, visibility.size());
        const size_t to = std::min<size_t>(size_t(firstBlock) + changes, visibility.size());
        visibility.erase(visibility.begin() + ptrdiff_t(from), visibility.begin() + ptrdiff_t(to));
    }
    const uint32_t removed = end - start + 1;
    work->RemoveStitchesAt(start, removed);
    // Held at 0, since the unsigned subtraction would wrap round when the range ended before that
    // many stitches.
    drawRange.second = drawRange.second >= removed ? drawRange.second - removed : 0;
    bool addedColourChange = false;
    StEdAlgorithms::InsertDesignAtIndex2(*work, drawRange, visibility, made, start, &addedColourChange);
    const size_t now = work->GetStitchCount();
    // The end of the draw range is an index, so the last one allowed is the stitch count minus 1.
    if (now > 0 && drawRange.second >= now)
        drawRange.second = uint32_t(now - 1);

    // The design is changed from here on only, after the sewing and the insertion have succeeded.
    design.subDesign = std::move(work);
    design.drawRange = drawRange;
    design.colourVisibility = std::move(visibility);
    design.canObjectsOutOfDate = true;
    // The change in length, with one more for a colour change the insertion added. Old range 10 to
    // 19 and 14 new stitches give 14 - 10 = 4: the object now ends at 23, and a next one that
    // started at 20 starts at 24.
    const int64_t shift = int64_t(made.stitches.size()) - int64_t(removed) + (addedColourChange ? 1 : 0);
    o.endStitch = int32_t(o.endStitch + shift);
    for (size_t i = size_t(objectIndex) + 1; i < design.canObjects.size(); ++i) {
        design.canObjects[i].startStitch = int32_t(design.canObjects[i].startStitch + shift);
        design.canObjects[i].endStitch = int32_t(design.canObjects[i].endStitch + shift);
    }
}

void CreateEditedObjectsStitches(CZudizoRuzodeDesign& design, const std::shared_ptr<MyObject>& edited)
{
    const auto it = std::find_if(design.canObjects.begin(), design.canObjects.end(),
                                 [](const Object& o) { return !o.selectedPointPath.empty(); });
    if (it == design.canObjects.end() || !edited)
        return;
    // Copied, so the caller can go on editing its own object without changing the one in the
    // design.
    it->object = PrivateCopy(*edited);
    KeepObjectsInUse keep(design);
    RegenerateStitchesForModifiedObject(design, uint64_t(it - design.canObjects.begin()));
}

// Gives the selected objects of one type the properties of the settings object and sews each again
// at once, so later objects already have their shifted ranges when their turn comes.
void EditSelectedObjectsOfType(CZudizoRuzodeDesign& design, ObjectTypes type, const MyObject& settings)
{
    KeepObjectsInUse keep(design);
    for (size_t i = 0; i < design.canObjects.size(); ++i) {
        Object& o = design.canObjects[i];
        if (!o.selected || !o.object || !OwnTypeMatches(*o.object, type))
            continue;
        o.object->CopyProperties(&settings);
        RegenerateStitchesForModifiedObject(design, i);
    }
}

bool IncreaseSelectedObjectsDensity(CZudizoRuzodeDesign& design) { return StepDensity(design, 1); }

bool DecreaseSelectedObjectsDensity(CZudizoRuzodeDesign& design) { return StepDensity(design, -1); }

void ConvertSelectedObjectsOfType(CZudizoRuzodeDesign& design, ObjectTypes type, const MyObject& settings)
{
    // The settings object plays two parts: its type is the target of the conversion and its
    // properties are then copied onto the result.
    const ObjectTypes target = CanObjectTypeForMatching(settings);
    KeepObjectsInUse keep(design);
    for (size_t i = 0; i < design.canObjects.size(); ++i) {
        Object& o = design.canObjects[i];
        if (!o.selected || !o.object || !OwnTypeMatches(*o.object, type))
            continue;
        std::unique_ptr<MyObject> converted = o.object->ConvertObject(unsigned(target), 0);
        // An object that cannot be converted keeps its type and its stitches.
        if (!converted)
            continue;
        converted->CopyProperties(&settings);
        o.object = std::shared_ptr<MyObject>(std::move(converted));
        RegenerateStitchesForModifiedObject(design, i);
    }
}

// Acts on the first selected object only. The stitches taken out lie before it, so its own range
// and the later ones can simply be shifted, while the objects in front no longer match their
// stitches and are recognised again.
void RemoveStitchesUnderSelectedObject(CZudizoRuzodeDesign& design)
{
    const auto it =
        std::find_if(design.canObjects.begin(), design.canObjects.end(), [](const Object& o) { return o.selected; });
    if (it == design.canObjects.end() || !design.subDesign)
        return;
    const size_t i = size_t(it - design.canObjects.begin());
    const int64_t before = int64_t(design.subDesign->GetStitchCount());
    if (!RemoveUnderlyingStitches(*design.subDesign, design.canObjects[i], design.drawRange, design.colourVisibility))
        return;
    // The number of stitches lost: 500 before and 460 after give 40, which moves a range of 200 to
    // 260 to 160 to 220.
    const int64_t shift = before - int64_t(design.subDesign->GetStitchCount());
    for (size_t k = i; k < design.canObjects.size(); ++k) {
        design.canObjects[k].startStitch = int32_t(design.canObjects[k].startStitch - shift);
        design.canObjects[k].endStitch = int32_t(design.canObjects[k].endStitch - shift);
    }

    Qh4::CEmbSubDesign earlier;
    // Read after the shift, so it is the object's start among the stitches that remain.
    const int64_t upTo = design.canObjects[i].startStitch;
    int64_t thread = -1;
    // Copies the stitches in front of the object from stitch 0 on, so the ranges recognised in the
    // copy hold for the design as well.
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch& s, uint32_t index, uint32_t) {
        if (int64_t(index) >= upTo)
            return false;
        // A colour change is added with its thread, counted from the first change; a plain copy of
        // the stitch would leave the new design without threads.
        if (StEdAlgorithms::IsColourChange(s))
            earlier.AddColourStitch(ThreadAt(*design.subDesign, ++thread), s.pt, s.selected, s.visible);
        else
            earlier.AddStitch(s);
        return true;
    });
    std::vector<Object> recognised;
    CZudizoRuzodeDesign::CreateCanObjectsFromDesign(earlier, recognised);
    // The old objects before the selected one give way to the recognised ones. Their number may
    // differ, so index i no longer names the selected object after this.
    design.canObjects.erase(design.canObjects.begin(), design.canObjects.begin() + ptrdiff_t(i));
    design.canObjects.insert(design.canObjects.begin(), std::make_move_iterator(recognised.begin()),
                             std::make_move_iterator(recognised.end()));
}

void AlignSelectedObjectsOriginHandles(CZudizoRuzodeDesign& design)
{
    optional<PointI> reference;
    std::vector<size_t> changed;
    // Runs from the last object to the first, so the first fill met is the last selected one. It
    // supplies the reference and is itself left as it is.
    for (size_t i = design.canObjects.size(); i-- > 0;) {
        Object& o = design.canObjects[i];
        if (!o.selected || !o.object)
            continue;
        const ObjectTypes type = o.object->ObjectName();
        const auto* fill = type == ObjectTypes::FillStitch
                               ? dynamic_cast<const ShapeListObjects::SFillStitch*>(o.object.get())
                               : nullptr;
        const auto* speciality = type == ObjectTypes::SpecialityFill
                                     ? dynamic_cast<const ShapeListObjects::SSpecialityFill*>(o.object.get())
                                     : nullptr;
        if (!fill && !speciality)
            continue;
        // The two kinds of fill keep their origin in different fields, and a point may pass from
        // one kind to the other.
        const PointI origin = fill ? fill->tileBitmapPoint : speciality->radialPoint;
        if (!reference) {
            reference = origin;
            continue;
        }
        // A fill that already has this origin is neither copied nor sewn again.
        if (origin == *reference)
            continue;
        // The recognised object is shared with the undo snapshots: change a copy.
        auto copy = PrivateCopy(*o.object);
        if (fill)
            static_cast<ShapeListObjects::SFillStitch&>(*copy).tileBitmapPoint = *reference;
        else
            static_cast<ShapeListObjects::SSpecialityFill&>(*copy).radialPoint = *reference;
        copy->SetDirty(true);
        o.object = std::move(copy);
        changed.push_back(i);
    }
    KeepObjectsInUse keep(design);
    // Sewing waits until the origins are set. The order of the indices does not matter, because
    // each regeneration shifts the ranges of the objects after it.
    for (size_t i : changed)
        RegenerateStitchesForModifiedObject(design, i);
}

} // namespace QorSoftware::StitchEditing
