/*
 * Changes and queries the selected flag of the list's entries: by index, step, kind, group or
 * enclosed area. Area selection has one path: rectangles and curves become polygons, the polygon
 * test on a read-only view yields a list of changes, and a last step applies them and notifies
 * once. SelectOneByIndex also notifies when something changed. The other functions that set flags
 * only report their result, and stepping redraws the affected entries through a callback, so their
 * callers have to send any SelectionChanged themselves.
 */
#include "VodApp/VodListSelection.h"

#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/VodListIterate.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "Localization/VodObjNames.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace QorSoftware::VodApp::Selection {

using CommonTypes::PointF;
using CommonTypes::PointI;
using ShapeListObjects::ECurvePointType;
using ShapeListObjects::ObjectTypes;

namespace {

bool IsSelected(const VodListObj& e) { return (e.flags & SelectedBit) != 0; }
bool IsHidden(const VodListObj& e) { return (e.flags & HiddenBit) != 0; }

// The result tells whether the flag really changed, which callers collect to decide on their own
// result.
bool SetSelectedBit(VodListObj& e, bool selected)
{
    if (IsSelected(e) == selected)
        return false;
    e.flags = selected ? (e.flags | SelectedBit) : (e.flags & ~SelectedBit);
    return true;
}

void InvalidateEntry(CVodList& list, VodItems::iterator it)
{
    // The callback is optional, and an unset one is skipped.
    if (list.notifiers->invalidateShape)
        list.notifiers->invalidateShape(it);
}

// A coordinate that rounds into the 32-bit range, or none.
bool RoundSelectionCoordinate(double v, int32_t& out)
{
    // Rounding goes away from zero at a half, so 2147483647.5 would become 2147483648 and
    // overflow. The strict comparison stops just below it, leaving 2147483647 as the largest
    // magnitude in either direction.
    if (!std::isfinite(v) || !(std::fabs(v) < 2147483647.5))
        return false;
    out = Maths::RoundHalfAwayFromZero(v);
    return true;
}

// Whether every outline point of the object (handles skipped) lies in the polygon.
bool ObjectInsidePolygon(const MyObject& object, const Maths::CPointInPolygonTest& inside)
{
    // One point outside settles the answer. A geometry group without points also counts as
    // outside, while groups without the geometry flag have no say.
    EnumPointDataHelperRO helper;
    helper.CollectFrom(object, ShapeListObjects::EnumPointParameters());
    for (const auto& g : helper.groups) {
        if (!(g->data.flags & ShapeListObjects::EnumData::kFlagGeometry))
            continue;
        if (g->points.empty() || g->data.count == 0)
            return false;
        // Types are used only when there is one for each point. Otherwise handles cannot be told
        // apart and all points of the group are tested.
        const bool typed = g->types.size() == g->points.size();
        for (size_t i = 0; i < g->points.size(); ++i) {
            if (typed && g->types[i] == ECurvePointType::BezierHandle)
                continue;
            if (!inside.Contains(g->points[i]))
                return false;
        }
    }
    return true;
}

bool ApplyAreaSelection(CVodList& list, AreaSelectionResult result)
{
    if (result.empty())
        return false;
    // The binary search below needs the changes in index order. The result is taken by value, so
    // sorting does not disturb the caller's copy.
    std::sort(result.begin(), result.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    bool applied = false;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const auto at = std::lower_bound(result.begin(), result.end(), uint64_t(i),
                                         [](const auto& t, uint64_t index) { return std::get<0>(t) < index; });
        // Entries without a change are skipped, and a change whose index lies beyond the list is
        // never reached.
        if (at == result.end() || std::get<0>(*at) != i)
            continue;
        SetSelectedBit(list.items[i], std::get<2>(*at));
        // Set for any entry that was addressed, even if its flag already had the wanted value.
        applied = true;
    }
    if (applied)
        list.NotifyChanged(SelectionChanged);
    return applied;
}

// Shared by the float and double overloads. The control points are rounded, flattened to pixels
// and passed on as a polygon. A single coordinate that cannot be rounded abandons the selection
// before any flag is touched.
template <class Point>
bool SelectUsingCurveOf(CVodList& list, const Point* points, const int32_t* types, uint32_t count, SelectModeType mode)
{
    if (!points || !types || count == 0)
        return false;
    std::vector<PointI> rounded(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!RoundSelectionCoordinate(points[i].x, rounded[i].x) || !RoundSelectionCoordinate(points[i].y, rounded[i].y))
            return false;
    const std::vector<PointI> pixels = Maths::QorCurveToPixels(rounded.data(), types, int(count));
    if (pixels.empty())
        return false;
    std::vector<PointF> polygon;
    polygon.reserve(pixels.size());
    for (const PointI& p : pixels)
        polygon.push_back({float(p.x), float(p.y)});
    return SelectUsingPolygon(list, polygon.data(), uint32_t(polygon.size()), mode);
}

// Replaces the selection: each entry the walk visits is selected if it matches and deselected if
// not. A test run does the same on a copy of the list, so its answer is whether a real run would
// change anything.
template <class Match>
bool SelectMatching(CVodList& list, EDryRun dryRun, const Match& match)
{
    if (dryRun == EDryRun::TestOnly) {
        CVodList copy = list;
        return SelectMatching(copy, EDryRun::Perform, match);
    }
    bool changed = false;
    Iterate2(list, [&](VodListObj* e, const IndexQuery&, const IndexQuery&, const VisibleQuery& visible, ItContinue&) {
        changed |= SetSelectedBit(*e, match(*e, visible));
    });
    return changed;
}

// The given reference, else the only selected entry; null for none.
const VodListObj* FindSimilarReference(const CVodList& list, const VodListObj* reference, bool given)
{
    if (given)
        return reference;
    const VodListObj* only = nullptr;
    for (const VodListObj& e : list.items)
        if (IsSelected(e)) {
            // A second selected entry makes the reference ambiguous, which counts as having none.
            if (only)
                return nullptr;
            only = &e;
        }
    return only;
}

} // namespace

// Moves to a single selected entry, starting from the selected one with the highest index whatever
// the direction. With entries 1 and 3 selected, both Previous and Next start from 3. The result is
// true on every path, so it does not tell whether the selection moved.
bool AdvanceSelection(CVodList& list, EAdvanceSelection direction, bool wrap)
{
    const size_t n = list.items.size();
    QorSoftware::optional<size_t> last;
    for (size_t i = 0; i < n; ++i)
        if (IsSelected(list.items[i])) {
            InvalidateEntry(list, list.items.begin() + std::ptrdiff_t(i));
            list.items[i].flags &= ~SelectedBit;
            last = i;
        }
    if (n == 0)
        return true;
    std::vector<size_t> order;
    order.reserve(n);
    // With nothing selected both directions look from the front, so the first entry that is not
    // hidden is chosen.
    if (!last) {
        for (size_t i = 0; i < n; ++i)
            order.push_back(i);
    } else {
        const size_t s = *last;
        const bool previous = direction == EAdvanceSelection::Previous;
        // Without wrap only the entries up to the end in the step's direction are
        // candidates: a hidden neighbour must not send the selection across the end.
        for (size_t k = 1; k < n; ++k) {
            // Adding n before subtracting k keeps the unsigned value from going below zero. With n
            // = 5 and s = 3, Next visits 4 and then 0, and without wrap it stops at 0 because 0 <
            // 3.
            const size_t i = previous ? (s + n - k) % n : (s + k) % n;
            if (!wrap && (previous ? i > s : i < s))
                break;
            order.push_back(i);
        }
    }
    QorSoftware::optional<size_t> chosen;
    for (size_t i : order)
        if (!IsHidden(list.items[i])) {
            chosen = i;
            break;
        }
    // With no candidate to go to, the entry cleared above is selected again. If nothing was
    // selected before, nothing is now.
    if (!chosen)
        chosen = last;
    if (chosen) {
        list.items[*chosen].flags |= SelectedBit;
        InvalidateEntry(list, list.items.begin() + std::ptrdiff_t(*chosen));
    }
    return true;
}

bool SelectOneObjectByIndex(CVodList& list, int32_t index, SelectModeType mode)
{
    const bool inRange = index >= 0 && size_t(index) < list.items.size();
    switch (mode) {
    case SelectModeType::Add:
        return inRange && SetSelectedBit(list.items[size_t(index)], true);
    case SelectModeType::Remove:
        return inRange && SetSelectedBit(list.items[size_t(index)], false);
    // An index out of range matches no entry here, so replacing with it clears the selection. Add
    // and Remove ignore such an index.
    default: {
        bool changed = false;
        for (size_t i = 0; i < list.items.size(); ++i)
            changed |= SetSelectedBit(list.items[i], inRange && i == size_t(index));
        return changed;
    }
    }
}

bool SelectOneByIndex(CVodList& list, uint32_t index, SelectModeType mode)
{
    // Indexes above INT32_MAX become -1, which is out of range, instead of relying on a narrowing
    // conversion.
    const int32_t signedIndex = index > uint32_t(INT32_MAX) ? -1 : int32_t(index);
    if (!SelectOneObjectByIndex(list, signedIndex, mode))
        return false;
    list.NotifyChanged(SelectionChanged);
    return true;
}

std::string KindNameOf(const VodListObj& entry)
{
    if (!entry.object)
        return {};
    // The name table is built on the first call and kept for all later ones.
    static const std::unique_ptr<Localization::IVodObjNames> names = Localization::MakeVodObjNames_OS();
    const MyObject& object = *entry.object;
    bool applique = false;
    // An area with an applique method asks for its name with the applique flag set, so it is a
    // different kind from a plain area of the same sub type.
    if (object.ObjectName() == ObjectTypes::Area)
        if (const auto* area = dynamic_cast<const ShapeListObjects::SArea*>(&object))
            applique = area->appliqueMethod != ShapeListObjects::SArea::None;
    return names->GetNameUtf8(int32_t(ShapeListObjects::ObjectType(object, ShapeListObjects::EObjectType::SubType)),
                              applique, true);
}

bool SelectSimilarInVisible(CVodList& list, EDryRun dryRun, const VodListObj* reference)
{
    const VodListObj* ref = FindSimilarReference(list, reference, reference != nullptr);
    if (!ref)
        return false;
    // The kind is worked out once, before any flag changes, and compared as a name. Entries that
    // do not match, including those not visible, lose their selection.
    const std::string kind = KindNameOf(*ref);
    return SelectMatching(list, dryRun, [&kind](const VodListObj& e, const VisibleQuery& visible) {
        return e.object && visible() && KindNameOf(e) == kind;
    });
}

bool SelectSimilarInGroup(CVodList& list, EDryRun dryRun, const VodListObj* reference)
{
    const VodListObj* ref = FindSimilarReference(list, reference, reference != nullptr);
    if (!ref || ref->groupName.empty())
        return false;
    const std::string kind = KindNameOf(*ref);
    const std::string group = ref->groupName;
    // Visibility is not asked here, so hidden members of the group are selected too.
    return SelectMatching(list, dryRun, [&kind, &group](const VodListObj& e, const VisibleQuery&) {
        return e.groupName == group && KindNameOf(e) == kind;
    });
}

bool SelectAllVisible(CVodList& list)
{
    bool changed = false;
    // Hidden entries are deselected, not merely passed over.
    for (VodListObj& e : list.items)
        changed |= SetSelectedBit(e, !IsHidden(e));
    return changed;
}

bool DeselectAll(CVodList& list)
{
    bool changed = false;
    for (VodListObj& e : list.items)
        changed |= SetSelectedBit(e, false);
    return changed;
}

// Works out the changes without making them: each result holds an index into views, the object and
// the new selected state. A null polygon is accepted only with a count of zero, and a coordinate
// that cannot be rounded gives an empty result.
AreaSelectionResult SelectUsingPolygon(const std::vector<IVodObject<const MyObject*>>& views, const PointF* polygon,
                                       uint32_t count, SelectModeType mode)
{
    if (count > 0 && !polygon)
        return {};
    std::vector<PointI> rounded(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!RoundSelectionCoordinate(polygon[i].x, rounded[i].x) || !RoundSelectionCoordinate(polygon[i].y, rounded[i].y))
            return {};
    const Maths::CPointInPolygonTest test(rounded.data(), int(count));

    std::vector<size_t> inside, outside;
    for (size_t i = 0; i < views.size(); ++i) {
        const auto& v = views[i];
        // Hidden entries and entries without an object start outside, but a group member inside
        // can still bring them in below.
        const bool in = !v.hidden && v.object && ObjectInsidePolygon(*v.object, test);
        (in ? inside : outside).push_back(i);
    }
    // A group follows any member inside.
    std::set<std::string> met;
    // inside grows during this loop, so it is walked by index, as an insertion may invalidate
    // iterators. The appended members carry a name already in met and are passed over when
    // reached.
    for (size_t k = 0; k < inside.size(); ++k) {
        const std::string name = views[inside[k]].groupName;
        if (name.empty() || !met.insert(name).second)
            continue;
        // Members of the group are gathered at the tail and moved across in one piece. If entries
        // 0 and 2 share a group and only 0 is enclosed, inside becomes {0, 2} and outside {1}.
        auto moved = std::stable_partition(outside.begin(), outside.end(),
                                           [&](size_t i) { return views[i].groupName != name; });
        inside.insert(inside.end(), moved, outside.end());
        outside.erase(moved, outside.end());
    }

    AreaSelectionResult result;
    // Only entries whose state would differ are reported, so an unchanged selection yields an
    // empty result and no notification.
    const auto add = [&](const std::vector<size_t>& from, bool wasSelected, bool select) {
        for (size_t i : from)
            if (views[i].selected == wasSelected)
                result.emplace_back(uint64_t(i), views[i].object, select);
    };
    switch (mode) {
    case SelectModeType::Replace:
        add(inside, false, true);
        add(outside, true, false);
        break;
    case SelectModeType::Add: add(inside, false, true); break;
    case SelectModeType::Remove: add(inside, true, false); break;
    default: break;
    }
    // Group members were appended behind the others, so the index order has to be restored.
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    return result;
}

bool SelectUsingPolygon(CVodList& list, const PointF* polygon, uint32_t count, SelectModeType mode)
{
    // The changes are applied by position, so the view must hold the entries in the same order as
    // list.items.
    return ApplyAreaSelection(list, SelectUsingPolygon(MakeViewC(list), polygon, count, mode));
}

bool SelectUsingPolygon(CVodList& list, const QorPlatform::Graphics::PointD* polygon, uint32_t count, SelectModeType mode)
{
    if (count > 0 && !polygon)
        return false;
    // Narrowing to float keeps whole numbers exact only up to 16777216, so larger coordinates can
    // shift slightly before they are rounded.
    std::vector<PointF> points(count);
    for (uint32_t i = 0; i < count; ++i)
        points[i] = {float(polygon[i].x), float(polygon[i].y)};
    return SelectUsingPolygon(list, points.data(), count, mode);
}

bool SelectUsingQorCurve(CVodList& list, const PointF* points, const int32_t* types, uint32_t count, SelectModeType mode)
{
    return SelectUsingCurveOf(list, points, types, count, mode);
}

bool SelectUsingQorCurve(CVodList& list, const QorPlatform::Graphics::PointD* points, const int32_t* types,
                         uint32_t count, SelectModeType mode)
{
    return SelectUsingCurveOf(list, points, types, count, mode);
}

bool SelectUsingRect(CVodList& list, const CommonTypes::RectF& rect, SelectModeType mode)
{
    // A negative width or height is allowed: left 10 with width -4 gives 6 to 10. The corners then
    // run around the rectangle in order, so the outline does not cross itself.
    const float x2 = rect.left + rect.width, y2 = rect.top + rect.height;
    const float minX = std::min(rect.left, x2), maxX = std::max(rect.left, x2);
    const float minY = std::min(rect.top, y2), maxY = std::max(rect.top, y2);
    const PointF corners[4] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    return SelectUsingPolygon(list, corners, 4, mode);
}

bool SelectGroup(CVodList& list, const std::string& name, SelectGroupMode mode)
{
    if (name.empty())
        return false;
    bool changed = false;
    switch (mode) {
    case SelectGroupMode::Exclusive:
        // Entries outside the group are deselected, so a name that no entry has clears the
        // selection.
        for (VodListObj& e : list.items)
            changed |= SetSelectedBit(e, e.groupName == name);
        return changed;
    case SelectGroupMode::Toggle: {
        size_t selected = 0, unselected = 0;
        for (const VodListObj& e : list.items)
            if (e.groupName == name)
                ++(IsSelected(e) ? selected : unselected);
        // The group is deselected only when all its members are selected. With two of three
        // selected, the first toggle selects all three and the next one none.
        const bool select = !(unselected == 0 && selected > 0);
        for (VodListObj& e : list.items)
            if (e.groupName == name)
                changed |= SetSelectedBit(e, select);
        return changed;
    }
    case SelectGroupMode::Invert:
        for (VodListObj& e : list.items)
            if (e.groupName == name) {
                // Each member flips on its own, so a partly selected group stays partly selected.
                e.flags ^= SelectedBit;
                changed = true;
            }
        return changed;
    default: return false;
    }
}

bool SelectionIsOnlyWholeGroups(const CVodList& list)
{
    // One pass is enough because a group is rejected as soon as its name turns up on the other
    // side, whichever state came first. A selected entry without a group fails at once, and an
    // empty selection answers false.
    std::unordered_set<std::string> selected, unselected;
    for (const VodListObj& e : list.items) {
        if (IsSelected(e)) {
            if (e.groupName.empty() || unselected.count(e.groupName))
                return false;
            selected.insert(e.groupName);
        } else if (!e.groupName.empty()) {
            if (selected.count(e.groupName))
                return false;
            unselected.insert(e.groupName);
        }
    }
    return !selected.empty();
}

uint32_t GetSelectionCount(const CVodList& list, uint32_t limit)
{
    uint32_t count = 0;
    // Counting stops at the limit, so a caller that only needs to tell none, one and several apart
    // can pass 2 and avoid a full walk.
    for (const VodListObj& e : list.items)
        if (IsSelected(e) && ++count >= limit)
            break;
    return count;
}

void SetDirtyObjectsAfterSelecteds(CVodList& list)
{
    // Marks the entry directly behind each selected one, starting at 1 because the first has no
    // predecessor. A selected entry is itself marked only if the one before it is selected too.
    for (size_t i = 1; i < list.items.size(); ++i)
        if (IsSelected(list.items[i - 1]) && list.items[i].object)
            list.items[i].object->SetDirty(true);
}

bool TransformSelectedPoints(CVodList& list, const Maths::AffineTransform& transform, bool geometryOnly)
{
    // The filter passes selected entries only, and the flag chooses between moving the geometry
    // alone and moving all point groups.
    return TransformPoints(list, transform, [](const VodListObj& e) { return IsSelected(e); },
                           geometryOnly ? ETransformPointsInfo::GeometryOnly : ETransformPointsInfo::AllGroups);
}

} // namespace QorSoftware::VodApp::Selection
