#pragma once
// Picking one appliqué piece (an appliqué command stitch carrying its outline and
// fabric) and changing it: clicking, stepping with wrap-round, deleting, editing the
// points of its outline and holes, replacing its data, moving and turning its fabric;
// and finding the pieces of designs that carry only plain stitches.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/AppliqueData.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::StitchEditing {

// (shape index, point index): shape 0 the outline, then the holes.
using AppliquePointAddress = std::pair<int32_t, int32_t>;

// The limit with which insertion and deletion look for the nearest point.
inline constexpr double kUnlimitedAppliquePointDistance = 8.988465674311579e307;
// How far from a piece (0.1 mm) a click still hits it.
inline constexpr float kAppliqueHitTolerance = 5.0f;

bool IsAppliqueSelected(const CZudizoRuzodeDesign& design);
// A private copy of the first selected piece's data, visible or not.
std::shared_ptr<Qh4::AppliqueData> GetSelectedAppliqueData(const CZudizoRuzodeDesign& design);
bool GetSelectedAppliqueBounds(const CZudizoRuzodeDesign& design, CommonTypes::RectI& rect);
// Leaves the iterator on the first selected piece; false leaves it past the end.
bool LocateSelectedApplique(StEdAlgorithms::StitchIterator& it);
void DeselectAppliquePiece(CZudizoRuzodeDesign& design);
void DeselectNonAppliqueStitches(CZudizoRuzodeDesign& design);
// The visible pieces in sewing order; selected is the last selected of them, or -1.
bool FindVisibleAppliqueLocations(const CZudizoRuzodeDesign& design, std::vector<uint32_t>& locations,
                                  int64_t& selected);

// False only when the piece cannot be hit: the point lies farther than the tolerance
// outside its control points' box grown by the box's own size (a curve through the
// points never leaves that). Saves flattening the pieces a click is far from.
bool AppliquePieceMayBeHit(const Qh4::AppliqueData& piece, float x, float y, float tolerance);

// The piece sewn last under the point; a miss leaves none selected.
void SelectAppliquePiece(CZudizoRuzodeDesign& design, CommonTypes::PointI point);
void SelectNextAppliquePiece(CZudizoRuzodeDesign& design);
void SelectPreviousAppliquePiece(CZudizoRuzodeDesign& design);
// Only a visible selected piece goes.
void DeleteSelectedAppliquePiece(CZudizoRuzodeDesign& design);

// The first point strictly nearer than the limit.
bool GetNearestPointOfSelectedApplique(const CZudizoRuzodeDesign& design, CommonTypes::PointI point, double limit,
                                       AppliquePointAddress& address);
// Moving either end of a shape carries the other end along as a corner.
void EditSelectedAppliquePoint(CZudizoRuzodeDesign& design, AppliquePointAddress address,
                               CommonTypes::PointI offset, bool corner);
void InsertSelectedAppliquePoint(CZudizoRuzodeDesign& design, CommonTypes::PointI point, bool corner);
// A hole of fewer than 5 points goes whole; an outline keeps at least 4 points.
void DeleteSelectedAppliquePoint(CZudizoRuzodeDesign& design, CommonTypes::PointI point);
void SetSelectedAppliqueData(CZudizoRuzodeDesign& design, const Qh4::AppliqueData& data);

void MoveSelectedAppliqueFabric(CZudizoRuzodeDesign& design, CommonTypes::PointF offset);
// Of a fabric-texture piece (type 0) only.
bool GetSelectedAppliqueTilingPoint(const CZudizoRuzodeDesign& design, CommonTypes::PointF& point);
bool GetSelectedAppliqueRotationAngle(const CZudizoRuzodeDesign& design, uint16_t& angle);
// Tenths of a degree; the result lies between 1 and 3600 (a whole turn stays 3600).
void RotateSelectedAppliqueFabric(CZudizoRuzodeDesign& design, int16_t step);

// The pieces found in the visible stitches of a design without appliqué data; the
// outputs are cleared first. A block past the visibility list counts as visible here.
bool FindAppliquePiecesAsPolygons(const CZudizoRuzodeDesign& design, std::vector<uint64_t>& stitchIndices,
                                  std::vector<CommonTypes::PointI>& points, std::vector<int32_t>& sizes);
bool FindAppliquePiecesAsQorCurves(const CZudizoRuzodeDesign& design, std::vector<uint64_t>& stitchIndices,
                                   std::vector<CommonTypes::PointI>& points, std::vector<int32_t>& sizes,
                                   std::vector<int>& kinds);

} // namespace QorSoftware::StitchEditing
