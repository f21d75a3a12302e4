// The legacy columns and circles: satin between two sides of a few control points,
// satin rings and running circles around a centre; and the underlay breakup.
#include "CanFileManager/StitchManager.h"

#include "Maths/InterpolatedCurve.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

constexpr double kFullTurn = 6.283185307;
constexpr int32_t kInterpolationSamples = 20;
constexpr int32_t kSideBufferSlack = 2;
constexpr double kBreakupSlack = 5;
// Circles of corrupt records (a huge radius over a tiny spacing) stop at this many steps.
constexpr int64_t kMaxCircleSteps = int64_t(1) << 20;

void AddNormal(ICreateStitchesContext& ctx, const PointI& p) { ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true)); }

// Drops repeats between neighbours only, so a point the path returns to later is kept.
void WriteDeduplicated(ICreateStitchesContext& ctx, std::vector<PointI>& out)
{
    out.erase(std::unique(out.begin(), out.end()), out.end());
    for (const PointI& p : out)
        AddNormal(ctx, p);
}

// Tries three satin methods in turn, ending with the one for bad curves. A method that returns
// false may have left points behind, so the output is cleared before the next; the result of the
// last is taken as it comes.
void SatinCascade(ICreateStitchesContext& ctx, const CStitchManager::TwoSidePixels& sides, int32_t step,
                  int32_t pattern)
{
    CStitchManager::PatternInfo info = CStitchManager::MakePatternInfo(ctx, pattern);
    std::vector<PointI> out;
    if (!CStitchManager::SatinCurvedStitchOutput(out, sides, step, &info, false)) {
        out.clear();
        if (!CStitchManager::SatinStitchOutput(out, sides, step, &info, false)) {
            out.clear();
            CStitchManager::SatinBadCurveStitchOutput(out, sides, step, &info, false);
        }
    }
    WriteDeduplicated(ctx, out);
}

// Bresenham pixels from a to b; the last index is the count - 1.
int32_t StraightSide(const PointI& a, const PointI& b, std::vector<PointI>& side)
{
    side.assign(size_t(QorSoftware::Maths::GetPointsInLineCount(a, b)) + kSideBufferSlack, PointI{});
    return QorSoftware::Maths::GetPointsInLine(a, b, side.data()) - 1;
}

// The interpolated curve through points first, first + 2, first + 4, first + 6, ending
// exactly at the last of them; returns the last index.
int32_t CurvedSide(QorSoftware::Maths::IInterpolatedCurve& curve, const PointI* points, int first,
                   std::vector<PointI>& side)
{
    // The two sides interleave in the point list: first 0 takes points 0, 2, 4, 6 and first 1
    // takes 1, 3, 5, 7, so a curved column needs eight points.
    const PointI control[4] = {points[first], points[first + 2], points[first + 4], points[first + 6]};
    const int32_t count = std::max(curve.GetPointCount(control, 4), 0);
    side.assign(size_t(count) + kSideBufferSlack, PointI{});
    // The returned number is used as an index, so it is held inside the buffer: for a count of 30
    // there are 32 slots and the index stops at 31.
    const int32_t n = std::clamp(curve.GetPoints(control, 4, side.data()), 0, count + kSideBufferSlack - 1);
    side[size_t(n)] = control[3];
    return n;
}

PointI OnCircle(const PointI& c, double angle, double r)
{
    return {RoundHalfAwayFromZero(c.x + std::cos(angle) * r), RoundHalfAwayFromZero(c.y + std::sin(angle) * r)};
}

double StartAngle(const PointI& p, const PointI& c)
{
    return p == c ? 0.0 : std::atan2(double(p.y) - c.y, double(p.x) - c.x);
}

// floor(circumference / length), 0 for a length below 1 (only the closing stitch).
int64_t CircleSteps(double circumference, int32_t length)
{
    if (length < 1)
        return 0;
    const double n = std::floor(circumference / length);
    // The limit is applied while the number is still a double, because converting an oversized
    // double to an integer is undefined; a NaN fails n > 0 and gives 0. A circumference of 628.3
    // with length 20 gives 31 steps.
    return n > 0 ? std::min<int64_t>(int64_t(std::min(n, double(kMaxCircleSteps))), kMaxCircleSteps) : 0;
}

} // namespace

void CStitchManager::ColumnStitch(ICreateStitchesContext& ctx, const PointI* points, int32_t density, int32_t pattern)
{
    if (!points)
        return;
    std::vector<PointI> side1, side2;
    TwoSidePixels sides;
    // Side 1 runs from point 0 to point 2 and side 2 from point 1 to point 3, so four points are
    // read. The data pointers are taken after both sides are filled, since filling can reallocate
    // them.
    sides.last1 = StraightSide(points[0], points[2], side1);
    sides.last2 = StraightSide(points[1], points[3], side2);
    sides.side1 = side1.data();
    sides.side2 = side2.data();
    SatinCascade(ctx, sides, density, pattern);
}

void CStitchManager::CurvedColumn(ICreateStitchesContext& ctx, const PointI* points, int32_t step, int32_t pattern)
{
    if (!points)
        return;
    auto curve = QorSoftware::Maths::MakeInterpolatedCurve(kInterpolationSamples);
    std::vector<PointI> side1, side2;
    TwoSidePixels sides;
    sides.last1 = CurvedSide(*curve, points, 0, side1);
    sides.last2 = CurvedSide(*curve, points, 1, side2);
    sides.side1 = side1.data();
    sides.side2 = side2.data();
    SatinCascade(ctx, sides, step, pattern);
}

void CStitchManager::FeatherColumn(ICreateStitchesContext& ctx, const PointI* points, int32_t spacing,
                                   int32_t stitchLength, int32_t sideCode)
{
    if (!points)
        return;
    auto curve = QorSoftware::Maths::MakeInterpolatedCurve(kInterpolationSamples);
    std::vector<PointI> side1, side2;
    const int32_t last1 = CurvedSide(*curve, points, 0, side1);
    const int32_t last2 = CurvedSide(*curve, points, 1, side2);
    std::vector<PointI> out;
    ChangeLineRand random;
    FeatherStitch(out, last1, last2, side1.data(), side2.data(), spacing, stitchLength, sideCode, random, false, 0, 0);
    WriteDeduplicated(ctx, out);
}

// Point 1 is the centre; points 0 and 2 give the inner and outer radius by their distance from it.
// The ring starts at the angle of point 2 and ends with a stitch back to that point.
void CStitchManager::CircleColumn(ICreateStitchesContext& ctx, const PointI* points, int32_t spacing, int32_t pattern)
{
    if (!points)
        return;
    const PointI c = points[1];
    const double rIn = QorSoftware::Maths::DistanceBetween2Points(points[0], c);
    const double rOut = QorSoftware::Maths::DistanceBetween2Points(points[2], c);
    double angle = StartAngle(points[2], c);
    const double circumference = rOut * kFullTurn;
    // Comes to spacing / outer radius: radius 100 and spacing 20 give 0.2 radians and 31 steps, so
    // the last spoke stands at 6.2 radians, short of the full turn. A zero radius divides by zero
    // here, but the count is then 0 and no spoke uses the result.
    const double step = kFullTurn / circumference * spacing;
    const int64_t count = CircleSteps(circumference, spacing);
    PatternInfo info = MakePatternInfo(ctx, pattern);
    std::vector<PointI> buffer;
    PointI previous = points[0];
    for (int64_t i = 0; i <= count; ++i) {
        const double ox = std::cos(angle) * rOut, oy = std::sin(angle) * rOut;
        const PointI outer = OnCircle(c, angle, rOut);
        const double h = std::hypot(ox, oy);
        // The inner end is measured from the rounded outer point back along the radius by the
        // ring's width. If point 0 lies farther out than point 2, the width is negative and this
        // end falls outside the other.
        const PointI inner = h == 0 ? outer
                                    : PointI{RoundHalfAwayFromZero(outer.x - ox * (rOut - rIn) / h),
                                             RoundHalfAwayFromZero(outer.y - oy * (rOut - rIn) / h)};
        if (pattern == 0) {
            AddNormal(ctx, inner);
            AddNormal(ctx, outer);
        } else {
            PatternStitchOutPut(buffer, previous, inner, false, &info);
            PatternStitchOutPut(buffer, inner, outer, false, &info);
        }
        previous = outer;
        angle += step;
    }
    if (pattern == 0)
        AddNormal(ctx, points[2]);
    else
        PatternStitchOutPut(buffer, previous, points[2], false, &info);
    // Empty for pattern 0, whose stitches went straight to the context with their repeats.
    WriteDeduplicated(ctx, buffer);
}

void CStitchManager::CircleStitch(ICreateStitchesContext& ctx, const PointI* points, int32_t stitchLength)
{
    if (!points)
        return;
    const PointI c = points[1];
    const double r = QorSoftware::Maths::DistanceBetween2Points(points[0], c);
    double angle = StartAngle(points[0], c);
    const double circumference = r * kFullTurn;
    const int64_t n = CircleSteps(circumference, stitchLength);
    const double step = n > 0 ? kFullTurn / circumference * stitchLength : 0;
    // Starts at 1 because the point at the start angle is not stitched first; it is added after
    // the loop to close the circle. A zero radius or a length below 1 leaves just that point.
    for (int64_t i = 1; i <= n; ++i) {
        angle += step;
        AddNormal(ctx, OnCircle(c, angle, r));
    }
    AddNormal(ctx, points[0]);
}

void CStitchManager::BreakupForZigzagSatinUnderlay(std::vector<PointI>& points, int32_t maxLength)
{
    if (maxLength == 0 || points.size() < 2)
        return;
    std::vector<PointI> result;
    result.reserve(points.size());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const PointI p = points[i], q = points[i + 1];
        // A repeated point would give a zero-length piece, so it is dropped; a list of equal
        // points shrinks to one.
        if (p == q)
            continue;
        result.push_back(p);
        const int64_t dx = int64_t(q.x) - p.x, dy = int64_t(q.y) - p.y;
        const double length = std::hypot(double(dx), double(dy));
        // From (0,0) to (100,0) with a maximum of 20 this is ceil(95 / 20) = 5, and cuts fall at
        // 20, 40, 60 and 80. The slack leaves a stitch of 25 whole.
        const int64_t n = int64_t(std::ceil((length - kBreakupSlack) / maxLength));
        for (int64_t j = 1; j < n; ++j)
            result.push_back({int32_t(p.x + j * dx / n), int32_t(p.y + j * dy / n)});
    }
    result.push_back(points.back());
    points = std::move(result);
}

} // namespace ShapeListObjects
