/*
 * Picks control points by distance, changes the type of a picked Bezier node, and finds the place
 * in a curve where a clicked point belongs. HitTesterBase::Enum is handed groups one at a time and
 * narrows its best point across them, so ResetTarget has to aim it before the first.
 * PerformPointChangeVBC runs such a tester over a clone, edits the clone and hands it over only if
 * a type or point differs. NearestPointForInsertBefore works on collected copies instead,
 * flattening their curves and mapping the nearest pixel's segment back to a point index.
 */
#include "VodApp/CanObj/HitTester.h"

#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "CanFileManager/ConvertPointsTo.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "CanFileManager/VodCurves.h"
#include "Maths/BezierChain.h"
#include "Maths/Rounding.h"

#include <cmath>
#include <vector>

namespace QorSoftware::VodApp {

using CommonTypes::PointF;
using ShapeListObjects::ECurvePointType;
using ShapeListObjects::EnumData;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

namespace {

constexpr uint32_t kHitExcludedGroupFlag = 4;
constexpr uint32_t kInsertExcludedGroupFlag = 8;

bool IsBezierFormType(int32_t t) { return ShapeListObjects::IsBezierFamily(t); }

float PointDistance(const ShapeListObjects::PointI& a, const ShapeListObjects::PointI& b)
{
    // Converted before subtracting, so that coordinates far apart cannot overflow an integer.
    const float dx = float(a.x) - float(b.x), dy = float(a.y) - float(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// Flattens each complete segment of the chain, handing every pixel with the segment number.
template <class Sink>
void FlattenChainSegments(const std::vector<PointF>& chain, const Sink& sink)
{
    if (chain.size() < 4)
        return;
    // off is the index of a segment's last point, and neighbouring segments share that point. A
    // chain of 7 points gives off 3 and 6: points 0 to 3 as segment 1 and 3 to 6 as segment 2.
    // Points left over after the last complete segment are dropped.
    for (size_t off = 3; off < chain.size(); off += 3) {
        const std::vector<PointF> segment(chain.begin() + std::ptrdiff_t(off - 3), chain.begin() + std::ptrdiff_t(off + 1));
        for (const CommonTypes::PointI& p : Maths::PolyBezierToPolyline(segment, true, false))
            sink(p, uint32_t(off / 3));
    }
}

} // namespace

bool HitTesterBase::Enum(const std::string& group, EnumData& data, const MyObject*)
{
    if (data.count == 0 || !data.points || (data.flags & kHitExcludedGroupFlag))
        return false;
    const ShapeListObjects::PointTypeView types = data.Types();
    const uint32_t n = data.count;
    const auto offer = [&](uint32_t i) {
        // With a filter set, an untyped group offers nothing, because there is no type to ask
        // about.
        if (pointFilter && (types.empty() || !pointFilter(ECurvePointType(types[i]))))
            return;
        const float dx = float(data.points[i].x) - x, dy = float(data.points[i].y) - y;
        const float d = dx * dx + dy * dy;
        // A candidate has to be closer by more than 0.01 squared, so the order in which points are
        // offered decides near-ties.
        if (hitDistanceSquared - 0.01f > d) {
            hitIndex = int32_t(i);
            hitName = group;
            hitDistanceSquared = d;
            OnBest();
        }
    };
    // The first type decides for the whole group whether it is read as handle, node, handle
    // triples.
    if (types.empty() || !IsBezierFormType(types[0])) {
        for (uint32_t i = 0; i < n; ++i)
            offer(i);
        return false;
    }
    // Nodes first, then the handles that do not lie on their node.
    for (uint32_t i = 1; i < n; i += 3)
        offer(i);
    for (uint32_t i = 0; i < n; ++i) {
        if (i % 3 == 1)
            continue;
        // In a triple, index 0 is the handle before the node and index 2 the one after it. With 6
        // points the nodes are 1 and 4; handles 0 and 2 are compared with 1, handles 3 and 5 with
        // 4. A last handle without a following node counts as not on its node.
        const bool onNode = (i % 3 == 0) ? (i + 1 < n && PointDistance(data.points[i], data.points[i + 1]) < 0.1f)
                                         : PointDistance(data.points[i], data.points[i - 1]) < 0.1f;
        if (!onNode)
            offer(i);
    }
    return false;
}

std::string HitTesterBase::IndexPath() const { return hitName + "." + std::to_string(hitIndex); }

void HitTesterBase::ResetTarget(float targetX, float targetY)
{
    x = targetX;
    y = targetY;
    // An empty name is what marks "no hit", since index 0 is also a valid point. The derived
    // class's best is not touched here; ClearDerived does that.
    hitName.clear();
    hitIndex = 0;
    hitDistanceSquared = kNoHitDistanceSquared;
}

bool VBC_IsObjectConvertibleToQorBezierCurves(const MyObject& object)
{
    if (object.ObjectName() != ObjectTypes::Area)
        return false;
    const auto* area = dynamic_cast<const ShapeListObjects::SArea*>(&object);
    return area && area->FillPart() && area->FillPart()->ObjectName() != ObjectTypes::SatinArea;
}

bool VBC_ConvertPointsTo(MyObject& object, const std::string& group, uint32_t index, ECurvePointType newType)
{
    bool changed = false;
    object.EnumPointData(
        [&](const std::string&, EnumData& d, const MyObject*) {
            if (!d.points || d.count == 0 || (!d.curveTypes && !d.intTypes))
                return false;
            // The conversion runs on local copies, so a refused or ineffective one leaves the
            // object's arrays as they were.
            const std::vector<ShapeListObjects::PointI> points(d.points, d.points + d.count);
            std::vector<ECurvePointType> types(d.count);
            for (uint32_t i = 0; i < d.count; ++i)
                types[i] = ECurvePointType(d.Types()[i]);
            const std::vector<ECurvePointType> typesBefore = types;
            std::vector<ShapeListObjects::PointI> after = points;
            if (!ShapeListObjects::VBC_ConvertPointsTo(after.data(), types.data(), d.count,
                                                       d.type == EnumData::Type::ClosedOutline, index, newType))
                return false;
            if (after == points && types == typesBefore)
                return false;
            std::copy(after.begin(), after.end(), d.points);
            // Types go back into the array the group came with; the curve types win if it has
            // both.
            for (uint32_t i = 0; i < d.count; ++i) {
                if (d.curveTypes)
                    d.curveTypes[i] = types[i];
                else
                    d.intTypes[i] = int32_t(types[i]);
            }
            changed = true;
            return true;
        },
        group.c_str(), ShapeListObjects::EnumPointParameters());
    return changed;
}

namespace {

QorSoftware::optional<ECurvePointType> TypeAtPath(const MyObject& object, const std::string& path,
                                                  const ShapeListObjects::EnumPointParameters& parameters)
{
    const auto found = object.GetPoint(path, parameters);
    if (!found)
        return {};
    // The path may yield several points; the first one with a type answers for all.
    for (const ShapeListObjects::PointAtPath& p : *found)
        if (p.type)
            return p.type;
    return {};
}

} // namespace

bool PerformPointChangeVBC_DryRun(CommonTypes::PointF click, const ShapeListObjects::MyObject& object, float viewScale,
                                  const ShapeListObjects::EnumPointParameters& parameters,
                                  ShapeListObjects::ECurvePointType wanted)
{
    // With no commitObject and empty callbacks the shared routine goes through every check and
    // edit on its clone, then discards it. The accessor refers to the caller's object, which has
    // to outlive only this call.
    const PerformPointChangeVBCObj accessor{[&object]() -> const ShapeListObjects::MyObject& { return object; }, {}};
    return PerformPointChangeVBC(click, accessor, viewScale, parameters, wanted, {}, {});
}

bool PerformPointChangeVBC(PointF click, const PerformPointChangeVBCObj& object, float viewScale,
                           const ShapeListObjects::EnumPointParameters& parameters, ECurvePointType wanted,
                           const std::function<void()>& invalidate, const std::function<void()>& changed)
{
    // Written as a negated condition so that a NaN scale is refused as well.
    if (!object.getObject || !(std::isfinite(viewScale) && viewScale > 0))
        return false;
    std::unique_ptr<MyObject> copy = object.getObject().Clone();
    if (!copy)
        return false;
    HitTester2 tester;
    tester.ResetTarget(click.x, click.y);
    tester.pointFilter = [](ECurvePointType t) { return ShapeListObjects::IsBezierNode(int32_t(t)); };
    copy->EnumPointData(tester, "", parameters);
    // The distance is in object units, and the scale turns it into view pixels. At scale 3, a node
    // 2 units away is at 6 pixels and accepted, while one 2.5 units away is at 7.5 and refused.
    if (tester.hitName.empty() || !(std::sqrt(tester.hitDistanceSquared) * viewScale <= kPointChangePixelLimit))
        return false;
    const auto notify = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    // Called while the owner still holds the old object, and again after the commit. It also runs
    // when the type then turns out not to change, so invalidate can be called without changed.
    notify(invalidate);
    const std::string path = tester.IndexPath();
    const QorSoftware::optional<ECurvePointType> oldType = TypeAtPath(*copy, path, parameters);
    if (!oldType)
        return false;
    bool changes = false;
    // VBC_ConvertPointsTo is used only for a node in the middle of a triple (index 1, 4, 7...)
    // that is to become another Bezier node type. Otherwise just the type is set through the path,
    // and reading it back shows whether it took effect.
    if (tester.hitIndex % 3 != 1 || !ShapeListObjects::IsBezierNode(int32_t(wanted))) {
        ShapeListObjects::CurvePointType type;
        type.type = wanted;
        copy->SetPoint(path, nullptr, type, parameters);
        const auto now = TypeAtPath(*copy, path, parameters);
        changes = now && *now != *oldType;
    } else {
        changes = VBC_ConvertPointsTo(*copy, tester.hitName, uint32_t(tester.hitIndex), wanted);
    }
    if (!changes)
        return false;
    // Ownership of the clone passes to the callback, so copy must not be used afterwards. The
    // notifications follow the commit so that listeners find the new object.
    if (object.commitObject)
        object.commitObject(std::move(copy));
    notify(invalidate);
    notify(changed);
    return true;
}

QorSoftware::optional<std::string> NearestPointForInsertBefore(CommonTypes::PointI click, const MyObject& object)
{
    EnumPointDataHelperRO helper;
    helper.CollectFrom(object, ShapeListObjects::EnumPointParameters());
    int32_t bestDistance = 2147483647;
    int64_t bestGroup = -1;
    uint32_t bestInsert = 0;
    const auto offer = [&](size_t group, const CommonTypes::PointI& p, uint32_t insertIndex) {
        const double dx = double(p.x) - double(click.x), dy = double(p.y) - double(click.y);
        // Distances are compared as whole units, so of pixels that round to the same distance the
        // first one offered stays.
        const int32_t d = Maths::RoundHalfAwayFromZero(std::sqrt(dx * dx + dy * dy));
        if (d < bestDistance) {
            bestDistance = d;
            bestGroup = int64_t(group);
            bestInsert = insertIndex;
        }
    };
    // A distance of 0 cannot be beaten, so later groups are skipped.
    for (size_t gi = 0; gi < helper.groups.size() && bestDistance != 0; ++gi) {
        const EnumPointDataHelperRO::SomePoints& g = *helper.groups[gi];
        const EnumData& d = g.data;
        // Groups without a type for each point are passed over, since the curve conversion reads
        // both arrays with one count.
        if ((d.flags & kInsertExcludedGroupFlag) || g.points.empty() || g.types.size() != g.points.size())
            continue;
        const bool bezierForm = IsBezierFormType(int32_t(g.types[0]));
        const int32_t count = int32_t(g.points.size());
        if (d.type == EnumData::Type::ClosedOutline || d.type == EnumData::Type::OpenLine) {
            const auto close = d.type == EnumData::Type::ClosedOutline
                                   ? ShapeListObjects::EVodCurveCloseBehaviour::CloseQorCurve
                                   : ShapeListObjects::EVodCurveCloseBehaviour::CloseBezier;
            const auto chain = ShapeListObjects::VodCurveToPolyCubicBezier(g.points.data(), g.types.data(), count, close);
            if (!chain)
                continue;
            FlattenChainSegments(*chain, [&](const CommonTypes::PointI& p, uint32_t segment) {
                // Segment k ends at node k, counted from 0, and the new point goes before that
                // node. In Bezier form this is the first handle of its triple: segment 2 gives 6,
                // ahead of handle 6 and node 7. Otherwise it is simply point 2.
                offer(gi, p, bezierForm ? segment * 3 : segment);
            });
        } else if (d.type == EnumData::Type::SatinColumn) {
            const ShapeListObjects::ColumnSides sides = ShapeListObjects::ExtractColumnSides(d, true);
            for (uint32_t s = 0; s < 2; ++s) {
                const ShapeListObjects::ColumnSide& side = s == 0 ? sides.first : sides.second;
                std::vector<PointF> chain;
                if (sides.curveType == ShapeListObjects::ECurveType::ProgramCurve) {
                    if (auto c = ShapeListObjects::VodCurveToPolyCubicBezier(d, side))
                        chain = std::move(*c);
                } else if (sides.curveType == ShapeListObjects::ECurveType::BezierCurve) {
                    // The side's points serve as the chain unchanged. For any other curve type the
                    // chain stays empty and nothing is offered.
                    for (const ShapeListObjects::ColumnSideEntry& e : side)
                        chain.push_back({float(e.point.x), float(e.point.y)});
                }
                FlattenChainSegments(chain, [&](const CommonTypes::PointI& p, uint32_t k) {
                    // The two sides alternate in the group, point by point or triple by triple.
                    // For segment 2 of the second side (k = 2, s = 1) this gives 2 * 2 + 1 = 5, or
                    // in Bezier form 12 + 3 + 1 = 16. The Bezier index is the node in the middle
                    // of the triple, not its first handle as for outlines.
                    offer(gi, p, bezierForm ? 6 * k + 3 * s + 1 : 2 * k + s);
                });
            }
        }
    }
    // No curve offered a pixel: the groups were absent, excluded, untyped or too short for a
    // segment.
    if (bestGroup < 0)
        return {};
    return helper.groups[size_t(bestGroup)]->name + "." + std::to_string(bestInsert);
}

} // namespace QorSoftware::VodApp
