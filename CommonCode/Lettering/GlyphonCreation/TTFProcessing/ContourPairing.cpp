#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>
#include <list>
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
            return int64_t(CContourPairing::kPercentilePoints[i] * (double(samples) - 1));
        };
        int64_t sum = 0;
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


// ---- skeleton set-up ----------------------------------------------------------------

bool CContourPairing::SetupSkeletonData(CContourPairing* parent)
{
    SetupQuickBoundingRect();
    if (skeletonReady)
        return true;
    if (!contours)
        return false;
    CSkeletonizePolygon skeletoniser;
    skeletoniser.contours = contours.get();
    skeletoniser.holeCount = holeCount;
    // The ends of cut lines are joined, so the pieces of a cut stroke stay apart.
    for (int c = 0; c <= holeCount; ++c) {
        const CContour& contour = contours[size_t(c)];
        for (int i = 0; i < contour.sectionCount; ++i)
            if (contour.sections[i].tag > 0) {
                skeletoniser.joinPoints.Add(contour.sections[i].controlPoints[0]);
                skeletoniser.joinPoints.Add(contour.sections[i].controlPoints[1]);
            }
    }
    if (widthPercentiles[0] == -1)
        CalculateMediansFromBitmap();
    skeletoniser.thinStrokes = gapPercentiles[1] > kThinGapWidth || widthPercentiles[1] < kThinStrokeWidth;
    int maxPerRow = 0;
    skeletoniser.Skeletonize(1.0, &maxPerRow);
    if (parent && parent != this && skeletoniser.skeletonPoints.GetCount() <= kFewSkeletonPoints) {
        if (parent->skeleton.pointCount == 0)
            parent->SetupSkeletonData(nullptr);
        skeleton.AllocatePoints(parent->skeleton.pointCount);
        for (int i = 0; i < parent->skeleton.pointCount; ++i) {
            const PointI& q = parent->skeleton.points[size_t(i)];
            if (PtInContourPairing({double(q.x), double(q.y)}))
                skeleton.points[size_t(skeleton.pointCount++)] = q;
        }
    } else {
        skeleton.SetupPoints(skeletoniser.skeletonPoints.data, skeletoniser.skeletonPoints.GetCount(), maxPerRow);
    }
    if (skeleton.pointCount <= kMinSkeletonPoints)
        BeefUpSkeleton();
    skeleton.CleanUpPaths();
    if (!skeleton.CalculatePaths())
        return false;
    skeleton.RemovePointsOfUnconnectedPaths();
    skeleton.RecalculatePathDivivirions();
    if (skeleton.pointCount < kMinSkeletonPoints || skeleton.pathCount == 0)
        BeefUpSkeleton();
    skeletonReady = true;
    return true;
}

void CContourPairing::BeefUpSkeleton()
{
    if (!contours)
        return;
    SetupQuickBoundingRect();
    CBaseMathPoint min, max;
    GetContourPairingBounds(min, max);
    const int y = int((min.y + max.y) / 2);
    std::vector<PointI> line;
    for (int x = int(min.x); x <= int(max.x) + 1; ++x)
        if (PtInContourPairing({double(x), double(y)}))
            line.push_back({x, y});
    skeleton.SetupPoints(line.data(), int(line.size()), -1);
    skeleton.CalculatePaths();
}

bool CContourPairing::RecalculatePathDivivirions()
{
    skeleton.RemoveUnassociatedSkeletonPoints();
    return skeleton.CalculatePaths();
}

void CContourPairing::SetupSkeletonForObjCreation(const CContourPairing* parent)
{
    skeleton.MakeOneContinuousSkeleton();
    CreateBetterSkeletonFromParent(parent);
    FixContourCrossingPaths();
}

bool CContourPairing::CreateBetterSkeletonFromParent(const CContourPairing* parent)
{
    if (!parent || parent == this)
        return false;
    SetupQuickBoundingRect();
    std::vector<PointI> inside;
    for (int i = 0; i < parent->skeleton.pointCount; ++i) {
        const PointI& q = parent->skeleton.points[size_t(i)];
        if (PtInContourPairing({double(q.x), double(q.y)}))
            inside.push_back(q);
    }
    if (int(inside.size()) < kMinParentPoints)
        return false;
    CSkeletonHandler candidate;
    candidate.SetupPoints(inside.data(), int(inside.size()), parent->skeleton.maxPointsPerRow);
    candidate.CalculatePaths();
    if (candidate.pathCount != 1 || skeleton.pathCount < 1)
        return false;
    const auto ends = [](const CSkeletonHandler& h) {
        return std::make_pair(h.points[size_t(h.paths[0].pointIndices.front())],
                              h.points[size_t(h.paths[0].pointIndices.back())]);
    };
    const auto [cFirst, cLast] = ends(candidate);
    if (cFirst == cLast)
        return false;
    const auto [ownFirst, ownLast] = ends(skeleton);
    CBaseMathVector u{double(cFirst.x - cLast.x), double(cFirst.y - cLast.y)};
    CBaseMathVector v{double(ownFirst.x - ownLast.x), double(ownFirst.y - ownLast.y)};
    u.Normalize();
    v.Normalize();
    if (!(ownFirst == ownLast) && !(std::fabs(u.x * v.x + u.y * v.y) < kSkewCosine))
        return false;
    skeleton = candidate;
    skeleton.CalculatePaths();
    return true;
}

void CContourPairing::FixContourCrossingPaths()
{
    if (skeleton.pathCount != 1 || !contours)
        return;
    std::list<int>& list = skeleton.paths[0].pointIndices;
    if (list.size() < size_t(kMinLoopPoints))
        return;
    const std::vector<int> loop(list.begin(), list.end());
    const auto at = [&](size_t k) { return skeleton.points[size_t(loop[k])]; };
    if (!(at(0) == at(loop.size() - 1)))
        return;
    const size_t s = loop.size();
    for (size_t k = 0; k < s; ++k) {
        const size_t next = (k + 1) % s;
        const PointI P = at(k), Q = at(next);
        bool meets = false;
        for (int c = 0; c <= holeCount && !meets; ++c)
            meets = contours[size_t(c)].DoesLineIntersectContour({double(P.x), double(P.y)}, {double(Q.x), double(Q.y)});
        if (!meets)
            continue;
        // From Q forward round the loop back to P, without repeats, then without
        // Q and P themselves.
        std::vector<int> opened;
        for (size_t step = 0; step < s; ++step) {
            const size_t i = (next + step) % s;
            if (opened.empty() || !(skeleton.points[size_t(opened.back())] == at(i)))
                opened.push_back(loop[i]);
            if (i == k)
                break;
        }
        if (opened.size() >= 2) {
            opened.erase(opened.begin());
            opened.pop_back();
        } else {
            opened.clear();
        }
        list.assign(opened.begin(), opened.end());
        return;
    }
}

void CContourPairing::GetRangesForEnds(int path, CPositionDef& start1, CPositionDef& end1, CPositionDef& start2,
                                       CPositionDef& end2)
{
    const int n = contours ? contours[0].sectionCount : 0;
    if (path < 0 || path >= skeleton.pathCount) {
        start1.t = start2.t = 0;
        end1.t = end2.t = n - kLastSection;
        return;
    }
    SetupTempPolygons();
    start1.contourIndex = end1.contourIndex = start2.contourIndex = end2.contourIndex = -1;
    const std::vector<int> indices(skeleton.paths[size_t(path)].pointIndices.begin(),
                                   skeleton.paths[size_t(path)].pointIndices.end());
    const int N = int(indices.size());
    const int M = N < 2 ? 0 : N / 2;
    CPositionDef latestS, latestE;
    bool haveLatest = false;
    const auto walk = [&](int step, CPositionDef& outS, CPositionDef& outE) {
        int countdown = N / 2;
        for (int k = M; k >= 0 && k < N; k += step, --countdown) {
            const PointI& q = skeleton.points[size_t(indices[size_t(k)])];
            const CBaseMathPoint P{double(q.x), double(q.y)};
            CBaseMathVector d = skeleton.GetQuickDirection(path, k, false);
            const CBaseMathVector across = d.RotateVector(90);
            CPositionDef A, B;
            if (GetIntersectPointsAlongDirection(P, across, A, B) == 3) {
                CBaseMathVector tA, tB;
                GetDirection(A, tA);
                GetDirection(B, tB);
                tA.Normalize();
                tB.Normalize();
                if (step < 0)
                    d = {-d.x, -d.y};
                d.Normalize();
                const double dotA = d.x * tA.x + d.y * tA.y, dotB = d.x * tB.x + d.y * tB.y;
                if (dotA * dotB < kOppositeSides) {
                    latestS = dotA > 0 ? A : B;
                    latestE = dotA > 0 ? B : A;
                    haveLatest = true;
                    const CBaseMathPoint a = GetPoint(A, false);
                    if (std::hypot(a.x - P.x, a.y - P.y) < 2 * medianWidth) {
                        outS = latestS;
                        outE = latestE;
                    }
                }
            }
            if (countdown <= kEndCountdown)
                break;
        }
        if (outS.contourIndex < 0 && haveLatest) {
            outS = latestS;
            outE = latestE;
        }
    };
    walk(-1, start1, end1);
    walk(1, start2, end2);
    const auto round = [n](CPositionDef& p, bool up) {
        p.t = up ? std::ceil(p.t) : std::floor(p.t);
        p.CorrectToRange(n);
    };
    round(start2, false);
    round(end2, true);
    round(start1, false);
    round(end1, true);
    FreeTempPolygons();
}

void CContourPairing::RemoveCrossPointSharpTurns(CCrossPointArray* a, CCrossPointArray* b) const
{
    if (!a || !b)
        return;
    const auto removeAt = [](COptimizedArray<CPositionDef>& arr, int i) {
        for (int k = i; k < arr.lastIndex; ++k)
            arr.data[k] = arr.data[k + 1];
        --arr.lastIndex;
    };
    int i = 0;
    while (i < a->positions.lastIndex && i < b->positions.lastIndex) {
        const CBaseMathPoint a0 = GetPoint(a->positions.data[i], false), a1 = GetPoint(a->positions.data[i + 1], false);
        const CBaseMathPoint b0 = GetPoint(b->positions.data[i], false), b1 = GetPoint(b->positions.data[i + 1], false);
        const double s = std::hypot(a1.x - a0.x, a1.y - a0.y), t = std::hypot(b1.x - b0.x, b1.y - b0.y);
        if (std::min(s, t) < kShortStep && std::max(s / t, t / s) > kStepRatio) {
            if (i > 0) {
                removeAt(a->positions, i);
                removeAt(b->positions, i);
                i = std::max(i - 2, 0);
                continue;
            }
            if (a->positions.GetCount() > 2) {
                removeAt(a->positions, 1);
                removeAt(b->positions, 1);
                continue;
            }
            return;
        }
        ++i;
    }
}

bool CContourPairing::CheckSerifCondition2(const CSkeletonIntersections* junction, bool strict) const
{
    if (!junction || junction->GetCount() < 3)
        return false;
    FontHelperStructures::SortRatiosStruct branches[3];
    bool longOrShared = true;
    for (int e = 0; e < 3; ++e) {
        const CSkeletonPaths* path = junction->paths.data[e];
        branches[e].branch = e;
        branches[e].length = path ? path->pointIndices.size() : 0;
        const int pathIndex = junction->pathIndices.data[e], farEnd = -junction->pathEnds.data[e];
        bool shared = false;
        for (int j = 0; j < skeleton.intersectionCount && !shared; ++j)
            shared = &skeleton.intersections[size_t(j)] != junction &&
                     skeleton.intersections[size_t(j)].Find(pathIndex, farEnd);
        longOrShared = longOrShared && (branches[e].length > uint64_t(kLongBranch) || shared);
    }
    if (longOrShared)
        return true;
    const double total = double(branches[0].length + branches[1].length + branches[2].length);
    std::sort(branches, branches + 3, SortRatiosFn);
    for (auto& b : branches) {
        b.ratioOfSum = total > 0 ? double(b.length) / total : 0;
        b.ratioOfLongest = branches[2].length ? double(b.length) / double(branches[2].length) : 0;
    }
    if (branches[0].length < uint64_t(kShortestBranch))
        return false;
    if (branches[0].length >= uint64_t(kVeryLongBranch) && !strict)
        return true;
    const double longest = double(branches[2].length);
    if (double(branches[0].length) < kShortBranchRatio * longest &&
        double(branches[1].length) < kShortBranchRatio * longest) {
        const CBaseMathPoint j = junction->GetIntersectionPoint();
        const CBaseMathPoint p = junction->GetPointOnLineEnds(branches[0].branch, false);
        const CBaseMathPoint q = junction->GetPointOnLineEnds(branches[1].branch, false);
        const double jp = std::hypot(p.x - j.x, p.y - j.y), jq = std::hypot(q.x - j.x, q.y - j.y);
        const double pq = std::hypot(p.x - q.x, p.y - q.y);
        if (!(jp > 0 && jq > 0))
            return false;
        const double cosine = std::clamp((jp * jp + jq * jq - pq * pq) / (2 * jp * jq), -1.0, 1.0);
        const int degrees = int(std::acos(cosine) * TO_DEGREES);
        return degrees >= kSerifAngle;
    }
    return !strict;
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
