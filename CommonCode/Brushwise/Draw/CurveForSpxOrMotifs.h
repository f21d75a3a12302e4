#pragma once
// The one open line a machine stitch pattern or a motif is made from: found in a
// drawing, flattened into integer document points with corner flags, turned left to
// right, and offered rotated to its start height or closed with a corner.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::Brushwise {

class CNode;

enum class EQorCurveForSpxOrMotifsStrategy : std::int32_t {
    // The first selected path in pre-order, else the first path of any kind.
    SelectedElseFirst = 0,
};

enum class EQorCurveForSpxOrMotifsError : std::int32_t { NoPath = 0, NotSingleCurve = 1 };

struct QorCurveForSpxOrMotifsResult {
    std::vector<CommonTypes::PointI> points; // document units, after the node's CTM
    std::vector<std::int32_t> cornerFlags;   // 1 corner, 0 smooth
    optional<EQorCurveForSpxOrMotifsError> error;

    // The line turned about its first point so that its last point lies at the first
    // point's height, to the right; none for fewer than two points or equal heights.
    optional<std::vector<CommonTypes::PointI>> RotatedCurvePointsIfNeeded() const;
    // The line closed at its start height with an added corner (the last point made a
    // corner too); none for fewer than two points.
    optional<std::pair<std::vector<CommonTypes::PointI>, std::vector<std::int32_t>>>
    StitchAddedCurveCornerPointsIfNeeded() const;
};

// Searched from the start node in pre-order. NoPath for no start node, another
// strategy, no path, or a line reaching past kPixelCoordinateLimit (its pixels would be
// unbounded); NotSingleCurve when the first path found holds another number of curves
// than one. The drawing is not changed. (A document's form: NodeOrDocument.h.)
QorCurveForSpxOrMotifsResult ExtractQorCurveForSpxOrMotifs(const CNode* start,
                                                           EQorCurveForSpxOrMotifsStrategy strategy,
                                                           bool leftToRight, int maxEndHeightDifference);

// Either plain is engaged, or rotated and cornerAdded are.
struct RunningStitchBreakup {
    optional<std::vector<CommonTypes::PointI>> plain;
    optional<std::vector<CommonTypes::PointI>> rotated;
    optional<std::vector<CommonTypes::PointI>> cornerAdded;
};

// Running stitches of the rotated and the corner-added forms when both exist, else of
// the line as it is.
RunningStitchBreakup Breakup(const QorCurveForSpxOrMotifsResult& result, std::uint32_t step);

} // namespace QorSoftware::Brushwise
