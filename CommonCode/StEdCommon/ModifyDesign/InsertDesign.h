#pragma once
// Putting the stitches of another sub-design into the edited one, at a stitch index or
// appended, with equal threads joined where the two meet and the texts carried over.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <deque>
#include <utility>

namespace QorSoftware::StEdAlgorithms {

// True when `inserted` had stitches (the texts are merged either way). addedColourChange
// is set when a colour change had to follow the inserted stitches to give the rest of a
// split block its thread back. Throws std::out_of_range for an index past the stitch count.
bool InsertDesignAtIndex2(Qh4::IEmbSubDesign& target, std::pair<uint32_t, uint32_t>& drawRange,
                          std::deque<bool>& colourVisibility, const Qh4::IEmbSubDesign& inserted, uint32_t index,
                          bool* addedColourChange = nullptr);
// Nothing without a sub-design or for an index past the stitch count (false then).
bool InsertDesignAtIndex(StitchEditing::CZudizoRuzodeDesign& design, const Qh4::IEmbSubDesign* inserted,
                         uint32_t index, bool* addedColourChange = nullptr);
// Appends `other` whole; every stitch is then drawn and every colour shown.
void CombineDesign(StitchEditing::CZudizoRuzodeDesign& design, const Qh4::IEmbSubDesign& other, bool checkOnly);

} // namespace QorSoftware::StEdAlgorithms
