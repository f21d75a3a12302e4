#pragma once
// The area, fill and satin objects that code of this core builds without owning their
// classes: legacy conversions make satin columns, the cutwork export makes areas.
// This module's own factory is installed from the start; without a factory every
// request answers null and callers give null or nothing in turn.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;

class IAreaObjectsFactory {
public:
    virtual ~IAreaObjectsFactory() = default;
    // A dirty satin column (type 29) over the typed points, with the density data of
    // the single density, the compensation and the pattern number.
    virtual std::unique_ptr<MyObject> MakeContinuousSatin(const PointI* points, const int32_t* types, uint32_t count,
                                                          uint32_t density, uint32_t compensation,
                                                          uint32_t patternNumber) = 0;
    // A dirty feathered satin column (type 35); featherSide 0 both sides, 1 and 2 one.
    virtual std::unique_ptr<MyObject> MakeFeatheredSatin(const PointI* points, const int32_t* types, uint32_t count,
                                                         uint32_t density, uint32_t stitchLength,
                                                         int32_t featherSide) = 0;
    // An empty fill object (type 18); its point groups are set through ModifyPointGroup.
    virtual std::unique_ptr<MyObject> MakeFillStitch() = 0;
    // An area (type 30) that takes over both parts.
    virtual std::unique_ptr<MyObject> MakeArea(std::unique_ptr<MyObject> fill, bool hasFill,
                                               std::unique_ptr<MyObject> line, bool hasLine,
                                               bool closeStitchingLines) = 0;
    // A satin area (type 13) on the outline with the density, pattern number and
    // compensation, without direction lines; null where satin areas are not built.
    virtual std::unique_ptr<MyObject> MakeSatinArea(const PointI* /*points*/, const int32_t* /*types*/,
                                                    int32_t /*count*/, uint32_t /*density*/,
                                                    uint32_t /*patternNumber*/, uint32_t /*compensation*/)
    {
        return nullptr;
    }
};

// The factory of the objects this module holds (areas, fills, satin areas, satin
// columns and feathered satins), installed from the start.
IAreaObjectsFactory& DefaultAreaObjectsFactory();
// The default factory unless another was set; null once null was set. Not owned.
IAreaObjectsFactory* GetAreaObjectsFactory();
void SetAreaObjectsFactory(IAreaObjectsFactory* factory);

} // namespace ShapeListObjects
