#pragma once
// Conversions of the corner/non-corner path kinds into explicit Bezier geometry, and of
// cardinal paths into curve paths. Each makes a new node and leaves the source as it is.
#include "Brushwise/Draw/PathBase.h"

#include <memory>

namespace QorSoftware::Brushwise {

// Tension 0.6 (0x3F19999A) of every conversion here.
inline constexpr float kConversionTension = 0.6f;

// Each run between corners as a cardinal spline of 3(k - 1) + 1 points, joining points
// once, the run ends corners. No parent link.
std::unique_ptr<CBezierPath> ConvertCardinalToBezierPath(const CCardinalPath& source);
// Point triples of each curve; a curve whose triples do not come out whole is dropped.
// No parent link.
std::unique_ptr<CQorBezierPath> ConvertCardinalToQorBezierPath(const CCardinalPath& source);
// As above, the parent link copied, and a closed curve's smooth ends given control
// points across the seam.
std::unique_ptr<CQorBezierPath> ConvertQorCurvePathToQorBezierPath(const CQorCurvePath& source);
// The curves copied with their first and last points made corners; flags 0, no parent.
std::unique_ptr<CQorCurvePath> MakeQorCurveFromCardinalPath(const CCardinalPath& source);

// The three below take over fill, line, flags, transform, name and the parent link (the
// new node reports the source's parent until it takes the source's place).
// Each curve read as the split-up form; a curve not in that form is dropped.
std::unique_ptr<CQorBezierPath> ConvertBezierPathToQorBezierPath(const CBezierPath& source);
// Each curve of whole triples through the Bezier chain's flattened fit; other curves,
// and curves the fit gives no point for, are dropped.
std::unique_ptr<CCardinalPath> ConvertQorBezierPathToCardinal(const CQorBezierPath& source);
std::unique_ptr<CQorCurvePath> ConvertQorBezierPathToQorCurvePath(const CQorBezierPath& source);

} // namespace QorSoftware::Brushwise
