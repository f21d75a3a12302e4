#pragma once
// Cutting files (SVG, DXF or FCM) of the appliqué pieces of sub-designs: one file
// per piece, in a folder the user chooses once.
#include "Graphics/Vectors/VectorShape.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportAppliqueCommon.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

// One shape per appliqué piece, in list order, each contour as its polyline with
// its curve; only pieces and contours present in both forms.
std::vector<Graphics::VectorShape> GetShapes(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);

// 0: a file could not be written and the user was told; 1: cancelled; 2: all written.
int ExportForCutter(IPlatformMethods& methods, EQorEAP_CutterFormat format,
                    const optional<FolderAndFilename>& initial,
                    const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                    const Graphics::VectorWriteUnits& units, bool metricNames);

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
