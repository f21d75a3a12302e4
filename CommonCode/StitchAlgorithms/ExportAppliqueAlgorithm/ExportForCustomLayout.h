#pragma once
// One 300 dpi PNG picture per appliqué piece, rendered as the fabric will look, with
// a white margin and a dark cutting line, for laying out and printing before cutting.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportAppliqueCommon.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

// 0: nothing written (no encoder, no piece, dialog cancelled, or a picture could not be
// written, which the user was told); 1: overwrite cancelled; 2: all written.
int ExportForCustomLayout(IPlatformMethods& methods, const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                          const optional<FolderAndFilename>& initial);

// Blends the 3 x 3 cutting-line stamp (premultiplied black) centred on (x, y) into
// 0xAARRGGBB pixels; cells outside the picture are skipped.
void StampCuttingLineVertex(std::vector<uint32_t>& pixels, int width, int height, int x, int y);

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
