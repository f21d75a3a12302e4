/*
 * Reverses satin columns and outlines in place. A column keeps both rails in one point list, so it
 * is split with ExtractColumnSides, rearranged as two lists and put back with
 * UnextractColumnSides; both directions rely on AssignColumnSides for the same mapping.
 * ReverseGroup supplies the enumeration around each change and marks the object dirty only if a
 * change was made.
 */
#include "CanFileManager/DesignObjectsReverse.h"

#include <algorithm>
#include <functional>

namespace ShapeListObjects {

// With 8 points in groups of 3, points 0-2 go to side 0, 3-5 to side 1, and 6-7 to side 0 again at
// positions 3 and 4. The group must not be 0, as it is a divisor.
std::vector<SideAssignment> AssignColumnSides(uint64_t count, uint64_t group)
{
    std::vector<SideAssignment> out;
    out.reserve(size_t(count));
    uint64_t filled[2] = {0, 0};
    for (uint64_t i = 0; i < count; ++i) {
        const int side = int((i / group) % 2);
        out.push_back({i, side, filled[side]++});
    }
    return out;
}

ColumnSides ExtractColumnSides(const PointI* points, PointTypeView types, uint64_t count, bool trim)
{
    ColumnSides sides;
    if (count == 0 || !points || types.empty())
        return sides;
    // The first point's type decides the form of the whole column; an unknown type gives two empty
    // rails.
    const int32_t t0 = types[0];
    uint64_t group = 0;
    if (IsBezierFamily(t0))
        group = 3;
    else if (t0 == 0 || t0 == 1)
        group = 1;
    else
        return sides;
    for (const auto& a : AssignColumnSides(count, group)) {
        ColumnSide& side = a.side == 0 ? sides.first : sides.second;
        side.push_back({points[a.index], ECurvePointType(types[size_t(a.index)])});
    }
    if (group == 3) {
        sides.curveType = ECurveType::BezierCurve;
        // A rail of two triples has six entries and keeps four: node, handle, handle, node.
        // Emptiness is tested before each removal because a rail may hold fewer than two entries.
        if (trim)
            for (ColumnSide* side : {&sides.first, &sides.second}) {
                if (!side->empty())
                    side->erase(side->begin());
                if (!side->empty())
                    side->pop_back();
            }
    }
    return sides;
}

ColumnSides ExtractColumnSides(const MyObjPtsWithCorners& store, bool trim)
{
    // Types are read at every point index, so a store with fewer types than points is refused.
    if (store.points.empty() || store.types.size() < store.points.size())
        return {};
    return ExtractColumnSides(store.points.data(), store.types.data(), store.points.size(), trim);
}

ColumnSides ExtractColumnSides(const EnumData& group, bool trim)
{
    if (!group.points || group.Types().empty() || group.count == 0)
        return {};
    return ExtractColumnSides(group.points, group.Types(), group.count, trim);
}

// The sides must be untrimmed, since trimming shifts the positions and would put handles where
// nodes belong.
void UnextractColumnSides(EnumData& group, const ColumnSides& sides)
{
    if (!group.points || group.Types().empty() || group.count == 0)
        return;
    // The grouping is settled before the loop because the loop overwrites the types it is taken
    // from.
    const int32_t t0 = group.Types()[0];
    uint64_t g = 0;
    if (IsBezierFamily(t0))
        g = 3;
    else if (t0 == 0 || t0 == 1)
        g = 1;
    else
        return;
    for (const auto& a : AssignColumnSides(group.count, g)) {
        const ColumnSide& side = a.side == 0 ? sides.first : sides.second;
        if (a.position >= side.size())
            continue; // sides of another column: leave the point
        const ColumnSideEntry& e = side[size_t(a.position)];
        group.points[a.index] = e.point;
        if (group.curveTypes)
            group.curveTypes[a.index] = e.type;
        else
            group.intTypes[a.index] = int32_t(e.type);
    }
}

namespace {

bool Usable(const std::string& name, const char* wanted, const EnumData& d)
{
    return name == wanted && d.points && !d.Types().empty() && d.count > 0;
}

// The callback answers true only after a change, which tells the enumeration that the points were
// altered. A change function that returns false must leave the group untouched.
bool ReverseGroup(MyObject& object, const char* groupName, const std::function<bool(EnumData&)>& change)
{
    bool changed = false;
    object.EnumPointData(
        [&](const std::string& g, EnumData& d, const MyObject*) {
            if (!Usable(g, groupName, d) || !change(d))
                return false;
            changed = true;
            return true;
        },
        groupName, EnumPointParameters());
    if (changed)
        object.SetDirty(true);
    return changed;
}

} // namespace

// Rails are reversed separately, so points stay on their side: P0 P1 P2 P3 P4 P5 with alternating
// rails becomes P4 P5 P2 P3 P0 P1.
bool ReverseColumnEndToEnd(MyObject& object)
{
    return ReverseGroup(object, "column", [](EnumData& d) {
        ColumnSides sides = ExtractColumnSides(d, false);
        if (sides.first.empty() && sides.second.empty())
            return false;
        // Reversing the entries reverses Bézier triples as units and swaps each
        // node's two handles.
        std::reverse(sides.first.begin(), sides.first.end());
        std::reverse(sides.second.begin(), sides.second.end());
        UnextractColumnSides(d, sides);
        return true;
    });
}

bool ReverseColumnSideToSide(MyObject& object)
{
    return ReverseGroup(object, "column", [](EnumData& d) {
        ColumnSides sides = ExtractColumnSides(d, false);
        if (sides.first.empty() && sides.second.empty())
            return false;
        // With rails of 3 and 2 entries the third point would find no partner and stay on its old
        // side while the others moved.
        if (sides.first.size() != sides.second.size())
            return false;
        std::swap(sides.first, sides.second);
        UnextractColumnSides(d, sides);
        return true;
    });
}

bool ReverseOutline(MyObject& object)
{
    return ReverseGroup(object, "outline", [](EnumData& d) {
        // Points and types are reversed together so that each point keeps its own type.
        std::reverse(d.points, d.points + d.count);
        if (d.curveTypes)
            std::reverse(d.curveTypes, d.curveTypes + d.count);
        else
            std::reverse(d.intTypes, d.intTypes + d.count);
        return true;
    });
}

} // namespace ShapeListObjects
