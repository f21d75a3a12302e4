/*
 * Keeps the selection of recognised objects in the records of design.canObjects: a selected flag,
 * and a selectedPointPath that is non-empty on the object being edited. Queries scan that list, so
 * where several records qualify its order decides which one answers, and stepping rewrites the
 * flags of the whole list. The nearest-object lookups wipe the old point paths, pick among the
 * selected records and mark one, which GetObjectBeingEdited then finds by its path. Objects are
 * handed out as clones, so the list has to be filled first and callers get copies to work on.
 */
#include "StEdCommon/Object/RecognisedObjects.h"

#include "CanFileManager/ObjectTypes.h"
#include "Maths/LinePrimitives.h"
#include "StEdCommon/Object/ObjectHitTester.h"

#include <algorithm>
#include <limits>

namespace QorSoftware::StitchEditing {

using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;
using Object = CZudizoRuzodeDesign::canObject;

namespace {

bool InList(const CZudizoRuzodeDesign& design, int64_t index)
{
    // The test for a negative index comes first, so the casts to an unsigned type here and in the
    // callers keep the value.
    return index >= 0 && uint64_t(index) < design.canObjects.size();
}

SharedCanObject PrivateCopyOf(const MyObject& object) { return SharedCanObject(object.Clone()); }

void ClearPointPaths(CZudizoRuzodeDesign& design)
{
    // The selected flags stay, because the nearest-object lookups that call this go on to search
    // among the selected records.
    for (Object& o : design.canObjects)
        o.selectedPointPath.clear();
}

bool IsSelectedVadadAder(const Object& o)
{
    // A record may be selected without holding an object, so the pointer is tested before the type
    // is asked. The object's own type counts here, not its sub-type.
    return o.selected && o.object && o.object->ObjectName() == ObjectTypes::VadadAderFill;
}

} // namespace

ObjectTypes CanObjectTypeForMatching(const MyObject& object)
{
    const ObjectTypes own = object.ObjectName();
    // Only a speciality fill is asked for its sub-type; any other object answers with its own
    // type.
    return own == ObjectTypes::SpecialityFill
               ? ShapeListObjects::ObjectType(object, ShapeListObjects::EObjectType::SubType)
               : own;
}

void CreateCanObjectsFromDesign(CZudizoRuzodeDesign& design) { design.CreateCanObjectsFromDesign(); }

void CloneSelectedObjects(CZudizoRuzodeDesign& design)
{
    // Replacing the pointer leaves the old object to whoever else shares it, so later edits reach
    // this design alone. Unselected records go on sharing theirs.
    for (Object& o : design.canObjects)
        if (o.selected && o.object)
            o.object = PrivateCopyOf(*o.object);
}

void ClearSelectedObjects(CZudizoRuzodeDesign& design)
{
    // The path goes along with the flag; otherwise GetObjectBeingEdited would still return an
    // object after the selection was cleared.
    for (Object& o : design.canObjects) {
        o.selected = false;
        o.selectedPointPath.clear();
    }
}

bool AreObjectsSelected(const CZudizoRuzodeDesign& design)
{
    // The flag alone decides, so a selected record without an object counts here, unlike in the
    // two queries below.
    return std::any_of(design.canObjects.begin(), design.canObjects.end(), [](const Object& o) { return o.selected; });
}

bool AreVadadAderObjectsSelected(const CZudizoRuzodeDesign& design)
{
    return std::any_of(design.canObjects.begin(), design.canObjects.end(), IsSelectedVadadAder);
}

bool AreVadadAderObjectsWithLinesSelected(const CZudizoRuzodeDesign& design)
{
    for (const Object& o : design.canObjects) {
        if (!o.selected || !o.object)
            continue;
        bool lines = false;
        // Any selected object is asked for its line points, whatever its type. The callback can
        // run more than once, so the flag is only ever raised: an empty array after a filled one
        // must not reset it.
        o.object->EnumPointDataRO([&lines](const std::string&, const ShapeListObjects::EnumData& data,
                                           const MyObject*) { lines = lines || (data.count > 0 && data.points); },
                                  "vadadAderLine", ShapeListObjects::EnumPointParameters());
        if (lines)
            return true;
    }
    return false;
}

bool IsExactlyOneObjectSelected(const CZudizoRuzodeDesign& design)
{
    return std::count_if(design.canObjects.begin(), design.canObjects.end(),
                         [](const Object& o) { return o.selected; }) == 1;
}

bool CanSelectedObjectsBeAligned(const CZudizoRuzodeDesign& design)
{
    return std::count_if(design.canObjects.begin(), design.canObjects.end(), [](const Object& o) {
               // One pattern fill and one speciality fill make two and can be aligned; a selected
               // object of another type neither counts nor prevents it.
               return o.selected && o.object &&
                      (o.object->ObjectName() == ObjectTypes::FillStitch ||
                       o.object->ObjectName() == ObjectTypes::SpecialityFill);
           }) > 1;
}

bool IsObjectSelected(const CZudizoRuzodeDesign& design, int64_t objectIndex)
{
    return design.subDesign && InList(design, objectIndex) && design.canObjects[size_t(objectIndex)].selected;
}

int32_t CanObjectIndexOfStitch(const CZudizoRuzodeDesign& design, int64_t stitchIndex)
{
    for (size_t i = 0; i < design.canObjects.size(); ++i) {
        const Object& o = design.canObjects[i];
        // The end is excluded, so of two records covering 10 to 20 and 20 to 35, stitch 20 belongs
        // to the second alone. Where records overlap, the lower index wins.
        if (o.startStitch <= stitchIndex && stitchIndex < o.endStitch)
            return int32_t(i);
    }
    return -1;
}

void SelectObject(CZudizoRuzodeDesign& design, int64_t objectIndex, bool select)
{
    // The other records keep their flags, so repeated calls build up a multiple selection. An
    // index outside the list is ignored.
    if (design.subDesign && InList(design, objectIndex))
        design.canObjects[size_t(objectIndex)].selected = select;
}

namespace {

void SelectOnly(CZudizoRuzodeDesign& design, size_t index)
{
    // Every flag is written, so an index outside the list would leave nothing selected; both
    // callers pass one inside it.
    for (size_t i = 0; i < design.canObjects.size(); ++i)
        design.canObjects[i].selected = i == index;
}

} // namespace

bool SelectPreviousObject(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return false;
    const auto& list = design.canObjects;
    const auto first = std::find_if(list.begin(), list.end(), [](const Object& o) { return o.selected; });
    // With nothing selected, or the first record already selected, there is nowhere to step and
    // the selection stays as it was.
    if (first == list.end() || first == list.begin())
        return false;
    // With records 2 and 4 selected, the first is 2 and record 1 becomes the only selected one.
    SelectOnly(design, size_t(first - list.begin()) - 1);
    return true;
}

bool SelectNextObject(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return false;
    const auto& list = design.canObjects;
    const auto last = std::find_if(list.rbegin(), list.rend(), [](const Object& o) { return o.selected; });
    if (last == list.rend() || last == list.rbegin())
        return false;
    // The distance from a reverse iterator to rend is the forward index plus one, which is already
    // the next record. In a list of five with 1 and 3 selected, last stands on 3, the distance is
    // 4 and record 4 gets selected. The rbegin test above excludes the case where this would pass
    // the end.
    SelectOnly(design, size_t(list.rend() - last));
    return true;
}

void GetSelectedObjectTypes(const CZudizoRuzodeDesign& design, std::vector<ObjectTypes>& types)
{
    types.clear();
    for (const Object& o : design.canObjects) {
        if (!o.selected || !o.object)
            continue;
        const ObjectTypes t = ShapeListObjects::ObjectType(*o.object, ShapeListObjects::EObjectType::SubType);
        if (std::find(types.begin(), types.end(), t) == types.end())
            types.push_back(t);
    }
}

SharedCanObject GetSelectedObjectOfType(const CZudizoRuzodeDesign& design, ObjectTypes type)
{
    // Walking backwards makes the last matching record the answer without looking at the rest.
    for (auto it = design.canObjects.rbegin(); it != design.canObjects.rend(); ++it)
        if (it->selected && it->object &&
            ShapeListObjects::ObjectType(*it->object, ShapeListObjects::EObjectType::SubType) == type)
            return PrivateCopyOf(*it->object);
    return nullptr;
}

SharedCanObject GetNearestSelectedObjectToPoint(CZudizoRuzodeDesign& design, CommonTypes::PointI point, float zoom)
{
    if (!design.subDesign)
        return nullptr;
    // The paths are wiped before the search, so a search that finds nothing also leaves no object
    // marked as being edited.
    ClearPointPaths(design);
    const auto [nearest, path] =
        ObjectHitTest::FindNearestSelectedPoint(design, point, zoom, std::numeric_limits<double>::max());
    // An empty path counts as no hit, because a record with an empty path is not seen as being
    // edited.
    if (!nearest || path.empty())
        return nullptr;
    nearest->selected = true;
    nearest->selectedPointPath = path;
    return PrivateCopyOf(*nearest->object);
}

void CollectMyObjectOutlinePoints(const MyObject& object, std::vector<CommonTypes::PointI>& points)
{
    // Points are gathered in a local vector and moved over at the end, so the caller's old content
    // is replaced, not extended. Several outline arrays are joined in the order they are reported,
    // and an index into the result counts across all of them.
    std::vector<CommonTypes::PointI> collected;
    object.EnumPointDataRO(
        [&collected](const std::string&, const ShapeListObjects::EnumData& data, const MyObject*) {
            if (data.points)
                collected.insert(collected.end(), data.points, data.points + data.count);
        },
        "outline", ShapeListObjects::EnumPointParameters());
    points = std::move(collected);
}

SharedCanObject GetNearestSelectedVadadAderObjectToLine(CZudizoRuzodeDesign& design,
                                                        const std::vector<CommonTypes::PointI>& line)
{
    ClearPointPaths(design);
    const size_t n = design.canObjects.size();
    // Outlines are collected once per object, under the same index as the record, rather than
    // again for each point of the line. Records that do not qualify keep an empty entry.
    std::vector<std::vector<CommonTypes::PointI>> outlines(n);
    for (size_t i = 0; i < n; ++i)
        if (IsSelectedVadadAder(design.canObjects[i]))
            CollectMyObjectOutlinePoints(*design.canObjects[i].object, outlines[i]);
    // Each point of the line votes for the object with the nearest outline point. Going backwards
    // with a strict comparison gives a tie for one point to the later object.
    std::vector<size_t> votes(n, 0);
    for (const CommonTypes::PointI& p : line) {
        double best = 1e20;
        size_t winner = n;
        for (size_t i = n; i-- > 0;) {
            if (!IsSelectedVadadAder(design.canObjects[i]))
                continue;
            for (const CommonTypes::PointI& q : outlines[i]) {
                const double d = Maths::DistanceBetween2Points(q, p);
                if (d < best) {
                    best = d;
                    winner = i;
                }
            }
        }
        if (winner < n)
            ++votes[winner];
    }
    // max_element returns the first maximum, so equal votes go to the lower index: votes of 0, 2,
    // 0, 2 choose record 1. An empty line, or no outline to measure against, leaves all votes at
    // zero and gives null.
    const auto most = std::max_element(votes.begin(), votes.end());
    if (most == votes.end() || *most == 0)
        return nullptr;
    Object& chosen = design.canObjects[size_t(most - votes.begin())];
    chosen.selected = true;
    chosen.selectedPointPath = "vadadader.0";
    return PrivateCopyOf(*chosen.object);
}

SharedCanObject GetNearestSelectedVadadAderObjectToPoint(CZudizoRuzodeDesign& design, CommonTypes::PointI point)
{
    ClearPointPaths(design);
    double best = 1e20;
    size_t found = design.canObjects.size();
    size_t pointIndex = 0;
    std::vector<CommonTypes::PointI> outline;
    // Backwards with a strict comparison, so at equal distance the later object wins, and within
    // one object the earlier point.
    for (size_t i = design.canObjects.size(); i-- > 0;) {
        if (!IsSelectedVadadAder(design.canObjects[i]))
            continue;
        CollectMyObjectOutlinePoints(*design.canObjects[i].object, outline);
        for (size_t k = 0; k < outline.size(); ++k) {
            const double d = Maths::DistanceBetween2Points(point, outline[k]);
            if (d < best) {
                best = d;
                found = i;
                pointIndex = k;
            }
        }
    }
    if (found == design.canObjects.size())
        return nullptr;
    Object& chosen = design.canObjects[found];
    chosen.selected = true;
    // The path carries the index in the joined outline: the eighth point gives "vadadader.7".
    chosen.selectedPointPath = "vadadader." + std::to_string(pointIndex);
    return PrivateCopyOf(*chosen.object);
}

SharedCanObject GetObjectBeingEdited(const CZudizoRuzodeDesign& design)
{
    // The first record with a path ends the search, even if it holds no object and the answer is
    // null.
    for (const Object& o : design.canObjects)
        if (!o.selectedPointPath.empty())
            return o.object ? PrivateCopyOf(*o.object) : nullptr;
    return nullptr;
}

void ShowOnlySelectedObjects(CZudizoRuzodeDesign& design)
{
    const auto& list = design.canObjects;
    const auto first = std::find_if(list.begin(), list.end(), [](const Object& o) { return o.selected; });
    if (first == list.end() || !design.subDesign)
        return;
    // First and last go by list position. The result is one continuous range, so unselected
    // objects lying between them are drawn too.
    const auto last = std::find_if(list.rbegin(), list.rend(), [](const Object& o) { return o.selected; });
    const int64_t stitches = int64_t(design.subDesign->GetStitchCount());
    // A stale record never makes the range reach past the stitches.
    const int64_t from = std::max<int64_t>(0, first->startStitch);
    // With 100 stitches, a start of 10 and an end of 120 give 10 to 99. Without stitches the upper
    // limit is -1 and the test below returns, so no negative number reaches the unsigned cast.
    const int64_t to = std::min<int64_t>(stitches - 1, last->endStitch);
    if (from > to)
        return;
    design.drawRange = {uint32_t(from), uint32_t(to)};
}

} // namespace QorSoftware::StitchEditing
