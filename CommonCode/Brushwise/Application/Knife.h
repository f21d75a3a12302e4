#pragma once
// The knife: curves cut at a clicked point or along a dragged segment. Each curve is
// handled in its Bezier form (point triples in document coordinates) and reduced to a
// map of cut positions per cubic section; the map gives the pieces, whose cut ends are
// pulled back a unit so a gap shows. The walk writes the first piece back into its
// path and adds the others as new paths behind it.
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/Optional.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace QorSoftware::Brushwise {

using BezierCurveT = CCurve<StatesBezierPoint>;
using PointCurveT = CCurve<StatesCornerNonCorner>;

struct CutPositionOnCubicBezierSections {
    PointF position;
    float t = 0.0f; // on its section: 0 the start anchor, 1 the end anchor
};
using CutPositionList = std::vector<CutPositionOnCubicBezierSections>;
// Keyed by the section's start index 3k; only sections with a cut have an entry.
using CutPositionMap = std::map<std::uint64_t, CutPositionList>;

// Snap distance when a path's line is off, and the line cut's default tolerance.
inline constexpr float kKnifeDefaultSnap = 5.0f;

// Every point through the first two rows of m.
std::vector<PointF> TransformedPointArrayImpl(const std::vector<PointF>& points, const CMatrix3x3& m);

namespace Knife {

// The box of the cubic sections widened by 2.5 (half a new path's line); none below
// six points.
optional<RectF> GetBoundsOfQorBezierCurve(const std::vector<PointF>& points);
// The Bezier form of a corner/non-corner curve, one anchor per point; empty when it
// does not come out in whole triples.
BezierCurveT makeBezierCurveData(const std::vector<PointF>& points, const std::vector<StatesCornerNonCorner>& states);
CutPositionList collectCutPositionsForSection(const CutPositionMap& map, std::uint64_t key);
// Pieces of a Bezier curve whose points are already in document coordinates; empty
// when a section cannot be split.
std::vector<BezierCurveT> makeAllCutsOnBezierCurve(const BezierCurveT& curve, const std::vector<PointF>& points,
                                                   const CutPositionMap& map);
std::vector<PointCurveT> makeAllCutsOnPointCurve(const std::vector<PointF>& bezierPoints,
                                                 const std::vector<StatesCornerNonCorner>& states,
                                                 const CutPositionMap& map);
// A closed curve not cut at its start gets its last piece put in front of its first;
// then every cut end is pulled back.
void MergeShortenBezierCurveCutResults(std::vector<BezierCurveT>& pieces, bool closed, bool cutAtStart);
void MergeShortenPointCurveCutResults(std::vector<PointCurveT>& pieces, bool closed, bool cutAtStart);
// The end anchor with its controls moved one unit (along the larger axis) inwards.
void ShortendQorBezierCurveAtBack(BezierCurveT& curve);
void ShortendQorBezierCurveAtFront(BezierCurveT& curve);
void ShortendPointCurveAtBack(PointCurveT& curve);
void ShortendPointCurveAtFront(PointCurveT& curve);
std::vector<std::shared_ptr<CCardinalPath>>
ConvertQorBezierPathsToCardinalPaths(const std::vector<std::shared_ptr<CQorBezierPath>>& paths);

// The places of the section within the tolerance of the point, in increasing t.
CutPositionList CubicBezierLocationsWithinRange(const std::array<PointF, 4>& section, PointF point,
                                                const float& tolerance);
CutPositionMap collectAllPointCutPositions(const std::vector<PointF>& points, bool closed, PointF point,
                                           float& tolerance, float snap);
std::vector<BezierCurveT> CutQorBezierCurveByPoint(const BezierCurveT& curve, CMatrix3x3 ctm, PointF point,
                                                   float tolerance, optional<float> lineWidth);

CutPositionMap collectAllLineCutPositions(const std::vector<PointF>& points, bool closed, PointF a, PointF b,
                                          float snap);
std::vector<BezierCurveT> CutQorBezierCurveByLine(const BezierCurveT& curve, CMatrix3x3 ctm, PointF a, PointF b,
                                                  optional<float> lineWidth);

// The walks: true when any curve of any path was cut.
bool CutPathsByPointImpl(CNode& root, PointF point, float tolerance);
bool CutPathsByLineImpl(CNode& root, PointF a, PointF b);

} // namespace Knife

// The crossings of the segment with the cubic, in increasing t, each placed on the
// segment; none when it does not cross.
optional<std::vector<CutPositionOnCubicBezierSections>>
LineIntersectCubicBezierSection(const PointF& a, const PointF& b, const std::array<PointF, 4>& section);

} // namespace QorSoftware::Brushwise
