#pragma once
// The whole-design clean-up commands: breaking long stitches up, compensating the pull
// of zigzag columns, adding trims before jumps, removing trims and removing short
// stitches. Each works on the visible stitches only.
#include "StEdCommon/ZudizoRuzodeDesign.h"
#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitchesQh4.h"
#include "StitchFormats/ReaderChecks.h"

#include <cstddef>
#include <cstdint>

namespace QorSoftware::StitchEditing {

// A break-up that would grow the design past this many stitches leaves it unchanged.
inline constexpr size_t kMaxBrokenUpStitches = size_t(StitchFormats::kMaxStitchRecords);

// maximum in 0.1 mm; nothing is done below 1. sewnOnly leaves jumps alone.
void BreakUpStitches(CZudizoRuzodeDesign& design, int32_t maximum, bool sewnOnly);
// amount in 0.1 mm, half of it each way along every column stitch.
void CompensateStitches(CZudizoRuzodeDesign& design, int32_t amount);
// A trim before every jump that follows a sewn stitch; the number of trims added.
int32_t AutoAddTrimInDesign(CZudizoRuzodeDesign& design);
// The draw range keeps its first and last stitch.
void RemoveAllTrims(CZudizoRuzodeDesign& design);

} // namespace QorSoftware::StitchEditing

namespace QorSoftware::StEdAlgorithms {

// Sensitivity 2, 1 and any other value remove with the thresholds 120, 140 and 160.
// Scope 0 removes among the visible stitches, 1 among the selected, any other value
// nothing. The number of stitches removed; the draw range keeps its first and last stitch.
int32_t StitchOptimizerWithSensitivity(StitchEditing::CZudizoRuzodeDesign& design, int32_t sensitivity,
                                       int32_t setting, StitchAlgorithms::ProcessingScope scope);
// The same with the arguments in the order the colour-block commands use.
int32_t StitchOptimizer(StitchEditing::CZudizoRuzodeDesign& design, StitchAlgorithms::ProcessingScope scope,
                        int32_t sensitivity, int32_t setting);

} // namespace QorSoftware::StEdAlgorithms
