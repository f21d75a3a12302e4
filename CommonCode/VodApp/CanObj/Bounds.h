#pragma once
// Integer bounding boxes of objects' point groups and stitches, for repainting and the
// filmstrip, and the outline bounds of list entries for the selection tracker.
#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/VodList.h"
#include "CanFileManager/MyObjectWrapper.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace QorSoftware::VodApp {

struct Bounds {
    static constexpr int32_t kResetMin = 536870911;
    static constexpr int32_t kResetMax = -536870912;

    // Empty while maxX < minX or maxY < minY. A new box is empty over the whole range,
    // so that any point, however far out, gives exactly its own box.
    int32_t minX = std::numeric_limits<int32_t>::max();
    int32_t minY = std::numeric_limits<int32_t>::max();
    int32_t maxX = std::numeric_limits<int32_t>::min();
    int32_t maxY = std::numeric_limits<int32_t>::min();
    int32_t margin = 0; // added around every processed point
    bool outlineOnly = false; // groups without the geometry flag are passed over

    // The empty box BoundObjPts starts from: ±2^29, margin 0.
    static Bounds ResetState();
    bool IsEmpty() const { return maxX < minX || maxY < minY; }

    // Widens by the point plus and minus the margin, saturated to the 32-bit range.
    int Process(const ShapeListObjects::PointI& point);
    int operator()(const ShapeListObjects::PointI& point) { return Process(point); }
    // names: NUL-terminated prefixes ended by an empty one, each a walk over the
    // groups; null takes every group once.
    void Process(const EnumPointDataHelperRO& receiver, const char* names);

    static Bounds BoundObjPts(const ShapeListObjects::MyObject& object,
                              const ShapeListObjects::EnumPointParameters& parameters, bool outlineOnly);
    static Bounds BoundObjPts(const ShapeListObjects::CShapeList& list,
                              const ShapeListObjects::EnumPointParameters& parameters, bool outlineOnly);

    // Widens by the object's stitches with the thread-effect margins of the colours in
    // force; objects are the design's in sewing order, the starting thread found there.
    void BoundStitches(const std::vector<std::shared_ptr<const ShapeListObjects::MyObject>>& objects,
                       const ShapeListObjects::MyObject& object, int angle,
                       QorSoftware::optional<float> scale = {});
    void BoundStitches(const ShapeListObjects::CShapeList::Entries& entries, const ShapeListObjects::MyObject& object,
                       int angle);
    void BoundStitches(const ShapeListObjects::CShapeList::Entries& entries, const ShapeListObjects::MyObject& object,
                       float scale, int angle);

    // Widens by (x, y) plus and minus the margin, in 64 bits.
    void ProcessWide(int64_t x, int64_t y);

private:
    void ProcessGroup(const EnumPointDataHelperRO::SomePoints& group);
    void ProcessCurve(const ShapeListObjects::PointI* points, const ShapeListObjects::ECurvePointType* types,
                      size_t count);
    void BoundStitchesFrom(const QorSoftware::optional<Qh4::CEmbThread>& startThread,
                           const ShapeListObjects::MyObject& object, int angle, QorSoftware::optional<float> scale);
};

struct OutlinePointBounds {
    bool valid = false;
    ShapeListObjects::PointI min;
    ShapeListObjects::PointI max;
};

// Nodes and drawn curves of the entries' outline groups; no margin.
OutlinePointBounds GetOutlinePointBounds(const std::vector<IVodObject<const ShapeListObjects::MyObject*>>& entries,
                                         bool selectedOnly);

} // namespace QorSoftware::VodApp
