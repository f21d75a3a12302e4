#pragma once
// Folding sub-designs together: one appended to another (stitches, colour blocks,
// optionally texts, and decoration elements where both carry records of one kind),
// and a list folded into at most seven sub-designs by kind.
#include "Qh4/Emb/EmbSubDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::Qh4::StitchAlgorithms {

enum class AlignmentBehaviour { DropAlignment = 0, KeepAlignment = 1, MergeAlignment = 2 };

// Changes only `target`; no rollback when a model operation throws.
void MergeDesign(IEmbSubDesign& target, const IEmbSubDesign& source, bool mergeTexts);

// New sub-designs, in the order alignment-1, ordinary, beads, alignment-2, ribbons,
// yarns, pearls, each only when it has a stitch. Null entries are skipped.
std::vector<std::shared_ptr<IEmbSubDesign>> MergeMultipleDesigns(
    const std::vector<std::shared_ptr<IEmbSubDesign>>& designs, bool mergeTexts, bool groupByKind,
    AlignmentBehaviour alignment);

// True when folding the list by kind with the alignment merged would only copy its one
// sub-design (an embroidery sub-design of two stitches or more whose record is no
// decoration's): stitches, threads, record, type and hoop side come out the same, so a
// reader may use the sub-design as it is.
bool MergeByKindCopiesLoneDesign(const std::vector<std::shared_ptr<IEmbSubDesign>>& designs);

} // namespace QorSoftware::Qh4::StitchAlgorithms
