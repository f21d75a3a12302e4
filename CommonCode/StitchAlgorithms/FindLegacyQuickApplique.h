#pragma once
// Appliqué pieces in older designs that carry no appliqué command: a closed running
// outline (the placement line) next to a stopping command (colour change, stop or
// trim) at which the machine halts so that the fabric can be laid on.
#include "Fundamentals/CommonTypes.h"
#include "Maths/ControlPointFitting.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

struct LegacyQuickAppliqueData {
    std::vector<CommonTypes::PointI> points; // the outlines, one after the other
    std::vector<uint64_t> shapeSizes;        // points per outline
    std::vector<uint64_t> stopIndices;       // the design stitch index of each outline's stopping command
    bool foundBeforeStop = false;
};

// (stitch index, colour block index counted from -1) -> whether the stitch takes part;
// an empty filter lets every stitch take part.
using LegacyAppliqueStitchFilter = std::function<bool(unsigned stitchIndex, int colourIndex)>;

using Outline = std::vector<CommonTypes::PointI>;

std::vector<LegacyQuickAppliqueData> FindAppliquePieces(const Qh4::IEmbSubDesign& design,
                                                        const LegacyAppliqueStitchFilter& filter = {});

// False with the outputs untouched when there is no piece.
bool FindAppliquePiecesAsPolygons(const Qh4::IEmbSubDesign& design, std::vector<uint64_t>& stopIndices,
                                  std::vector<CommonTypes::PointI>& points, std::vector<int32_t>& counts,
                                  const LegacyAppliqueStitchFilter& filter = {});

// The outputs are cleared first; every polygon becomes curve control points with types.
bool FindAppliquePiecesAsQorCurves(const Qh4::IEmbSubDesign& design, std::vector<uint64_t>& stopIndices,
                                   std::vector<CommonTypes::PointI>& controlPoints, std::vector<int>& pointTypes,
                                   std::vector<int32_t>& counts, const LegacyAppliqueStitchFilter& filter = {});

// The steps, open for tests.
std::vector<LegacyQuickAppliqueData> ProcessVisibleStitchGroups(const Qh4::IEmbSubDesign& design,
                                                                const LegacyAppliqueStitchFilter& filter);
void ProcessStitchGroup(const std::vector<CommonTypes::PointI>& positions, const std::vector<uint8_t>& types,
                        const std::vector<uint64_t>& stops, uint64_t firstStitchIndex,
                        std::vector<LegacyQuickAppliqueData>& pieces);
Outline FindClosedShapePrecedingStoppingCommand(size_t stopNumber, const std::vector<uint64_t>& stops,
                                                const std::vector<CommonTypes::PointI>& positions,
                                                const std::vector<uint8_t>& types);
Outline FindClosedShapeFollowingStoppingCommand(size_t stopNumber, const std::vector<uint64_t>& stops,
                                                const std::vector<CommonTypes::PointI>& positions,
                                                const std::vector<uint8_t>& types);
Outline ExtractClosedShapeWithTolerance(Outline& outline);
Outline ExtractClosedShapeWithNoTolerance(Outline& outline);
void HandleDoubleStitchAndObtainShape(Outline& outline);
bool LocateDoubleStitchRetrunPosition(const Outline& outline);
void ValidateDetectedClosedShape(Outline& outline);
bool isDetectedClosedShapeValid(const Outline& outline);
bool IsAppliqueCommandFollowing(uint64_t index, const std::vector<uint8_t>& types);
bool IsShapeDuplicateWithLastFound(const Outline& outline, bool foundBeforeStop, uint64_t stopIndex,
                                   const std::vector<LegacyQuickAppliqueData>& pieces);

} // namespace QorSoftware::StitchAlgorithms
