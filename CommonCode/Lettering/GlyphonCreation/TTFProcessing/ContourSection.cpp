/*
 * Models one piece of a contour, a straight line or a quadratic curve, as control points with a
 * parameter running from 0 to 1. The constructor may first move a badly placed curve control
 * point, then derives sectionRect and badBezControl from the final points, so code that changes
 * the points must keep that order. Evaluation, splitting and measuring work straight from the
 * control points. Intersection tests choose a method by the types of the two sections, with the
 * rectangles as a cheap early rejection.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourSection.h"

#include "Lettering/GlyphonCreation/TTFProcessing/BezBezIntersect.h"

#include <algorithm>
#include <cmath>

namespace BaseMathFns {

namespace {

// A control point this close (squared) to an end point, with the chord this many
// times longer (squared), is pulled back along the tangent.
constexpr double kNearEndSquared = 0.5;
constexpr double kChordRatio = 81;
// Compared with a squared length, like the two limits above it.
constexpr double kEmptyChord = 1e-10;
constexpr double kNoColinearity = 10000;
// Tangents closer than this (squared cosine) make a sub-curve's control point the
// chord midpoint.
constexpr double kParallelTangents = 0.99;
// PointLiesAlongSection's probe half-length, range and distance.
constexpr double kProbeLength = 1000;
constexpr double kAlongMin = -0.02;
constexpr double kAlongMax = 1.02;
constexpr double kAlongDistanceSquared = 0.5;
constexpr double kRootEpsilon = 1e-10;

CBaseMathVector Sub(const CBaseMathPoint& a, const CBaseMathPoint& b) { return {a.x - b.x, a.y - b.y}; }
double Dot(const CBaseMathVector& a, const CBaseMathVector& b) { return a.x * b.x + a.y * b.y; }
double LengthSq(const CBaseMathVector& v) { return v.x * v.x + v.y * v.y; }
CBaseMathPoint Mid(const CBaseMathPoint& a, const CBaseMathPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The projection stays multiplied by the chord length, which avoids a division. With ends (0,0)
// and (10,0) and control (12,3) it is 120 against a squared chord of 100, so the control lies
// beyond the end. A chord of almost no length always fails.
bool ControlProjectsOntoChord(const CBaseMathPoint* p)
{
    const double l02 = LengthSq(Sub(p[2], p[0]));
    const double proj = Dot(Sub(p[2], p[0]), Sub(p[1], p[0]));
    return l02 > kEmptyChord && proj >= 0 && proj <= l02;
}

// Passes when an end of one span lies within the other, touching included. Since each end counts
// by itself, a span that a margin has turned inside out can still pass: 6 to 4 against 5 to 19
// succeeds through the 6.
bool AxisPasses(double a0, double a1, double b0, double b1)
{
    return (b0 <= a0 && a0 <= b1) || (b0 <= a1 && (a0 <= b0 || a1 <= b1)) || (a0 <= b1 && b1 <= a1);
}

} // namespace

// xs and ys need two entries for a line and three for a curve. A tag of -1 records that the
// control point is no longer the one passed in.
CContourSection::CContourSection(const double* xs, const double* ys, int type, bool simplify, int tagValue)
{
    sectionType = type;
    controlPoints[0] = {xs[0], ys[0]};
    if (type == kLine || type == kCurve)
        controlPoints[1] = {xs[1], ys[1]};
    if (type == kCurve)
        controlPoints[2] = {xs[2], ys[2]};
    tag = tagValue;
    if (type == kCurve && simplify) {
        const CBaseMathPoint* p = controlPoints;
        const double l01 = LengthSq(Sub(p[0], p[1]));
        const double l12 = LengthSq(Sub(p[1], p[2]));
        const double l02 = LengthSq(Sub(p[0], p[2]));
        // The control point almost sits on the start, so its tangent there says little and the
        // tangent at the far end is kept. With l01 = 0.4 the squared chord must exceed 32.4.
        if (l01 < kNearEndSquared && l02 > kChordRatio * l01) {
            SimplifySection(1);
            tag = -1;
        } else if (l12 < kNearEndSquared && l02 > kChordRatio * l12) {
            SimplifySection(0);
            // Here the control point projects outside the chord. If it is much closer to one end,
            // relative to how well it lines up with the chord, the other end's tangent is used to
            // place it anew.
            tag = -1;
        } else if (!ControlProjectsOntoChord(p)) {
            const double m1 = VectorAngleMeasure(Sub(p[0], p[2]), Sub(p[1], p[0]));
            const double m2 = VectorAngleMeasure(Sub(p[2], p[0]), Sub(p[1], p[2]));
            if (l12 > MinRatioForColinearity(m1) * l01) {
                SimplifySection(1);
                tag = -1;
            } else if (l01 > MinRatioForColinearity(m2) * l12) {
                SimplifySection(0);
                tag = -1;
            }
        }
    }
    // Both steps read the control points and so must follow any simplification.
    CalculateSectionRect();
    SetBadBezControl();
}

// Compares only the points that the type uses, per axis and within kSamePoint. Tags and offsets
// play no part, so sections that differ in those still count as equal.
bool CContourSection::operator==(const CContourSection& other) const
{
    if (sectionType != other.sectionType)
        return false;
    const int used = sectionType == kCurve ? 3 : sectionType == kLine ? 2 : 1;
    for (int i = 0; i < used; ++i) {
        if (std::fabs(controlPoints[i].x - other.controlPoints[i].x) > kSamePoint ||
            std::fabs(controlPoints[i].y - other.controlPoints[i].y) > kSamePoint)
            return false;
    }
    return true;
}

bool CContourSection::SetBadBezControl()
{
    badBezControl = sectionType != kLine && !ControlProjectsOntoChord(controlPoints);
    return badBezControl;
}

// Gives the factor by which one squared leg must exceed the other before the curve is simplified.
// A measure of 1 needs a factor of 4, that is, twice the length; 0.1 needs about 2713. Zero and
// below have no usable logarithm and get the fixed high value.
double CContourSection::MinRatioForColinearity(double measure)
{
    if (measure <= 0)
        return kNoColinearity;
    const double l = -10000 * std::log10(measure);
    return 0.27 * l + 2.25 * std::log10(1 + l) + 4;
}

// Keeps the tangent at one end, p[0] for end 0 and p[2] otherwise, and slides the control point
// along it until it stands over the middle of the chord. For (0,0), (1,1), (10,0) and end 0, g is
// (2,2), ge is 20 and k is 50 / 20 = 2.5, so the control point becomes (5,5).
void CContourSection::SimplifySection(int end)
{
    if (sectionType != kCurve)
        return;
    CBaseMathPoint* p = controlPoints;
    const CBaseMathPoint f = end == 0 ? p[0] : p[2];
    const CBaseMathVector g = end == 0 ? CBaseMathVector{2 * (p[1].x - p[0].x), 2 * (p[1].y - p[0].y)}
                                       : CBaseMathVector{2 * (p[1].x - p[2].x), 2 * (p[1].y - p[2].y)};
    const CBaseMathVector e = end == 0 ? Sub(p[2], p[0]) : Sub(p[0], p[2]);
    const double ge = Dot(g, e);
    // A tangent across the chord has no place over its middle.
    if (ge == 0)
        return;
    const double k = (LengthSq(e) / 2) / ge;
    p[1] = {f.x + g.x * k, f.y + g.y * k};
}

// Stored as minimum x, minimum y, maximum x, maximum y. A curve lies within the hull of its
// control points, so this rectangle encloses it but can be larger than the tight box from
// GetSectionBounds.
void CContourSection::CalculateSectionRect()
{
    const int used = sectionType == kLine ? 2 : 3;
    sectionRect[0] = sectionRect[2] = controlPoints[0].x;
    sectionRect[1] = sectionRect[3] = controlPoints[0].y;
    for (int i = 1; i < used; ++i) {
        sectionRect[0] = std::min(sectionRect[0], controlPoints[i].x);
        sectionRect[1] = std::min(sectionRect[1], controlPoints[i].y);
        sectionRect[2] = std::max(sectionRect[2], controlPoints[i].x);
        sectionRect[3] = std::max(sectionRect[3], controlPoints[i].y);
    }
}

void CContourSection::GetSectionBounds(CBaseMathPoint& min, CBaseMathPoint& max) const
{
    const CBaseMathPoint& a = controlPoints[0];
    const CBaseMathPoint& b = sectionType == kCurve ? controlPoints[2] : controlPoints[1];
    min = {std::min(a.x, b.x), std::min(a.y, b.y)};
    max = {std::max(a.x, b.x), std::max(a.y, b.y)};
    if (sectionType != kCurve)
        return;
    // A curve can reach beyond its end points only where it turns in x or y, so those turning
    // points widen the box. For (0,0), (5,10), (10,0) the top is 5, whereas sectionRect reaches
    // 10.
    CBaseMathPoint xTurn, yTurn;
    int hasX = 0, hasY = 0;
    FindBezier3PtTurningPoints(controlPoints, xTurn, yTurn, hasX, hasY);
    if (hasX) {
        min.x = std::min(min.x, xTurn.x);
        max.x = std::max(max.x, xTurn.x);
    }
    if (hasY) {
        min.y = std::min(min.y, yTurn.y);
        max.y = std::max(max.y, yTurn.y);
    }
}

// Copies four points whatever the type, so the caller's array must have room for four.
void CContourSection::GetSectionPoints(CBaseMathPoint* points, bool withOffsets) const
{
    for (int i = 0; i < 4; ++i) {
        points[i] = controlPoints[i];
        if (withOffsets) {
            points[i].x += controlOffsets[i].x;
            points[i].y += controlOffsets[i].y;
        }
    }
}

CBaseMathPoint CContourSection::GetPointOnSection(double t, bool withOffsets) const
{
    CBaseMathPoint shifted[4];
    const CBaseMathPoint* p = controlPoints;
    if (withOffsets) {
        GetSectionPoints(shifted, true);
        p = shifted;
    }
    if (sectionType == kCurve)
        return GetBezier3Pt(p, t);
    if (sectionType == kLine)
        return {p[0].x + t * (p[1].x - p[0].x), p[0].y + t * (p[1].y - p[0].y)};
    return {};
}

// The vector is not normalized: its length depends on the size of the section, and it is zero
// where a curve's control point coincides with the end being asked about.
CBaseMathVector CContourSection::GetDirectionOnSection(double t) const
{
    if (sectionType == kCurve)
        return GetBezier3PtDerivative(controlPoints, t);
    if (sectionType == kLine)
        return Sub(controlPoints[1], controlPoints[0]);
    return {};
}

// Drops a perpendicular from p onto the line through the first two control points. For a curve
// that is the tangent at its start, not the curve itself. Slight overshoot past either point is
// allowed, and p must be within about 0.7 of the line: 0.7 away gives 0.49 and passes, 0.8 gives
// 0.64 and fails.
bool CContourSection::PointLiesAlongSection(CBaseMathPoint p) const
{
    CBaseMathVector d;
    if (sectionType == kCurve)
        d = GetBezier3PtDerivative(controlPoints, 0);
    else if (sectionType == kLine)
        d = Sub(controlPoints[1], controlPoints[0]);
    const CBaseMathVector n = d.RotateVector(90);
    // n is as long as the section's direction vector, so the probe's reach grows with it: a line
    // of length 10 is probed 10000 to each side.
    const CBaseMathPoint from{p.x + kProbeLength * n.x, p.y + kProbeLength * n.y};
    const CBaseMathPoint to{p.x - kProbeLength * n.x, p.y - kProbeLength * n.y};
    CBaseMathPoint crossing;
    double along = 0;
    if (CBaseMathClass::LineIntersect(from, to, controlPoints[0], controlPoints[1], &crossing, nullptr, &along) == 0)
        return false;
    return along > kAlongMin && along < kAlongMax && LengthSq(Sub(p, crossing)) < kAlongDistanceSquared;
}

// out must be a different object, because for a line its first point is overwritten before the
// second is evaluated from this section.
void CContourSection::SubdivideSection(CContourSection& out, double t0, double t1) const
{
    out = *this;
    if (sectionType == kLine) {
        out.controlPoints[0] = GetPointOnSection(t0, false);
        out.controlPoints[1] = GetPointOnSection(t1, false);
    } else if (sectionType == kCurve) {
        const CBaseMathPoint a = GetBezier3Pt(controlPoints, t0);
        const CBaseMathPoint b = GetBezier3Pt(controlPoints, t1);
        const CBaseMathVector d0 = GetBezier3PtDerivative(controlPoints, t0);
        const CBaseMathVector d1 = GetBezier3PtDerivative(controlPoints, t1);
        out.controlPoints[0] = a;
        out.controlPoints[2] = b;
        // The control point of a part of a quadratic curve is where the tangents at its two ends
        // cross. For (0,0), (5,10), (10,0) split from 0 to 0.5, the tangents at (0,0) and (5,5)
        // meet at (2.5,5). Nearly parallel tangents cross far away or not at all, so the chord's
        // midpoint stands in.
        CBaseMathPoint control = Mid(a, b);
        if (!(VectorAngleMeasure(d0, d1) > kParallelTangents)) {
            CBaseMathPoint crossing;
            // Any nonzero result is accepted because the tangents usually meet outside the short
            // stretches passed in, unlike the section tests, which require 1.
            if (CBaseMathClass::LineIntersect(a, {a.x + d0.x, a.y + d0.y}, b, {b.x + d1.x, b.y + d1.y}, &crossing,
                                              nullptr, nullptr) != 0)
                control = crossing;
        }
        out.controlPoints[1] = control;
    }
}

// sectionRect and badBezControl remain valid, since neither depends on which end comes first.
void CContourSection::Reverse()
{
    if (sectionType == kLine)
        std::swap(controlPoints[0], controlPoints[1]);
    else if (sectionType == kCurve)
        std::swap(controlPoints[0], controlPoints[2]);
}

// Puts the curve, written as c2 t² + c1 t + p[0], into the line's equation and solves the
// quadratic for t. Roots count only if they lie from 0 to 1 on both the curve and the segment. For
// (0,0), (5,10), (10,0) and the segment (0,3.2) to (5,3.2) the roots are 0.8 and 0.2; the first
// falls at 1.6 along the segment, so only 0.2 is kept.
int CContourSection::LineIntersectBezier3Quad(CBaseMathPoint a, CBaseMathPoint b, double* curveParams,
                                              double* lineParams) const
{
    const CBaseMathPoint* p = controlPoints;
    const CBaseMathVector d = Sub(b, a);
    const CBaseMathVector c2{p[0].x - 2 * p[1].x + p[2].x, p[0].y - 2 * p[1].y + p[2].y};
    const CBaseMathVector c1{2 * (p[1].x - p[0].x), 2 * (p[1].y - p[0].y)};
    const double qa = d.y * c2.x - d.x * c2.y;
    const double qb = d.y * c1.x - d.x * c1.y;
    const double qc = d.y * (p[0].x - a.x) - d.x * (p[0].y - a.y);
    double roots[2];
    int rootCount = 0;
    // Without a square term the equation is linear, and if that term vanishes too there is no
    // single crossing to report.
    if (std::fabs(qa) < kRootEpsilon) {
        if (std::fabs(qb) <= kRootEpsilon)
            return 0;
        roots[rootCount++] = -qc / qb;
    } else {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0)
            return 0;
        const double s = std::sqrt(disc);
        roots[rootCount++] = (s - qb) / (2 * qa);
        // A line that just touches the curve has a double root, which is reported once.
        if (std::fabs(s) > kRootEpsilon)
            roots[rootCount++] = (-qb - s) / (2 * qa);
    }
    int kept = 0;
    for (int r = 0; r < rootCount; ++r) {
        const double t = roots[r];
        if (t < 0 || t > 1)
            continue;
        double u = 0;
        // The place on the line is taken from x unless the line is vertical, to avoid dividing by
        // almost nothing.
        if (std::fabs(d.x) > kRootEpsilon)
            u = (c2.x * t * t + c1.x * t + p[0].x - a.x) / d.x;
        else if (std::fabs(d.y) > kRootEpsilon)
            u = (c2.y * t * t + c1.y * t + p[0].y - a.y) / d.y;
        else
            return 0;
        if (u < 0 || u > 1)
            continue;
        if (curveParams)
            curveParams[kept] = t;
        if (lineParams)
            lineParams[kept] = u;
        ++kept;
    }
    return kept;
}

int CContourSection::LineIntersect(const CBaseMathPoint& a, const CBaseMathPoint& b, double* sectionParams,
                                   double* lineParams) const
{
    if (sectionType == kCurve)
        return LineIntersectBezier3Quad(a, b, sectionParams, lineParams);
    if (sectionType != kLine)
        return 0;
    return CBaseMathClass::LineIntersect(controlPoints[0], controlPoints[1], a, b, nullptr, sectionParams,
                                         lineParams) == 1
               ? 1
               : 0;
}

// Multiplies chord over leg length by the cosine between the first leg and the chord, so 1 is
// straight and bending lowers it. For (0,0), (5,5), (10,0) both factors are about 0.707 and the
// result is 0.5.
double CContourSection::StraightnessMeasure() const
{
    if (sectionType == kLine)
        return 1;
    if (sectionType != kCurve)
        return 0;
    const CBaseMathPoint* p = controlPoints;
    const double chord = std::sqrt(LengthSq(Sub(p[2], p[0])));
    const double legs = std::sqrt(LengthSq(Sub(p[1], p[0]))) + std::sqrt(LengthSq(Sub(p[2], p[1])));
    return chord / legs * Sub(p[1], p[0]).VectorCosine(Sub(p[2], p[0]));
}

// Returns radians without a sign. A quadratic curve turns by less than half a circle, so comparing
// the two end directions captures the whole turn.
double CContourSection::GetAngleChange(double t0, double t1) const
{
    if (t0 >= t1)
        return 0;
    CBaseMathVector a = GetDirectionOnSection(t0);
    CBaseMathVector b = GetDirectionOnSection(t1);
    a.Normalize();
    b.Normalize();
    // Rounding can push the product of two unit vectors slightly beyond 1, where acos has no
    // result.
    return std::acos(std::clamp(Dot(a, b), -1.0, 1.0));
}

// The margin shrinks both rectangles, so a positive value demands real overlap and a negative one
// lets near misses through.
bool CContourSection::RectsOverlap(const CContourSection& other, double margin) const
{
    return AxisPasses(sectionRect[0] + margin, sectionRect[2] - margin, other.sectionRect[0] + margin,
                      other.sectionRect[2] - margin) &&
           AxisPasses(sectionRect[1] + margin, sectionRect[3] - margin, other.sectionRect[1] + margin,
                      other.sectionRect[3] - margin);
}

bool CContourSection::DoesIntersect(const CContourSection& other, double margin, bool useRects) const
{
    // Two lines are tested directly, so margin and useRects have no effect on them.
    if (sectionType == kLine && other.sectionType == kLine)
        return CBaseMathClass::LineIntersect(controlPoints[0], controlPoints[1], other.controlPoints[0],
                                             other.controlPoints[1], nullptr, nullptr, nullptr) == 1;
    if (useRects && !RectsOverlap(other, margin))
        return false;
    if (sectionType == kCurve && other.sectionType == kCurve)
        return Bezier3IntersectsBezier3(*this, other, nullptr, nullptr) > 0;
    if (sectionType == kCurve && other.sectionType == kLine)
        return LineIntersectBezier3Quad(other.controlPoints[0], other.controlPoints[1], nullptr, nullptr) > 0;
    if (sectionType == kLine && other.sectionType == kCurve)
        return other.LineIntersectBezier3Quad(controlPoints[0], controlPoints[1], nullptr, nullptr) > 0;
    return false;
}

// Entries of pa and pb with the same index describe the same crossing, and either array may be
// null. The search limits must be set before FindAllSolutions runs; they stay off the curve ends,
// where joined sections meet.
int CContourSection::Bezier3IntersectsBezier3(const CContourSection& a, const CContourSection& b, double* pa,
                                              double* pb)
{
    CBezBezIntersect search(a.controlPoints, b.controlPoints);
    search.minT = kCurveEndMargin;
    search.maxT = 1 - kCurveEndMargin;
    search.FindAllSolutions(kCurveSearchGrid);
    for (int i = 0; i < search.solutionCount; ++i) {
        if (pa)
            pa[i] = search.solutionsA[i];
        if (pb)
            pb[i] = search.solutionsB[i];
    }
    return search.solutionCount;
}

// Tells on which side of the chord the control point lies. A control point on the chord gives
// false, and swapping the ends reverses the answer otherwise. Meaningful for curves only, as it
// reads the third point.
bool CContourSection::IsCurveClockwise() const
{
    const CBaseMathVector n = Sub(controlPoints[2], controlPoints[0]).RotateVector(90);
    return Sub(controlPoints[1], controlPoints[0]).VectorCosine(n) < 0;
}

} // namespace BaseMathFns
