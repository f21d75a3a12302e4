#include "CanFileManager/ConvertPointsTo.h"

#include "CanFileManager/ObjectViews.h"
#include "Maths/BezierCurve.h"
#include "CanFileManager/PointConversions.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ShapeListObjects {

using namespace QorSoftware::Maths;
using QorSoftware::optional;

namespace {

using Private::ToF;
using Private::ToI;

struct Collected {
    bool closed;
    std::string name;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    const MyObject* owner;
};

int Family(int32_t t) { return t == 0 || t == 1 ? 0 : IsBezierFamily(t) ? 1 : -1; }

bool IsSatinAreaOrAreaOfOne(const MyObject& object)
{
    if (object.ObjectName() == ObjectTypes::SatinArea)
        return true;
    if (object.ObjectName() == ObjectTypes::Area)
        if (const auto* area = dynamic_cast<const IAreaPartsView*>(&object))
            return area->GetFillObject() && area->GetFillObject()->ObjectName() == ObjectTypes::SatinArea;
    return false;
}

// Puts a saved start or end point back on the nearest outline point; handles lose ties.
void PlaceAgain(MyObject& object, int which, const PointI& saved)
{
    bool found = false;
    PointI best;
    bool bestIsHandle = true;
    double bestDistance = 0;
    object.EnumPointDataRO(
        [&](const std::string& g, const EnumData& d, const MyObject*) {
            if (g != "outline" || !d.points)
                return;
            const PointTypeView types = d.Types();
            for (uint32_t i = 0; i < d.count; ++i) {
                const double dx = double(d.points[i].x) - saved.x, dy = double(d.points[i].y) - saved.y;
                const double dist = std::sqrt(dx * dx + dy * dy);
                const bool handle = !types.empty() && types[i] == int32_t(ECurvePointType::BezierHandle);
                if (!found || dist < bestDistance || (dist == bestDistance && bestIsHandle && !handle)) {
                    found = true;
                    best = d.points[i];
                    bestDistance = dist;
                    bestIsHandle = handle;
                }
            }
        },
        "outline", EnumPointParameters());
    if (!found || bestIsHandle)
        return;
    CurvePointType keep;
    keep.overrideType = ECurvePointType(kKeepPointType);
    object.SetPoint(StrPointIx("startEndIndex") / which, &best, keep, EnumPointParameters());
}

} // namespace

bool VBC_ConvertLinesToQorBezierCurve(MyObject& object, const std::vector<EConvertLinesFlags>& flags)
{
    return VBC_ConvertLinesToImpl(object, ECurveType::ProgramCurve, flags);
}

bool VBC_ConvertLinesToQorCurve(MyObject& object)
{
    return VBC_ConvertLinesToImpl(object, ECurveType::BezierCurve, {EConvertLinesFlags::None});
}

bool VBC_ConvertLinesToImpl(MyObject& object, ECurveType from, const std::vector<EConvertLinesFlags>& flags)
{
    // 1. A satin area's direction lines, two end points each.
    ISatinAreaDirectionLines* satin = nullptr;
    std::vector<PointI> directionPoints;
    if (object.ObjectName() == ObjectTypes::SatinArea)
        satin = dynamic_cast<ISatinAreaDirectionLines*>(&object);
    object.EnumPointDataRO(
        [&](const std::string& g, const EnumData& d, const MyObject*) {
            if (!satin || g.rfind("directionLine", 0) != 0 || !d.points)
                return;
            directionPoints.insert(directionPoints.end(), d.points, d.points + d.count);
        },
        "directionLine", EnumPointParameters());
    if (from != ECurveType::ProgramCurve && from != ECurveType::BezierCurve)
        return false;

    // 2. The line groups of the form converted from.
    std::vector<Collected> groups;
    object.EnumPointDataRO(
        [&](const std::string& g, const EnumData& d, const MyObject* owner) {
            const PointTypeView types = d.Types();
            if ((d.type != EnumData::Type::ClosedOutline && d.type != EnumData::Type::OpenLine) || !d.points ||
                types.empty() || d.count == 0 || Family(types[0]) != int(from))
                return;
            Collected c{d.type == EnumData::Type::ClosedOutline, g, {d.points, d.points + d.count}, {}, owner};
            for (uint32_t i = 0; i < d.count; ++i)
                c.types.push_back(types[i]);
            groups.push_back(std::move(c));
        },
        nullptr, EnumPointParameters());

    const bool noSatinArea = std::find(flags.begin(), flags.end(), EConvertLinesFlags::NoSatinArea) != flags.end();
    bool result = false;
    for (const Collected& g : groups) {
        optional<PointI> saved[2];
        if (g.name == "outline")
            for (int w = 0; w < 2; ++w)
                if (const auto found = object.GetPoint(StrPointIx("startEndIndex") / w, EnumPointParameters()))
                    saved[w] = found->front().point;
        if (from == ECurveType::ProgramCurve && noSatinArea && IsSatinAreaOrAreaOfOne(object))
            continue;

        std::vector<PointI> newPoints;
        std::vector<ECurvePointType> newTypes;
        if (from == ECurveType::ProgramCurve) {
            std::vector<int32_t> corners;
            for (int32_t t : g.types)
                corners.push_back(t == 1 ? 1 : 0);
            const auto curve = CQorBezierCurve::MakeFromQorCurve(g.points.data(), corners.data(), g.points.size());
            for (const PointTriple& t : curve.Triples()) {
                newPoints.insert(newPoints.end(), {ToI(t.before), ToI(t.point), ToI(t.after)});
                newTypes.insert(newTypes.end(),
                                {ECurvePointType::BezierHandle, ECurvePointType(int32_t(t.type)),
                                 ECurvePointType::BezierHandle});
            }
        } else {
            std::vector<PointTriple> triples;
            if (g.points.size() >= 3)
                for (size_t k = 0; 3 * k + 2 < g.points.size(); ++k)
                    triples.push_back({EPointTripleType(g.types[3 * k + 1]), ToF(g.points[3 * k]),
                                       ToF(g.points[3 * k + 1]), ToF(g.points[3 * k + 2])});
            const auto [pts, cornerFlags] = CQorBezierCurve(std::move(triples)).ConvertToQorCurve(g.closed);
            newPoints = pts;
            for (int32_t f : cornerFlags)
                newTypes.push_back(f ? ECurvePointType::CornerPoint : ECurvePointType::CurvePoint);
        }
        const PointTypeView view(newTypes.data());
        if (!object.ModifyPointGroup(g.name, newPoints.data(), view, int32_t(newPoints.size()),
                                     EModifyPointGroupOperation::Replace))
            continue;
        result = true;
        for (int w = 0; w < 2; ++w)
            if (saved[w])
                PlaceAgain(object, w, *saved[w]);
        if (g.name == "outline" && satin) {
            satin->ClearDirectionLines();
            size_t accepted = 0;
            if (directionPoints.size() >= 2)
                for (size_t i = 0; i + 1 < directionPoints.size(); i += 2)
                    if (satin->AddDirectionLine(directionPoints[i], directionPoints[i + 1]))
                        ++accepted;
            if (!(accepted > 1 && 2 * accepted >= directionPoints.size()))
                if (satin->GenerateDirectionLines())
                    satin->GenerateArbitraryDirectionLine();
        }
    }
    return result;
}

bool VBC_ConvertPointsTo(PointI* points, ECurvePointType* types, uint32_t count, bool closed, uint32_t index,
                         ECurvePointType newType)
{
    if (!points || !types)
        return false;
    const uint64_t n = 3 * uint64_t(index / 3) + 1;
    if (n + 1 >= count)
        return false;
    if (newType == ECurvePointType::BezierCorner) {
        points[n - 1] = points[n];
        points[n + 1] = points[n];
        types[n] = newType;
        return true;
    }
    if (newType != ECurvePointType::BezierSmooth && newType != ECurvePointType::BezierSymmetric)
        return false;
    auto tripleAt = [&](uint64_t node) -> optional<PointTriple> {
        if (node < 1 || node + 1 >= count)
            return {};
        return PointTriple{EPointTripleType(int32_t(types[node])), ToF(points[node - 1]), ToF(points[node]),
                           ToF(points[node + 1])};
    };
    optional<PointTriple> previous = n >= 4 ? tripleAt(n - 3) : optional<PointTriple>();
    optional<PointTriple> next = tripleAt(n + 3);
    if (!previous && !next)
        return false;
    const PointF node = ToF(points[n]);
    auto substitute = [&](const PointTriple& other) {
        const PointF m{2 * node.x - other.point.x, 2 * node.y - other.point.y};
        return PointTriple{other.type, m, m, m};
    };
    if (!previous) {
        const uint64_t last = count >= 2 ? 3 * uint64_t((count - 2) / 3) + 1 : 0;
        const auto lastTriple = closed && count >= 2 ? tripleAt(last) : optional<PointTriple>();
        previous = lastTriple ? *lastTriple : substitute(*next);
    } else if (!next) {
        const auto first = closed && count >= 3 ? tripleAt(1) : optional<PointTriple>();
        next = first ? *first : substitute(*previous);
    }
    const auto [before, after] =
        DetermineQorBezierCurveInsertPositions(node, *previous, *next, EPointTripleType(int32_t(newType)));
    points[n - 1] = ToI(before);
    points[n + 1] = ToI(after);
    types[n] = newType;
    return true;
}

} // namespace ShapeListObjects
