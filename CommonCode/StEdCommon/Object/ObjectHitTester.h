#pragma once
// The nearest enumerated point of one or more recognised objects: one tester is handed
// object after object, so the best distance carries over and a later group only wins
// when strictly nearer.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/CommonTypes.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cmath>
#include <string>

namespace QorSoftware::StitchEditing::ObjectHitTest {

// Groups with this flag carry no handles to hit.
inline constexpr uint32_t kNotHitTested = 4;

class HitTester : public ShapeListObjects::MyObject::IEnumData {
public:
    HitTester(float x, float y) : m_x(x), m_y(y) {}

    bool Enum(const std::string& group, ShapeListObjects::EnumData& data, const ShapeListObjects::MyObject*) override
    {
        Add(group, data);
        return false;
    }
    void Add(const std::string& group, const ShapeListObjects::EnumData& data)
    {
        if ((data.flags & kNotHitTested) != 0 || !data.points)
            return;
        for (uint32_t i = 0; i < data.count; ++i) {
            const float dx = float(data.points[i].x) - m_x;
            const float dy = float(data.points[i].y) - m_y;
            const float d = dx * dx + dy * dy;
            if (d < m_best) {
                m_best = d;
                m_index = i;
                m_path = group;
                m_found = true;
            }
        }
    }
    float BestSquaredDistance() const { return m_best; }
    float BestDistance() const { return std::sqrt(m_best); }
    bool Found() const { return m_found; }
    // Empty until a point was found, so a miss never reads as a path.
    std::string IndexPath() const { return m_found ? m_path + "." + std::to_string(m_index) : std::string(); }

private:
    float m_x;
    float m_y;
    float m_best = 1e20f;
    uint32_t m_index = 0;
    std::string m_path;
    bool m_found = false;
};

// Handle sizes follow the view; a zoom that cannot divide them counts as 1.
inline ShapeListObjects::EnumPointParameters ZoomedParameters(float zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0)
        zoom = 1;
    return ShapeListObjects::EnumPointParameters(1.0f / zoom);
}

// Every group of the object (an empty path) or those under the path, read only.
inline void EnumInto(const ShapeListObjects::MyObject& object, HitTester& tester, const char* path,
                     const ShapeListObjects::EnumPointParameters& parameters)
{
    object.EnumPointDataRO([&tester](const std::string& group, const ShapeListObjects::EnumData& data,
                                     const ShapeListObjects::MyObject*) { tester.Add(group, data); },
                           path, parameters);
}

struct NearestPoint {
    CZudizoRuzodeDesign::canObject* object = nullptr;
    std::string path;
};

// The selected objects from the last to the first through one tester: an object is
// taken when its nearest point is strictly nearer than the limit and every earlier
// taker, so the later object wins a tie.
inline NearestPoint FindNearestSelectedPoint(CZudizoRuzodeDesign& design, CommonTypes::PointI point, float zoom,
                                             double limit)
{
    HitTester tester(float(point.x), float(point.y));
    const auto parameters = ZoomedParameters(zoom);
    NearestPoint nearest;
    for (auto it = design.canObjects.rbegin(); it != design.canObjects.rend(); ++it) {
        if (!it->selected || !it->object)
            continue;
        EnumInto(*it->object, tester, "", parameters);
        const double distance = tester.BestDistance();
        if (tester.Found() && distance < limit) {
            nearest.object = &*it;
            nearest.path = tester.IndexPath();
            limit = distance;
        }
    }
    return nearest;
}

} // namespace QorSoftware::StitchEditing::ObjectHitTest
