#pragma once
// Colour blocks of a stitch-editor design as a whole: sorting, moving a block one place,
// merging it into a neighbour, giving the visible stitches one thread, copying out the
// visible stitches and centring the design.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::StitchEditing {

// A colour change nearer than this to the stitch before it is removed when its block is
// merged; a farther one becomes a jump after a trim (0.1 mm).
inline constexpr double kMergeJoinDistance = 4.0;

void ColorSortDesign(CZudizoRuzodeDesign& design);
void CenterDesign(CZudizoRuzodeDesign& design);
// Block c changes places with c + 1 (down) or c - 1 (up); every stitch keeps its thread.
void MoveColourDown(CZudizoRuzodeDesign& design, uint32_t colourIndex);
void MoveColourUp(CZudizoRuzodeDesign& design, uint32_t colourIndex);
// The joined block keeps the next block's (or the previous block's) thread and is shown
// when either part was.
void MergeColourIntoNextColour(CZudizoRuzodeDesign& design, uint32_t colourIndex);
void MergeColourIntoPreviousColour(CZudizoRuzodeDesign& design, uint32_t colourIndex);
// Every visible run becomes one block of the thread; blocks holding hidden stitches are
// hidden. The replacement is built whole before it is swapped in.
void ChangeVisibleStitchesToOneColour(CZudizoRuzodeDesign& design, Qh4::CEmbThread thread);
// The visible plain stitches, each block opened by its thread; empty when none is shown.
std::unique_ptr<Qh4::IEmbSubDesign> MakeDesignFromVisible(const CZudizoRuzodeDesign& design);
// Thins every 1 mm cell above the target whose count the density-class markers choose
// (none: every cell); afterwards the draw range covers the whole design.
void ReduceDensity(CZudizoRuzodeDesign& design, int32_t target, std::vector<int32_t> markers);

} // namespace QorSoftware::StitchEditing
