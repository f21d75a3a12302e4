#pragma once
// Appliqué pieces sewn in front of a stitch-editor design's stitches: the composite
// area of the object model breaks into the placement, tack-down and fabric steps of
// the chosen method, stitched behind one colour change. Also borders sewn after the
// stitches, and pieces recorded as appliqué command stitches carrying their outline.
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObject.h"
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

// The piece followed by a copy of `base` (left unchanged); `method` zero-based.
std::unique_ptr<Qh4::IEmbSubDesign> CreateAppliqueDesign(const Qh4::IEmbSubDesign& base,
                                                         const std::vector<CommonTypes::PointI>& points,
                                                         const std::vector<int32_t>& kinds,
                                                         const std::vector<int32_t>& pieceSizes,
                                                         const Qh4::CEmbThread& thread, int method, int pieceMargin,
                                                         bool matchPlacementLine,
                                                         const ShapeListObjects::SRunningStitch& running,
                                                         const ShapeListObjects::SDoubleStitch& doubleStitch,
                                                         const std::shared_ptr<const Qh4::AppliqueData>& fabric);
std::unique_ptr<Qh4::IEmbSubDesign> CreateAppliqueDesign(const Qh4::IEmbSubDesign& base,
                                                         const std::vector<CommonTypes::PointI>& points,
                                                         const std::vector<int32_t>& kinds,
                                                         const Qh4::CEmbThread& thread, int method, int pieceMargin,
                                                         bool matchPlacementLine,
                                                         const ShapeListObjects::SRunningStitch& running,
                                                         const ShapeListObjects::SDoubleStitch& doubleStitch,
                                                         const std::shared_ptr<const Qh4::AppliqueData>& fabric);

// A line of the settings' type (running, triple, motif or satin) in its own colour after
// the stitches; false (nothing changed) for any other type or kinds not one per point.
bool AddBorder(CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& points,
               const std::vector<int32_t>& kinds, const Qh4::CEmbThread& thread,
               const ShapeListObjects::MyObject& lineSettings);

// ---- pieces recorded as appliqué command stitches ---------------------------

bool HasApplique(const CZudizoRuzodeDesign& design);
// A private copy; none without appliqué data. The stitch type is not looked at.
std::shared_ptr<Qh4::AppliqueData> GetAppliqueData(const Qh4::CEmbStitch& stitch);
// Appends the outline (shape 0), rounded; points that are not finite are skipped.
bool GetAppliqueOutlinePoints(const std::shared_ptr<const Qh4::AppliqueData>& fabric,
                              std::vector<CommonTypes::PointI>& points, std::vector<int32_t>& kinds);
// Of the outline drawn as a curve.
bool GetAppliqueBounds(const Qh4::CEmbStitch& stitch, CommonTypes::RectI& rect);

// Inserts a copy of `stitch` after the stitch at `index`, where it takes that stitch's
// position (the caller's stitch is changed too), every other piece deselected. False
// (nothing changed) without a sub-design or for an index past the last stitch.
bool CreateAppliqueAfterIndex(CZudizoRuzodeDesign& design, Qh4::CEmbStitch& stitch, uint32_t index);
// A new selected piece of the outline (at least 3 points, one kind each), stored with a
// positive area whichever way it was drawn.
bool CreateAppliqueAfterIndex(CZudizoRuzodeDesign& design, uint32_t index,
                              const std::vector<CommonTypes::PointI>& points, const std::vector<int32_t>& kinds);
// The hole is stored running against the selected piece's outline.
void CreateHoleForSelectedApplique(CZudizoRuzodeDesign& design, const std::vector<CommonTypes::PointI>& points,
                                   const std::vector<int32_t>& kinds);

} // namespace QorSoftware::StitchEditing
