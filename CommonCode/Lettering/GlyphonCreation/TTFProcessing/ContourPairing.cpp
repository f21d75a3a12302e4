#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>

namespace BaseMathFns {

namespace {

constexpr int kCrossPointRoom = 100;
// Intersections of a line with one section: a quadratic meets it at most twice.
constexpr int kMaxSectionCrossings = 2;
// How far towards the probe's start a crossing is moved before it is compared.
constexpr double kCrossingPullBack = 0.1;

double Distance2(const CBaseMathPoint& a, const CBaseMathPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

CContourPairing::CContourPairing()
{
    crossPointsA.positions.GrowToNewSize(kCrossPointRoom);
    crossPointsB.positions.GrowToNewSize(kCrossPointRoom);
}

CContourPairing& CContourPairing::operator=(const CContourPairing& other)
{
    if (this == &other)
        return *this;
    AllocateChildren(other.holeCount);
    for (int c = 0; c <= holeCount && other.contours; ++c)
        contours[size_t(c)] = other.contours[size_t(c)];
    skeleton = other.skeleton;
    ownerTag = other.ownerTag;
    simplifyLevel = other.simplifyLevel;
    rootPairing = other.rootPairing;
    medianWidth = other.medianWidth;
    wideWidth = other.wideWidth;
    skeletonReady = other.skeletonReady;
    std::copy(other.quickBounds, other.quickBounds + 4, quickBounds);
    std::copy(other.widthPercentiles, other.widthPercentiles + kPercentiles, widthPercentiles);
    std::copy(other.gapPercentiles, other.gapPercentiles + kPercentiles, gapPercentiles);
    return *this;
}

void CContourPairing::Cleanup()
{
    contours.reset();
    holeCount = 0;
}

void CContourPairing::AllocateChildren(int n)
{
    n = std::max(n, 0);
    contours.reset(new CContour[size_t(n) + 1]);
    holeCount = n;
}

void CContourPairing::GetContourPairingBounds(CBaseMathPoint& min, CBaseMathPoint& max) const
{
    if (!contours)
        return;
    contours[0].GetContourBounds(min, max);
    for (int c = 1; c <= holeCount; ++c) {
        CBaseMathPoint lo = min, hi = max;
        contours[size_t(c)].GetContourBounds(lo, hi);
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
    }
}

void CContourPairing::SetupQuickBoundingRect()
{
    if (HasQuickBounds() || !contours)
        return;
    CBaseMathPoint min, max;
    contours[0].GetQuickBoundingRect(min, max);
    for (int c = 1; c <= holeCount; ++c) {
        CBaseMathPoint lo = min, hi = max;
        contours[size_t(c)].GetQuickBoundingRect(lo, hi);
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
    }
    quickBounds[0] = min.x;
    quickBounds[1] = min.y;
    quickBounds[2] = max.x;
    quickBounds[3] = max.y;
}

double CContourPairing::GetArea() const
{
    if (!contours)
        return 0;
    double area = contours[0].GetArea();
    for (int c = 1; c <= holeCount; ++c)
        area -= contours[size_t(c)].GetArea();
    return area;
}

double CContourPairing::GetPerimeterLength() const
{
    double length = 0;
    for (int c = 0; c < GetContourCount(); ++c)
        length += contours[size_t(c)].GetPerimeterLength();
    return length;
}

double CContourPairing::GetInternalPointAngle(const CPositionDef& p) const
{
    const double angle = contours[size_t(p.contourIndex)].GetInternalPointAngle(p.t);
    return p.contourIndex > 0 ? 2 * BASE_PI - angle : angle;
}

double CContourPairing::GetInternalSectionAngle(int contour, int section) const
{
    const int n = contours[size_t(contour)].sectionCount;
    const double t = section + 1 == n ? 0 : section + 1;
    return GetInternalPointAngle(CPositionDef(contour, t));
}

double CContourPairing::GetBetweenContourDistance(const CPositionDef& a, const CPositionDef& b) const
{
    if (a.contourIndex != b.contourIndex)
        return -1;
    const CContour& c = contours[size_t(a.contourIndex)];
    const int n = c.sectionCount;
    if (n < 1 || !std::isfinite(a.t) || !std::isfinite(b.t))
        return 0;
    const double end = b.t < a.t ? b.t + n : b.t;
    double p = a.t, length = 0;
    // Each step ends a section or the walk; a walk spans at most the contour twice.
    for (int step = 0; step <= 2 * n + 2; ++step) {
        const double whole = std::floor(p);
        int section = int(whole);
        if (section >= n)
            section -= n;
        section = std::clamp(section, 0, n - 1);
        const double to = std::min(end, whole + 1);
        length += c.sections[section].GetSectionLength(p - whole, to - whole);
        p = to;
        if (end < whole + 1)
            break;
    }
    return length;
}

CBaseMathPoint CContourPairing::GetPoint(const CPositionDef& p, bool withOffsets) const
{
    const CContour& c = contours[size_t(p.contourIndex)];
    if (c.sectionCount < 1)
        return {};
    return c.sections[p.GetSection(c.sectionCount)].GetPointOnSection(p.GetSectionPos(), withOffsets);
}

void CContourPairing::GetDirection(const CPositionDef& p, CBaseMathVector& v) const
{
    const CContour& c = contours[size_t(p.contourIndex)];
    if (c.sectionCount < 1)
        return;
    v = c.sections[p.GetSection(c.sectionCount)].GetDirectionOnSection(p.GetSectionPos());
}

void CContourPairing::FillInOutVector(CPositionDef* p) const
{
    const int n = contours[size_t(p->contourIndex)].sectionCount;
    double before = p->t - kTangentOffset, after = p->t + kTangentOffset;
    if (before < 0)
        before += n;
    if (after >= n)
        after -= n;
    GetDirection(CPositionDef(p->contourIndex, before), p->inVector);
    GetDirection(CPositionDef(p->contourIndex, after), p->outVector);
    p->inVector.Normalize();
    p->outVector.Normalize();
}

int CContourPairing::GetSectionConvexity(int contour, int section) const
{
    const CContourSection& s = contours[size_t(contour)].sections[section];
    if (s.sectionType == CContourSection::kLine || s.StraightnessMeasure() > kStraightSection)
        return 2;
    return PtInContourPairing(GetTriangleMidPoint(s.controlPoints)) ? 0 : 1;
}

bool CContourPairing::PtInContourPairing(const CBaseMathPoint& p) const
{
    if (!contours)
        return false;
    if (HasQuickBounds() &&
        (p.x < quickBounds[0] || p.y < quickBounds[1] || p.x > quickBounds[2] || p.y > quickBounds[3]))
        return false;
    if (!contours[0].PtInContour(p, kContainmentStep))
        return false;
    for (int c = 1; c <= holeCount; ++c)
        if (contours[size_t(c)].PtInContour(p, kContainmentStep))
            return false;
    return true;
}

bool CContourPairing::LineInContourPairing(CBaseMathPoint a, CBaseMathPoint b, bool shrink) const
{
    if (!contours)
        return false;
    if (shrink) {
        CBaseMathVector d{b.x - a.x, b.y - a.y};
        d.Normalize();
        a = {a.x + d.x * kShrinkSegment, a.y + d.y * kShrinkSegment};
        b = {b.x - d.x * kShrinkSegment, b.y - d.y * kShrinkSegment};
    }
    for (int c = 0; c <= holeCount; ++c) {
        const CContour& contour = contours[size_t(c)];
        CBaseMathPolygon own;
        if (contour.tempPolygon.count <= 0)
            contour.CreatePolygonFromContour(own, kContainmentStep, 0, 0, false);
        const CBaseMathPolygon& polygon = contour.tempPolygon.count > 0 ? contour.tempPolygon : own;
        const bool inside = PtInPolygon(a, polygon);
        if (c == 0 ? !inside : inside)
            return false;
        if (LineCrossesPolygon(a, b, polygon, nullptr))
            return false;
    }
    return true;
}

bool CContourPairing::IsDiviviredTo(const CContourPairing* other, CBaseMathPoint* p1, CBaseMathPoint* p2) const
{
    if (!other)
        return false;
    for (int c = 0; c < GetContourCount(); ++c)
        for (int d = 0; d < other->GetContourCount(); ++d)
            if (contours[size_t(c)].IsDiviviredTo(other->contours[size_t(d)], p1, p2))
                return true;
    return false;
}

CPositionDef CContourPairing::GetClosestToPoint(CBaseMathPoint p) const
{
    CPositionDef best;
    double bestDistance = 0;
    bool found = false;
    for (int c = 0; c < GetContourCount(); ++c) {
        const double t = contours[size_t(c)].GetClosestToPoint(p);
        if (t < 0)
            continue;
        const CPositionDef at(c, t);
        const double d = Distance2(GetPoint(at, false), p);
        if (!found || d < bestDistance) {
            best = at;
            bestDistance = d;
            found = true;
        }
    }
    return best;
}

bool CContourPairing::GetFirstLineCut(CBaseMathPoint p, CBaseMathVector v, CBaseMathPoint* hit, double* dist2) const
{
    const CBaseMathPoint q{p.x + v.x, p.y + v.y};
    bool found = false;
    double best = 0;
    CBaseMathPoint bestPoint;
    for (int c = 0; c < GetContourCount(); ++c) {
        const CContour& contour = contours[size_t(c)];
        for (int i = 0; i < contour.sectionCount; ++i) {
            double sectionParams[kMaxSectionCrossings], lineParams[kMaxSectionCrossings];
            const int n = contour.sections[i].LineIntersect(p, q, sectionParams, lineParams);
            for (int k = 0; k < n; ++k) {
                const CBaseMathPoint at = contour.sections[i].GetPointOnSection(sectionParams[k], false);
                const double d = Distance2(at, p);
                if (!found || d < best) {
                    found = true;
                    best = d;
                    bestPoint = at;
                }
            }
        }
    }
    if (found) {
        if (hit)
            *hit = bestPoint;
        if (dist2)
            *dist2 = best;
    }
    return found;
}

bool CContourPairing::ProbeSide(const CBaseMathPoint& p, const CBaseMathVector& v, CPositionDef& out) const
{
    const CBaseMathPoint end{p.x + v.x, p.y + v.y};
    bool found = false;
    double best = 0;
    for (int c = 0; c < GetContourCount(); ++c) {
        const CContour& contour = contours[size_t(c)];
        for (int i = 0; i < contour.sectionCount; ++i) {
            double sectionParams[kMaxSectionCrossings], lineParams[kMaxSectionCrossings];
            const int n = contour.sections[i].LineIntersect(p, end, sectionParams, lineParams);
            for (int k = 0; k < n; ++k) {
                const CBaseMathPoint q = contour.sections[i].GetPointOnSection(sectionParams[k], false);
                // Only crossings reached through the region itself.
                if (!PtInContourPairing({(p.x + q.x) / 2, (p.y + q.y) / 2}))
                    continue;
                const CBaseMathPoint pulled{q.x + (p.x - q.x) * kCrossingPullBack,
                                            q.y + (p.y - q.y) * kCrossingPullBack};
                const double d = Distance2(pulled, p);
                if (!found || d < best) {
                    found = true;
                    best = d;
                    out = CPositionDef(c, i + sectionParams[k]);
                }
            }
        }
    }
    return found;
}

int CContourPairing::GetIntersectPointsAlongDirection(const CBaseMathPoint& p, CBaseMathVector v,
                                                      CPositionDef& forward, CPositionDef& backward) const
{
    v.Normalize();
    v = {v.x * kProbeLength, v.y * kProbeLength};
    const bool ahead = ProbeSide(p, v, forward);
    const bool behind = ProbeSide(p, {-v.x, -v.y}, backward);
    return (ahead ? 1 : 0) + (behind ? 2 : 0);
}

void CContourPairing::SetupTempPolygons()
{
    for (int c = 0; c < GetContourCount(); ++c)
        contours[size_t(c)].SetupTempPolygon();
}

void CContourPairing::FreeTempPolygons()
{
    for (int c = 0; c < GetContourCount(); ++c)
        contours[size_t(c)].FreeTempPolygon();
}

void CContourPairing::JoinColinearStraightSections()
{
    for (int c = 0; c < GetContourCount(); ++c)
        contours[size_t(c)].JoinColinearStraightSections();
}

} // namespace BaseMathFns
