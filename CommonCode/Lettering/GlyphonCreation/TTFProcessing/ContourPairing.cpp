#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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

// ---- stroke widths ----------------------------------------------------------------

namespace {

using Histogram = std::map<uint16_t, uint32_t>;

// The value at each percentile point: the first length whose running count reaches
// the point; one walk serves the points in turn, and a point the walk cannot reach
// within the key limit keeps its value, the next point walking afresh.
void ExtractPercentiles(const Histogram& histogram, uint32_t samples, int keyLimit, int* out)
{
    int next = 0;
    while (next < CContourPairing::kPercentiles) {
        const auto target = [&](int i) {
            return uint64_t(CContourPairing::kPercentilePoints[i] * (double(samples) - 1));
        };
        uint64_t sum = 0;
        for (const auto& [key, count] : histogram) {
            if (key >= keyLimit)
                break;
            if (count == 0)
                continue;
            sum += count;
            while (next < CContourPairing::kPercentiles && sum >= target(next))
                out[next++] = key;
            if (next == CContourPairing::kPercentiles)
                return;
        }
        ++next;
    }
}

} // namespace

int CContourPairing::GetDiviviredness(int x, int y, const CSkeletonizePolygon::Image* image)
{
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 1 && py >= 1 && px < image->width && py < image->height)
                n += image->pixels[size_t(py) * image->width + px] != 0;
        }
    return n;
}

void CContourPairing::CalculateMediansFromBitmap()
{
    if (widthPercentiles[0] >= 0 || !contours)
        return;
    CSkeletonizePolygon renderer;
    renderer.contours = contours.get();
    renderer.holeCount = holeCount;
    renderer.thinStrokes = true;
    CSkeletonizePolygon::Image image;
    if (!renderer.GetImage(&image, false, true, true, nullptr, nullptr))
        return;
    const int W = image.width, H = image.height;
    Histogram widths, gaps;
    uint32_t widthCount = 0, gapCount = 0;
    // Each direction's lines with its own iterator type, so the steps are direct calls.
    const auto scan = [&](auto&& it, bool straight) {
        for (int s = 0; s < it.HowManyStartPositions(); ++s) {
            int run = 0, lastSet = -1;
            bool gapPending = false;
            for (it.SetStart(s); !it.AtEnd(); ++it) {
                if (image.pixels[size_t(it.ArrayPos())]) {
                    if (straight && gapPending) {
                        ++gaps[uint16_t(it.steps - lastSet - 1)];
                        ++gapCount;
                        gapPending = false;
                    }
                    ++run;
                    lastSet = it.steps;
                    continue;
                }
                if (lastSet >= 0)
                    gapPending = true;
                if (run > 0) {
                    int px = 0, py = 0;
                    bool keep = true;
                    if (run == 1) {
                        it.GetPrev(px, py);
                        keep = GetDiviviredness(px, py, &image) < 3;
                    }
                    if (keep) {
                        ++widths[uint16_t(run)];
                        ++widthCount;
                    }
                    run = 0;
                }
            }
            if (run > 0) {
                ++widths[uint16_t(run)];
                ++widthCount;
            }
        }
    };
    scan(MyHIterator(W, H), true);
    scan(MyVIterator(W, H), true);
    scan(MyURIterator(W, H), false);
    scan(MyDRIterator(W, H), false);
    const int D = 3 * (W + H);
    if (D >= 2)
        ExtractPercentiles(widths, widthCount, D / 2, widthPercentiles);
    std::fill(gapPercentiles, gapPercentiles + kPercentiles, kNoGapWidth);
    if (gapCount > uint32_t(kMinGapSamples) && D >= 2)
        ExtractPercentiles(gaps, gapCount, D / 2, gapPercentiles);
}

void CContourPairing::CalculateMedianWidthAccurate()
{
    if (!contours)
        return;
    SetupQuickBoundingRect();
    SetupTempPolygons();
    struct Sample {
        CBaseMathPoint a, b;
        int path;
    };
    std::vector<Sample> samples;
    int counted = 0;
    for (int p = 0; p < skeleton.pathCount; ++p) {
        int at = 0;
        for (const int i : skeleton.paths[size_t(p)].pointIndices) {
            if (counted++ % kSkeletonSampleStep == 0) {
                const PointI& q = skeleton.points[size_t(i)];
                const CBaseMathVector across = skeleton.GetQuickDirection(p, at, true);
                CPositionDef forward, backward;
                if (GetIntersectPointsAlongDirection({double(q.x), double(q.y)}, across, forward, backward) == 3)
                    samples.push_back({GetPoint(forward, false), GetPoint(backward, false), p});
            }
            ++at;
        }
    }
    for (size_t s = 0; s < samples.size(); ++s) {
        bool rejected = false;
        for (int p = 0; p < skeleton.pathCount && !rejected; ++p)
            rejected = p != samples[s].path && skeleton.LineCrossesPath(p, samples[s].a, samples[s].b);
        if (!rejected) {
            int crossings = 0;
            for (size_t o = 0; o < samples.size() && crossings <= kMaxSampleCrossings; ++o)
                if (o != s && samples[o].path >= 0 &&
                    LineIntersect(samples[s].a, samples[s].b, samples[o].a, samples[o].b, nullptr, nullptr,
                                  nullptr) == 1)
                    ++crossings;
            rejected = crossings > kMaxSampleCrossings;
        }
        if (rejected)
            samples[s].path = -1;
    }
    std::vector<double> widths;
    for (const Sample& s : samples)
        if (s.path >= 0)
            widths.push_back(std::hypot(s.b.x - s.a.x, s.b.y - s.a.y));
    FreeTempPolygons();
    std::sort(widths.begin(), widths.end());
    const size_t n = widths.size();
    if (n == 0) {
        medianWidth = 0;
        return;
    }
    medianWidth = n % 2 ? widths[n / 2] : (widths[n / 2 - 1] + widths[n / 2]) / 2;
    wideWidth = widths[size_t(double(n - 1) * kWidePoint)];
}

void CContourPairing::CalculateMedianWidth()
{
    CalculateMediansFromBitmap();
    if (skeleton.pathCount >= kPathsForBitmapWidths) {
        medianWidth = widthPercentiles[3];
        wideWidth = widthPercentiles[4];
    } else {
        CalculateMedianWidthAccurate();
    }
}

double CContourPairing::GetMinCutLength() const { return std::max(double(widthPercentiles[1]), kMinCutLength); }

double CContourPairing::GetMaxCutLength() const
{
    // Pairings are their own root until simplification names another.
    const CContourPairing* root = rootPairing ? rootPairing : this;
    return root->wideWidth * kMaxCutFactor;
}

bool CContourPairing::JoinLengthOK(const CPositionDef& a, const CPositionDef& b) const
{
    const CBaseMathPoint p = GetPoint(a, false), q = GetPoint(b, false);
    const double d = std::hypot(p.x - q.x, p.y - q.y);
    return d > GetMinCutLength() && d < GetMaxCutLength();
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
