#pragma once
// Curve-point arrays as drawing paths: straight lines where corners are close together,
// cardinal-spline curves through runs of smooth points, and (for the digitizer's types)
// Bezier triplets. The one walk over the points; each path type receives it through a
// CurvePathSink.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/BezierPath.h"

#include <cstdint>

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::PointI;

// How a run of three points (corner, one smooth point, corner) is drawn.
enum class ThreePointRun : uint8_t {
    Lines,  // two lines
    Spline, // the cardinal spline through the three
    Arch,   // CCardinalSpline::GetCardinalSplinePoints3Pts' arch
};

// Which floating point ends the list (the points before it are drawn).
enum class FloatPointStop : uint8_t {
    None,      // none: NaN rounds to 0, infinities saturate
    NaN,       // the first with a coordinate that is NaN
    NonFinite, // the first with a coordinate that is NaN or infinite
};

struct CurvePathOptions {
    // A closed curve whose last point differs from its first gets the first point once
    // more, as a corner, and the path is closed.
    bool closed = false;
    ThreePointRun threePointRun = ThreePointRun::Lines;
    // The digitizer's curve-point types: a first type of 2 to 5 reads the points as
    // (in, anchor, out) triplets (floats unrounded, fewer than four points refused), a
    // first type outside 0 to 5 is refused. Otherwise the first type is never examined.
    bool bezierTriplets = false;
    FloatPointStop floatStop = FloatPointStop::None;
};

// Receives the path piece by piece; coordinates are exact copies of the integer points
// and of the single-precision spline and triplet points.
class CurvePathSink {
public:
    virtual ~CurvePathSink() = default;
    virtual void MoveTo(QorPlatform::Graphics::PointD p) = 0;
    virtual void LineTo(QorPlatform::Graphics::PointD p) = 0;
    virtual void CurveTo(QorPlatform::Graphics::PointD c1, QorPlatform::Graphics::PointD c2,
                         QorPlatform::Graphics::PointD end) = 0;
    virtual void Close() = 0;
};

// types: 0 smooth, other values corners; runs split at the corners, each a line per pair
// of points or (four points and more) a cardinal spline of tension 0.6. False, with
// nothing sent, for no points or types, a count below 1, no point left before the float
// stop, or a refused first type; one point is a move only.
bool DrawCurvePoints(const PointI* points, const int32_t* types, int32_t count, const CurvePathOptions& options,
                     CurvePathSink& sink);
// Floating points are rounded half away from zero first (the integer range saturates).
bool DrawCurvePoints(const PointF* points, const int32_t* types, int32_t count, const CurvePathOptions& options,
                     CurvePathSink& sink);
bool DrawCurvePoints(const QorPlatform::Graphics::PointD* points, const int32_t* types, int32_t count,
                     const CurvePathOptions& options, CurvePathSink& sink);

// The closed outline of a two-sided list (a column's point pairs): even points are one
// side, odd points the other walked backwards, each a Lagrange curve of 20 steps per span
// sent as lines and ended at the side's last point, then closed; an unpaired last point
// is dropped. Nothing for fewer than two points; the first side alone, open, when the
// second gives no samples.
void DrawClosedCurveLgPoints(const PointI* points, int32_t count, CurvePathSink& sink);
QorPlatform::Graphics::BezierPath ClosedCurveLgToBezierPath(const PointI* points, int32_t count);

// The same as platform paths; empty where DrawCurvePoints refuses.
QorPlatform::Graphics::BezierPath CurveToBezierPath(const PointI* points, const int32_t* types, int32_t count,
                                                    const CurvePathOptions& options);
QorPlatform::Graphics::BezierPath CurveToBezierPath(const PointF* points, const int32_t* types, int32_t count,
                                                    const CurvePathOptions& options);
QorPlatform::Graphics::BezierPath CurveToBezierPath(const QorPlatform::Graphics::PointD* points,
                                                    const int32_t* types, int32_t count,
                                                    const CurvePathOptions& options);

// threePointRun draws runs of three points as splines too.
QorPlatform::Graphics::BezierPath drawCurveToPath(const PointI* points, const int32_t* types, int32_t count,
                                                  bool closed, bool threePointRun);
// The points are rounded half away from zero first; no point ends them.
QorPlatform::Graphics::BezierPath drawCurveToPath(const QorPlatform::Graphics::PointD* points, const int32_t* types,
                                                  int32_t count, bool closed, bool threePointRun);

} // namespace QorSoftware::Maths
