#pragma once
// The control point under the pointer, the node-type change of a Bezier object, and
// where a point clicked near an outline is to be inserted.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/MyObjectWrapper.h"
#include "VodApp/VodList.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::VodApp {

// Keeps the nearest candidate point of the groups it is given. Within 0.01 (squared)
// the earlier candidate stays: the earlier object, group, and a node over its handles.
class HitTesterBase : public ShapeListObjects::MyObject::IEnumData {
public:
    static constexpr float kNoHitDistanceSquared = 1e20f;

    ~HitTesterBase() override = default;
    // Changes no points: always false.
    bool Enum(const std::string& group, ShapeListObjects::EnumData& data, const ShapeListObjects::MyObject* owner) override;
    virtual void OnBest() = 0;
    virtual void ClearDerived() = 0;
    virtual const ShapeListObjects::MyObject* HitObjectPtr() const = 0;

    // "name.index" of the best point.
    std::string IndexPath() const;
    // Aims at (x, y) with no best point yet.
    void ResetTarget(float targetX, float targetY);

    std::string hitName;
    int32_t hitIndex = 0;
    float hitDistanceSquared = kNoHitDistanceSquared;
    float x = 0, y = 0;
    // When set, only points of types it accepts are candidates (none of untyped groups).
    std::function<bool(ShapeListObjects::ECurvePointType)> pointFilter;
};

template <class T>
class HitTesterT : public HitTesterBase {
public:
    void OnBest() override { best = current; }
    T current{}; // set by the caller before each object is enumerated
    T best{};
};

class HitTester2 : public HitTesterT<std::shared_ptr<ShapeListObjects::MyObjectWrapper>> {
public:
    void ClearDerived() override { best.reset(); }
    const ShapeListObjects::MyObject* HitObjectPtr() const override { return best ? best->object.get() : nullptr; }
};

// The point tools' tester: the candidates' list entries are positions in the object list.
class HitTester : public HitTesterT<QorSoftware::optional<VodItems::iterator>> {
public:
    void ClearDerived() override { best.reset(); }
    const ShapeListObjects::MyObject* HitObjectPtr() const override { return best ? (*best)->object.get() : nullptr; }
    // No best point; the target stays.
    void clear()
    {
        hitName.clear();
        hitIndex = 0;
        hitDistanceSquared = kNoHitDistanceSquared;
        ClearDerived();
    }
};

// An area whose fill exists and is not a satin area.
bool VBC_IsObjectConvertibleToQorBezierCurves(const ShapeListObjects::MyObject& object);
// The node at index of the named groups made the new type; true when a point or type changed.
bool VBC_ConvertPointsTo(ShapeListObjects::MyObject& object, const std::string& group, uint32_t index,
                         ShapeListObjects::ECurvePointType newType);

struct PerformPointChangeVBCObj {
    std::function<const ShapeListObjects::MyObject&()> getObject;
    // Takes the changed copy; the caller records the undo step and replaces the entry's object.
    std::function<void(std::unique_ptr<ShapeListObjects::MyObject>)> commitObject;
};

// Nodes farther than this from the click, in view pixels, are not changed.
inline constexpr float kPointChangePixelLimit = 6;

// Changes the type of the Bezier node nearest the click on a copy and commits it;
// false for no node within the limit, a view scale that is not a positive number, or
// no change.
bool PerformPointChangeVBC(CommonTypes::PointF click, const PerformPointChangeVBCObj& object, float viewScale,
                           const ShapeListObjects::EnumPointParameters& parameters,
                           ShapeListObjects::ECurvePointType wanted, const std::function<void()>& invalidate,
                           const std::function<void()>& changed);

// Whether PerformPointChangeVBC would change the object at the click; nothing is stored
// or notified.
bool PerformPointChangeVBC_DryRun(CommonTypes::PointF click, const ShapeListObjects::MyObject& object, float viewScale,
                                  const ShapeListObjects::EnumPointParameters& parameters,
                                  ShapeListObjects::ECurvePointType wanted);

// The point path ("outline.6") before which a point clicked near the object's curves goes.
QorSoftware::optional<std::string> NearestPointForInsertBefore(CommonTypes::PointI click,
                                                               const ShapeListObjects::MyObject& object);

} // namespace QorSoftware::VodApp
