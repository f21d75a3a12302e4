#pragma once
// The slot of the continuous satin column generator: CStitchManager::ContinuousColumn
// forwards to the one installed here, by default this library's own.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>

namespace ShapeListObjects {

namespace Properties {
class FillDensityData2;
}

class IContinuousColumn {
public:
    virtual ~IContinuousColumn() = default;
    // Column points with their types (both sides interleaved, corner-flag or Bézier);
    // a negative density asks for the zigzag underlay.
    virtual void ContinuousColumn(ICreateStitchesContext& ctx, const QorSoftware::CommonTypes::PointI* points,
                                  const int32_t* types, int32_t count, int32_t density, int32_t pattern,
                                  QorSoftware::optional<uint32_t> section,
                                  const Properties::FillDensityData2* densityData) = 0;
};

// The installed generator (not owned), else this library's own; null restores it.
IContinuousColumn* GetContinuousColumn();
void SetContinuousColumn(IContinuousColumn* generator);

} // namespace ShapeListObjects
