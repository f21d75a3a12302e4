#pragma once
// The pattern fill's stitching (underlay, then the rows of the fill pattern in one of
// the density modes) belongs to the pattern-fill subsystem above the object core:
// SFillStitch::CreateStitches sets up its frame and forwards to the implementation
// that subsystem installs here. Implementations take the start point at the outline
// index CheckedStartIndex gives, never at the stored index.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"

namespace ShapeListObjects {

class SFillStitch;

class IPatternFillStitching {
public:
    virtual ~IPatternFillStitching() = default;
    // Called for a fill with an outline, inside its frame (clean, cleared, pushed).
    virtual void CreateStitches(const SFillStitch& fill, ICreateStitchesContext& ctx) = 0;
};

// Null until the subsystem installs it; not owned.
IPatternFillStitching* GetPatternFillStitching();
void SetPatternFillStitching(IPatternFillStitching* stitching);

} // namespace ShapeListObjects
