#pragma once
// The appliqué piece outlines of a sub-design, grouped by appliqué stitch: as
// flattened polylines for cutting files and drawing, or as corner-flag curves.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <utility>
#include <vector>

namespace QorSoftware::Qh4::StitchAlgorithms {

using AppliquePolyline = std::vector<CommonTypes::PointF>;
using AppliqueQorCurve = std::pair<std::vector<CommonTypes::PointF>, std::vector<int>>; // points, types (1 corner)

// counts, when given, receives one entry per appliqué stitch that yielded a group.
std::vector<std::vector<AppliquePolyline>> ExtractAppliquePolylines(const IEmbSubDesign& design, bool closeLoops,
                                                                    std::vector<int>* counts);
std::vector<std::vector<AppliqueQorCurve>> ExtractAppliqueQorCurves(const IEmbSubDesign& design, bool closeLoops,
                                                                    std::vector<int>* counts);

} // namespace QorSoftware::Qh4::StitchAlgorithms
