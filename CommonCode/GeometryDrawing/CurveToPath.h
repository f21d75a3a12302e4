#pragma once
// Engine geometry as platform paths in the caller's coordinates (design units): the
// corner-flag curves of the editing model, the closed outline of a two-sided point list,
// and the hoop grid.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cstdint>

namespace QorSoftware::ObjC {

// Maths::CurveToBezierPath with the editing model's choices. A curve of points with one
// type each (0 a smooth point, any other value a corner): runs split at the corners,
// each a line or a cardinal spline through its points (a run of three points is two
// lines, or an arch with threePointCurves). closed adds the first point again as a
// corner (when the last differs) and closes the path. The fifth argument has no effect.
// No points give an empty path, one point a move only.
QorPlatform::Graphics::BezierPath DrawCurveToPath(const CommonTypes::PointI* points, const int32_t* types,
                                                  int32_t count, bool closed, bool unused, bool threePointCurves);
// The same over floating points, each rounded half away from zero first; the path ends
// before the first point that is not a finite number.
QorPlatform::Graphics::BezierPath DrawCurveToPath(const QorPlatform::Graphics::PointD* points, const int32_t* types,
                                                  int32_t count, bool closed, bool unused, bool threePointCurves);
QorPlatform::Graphics::BezierPath DrawCurveToPath(const CommonTypes::PointF* points, const int32_t* types,
                                                  int32_t count, bool closed, bool unused, bool threePointCurves);

// The closed smoothed outline of a two-sided list: even points are one side, odd points
// the other (walked backwards); an unpaired last point is dropped.
QorPlatform::Graphics::BezierPath DrawClosedCurveLgToPath(const CommonTypes::PointI* points, int32_t count);

// The hoop grid centred on the origin: lines every `spacing` units across the area, the
// centre lines thicker, and a border; widths are 0.7 screen units at the view's zoom
// `scale`. Nothing for a spacing that is not positive, not finite or below one device
// pixel of the context.
void DrawGrid(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::SizeF area, float spacing,
              float scale, QorPlatform::Graphics::Color colour);

} // namespace QorSoftware::ObjC
