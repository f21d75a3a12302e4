#pragma once
// The slot of the feathered satin generator: CStitchManager::FeatherContinuous forwards
// to the one installed here, by default this library's own.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>

namespace ShapeListObjects {

class IFeatherContinuous {
public:
    virtual ~IFeatherContinuous() = default;
    // Column points with their types (both sides interleaved, corner-flag or Bézier;
    // types may be null); featherType 0 feathers both sides, 1 and 2 one side.
    virtual void FeatherContinuous(ICreateStitchesContext& ctx, const QorSoftware::CommonTypes::PointI* points,
                                   const int32_t* types, int32_t count, int32_t spacing, int32_t stitchLength,
                                   int32_t featherType) = 0;
};

// The installed generator (not owned), else this library's own; null restores it.
IFeatherContinuous* GetFeatherContinuous();
void SetFeatherContinuous(IFeatherContinuous* generator);

} // namespace ShapeListObjects
