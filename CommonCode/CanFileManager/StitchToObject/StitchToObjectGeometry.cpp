/*
 * Measures angles and distances between stitch points and reshapes point lists for the
 * stitch-to-object conversion. The signed angle at a point is built from two directions and the
 * turn between them. Curve fitting splits a polyline at its corners, rasterises each stretch
 * between them and has control points fitted to the raster, falling back to a straight line for
 * single edges and oversized stretches. The other functions score how near two rasterised lines
 * lie, promote curve points of a fill outline to corners and gather an object's points.
 */
#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"

#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/MyObject.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"

#include <cmath>

namespace QorSoftware::StitchToCan {

// Measured from the positive y axis towards positive x: a step along +x gives 90, one along -x
// gives -90 + 360 = 270. Two equal points give 0.
double Direction(const PointI& from, const PointI& to)
{
    const double dx = double(int64_t(to.x) - int64_t(from.x));
    const double dy = double(int64_t(to.y) - int64_t(from.y));
    double a = std::atan2(dx, dy) / kStitchToCanPi * 180.0;
    if (a < 0)
        a += 360.0;
    return a;
}

// A single correction is enough because the inputs are expected in [0, 360): from 350 to 10 is
// -340 and becomes 20. A difference of exactly 180 keeps its sign.
double TurnBetween(double from, double to)
{
    double r = to - from;
    if (std::fabs(r) > 180.0)
        r += r < 0 ? 360.0 : -360.0;
    return r;
}

// With a (0, 0), b (0, 10) and c (10, 10) the directions are about 180 and 90, so the result is
// about -90.
double GetAngle(const PointI& a, const PointI& b, const PointI& c)
{
    return TurnBetween(Direction(b, a), Direction(b, c));
}

double GetDistancePointToLine(const PointI& point, const PointI& a, const PointI& b)
{
    const double px = point.x, py = point.y;
    const double ax = a.x, ay = a.y;
    const double dx = double(b.x) - ax, dy = double(b.y) - ay;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0)
        return std::hypot(px - ax, py - ay);
    // w is the place of the projection along the segment, 0 at a and 1 at b; below 0 the foot
    // stays at a. For a (0, 0), b (10, 0) and the point (13, 4), w is 1.3, the foot is b and the
    // distance 5.
    const double w = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
    double fx = ax, fy = ay;
    if (w > 1) {
        fx = b.x;
        fy = b.y;
    } else if (w >= 0) {
        fx = ax + w * dx;
        fy = ay + w * dy;
    }
    return std::hypot(px - fx, py - fy);
}

namespace {

// A point whose inner angle is at most this is a corner of the fitted curve.
constexpr double kCornerAngle = 100.0;
// A stretch between corners longer than this many raster points is no design's
// geometry: it stays a straight corner-to-corner line instead of being rasterised.
constexpr int64_t kMaxChainPixels = int64_t(1) << 21;
// Nor is a stretch whose stitches are on average longer than this (eight times the
// longest a machine sews): the fitting's work grows with the raster points, and the
// points of a few such stitches would take it minutes.
constexpr int64_t kMaxChainPixelsPerStitch = 1024;
constexpr int kCornerType = 1;

constexpr int kMinCloseLine = 4;
constexpr int kCloseSamples = 5;
constexpr double kCloseFallback = 1000.0;
constexpr double kNearFactor = 2.0;
constexpr double kFarFactor = 5.0;
constexpr int kNearScore = 20;
constexpr int kFarScore = 15;
constexpr int kCloseScore = 30;
constexpr double kLengthRatioScore = 40.0;

// Sharper than about 116.6 degrees (signed squared cosine above this) is a corner.
constexpr double kSharpCosine = -0.2;
constexpr double kUnequalEdges = 15.0;

// Works out the raster length without rasterising, so an oversized stretch is caught before memory
// is taken for it. The points (0, 0), (10, 4), (10, 20) give 1 + 10 + 16 = 27.
int64_t ChainPixels(const PointI* p, int from, int to)
{
    int64_t total = 1;
    for (int j = from; j < to; ++j)
        total += std::max(std::llabs(int64_t(p[j + 1].x) - p[j].x), std::llabs(int64_t(p[j + 1].y) - p[j].y));
    return total;
}

} // namespace

void ConvertPolylineToCurve(const PointI* p, int count, double tolerance1, double tolerance2,
                            std::vector<PointI>& outPoints, std::vector<int>& outTypes)
{
    outPoints.clear();
    outTypes.clear();
    if (!p || count <= 0)
        return;
    outPoints.push_back(p[0]);
    outTypes.push_back(kCornerType);
    if (count < 2)
        return;
    int lastCorner = 0;
    std::vector<PointI> chain;
    std::vector<PointI> fitted;
    std::vector<int> fittedTypes;
    for (int i = 1; i < count; ++i) {
        // The end test has to come first, as the last point has no p[i + 1] to read.
        const bool corner = i == count - 1 || Maths::GetInternalAngleAtMidPoint(p[i - 1], p[i], p[i + 1]) <= kCornerAngle;
        if (!corner)
            continue;
        const int64_t pixels = i - lastCorner == 1 ? 0 : ChainPixels(p, lastCorner, i);
        if (i - lastCorner == 1 || pixels > kMaxChainPixels || pixels > int64_t(i - lastCorner) * kMaxChainPixelsPerStitch) {
            outPoints.push_back(p[i]);
            outTypes.push_back(kCornerType);
            lastCorner = i;
            continue;
        }
        // The chain starts from the last point put out, which keeps the curves joined even if the
        // previous fit ended beside p[lastCorner]. Where a segment begins on the point the chain
        // ends with, that point is removed first so that it does not appear twice.
        chain.assign(1, outPoints.back());
        for (int j = lastCorner; j < i; ++j) {
            const int n = Maths::GetPointsInLineCount(p[j], p[j + 1]);
            if (!chain.empty() && chain.back() == p[j])
                chain.pop_back();
            const size_t at = chain.size();
            chain.resize(at + size_t(n));
            Maths::GetPointsInLine(p[j], p[j + 1], chain.data() + at);
        }
        fitted.clear();
        fittedTypes.clear();
        Maths::GetControlPointsFromPixelLineEx(chain.data(), int(chain.size()), fitted, fittedTypes, tolerance1,
                                               tolerance2, nullptr);
        outPoints.pop_back();
        outTypes.pop_back();
        outPoints.insert(outPoints.end(), fitted.begin(), fitted.end());
        outTypes.insert(outTypes.end(), fittedTypes.begin(), fittedTypes.end());
        lastCorner = i;
    }
}

int PercentageLineClose(const std::vector<PointI>& lineA, const std::vector<PointI>& lineB, double tolerance)
{
    if (lineA.size() < size_t(kMinCloseLine) || lineB.size() < size_t(kMinCloseLine))
        return 0;
    const bool aSampled = lineA.size() >= lineB.size();
    const std::vector<PointI>& sampled = aSampled ? lineA : lineB;
    const std::vector<PointI>& reference = aSampled ? lineB : lineA;
    const size_t n = sampled.size();
    const size_t step = std::max<size_t>(n / kCloseSamples, 1);
    int sum = 0;
    // Distances are taken to the line given by the reference's two end points, not to its course.
    // At tolerance 10 a sample nearer than 20 scores 20 and one nearer than 50 scores 15. Two
    // lines of 20 points are sampled at 0, 4, 8, 12 and 16; with all of them near the result is
    // 100 + 40 = 140, so it is a score that can pass 100.
    for (size_t k = 0; k < n; k += step) {
        const double d =
            Maths::GetSmallestDistanceToLine(reference.front(), reference.back(), sampled[k], kCloseFallback);
        if (kNearFactor * tolerance > d)
            sum += kNearScore;
        else if (kFarFactor * tolerance > d)
            sum += kFarScore;
    }
    if (sum < kCloseScore)
        return sum;
    return sum + int(kLengthRatioScore * double(n) / double(reference.size()));
}

void CorrectCornerPoints(ShapeListObjects::SFillStitch* fill)
{
    if (!fill || !fill->Shape() || !fill->Shape()->outline)
        return;
    ShapeListObjects::MyObjPtsWithCorners& outline = *fill->Shape()->outline;
    const auto& P = outline.points;
    auto& T = outline.types;
    const size_t n = std::min(P.size(), T.size());
    if (n == 0)
        return;
    using ShapeListObjects::ECurvePointType;
    T[0] = ECurvePointType::CornerPoint;
    // Types change in place, so T[i - 1] already shows an earlier promotion while T[i + 1] is
    // still as given. The outline counts as closed: the last point's next neighbour is P[0].
    for (size_t i = 1; i < n; ++i) {
        if (T[i] != ECurvePointType::CurvePoint)
            continue;
        const PointI& next = i + 1 == n ? P[0] : P[i + 1];
        if (Maths::SignedDotProductSquared(P[i - 1], P[i], next) > kSharpCosine) {
            T[i] = ECurvePointType::CornerPoint;
            continue;
        }
        if (T[i - 1] == ECurvePointType::CurvePoint || (i + 1 < n && T[i + 1] == ECurvePointType::CurvePoint)) {
            // Edges of 10 and 160 make a corner, since 160 > 15 * 10; so does a zero-length edge
            // beside a longer one.
            const double a = Maths::DistanceBetween2Points(P[i - 1], P[i]);
            const double b = Maths::DistanceBetween2Points(P[i], next);
            if (b > kUnequalEdges * a || a > kUnequalEdges * b)
                T[i] = ECurvePointType::CornerPoint;
        }
    }
    fill->SetDirty(true);
}

void CollectObjectShapePoints(ShapeListObjects::MyObject* object, std::vector<PointI>* points,
                              std::vector<int>* types, std::vector<int>* groupSizes, const char* group)
{
    if (!object)
        return;
    class EnumForCollectShapeInfo : public ShapeListObjects::MyObject::IEnumData {
    public:
        bool Enum(const std::string&, ShapeListObjects::EnumData& data, const ShapeListObjects::MyObject*) override
        {
            if (data.count == 0 || !data.points)
                return false;
            // Each point adds exactly one type, a corner if the group brings none, so both arrays
            // stay parallel. Groups of 4 and 3 points leave 7 points and the sizes 4 and 3.
            for (uint32_t i = 0; i < data.count; ++i) {
                points.push_back(data.points[i]);
                if (data.intTypes)
                    types.push_back(data.intTypes[i]);
                else if (data.curveTypes)
                    types.push_back(int(data.curveTypes[i]));
                else
                    types.push_back(kCornerType);
            }
            sizes.push_back(int(data.count));
            return false;
        }
        std::vector<PointI> points;
        std::vector<int> types;
        std::vector<int> sizes;
    } collector;
    object->EnumPointData(collector, group, ShapeListObjects::EnumPointParameters{});
    // Outputs are overwritten, not extended, and end up empty when no group was collected; a null
    // object leaves them as they were.
    if (points)
        *points = std::move(collector.points);
    if (types)
        *types = std::move(collector.types);
    if (groupSizes)
        *groupSizes = std::move(collector.sizes);
}

} // namespace QorSoftware::StitchToCan
