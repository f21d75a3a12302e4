#pragma once
// Sub-designs to and from the legacy stitch list of the machine formats. Stop texts,
// appliqué stitches and most colour effects do not survive the trip to the list;
// stops and trims take the position of the stitch before them.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchList/SimpleDesign.h"

namespace QorSoftware::Qh4 {

// Replaces the target's stitches, colours and texts.
void Convert_IDesignToEmbSubDesign(const IDesign& source, IEmbSubDesign& target);

// Replaces the target's stitches, colours and notes.
void Convert_EmbSubDesignToIDesign(const IEmbSubDesign& source, IDesign& target);

} // namespace QorSoftware::Qh4
