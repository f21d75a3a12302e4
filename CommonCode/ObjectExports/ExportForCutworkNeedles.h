#pragma once
// Stitch designs that cut appliqué pieces out of the fabric with cutwork needles, one
// Qh4 or VP3 file per piece, in a folder the user chooses once.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportAppliqueCommon.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

struct CutworkDesigns {
    // False when there were pieces but no area objects or stitch pass to sew them.
    bool complete = true;
    std::vector<std::unique_ptr<Qh4::CEmbSubDesign>> designs;
};

// One centred cut design per appliqué piece with a contour, in list order: the
// piece's outline and holes as an area sewn only along its cutwork outline.
CutworkDesigns MakeCutworkDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                  EQorEAP_CutworkMethodNeedleCount method, bool leaveTabs, int tabDistance);

// 0: a file could not be saved and the user was told; 1: cancelled; 2: all saved.
int ExportForCutworkNeedles(IPlatformMethods& methods, const optional<FolderAndFilename>& initial,
                            const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                            EQorEAP_CutworkMethodNeedleCount method, bool leaveTabs, int tabDistance,
                            EQorEAP_CutworkFileFormat format);

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
