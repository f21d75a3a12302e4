#include "CanFileManager/MyObjectWithHoles.h"

#include "Maths/CurveToPixels.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/PolygonIntersect.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <cmath>
#include <stdexcept>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

EnumData GroupOf(MyObjPtsWithCorners& store, EnumData::Type type)
{
    EnumData d;
    d.points = store.points.data();
    d.curveTypes = store.types.size() >= store.points.size() ? store.types.data() : nullptr;
    d.count = uint32_t(store.points.size());
    d.type = type;
    d.flags = EnumData::kFlagGeometry;
    return d;
}

void Cornerize(MyObjPtsWithCorners& store, ECornerizeLastPoints cornerize)
{
    if (cornerize != ECornerizeLastPoints::No && !store.types.empty() &&
        store.types.back() == ECurvePointType::CurvePoint)
        store.types.back() = ECurvePointType::CornerPoint;
}

// Leading dots skipped, then a run of digits; false without a digit.
bool ReadNumber(const std::string& s, size_t from, int64_t& value, size_t& end)
{
    while (from < s.size() && s[from] == '.')
        ++from;
    if (from >= s.size() || s[from] < '0' || s[from] > '9')
        return false;
    value = 0;
    for (end = from; end < s.size() && s[end] >= '0' && s[end] <= '9'; ++end)
        value = std::min<int64_t>(value * 10 + (s[end] - '0'), int64_t(INT32_MAX) + 1);
    return true;
}

std::vector<int32_t> IntTypes(const MyObjPtsWithCorners& s)
{
    std::vector<int32_t> t(s.points.size(), 0);
    for (size_t i = 0; i < t.size() && i < s.types.size(); ++i)
        t[i] = int32_t(s.types[i]);
    return t;
}

} // namespace

bool EnumDataOutline(const MyObject::EnumCallback& callback, MyObjShapeWithHoles* shape, const std::string& name,
                     EnumData::Type type, const MyObject* object, ECornerizeLastPoints cornerize)
{
    if (!shape || !shape->outline)
        return false;
    Cornerize(*shape->outline, cornerize);
    EnumData d = GroupOf(*shape->outline, type);
    return callback(name, d, object);
}

bool EnumDataHole(const MyObject::EnumCallback& callback, MyObjShapeWithHoles* shape, int32_t hole,
                  const std::string& base, EnumData::Type type, const MyObject* object, ECornerizeLastPoints cornerize)
{
    if (!shape || hole < 0 || size_t(hole) >= shape->holes.size())
        return false;
    auto& store = shape->holes[size_t(hole)];
    Cornerize(store, cornerize);
    EnumData d = GroupOf(store, type);
    return callback(base + "." + std::to_string(hole), d, object);
}

bool MyObjectWithHoles::AddHole(const PointI* points, PointTypeView types, int32_t count, VerifyLevel level)
{
    if (!m_shape || count < 0 || (count > 0 && (!points || types.empty())))
        return false;
    MyObjPtsWithCorners hole;
    hole.points.assign(points, points + count);
    for (int32_t i = 0; i < count; ++i)
        hole.types.push_back(ECurvePointType(types[size_t(i)]));
    const size_t before = m_shape->holes.size();
    m_shape->holes.push_back(std::move(hole));
    if (m_shape->holes.size() != before + 1)
        return false;
    if (level != VerifyLevel::None && !VerifyShape(level)) {
        RemoveHole(uint32_t(before));
        return false;
    }
    SetDirty(true);
    return true;
}

void MyObjectWithHoles::RemoveHole(uint32_t index)
{
    if (m_shape && m_shape->RemoveHole(index))
        SetDirty(true);
}

void MyObjectWithHoles::RemoveHoles()
{
    while (m_shape && !m_shape->holes.empty()) {
        m_shape->holes.pop_back();
        SetDirty(true);
    }
}

bool MyObjectWithHoles::VerifyShape(VerifyLevel level) const
{
    if (!m_shape)
        return false;
    using namespace QorSoftware::Maths;
    if (level == VerifyLevel::BoundingRectangle) {
        // A shape without an outline has nothing for its holes to lie in.
        if (!m_shape->outline)
            return m_shape->holes.empty();
        const auto& o = m_shape->outline->points;
        const auto outer = GetBoundingRectangle(o.data(), int(o.size()));
        for (const auto& h : m_shape->holes) {
            const auto r = GetBoundingRectangle(h.points.data(), int(h.points.size()));
            if (r.left < outer.left || r.top < outer.top || r.right > outer.right || r.bottom > outer.bottom)
                return false;
        }
        return true;
    }
    if (level == VerifyLevel::Geometric) {
        if (!m_shape->outline)
            return m_shape->holes.empty();
        std::vector<std::vector<PointI>> polygons;
        for (const MyObjPtsWithCorners* s : m_shape->OutlineAndHoles()) {
            const auto types = IntTypes(*s);
            const int n = int(s->points.size());
            std::vector<PointI> poly;
            ConvertShapeToPolygon(poly, s->points.data(), types.data(), n, 15);
            polygons.push_back(std::move(poly));
        }
        const auto& outline = polygons[0];
        CPolygonIntersect outer;
        outer.SetPolygonData1(outline.data(), int(outline.size()));
        for (size_t k = 1; k < polygons.size(); ++k) {
            const auto& hole = polygons[k];
            if (hole.empty() || !CheckPointInPolygon(outline.data(), int(outline.size()), hole[0]))
                return false;
            outer.SetPolygonData2(hole.data(), int(hole.size()));
            if (outer.CheckIntersectionOnly())
                return false;
        }
        for (size_t j = 1; j < polygons.size(); ++j)
            for (size_t k = 1; k < polygons.size(); ++k) {
                if (j == k)
                    continue;
                if (CheckPointInPolygon(polygons[j].data(), int(polygons[j].size()), polygons[k][0]))
                    return false;
                if (j < k) {
                    CPolygonIntersect pair;
                    pair.SetPolygonData1(polygons[j].data(), int(polygons[j].size()));
                    pair.SetPolygonData2(polygons[k].data(), int(polygons[k].size()));
                    if (pair.CheckIntersectionOnly())
                        return false;
                }
            }
        return true;
    }
    return true;
}

void MyObjectWithHoles::EnumPointDataAsLine(const EnumCallback& callback, const char* path,
                                            const EnumPointParameters& parameters, CurveClosing closing)
{
    EnumPointDataAreaTypeCommon(callback, path, parameters, closing, ECornerizeLastPoints::No, true);
}

void MyObjectWithHoles::SetFillPoints(const PointI* points, PointTypeView types, int32_t count)
{
    if (!m_shape)
        return;
    MyObjPtsWithCorners run;
    if (count > 0) {
        if (!points || types.empty())
            throw std::out_of_range("Bad access in MyObjPtsWithCorners");
        run.points.assign(points, points + count);
        run.types.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            run.types[size_t(i)] = ECurvePointType(types[size_t(i)]);
    }
    m_shape->SetOutline(run);
}

void MyObjectWithHoles::CopyHoleData(const MyObjShapeWithHoles* source)
{
    if (!m_shape)
        return;
    m_shape->CopyHoleData(source);
    SetDirty(true);
}

void MyObjectWithHoles::SetIndex(int32_t& current, int32_t index, ESetIndexFailure failure)
{
    if (!m_shape->outline) {
        if (current != 0 && index == 0)
            current = 0;
        return;
    }
    const auto& o = *m_shape->outline;
    const int64_t n = int64_t(o.points.size());
    if (index != 0 && (index < 0 || index >= n))
        return;
    if (!o.types.empty() && size_t(index) < o.types.size() && !MayCarryStartEnd(int32_t(o.types[size_t(index)])) &&
        failure == ESetIndexFailure::Refuse)
        return;
    if (index != current) {
        current = index;
        SetDirty(true);
    }
}

void MyObjectWithHoles::SetIndex(int32_t& current, EFirstOrLastPoint which)
{
    if (!m_shape->outline || m_shape->outline->types.empty())
        return;
    const auto& o = *m_shape->outline;
    const int64_t n = int64_t(o.points.size());
    int64_t target = -1;
    const bool programCurve = n != 0 && (o.types[0] == ECurvePointType::CurvePoint ||
                                         o.types[0] == ECurvePointType::CornerPoint);
    if (which == EFirstOrLastPoint::First)
        target = programCurve ? 0 : (n >= 2 ? 1 : -1);
    else if (which == EFirstOrLastPoint::Last)
        target = programCurve ? n - 1 : (n - 2 >= 0 ? n - 2 : -1);
    if (target < 0 || target == current)
        return;
    current = int32_t(target);
    SetDirty(true);
}

void MyObjectWithHoles::SetStartIndex(int32_t index, ESetIndexFailure failure)
{
    if (m_shape)
        SetIndex(m_shape->startIndex, index, failure);
}

void MyObjectWithHoles::SetEndIndex(int32_t index, ESetIndexFailure failure)
{
    if (m_shape)
        SetIndex(m_shape->endIndex, index, failure);
}

void MyObjectWithHoles::SetStartIndex(EFirstOrLastPoint which)
{
    if (m_shape)
        SetIndex(m_shape->startIndex, which);
}

void MyObjectWithHoles::SetEndIndex(EFirstOrLastPoint which)
{
    if (m_shape)
        SetIndex(m_shape->endIndex, which);
}

int32_t MyObjectWithHoles::GetStartIndex() const { return m_shape ? m_shape->startIndex : 0; }

int32_t MyObjectWithHoles::GetEndIndex() const { return m_shape ? m_shape->endIndex : 0; }

uint32_t MyObjectWithHoles::GetCount() const
{
    return m_shape && m_shape->outline ? uint32_t(m_shape->outline->points.size()) : 0;
}

namespace {
const PointI* OutlinePoint(const MyObjShapeWithHoles* shape, int32_t index, std::string* path)
{
    if (!shape || !shape->outline || uint32_t(index) >= shape->outline->points.size())
        return nullptr;
    if (path)
        *path = (StrPointIx("outline") / index).str();
    return &shape->outline->points[size_t(index)];
}
} // namespace

const PointI* MyObjectWithHoles::GetFirstPoint(std::string* path) const
{
    return OutlinePoint(m_shape, m_shape ? m_shape->CheckedStartIndex() : 0, path);
}

const PointI* MyObjectWithHoles::GetLastPoint(std::string* path) const
{
    return OutlinePoint(m_shape, m_shape ? m_shape->CheckedEndIndex() : 0, path);
}

uint32_t MyObjectWithHoles::FindNearestPointOnOutline(const PointI& point) const
{
    if (!m_shape || !m_shape->outline || m_shape->outline->points.empty())
        return 0;
    QorSoftware::Maths::CFastPixelLookup lookup;
    lookup.SetPoints(m_shape->outline->points.data(), int(m_shape->outline->points.size()));
    return uint32_t(lookup.GetNearestPoint(point));
}

void MyObjectWithHoles::EnumPointDataAreaTypeCommon(const EnumCallback& callback, const char* path,
                                                    const EnumPointParameters& parameters, CurveClosing closing,
                                                    ECornerizeLastPoints cornerize, bool withStartEnd)
{
    const EnumData::Type type = closing == CurveClosing::Open ? EnumData::Type::OpenLine : EnumData::Type::ClosedOutline;
    const std::string p = path ? path : "";
    auto outline = [&] {
        if (EnumDataOutline(callback, m_shape, "outline", type, this, cornerize))
            SetDirty(true);
    };
    auto holes = [&] {
        bool any = false;
        for (size_t i = 0; m_shape && i < m_shape->holes.size(); ++i)
            any |= EnumDataHole(callback, m_shape, int32_t(i), "hole", type, this, cornerize);
        if (any)
            SetDirty(true);
    };
    auto markers = [&] {
        if (!withStartEnd || !m_shape || !m_shape->outline)
            return;
        const auto& o = *m_shape->outline;
        if (o.points.empty())
            return;
        const int32_t si = m_shape->CheckedStartIndex(), ei = m_shape->CheckedEndIndex();
        const double length = parameters.handleDistance[0];
        const PointI ps = o.PerpendicularAt(uint32_t(si), length);
        const PointI pe = o.PerpendicularAt(uint32_t(ei), length);
        PointI pts[2] = {{o.points[size_t(si)].x + ps.x, o.points[size_t(si)].y + ps.y},
                         {o.points[size_t(ei)].x - pe.x, o.points[size_t(ei)].y - pe.y}};
        EnumData d;
        d.points = pts;
        d.count = 2;
        d.type = EnumData::Type::SeparatePoints;
        d.flags = EnumData::kFlagAuxiliary;
        (void)callback("startEndIndex", d, this);
    };

    if (p.empty()) {
        outline();
        holes();
        markers();
    } else if (p == "outline") {
        outline();
    } else if (p == "hole") {
        holes();
    } else if (p.rfind("hole.", 0) == 0) {
        int64_t h = 0;
        size_t end = 0;
        if (ReadNumber(p, 5, h, end) && h <= INT32_MAX &&
            EnumDataHole(callback, m_shape, int32_t(h), "hole", type, this, cornerize))
            SetDirty(true);
    } else if (p == "startEndIndex") {
        markers();
    }
}

bool MyObjectWithHoles::SetPointAreaTypeCommon(const StrPointIx& path, const PointI* point,
                                               const CurvePointType& type, bool allowStartEnd, ECornerizeLastPoints)
{
    const std::string& p = path.str();
    if (p.empty())
        return false;
    const int32_t t = type.Effective();
    if (p.rfind("outline.", 0) == 0) {
        if (m_shape && m_shape->outline && SetPointFn_Outline(m_shape->outline.get(), p.substr(8), point, t)) {
            SetDirty(true);
            return true;
        }
        return false;
    }
    if (p.rfind("hole.", 0) == 0) {
        int64_t h = 0;
        size_t end = 0;
        if (!ReadNumber(p, 5, h, end) || !m_shape || h >= int64_t(m_shape->holes.size()))
            return false;
        if (SetPointFn_Outline(&m_shape->holes[size_t(h)], p.substr(end), point, t)) {
            SetDirty(true);
            return true;
        }
        return false;
    }
    if (allowStartEnd && p.rfind("startEndIndex.", 0) == 0)
        return SetPointAreaTypeCommon_StartEndIndex(path, point, "startEndIndex.", m_shape, this).first;
    return false;
}

std::pair<bool, bool> SetPointAreaTypeCommon_StartEndIndex(const StrPointIx& path, const PointI* point,
                                                           const std::string& prefix, MyObjShapeWithHoles* shape,
                                                           MyObjectWithHoles* object)
{
    if (!point || !shape || !shape->outline || !object)
        return {false, true};
    const std::string& p = path.str();
    if (p.size() <= prefix.size())
        return {false, true};
    const char which = p[prefix.size()];
    if (which != '0' && which != '1')
        return {false, true};
    const auto& o = *shape->outline;
    int32_t& current = which == '0' ? shape->startIndex : shape->endIndex;
    int32_t best = current;
    double bestDistance = 1e100;
    for (size_t i = 0; i < o.points.size(); ++i) {
        if (i < o.types.size() && !MayCarryStartEnd(int32_t(o.types[i])))
            continue;
        const double dx = double(o.points[i].x) - point->x, dy = double(o.points[i].y) - point->y;
        const double d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = int32_t(i);
        }
    }
    if (best == current)
        return {false, true};
    object->SetDirty(true);
    if (which == '0')
        object->SetStartIndex(best, ESetIndexFailure::Refuse);
    else
        object->SetEndIndex(best, ESetIndexFailure::Refuse);
    return {true, true};
}

RotationNodeHandler::RotationNodeHandler(MyObjectWithHoles& object, std::string name, const float radii[2],
                                         GetAngle getAngle, SetAngle setAngle, uint32_t count, PointI centre)
    : m_object(object), m_getAngle(std::move(getAngle)), m_setAngle(std::move(setAngle)), m_radii{radii[0], radii[1]},
      m_name(std::move(name)), m_count(std::min<uint32_t>(count, 2)), m_centre(centre)
{
}

std::vector<PointI> RotationNodeHandler::GetPoints() const
{
    std::vector<PointI> out{m_centre};
    for (uint32_t i = 0; i < m_count; ++i) {
        const int a = m_getAngle(EWhichAngle(i));
        const double theta = a * 3.141592654 / 180.0;
        const float s = float(std::sin(theta)), c = float(std::cos(theta));
        const float r = m_radii[i];
        out.push_back({m_centre.x + RoundHalfAwayFromZero(r * c), m_centre.y + RoundHalfAwayFromZero(r * s)});
    }
    return out;
}

int RotationNodeHandler::EnumPointData(const MyObject::EnumCallback& callback, const char* group)
{
    if (group && *group && m_name != group)
        return 0;
    std::vector<PointI> pts = GetPoints();
    EnumData d;
    d.points = pts.data();
    d.count = uint32_t(pts.size());
    d.type = EnumData::Type::SeparatePoints;
    d.flags = EnumData::kFlagAuxiliary;
    (void)callback(m_name, d, &m_object);
    return 1;
}

bool RotationNodeHandler::SetPoint(const StrPointIx& path, const PointI* point)
{
    const std::string& p = path.str();
    if (!point || p.rfind(m_name + ".", 0) != 0 || m_count == 0xFFFFFFFFu)
        return false;
    for (uint32_t i = 0; i <= m_count; ++i) {
        if ((StrPointIx(m_name) / int64_t(i)).str() != p)
            continue;
        if (i >= 1) {
            const double a = std::atan2(double(point->y) - m_centre.y, double(point->x) - m_centre.x) * 180.0 /
                             3.141592654;
            m_setAngle(RoundHalfAwayFromZero(a), EWhichAngle(i - 1));
            m_object.SetDirty(true);
        }
        return true;
    }
    return false;
}

std::unique_ptr<IAdvancedEditHandlesBase> MakeRotationNodeHandler(MyObjectWithHoles& object, std::string name,
                                                                  const float radii[2],
                                                                  RotationNodeHandler::GetAngle getAngle,
                                                                  RotationNodeHandler::SetAngle setAngle,
                                                                  uint32_t count, PointI centre)
{
    return std::make_unique<RotationNodeHandler>(object, std::move(name), radii, std::move(getAngle),
                                                 std::move(setAngle), count, centre);
}

} // namespace ShapeListObjects
