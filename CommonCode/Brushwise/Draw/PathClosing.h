#pragma once
// Whether a path is closed. Curves keep no closed flag: a closed curve repeats its
// first point (its first anchor, with the same state, for point triples) exactly.
#include "Brushwise/Draw/PathBase.h"

namespace QorSoftware::Brushwise {

// At least two points, the first equal to the last.
bool isPointCurveClosed(const CCurve<StatesCornerNonCorner>& curve);
// Whole triples, the first anchor equal to the last with the same state.
bool isQorBezierCurveClosed(const CCurve<StatesBezierPoint>& curve);
// The test of the path's first curve; false without curves or for other kinds.
bool isClosedPath(const CPathBase& path);

} // namespace QorSoftware::Brushwise
