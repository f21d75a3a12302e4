#pragma once
// The stitch generators' scratch record: what satin output carries from one stitch to
// the next. It must stay valid when zero-filled: the stitch-creation context only
// allocates it zeroed, resets it and hands it out.
#include <cstdint>

namespace ShapeListObjects {

struct CStitchManagerContext {
    static constexpr int32_t kPatternPositions = 200;

    int32_t patternPhase = 0;         // of the alternating satin patterns, 0 to 3
    int32_t patternPositionCount = 0; // stored for the last full patterned stitch
    int32_t patternPositions[kPatternPositions] = {}; // ascending pixel indices along it
    int32_t shortLengthIndex = 0;     // into the short-stitch fractions, 0 to 3
};
static_assert(sizeof(CStitchManagerContext) == 203 * sizeof(int32_t));

// Allocates a zero-filled record into the pointer; Destroy frees one (null is ignored).
void Make(CStitchManagerContext*& record);
void Destroy(CStitchManagerContext* record);

} // namespace ShapeListObjects
