#pragma once
// A frame glyph fitted around a design or a rectangle: its inner outline, stored as a
// leading run of jump stitches, is scaled until it encloses the design with the border
// and a margin between.
#include "Lettering/LetterLib/LetterLib.h"

#include <memory>
#include <utility>
#include <vector>

namespace LetterLib {

// Scales are brought to within this of the smallest that fits.
inline constexpr double kScaleTolerance = 0.001;
// The inner outline is resampled to points at most this far apart.
inline constexpr double kInnerBoundStep = 8.0;
// Fewer leading points than this hold no inner outline.
inline constexpr std::size_t kMinimumInnerBoundPoints = 5;
// Stitch segments are checked in this many interleaved passes.
inline constexpr int kSegmentPasses = 100;
inline constexpr double kNoFrame = -1.0;

// The closed inner outline in positive order, or empty; firstPoint gets the run's
// first point when there is an outline.
void GetShapeInnerBound(const ShapeListObjects::CShapeList& shape, std::vector<PointI>& points, PointI& firstPoint);
// The bracket (lower, upper) of the scale at which the outline, pushed out by
// margin + borderWidth / 2, holds the box; (-1, -1) for a flat outline or one that
// never holds it.
void ImproveScale1(std::pair<double, double>& bounds, const PointI* points, int count, const RectI& box,
                   double borderWidth, int margin);
// The outline scaled by s and pushed outward by g.
std::vector<PointI> OffsetPolygon(const std::vector<PointI>& points, double s, double g);
// Half the widest satin line of the frame.
double BorderHalfWidth(const ShapeListObjects::CShapeList& shape);

double CalculateShapeScale(const ShapeListObjects::CShapeList& shape, const QorSoftware::Qh4::IEmbSubDesign& design,
                           int margin);
double CalculateShapeScale(const ShapeListObjects::CShapeList& shape, const QorSoftware::CommonTypes::SizeI& size,
                           bool scaleToFit, std::vector<PointI>& innerBound);

std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>
FitShapeAroundDesignScaled(ShapeListObjects::CShapeList& shape, const RectI& box, bool flag, double scale,
                           std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>& prepDesign);
std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>
FitShapeAroundDesign(ShapeListObjects::CShapeList& shape, const QorSoftware::Qh4::IEmbSubDesign& design, bool flag,
                     int margin, std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>& prepDesign);
std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>
FitShapeAroundDesign(bool scaleToFit, ShapeListObjects::CShapeList& shape, const RectI& area, bool flag,
                     std::vector<PointI>& innerBound, std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign>& prepDesign);

} // namespace LetterLib
