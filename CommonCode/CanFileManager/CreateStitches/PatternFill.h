#pragma once
// The pattern fill's stitching (underlay, then the rows of the fill pattern in one of
// the density modes): SFillStitch::CreateStitches sets up its frame and forwards to the
// stitching in this slot, the engine's own unless a test installs another.
// Implementations take the start point at the outline index CheckedStartIndex gives,
// never at the stored index.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"

namespace ShapeListObjects {

class SFillStitch;

class IPatternFillStitching {
public:
    virtual ~IPatternFillStitching() = default;
    // Called for a fill with an outline, inside its frame (clean, cleared, pushed).
    virtual void CreateStitches(const SFillStitch& fill, ICreateStitchesContext& ctx) = 0;
};

// The installed stitching, or the engine's own when none is installed; not owned.
IPatternFillStitching* GetPatternFillStitching();
// Null returns to the engine's own.
void SetPatternFillStitching(IPatternFillStitching* stitching);

} // namespace ShapeListObjects
