/*
 * Turns the mouse positions of a stroke into one curve on a path. The positions are checked and
 * rounded to pixels, then take one of three ways: joined into a pixel line and cut into straight
 * pieces, joined and fitted within a tolerance, or used as they are. Each way leaves a list of
 * points with a parallel list of corner flags of the same length. The path is touched in the last
 * step alone, so a refused stroke leaves it unchanged.
 */
#include "Brushwise/Draw/FreehandCurves.h"

#include "Brushwise/Draw/HitTest.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/Optional.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/OptimizeControlPoint.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cstdlib>

namespace QorSoftware::Brushwise {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

struct FitTolerances {
    double largest;
    double average;
};

optional<FitTolerances> TolerancesOfFit(EQorCurveFit fit)
{
    switch (fit) {
    case EQorCurveFit::Fine:
        return FitTolerances{2.0, 1.0};
    case EQorCurveFit::Medium:
        return FitTolerances{6.0, 1.5};
    case EQorCurveFit::Coarse:
        return FitTolerances{8.0, 3.0};
    case EQorCurveFit::Coarsest:
        return FitTolerances{15.0, 6.0};
    }
    // Reached by a value outside the enum, which a cast from an integer can produce; the caller
    // then skips the fitting.
    return nullopt;
}

// Gaps up to this many pixels between corners keep only their ends; longer ones get a
// point every tenth of the gap or so.
constexpr std::int64_t kStraightPieceLargestGap = 9;

// Corner pixels of the line and, between them, evenly spread pixels; repeats dropped.
std::vector<PointI> StraightPiecesOfPixelLine(const std::vector<PointI>& line)
{
    const int n = static_cast<int>(line.size());
    std::vector<int> flags(line.size(), 0);
    Maths::FindCornersOnPixelLine(line.data(), n, flags.data());
    // Both ends count as corners so that the pieces cover the whole stroke. The line must not be
    // empty here, which the caller checks.
    flags.front() = 1;
    flags.back() = 1;
    std::vector<std::int64_t> corners;
    for (int i = 0; i < n; ++i)
        if (flags[static_cast<std::size_t>(i)])
            corners.push_back(i);
    std::vector<PointI> out;
    // A line of one pixel has the same element as front and back, hence one corner and no piece.
    if (corners.size() < 2)
        return out;
    const auto take = [&](std::int64_t index) {
        const PointI p = line[static_cast<std::size_t>(index)];
        // Each piece begins at the corner where the last one ended, so that pixel would otherwise
        // appear twice.
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    };
    for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
        const std::int64_t a = corners[c], b = corners[c + 1], g = b - a;
        if (g <= kStraightPieceLargestGap) {
            take(a);
            take(b);
            continue;
        }
        // The gap divided by ten, rounded up, so no step is longer than ten pixels. A gap of 25
        // gives s = 3 and the offsets 0, 8, 16 and 25; a gap of 10 gives s = 1 and just its ends.
        const std::int64_t s = (g + 9) / 10;
        for (std::int64_t j = 0; j <= s; ++j)
            take(a + static_cast<std::int64_t>(static_cast<double>(j) * static_cast<double>(g) /
                                               static_cast<double>(s)));
    }
    return out;
}

} // namespace

std::vector<PointI> JoinIntoPixelLine(const std::vector<PointI>& points)
{
    std::vector<PointI> line;
    if (points.size() < 2)
        return line;
    // Counted first: the points may lie far apart.
    std::int64_t total = 1;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // A run takes as many steps as its longer axis: from (0, 0) to (5, 2) adds 5. The
        // coordinates are widened before subtracting, since the difference of two ints can
        // overflow.
        total += std::max(std::llabs(std::int64_t(points[i + 1].x) - points[i].x),
                          std::llabs(std::int64_t(points[i + 1].y) - points[i].y));
        if (total > kFreehandLargestPixelCount)
            return line;
    }
    line.reserve(static_cast<std::size_t>(total));
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        Maths::WalkPointsInLine(points[i], points[i + 1], [&](PointI p) {
            // Neighbouring runs share an end point, which is kept once.
            if (line.empty() || !(line.back() == p))
                line.push_back(p);
        });
    return line;
}

bool AddCurveFromMousePointsWithSmoothing(CQorCurvePath& path, const std::vector<PointF>& mousePoints,
                                          EQorCurveFit fit, EAddCurveStraightLineMethod method)
{
    if (mousePoints.empty())
        return false;
    std::vector<PointI> points;
    points.reserve(mousePoints.size());
    for (const PointF p : mousePoints) {
        // Must come before the rounding: a NaN or a huge value has no defined conversion to an
        // integer.
        if (!WithinPixelCoordinateLimit(p))
            return false;
        points.push_back({Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)});
    }
    std::vector<int> flags;
    const optional<FitTolerances> tolerances = TolerancesOfFit(fit);
    if (method == EAddCurveStraightLineMethod::StraightPieces) {
        const std::vector<PointI> line = JoinIntoPixelLine(points);
        if (line.empty())
            return false;
        points = StraightPiecesOfPixelLine(line);
        if (points.empty())
            return false;
        // A corner at every point keeps the curve from being smoothed across the pieces.
        flags.assign(points.size(), 1);
    } else if (tolerances) {
        points = JoinIntoPixelLine(points);
        flags.assign(points.size(), 0);
        // An empty pixel line skips the fit and is refused by the size check further down.
        if (!points.empty()) {
            const int n = static_cast<int>(points.size());
            Maths::FindCornersOnPixelLine(points.data(), n, flags.data());
            Maths::COptimizeControlPoint optimizer;
            optimizer.m_numberOfPoints = n;
            optimizer.m_pixelLine = points.data();
            optimizer.m_cornerFlags = flags.data();
            optimizer.m_maximumError = tolerances->largest;
            optimizer.m_averageError = tolerances->average;
            // The points and flags serve as both input and output: the control points overwrite
            // the front of the pixel line, and the result is their number.
            const int k = optimizer.GetOptimizedControlPoints(points.data(), flags.data());
            // The clamp keeps an unexpected count from growing the list or, if negative, turning
            // into a huge size.
            points.resize(static_cast<std::size_t>(std::clamp(k, 0, n)));
            flags.resize(points.size());
        }
    } else {
        flags.assign(points.size(), 0);
    }
    // Catches what is left of a click without movement, in whichever way the points were made.
    if (points.size() < 2 || (points.size() == 2 && points[0] == points[1]))
        return false;
    path.AddCurve(points.data(), flags.data(), points.size());
    return true;
}

} // namespace QorSoftware::Brushwise
