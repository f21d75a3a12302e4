/*
 * Estimates the memory one stitch-edit snapshot holds by adding its stitches, threads and
 * visibility entries to the size of the design object; a missing sub-design adds nothing.
 */
#include "EmbroideryEditing/EditUndoRedoStack.h"

namespace QorSoftware::EmbroideryEditing {

size_t SnapshotTraits<StitchEditing::CZudizoRuzodeDesign>::Bytes(const StitchEditing::CZudizoRuzodeDesign& design)
{
    size_t bytes = sizeof(StitchEditing::CZudizoRuzodeDesign);
    if (design.subDesign)
        bytes += design.subDesign->GetStitchCount() * sizeof(Qh4::CEmbStitch) +
                 design.subDesign->GetColourCount() * sizeof(Qh4::CEmbThread);
    return bytes + design.colourVisibility.size();
}

} // namespace QorSoftware::EmbroideryEditing
