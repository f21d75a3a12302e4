#pragma once
// Showing and hiding the colour blocks of a stitch-editor design, stepping the shown
// colour, fitting the draw range to the shown colours and stepping the draw range from
// stop to stop. Only the draw range and the visibility flags change.
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace QorSoftware::StitchEditing {

using StopRange = std::pair<uint32_t, uint32_t>; // both ends inclusive

bool AreAllStitchesVisible(const CZudizoRuzodeDesign& design);
void SetDrawRangesToContainVisibleColours(CZudizoRuzodeDesign& design);
void SetDrawRangesToFitVisibleColours(CZudizoRuzodeDesign& design);
void SetAllColoursVisible(CZudizoRuzodeDesign& design);
void SetColourVisibility(CZudizoRuzodeDesign& design, uint32_t colourIndex, bool visible);
// Taken as given, whatever its length: a block past its end counts as hidden.
void SetColourVisibility(CZudizoRuzodeDesign& design, const std::deque<bool>& visibility);
bool SetColoursInRangeVisible(CZudizoRuzodeDesign& design);
// True when a hidden block with a stitch in the range was shown.
bool SetColoursInRangeVisible(CZudizoRuzodeDesign& design, std::pair<uint32_t, uint32_t> range);
void SetOneColourVisible(CZudizoRuzodeDesign& design, uint32_t colourIndex);
// The block now shown, or -1 for an empty list.
int32_t SetNextColourVisible(CZudizoRuzodeDesign& design);
int32_t SetPreviousColourVisible(CZudizoRuzodeDesign& design);
void InvertVisibleColours(CZudizoRuzodeDesign& design);

bool HasStop(const CZudizoRuzodeDesign& design);
// A stop closes a range that began after the previous stop or at the last colour change.
std::vector<StopRange> GetStopRanges(const CZudizoRuzodeDesign& design);
// False (nothing changed) when the design has no stop range.
bool SetNextStopVisible(CZudizoRuzodeDesign& design);
bool SetPreviousStopVisible(CZudizoRuzodeDesign& design);

} // namespace QorSoftware::StitchEditing
