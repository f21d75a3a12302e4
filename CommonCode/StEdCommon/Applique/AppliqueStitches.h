#pragma once
// Appliqué pieces sewn in front of a stitch-editor design's stitches: the composite
// area of the object model breaks into the placement, tack-down and fabric steps of
// the chosen method, stitched behind one colour change.
#include "CanFileManager/LineObjects.h"
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::StitchEditing {

// The stitches of one piece: pieceSizes[0] outline points, then one entry per hole, the
// points following each other. None when the lists are empty, the sizes are not
// positive or add up past the points, or the kinds are not one per point. `method` is
// the area's appliqué method itself (1 and up).
std::unique_ptr<Qh4::IEmbSubDesign> MakeAppliqueStitches(const Qh4::CEmbThread& thread,
                                                         const std::vector<CommonTypes::PointI>& points,
                                                         const std::vector<int32_t>& kinds,
                                                         const std::vector<int32_t>& pieceSizes,
                                                         const ShapeListObjects::SRunningStitch& running,
                                                         const ShapeListObjects::SDoubleStitch& doubleStitch,
                                                         uint8_t method, int16_t pieceMargin, bool matchPlacementLine,
                                                         const std::shared_ptr<const Qh4::AppliqueData>& fabric);

// Puts the piece in front of the design's stitches; `method` is the caller's zero-based
// choice. False (design unchanged) when nothing could be made.
bool AddAppliqueWithHoles(CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& points,
                          const std::vector<int32_t>& kinds, const std::vector<int32_t>& pieceSizes,
                          const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
                          const ShapeListObjects::SRunningStitch& running,
                          const ShapeListObjects::SDoubleStitch& doubleStitch,
                          const std::shared_ptr<const Qh4::AppliqueData>& fabric);
// One piece of all the points, without holes.
bool AddApplique(CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& points,
                 const std::vector<int32_t>& kinds, const Qh4::CEmbThread& thread, int method, int pieceMargin,
                 bool matchPlacementLine, const ShapeListObjects::SRunningStitch& running,
                 const ShapeListObjects::SDoubleStitch& doubleStitch,
                 const std::shared_ptr<const Qh4::AppliqueData>& fabric);

} // namespace QorSoftware::StitchEditing
