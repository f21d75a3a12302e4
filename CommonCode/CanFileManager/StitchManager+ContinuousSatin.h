#pragma once
// Continuous satin columns: the prepared two-side description, the needle-point walk
// along both sides and the column written as satin, zigzag underlay or one pass per
// colour marker.
#include "CanFileManager/ContinuousColumn.h"
#include "CanFileManager/StitchManager.h"
#include "Graphics/BWMap.h"

#include <cstdint>
#include <vector>

namespace ShapeListObjects {

// Column point k of side 1 and of side 2 form pair k; indicesN[k] is its index in lineN.
struct ContinuousColumnDesc {
    std::vector<PointI> points1;
    std::vector<PointI> points2;
    std::vector<int32_t> types1;
    std::vector<int32_t> types2;
    std::vector<int32_t> indices1;
    std::vector<int32_t> indices2;
    std::vector<PointI> line1; // 8-connected pixel line of side 1
    std::vector<PointI> line2;

    void SwapSides();
};

// Densities are clamped into [kMinColumnDensity, kMaxColumnDensity] before the walk: a
// density of 0 would place points without moving, a huge one walk a side for ever.
inline constexpr double kMinColumnDensity = 1.0;
inline constexpr double kMaxColumnDensity = 10000.0;

// The walk over an already fetched pattern repeat (null or empty: no pattern).
std::vector<PointI> ContinuousColumnNeedlePts(const ContinuousColumnDesc& desc, int32_t density,
                                              const QorSoftware::Graphics::BWMap* patternRepeat,
                                              QorSoftware::optional<uint32_t> section,
                                              const Properties::FillDensityData2* densityData, int32_t marker);

// The walk of a plain column (no pattern, section or colour markers, density from 0
// on). A column of at least four corner points at places from 0 on takes the points of
// the same shape walked before on this thread, moved along: the same points as
// ContinuousColumnNeedlePts of its description, which stays the reference.
std::vector<PointI> PlainColumnNeedlePts(const PointI* points, const int32_t* types, int32_t count, int32_t density,
                                         const Properties::FillDensityData2* densityData);

// For tests: off, every plain column is walked afresh.
void SetColumnShapeReuse(bool on);

// The column description of interleaved column points; false when the points give
// no column (no types, no points, an unknown first type, a section outside the
// column or a section side of fewer than two pixels).
bool MakeContinuousColumnDesc(const PointI* points, const int32_t* types, int32_t count,
                              QorSoftware::optional<uint32_t> section, ContinuousColumnDesc& desc);

// This library's own generator, which the slot answers when nothing is installed.
IContinuousColumn& DefaultContinuousColumn();

} // namespace ShapeListObjects
