#pragma once
// Feathered satin columns: the seed of their pseudo-random sequence and the whole
// column written into a stitch-creation context.
#include "CanFileManager/FeatherContinuous.h"
#include "CanFileManager/StitchManager.h"

#include <cstdint>

namespace ShapeListObjects {

// Spacings and stitch lengths below this are taken as it: a step of 0 never advances.
inline constexpr int32_t kMinFeatherStep = 1;

// seed = count, then ((seed * 131 + x) * 131 + y) * 131 + type for every point, 64-bit
// wrapping; type 0 without types.
uint64_t FeatherSeed(const PointI* points, const int32_t* types, int32_t count);

void FeatherContinuousOutput(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                             int32_t spacing, int32_t stitchLength, int32_t featherType);

// This library's own generator, which the slot answers when nothing is installed.
IFeatherContinuous& DefaultFeatherContinuous();

} // namespace ShapeListObjects
