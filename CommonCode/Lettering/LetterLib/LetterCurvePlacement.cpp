// Letters set one after another along a curve, each turned to the curve's direction at
// its place: a joined script letter slides until it meets the previous one's exit, a
// free letter until it keeps a small distance from its neighbour.
#include "Lettering/LetterLib/LetterCurves.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace LetterLib {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Points are turned about this fixed point, which fixes the rounding of every result.
constexpr int32_t kTurnCentre = 10000;
// The joined search tries this far either way; it stops below this distance.
constexpr int kJoinSearchReach = 5000;
constexpr int kJoinedDistance = 2;
// The free search: tries, the closeness that ends it, its first value of the best gap,
// and the distance it aims at in design units.
constexpr int kFreeSearchTries = 26;
constexpr int kFreeSearchClose = 4;
constexpr int kFreeSearchStart = 50000;
constexpr double kFreeLetterDistance = 15.0;
// The approximation: tries, the distance that ends it at once and its aim, and the
// share of a letter's width its outlines are resampled at.
constexpr int kApproximationTries = 10;
constexpr int kApproximationAim = 200;
constexpr double kApproximationStep = 0.1;
constexpr int32_t kJoinedScript = 2;

struct RunBox {
    int32_t top = 0;
    int32_t bottom = 0;
};

RectI LetterRect(const ShapeListObjects::CShapeList& list, const RunBox& box)
{
    int32_t lo = 0, hi = 0;
    ShapeListObjects::Helpers::GetShapeListWidth(list, &lo, &hi);
    const PointI f = FirstPointOf(list);
    return RectI{std::min(lo, f.x), box.top, std::max(hi, f.x), box.bottom};
}

std::vector<PointI> Outline(const RectI& r)
{
    return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
}

} // namespace

PointI CLetterLib::CurveLineTransform(CCurveObject& curve, int offset, const RectI& rect, PointI* points, int count,
                                      int referenceY)
{
    double x = 0, y = 0, dx = 0, dy = 0;
    curve.GetCurveData(offset + (double(rect.right) - rect.left) * 0.5, x, y, dx, dy);
    const double length = std::hypot(dx, dy);
    // A curve without direction here leaves the letter unturned.
    const double ux = length > 0 ? dx / length : 1.0, uy = length > 0 ? dy / length : 0.0;
    for (int k = 0; k < count; ++k) {
        const double qx = double(points[k].x) - kTurnCentre, qy = double(points[k].y) - kTurnCentre;
        points[k] = PointI{RoundHalfAwayFromZero(ux * qx - uy * qy) + kTurnCentre,
                           RoundHalfAwayFromZero(uy * qx + ux * qy) + kTurnCentre};
    }
    if (count > 0) {
        const double mx = double((int64_t(rect.left) + rect.right) / 2) - kTurnCentre;
        const double my = double(referenceY) - kTurnCentre;
        const int32_t tx = RoundHalfAwayFromZero(x) - kTurnCentre - RoundHalfAwayFromZero(ux * mx - uy * my);
        const int32_t ty = RoundHalfAwayFromZero(y) - kTurnCentre - RoundHalfAwayFromZero(uy * mx + ux * my);
        for (int k = 0; k < count; ++k)
            points[k] = PointI{points[k].x + tx, points[k].y + ty};
    }
    return PointI{RoundHalfAwayFromZero(x * m_scale), RoundHalfAwayFromZero(y * m_scale)};
}

int CLetterLib::ApproximateStartOffset(CCurveObject& curve, const RectI& previousRect, int previousOffset,
                                       const RectI& rect, int referenceY)
{
    std::vector<PointI> outline = Outline(previousRect);
    CurveLineTransform(curve, previousOffset, previousRect, outline.data(), int(outline.size()), referenceY);
    const int32_t previousWidth = previousRect.right - previousRect.left;
    const int step = int(std::min(previousWidth, rect.right - rect.left) * kApproximationStep);
    std::vector<PointI> previousPoints;
    const int c = PutPointsOnLine(outline.data(), int(outline.size()), previousPoints, step);
    int w = previousOffset + previousWidth;
    if (c < 1)
        return w;
    int best = 0, result = 0;
    for (int attempt = 0; attempt < kApproximationTries; ++attempt) {
        std::vector<PointI> placed = Outline(rect);
        CurveLineTransform(curve, w, rect, placed.data(), int(placed.size()), referenceY);
        std::vector<PointI> points;
        const int n = PutPointsOnLine(placed.data(), int(placed.size()), points, step);
        const int h = SmallestGap(previousPoints.data(), c, points.data(), n);
        if (h > best) {
            result = w;
            best = h;
            if (h > kApproximationAim)
                return w;
        }
        w += kApproximationAim - h;
    }
    return result;
}

void CLetterLib::HandleGenericCurveShape(const LetterParameters* params, CCurveObject& curve, int startOffset,
                                         QorSoftware::optional<PointI>& origin, int first, int count, bool hang)
{
    if (!params || first < 0)
        return;
    if (count == -1)
        count = m_letterCount - first;
    count = std::min(count, m_letterCount - first);
    if (count <= 0)
        return;

    RunBox box;
    box.top = box.bottom = FirstPointOf(LetterList(first)).y;
    for (int i = first; i < first + count; ++i) {
        int32_t lo = 0, hi = 0;
        ShapeListObjects::Helpers::GetShapeListHeight(LetterList(i), &lo, &hi);
        box.top = std::min(box.top, lo);
        box.bottom = std::max(box.bottom, hi);
    }
    const int referenceY = hang ? box.top : 0;
    const int32_t freeDistance = int32_t(kFreeLetterDistance / m_scale);

    RectI previousRect{};
    int previousOffset = 0;
    std::vector<PointI> previousShape;
    for (int i = first; i < first + count; ++i) {
        ShapeListObjects::CShapeList& list = LetterList(i);
        const PointI fp = FirstPointOf(list);
        const RectI r = LetterRect(list, box);
        std::vector<PointI> shape;
        GetAllPoints(list, shape, 1);

        int offset = startOffset;
        if (i > first) {
            const wchar_t c = std::size_t(i - 1) < params->fontLetters.size() ? params->fontLetters[std::size_t(i - 1)] : 0;
            const auto exit = LastPointOf(LetterList(i - 1));
            if (m_joinMode == kJoinedScript && !KeepsDistance(c) && exit) {
                const PointI last = *exit;
                const int base = previousOffset + (r.right - r.left);
                int bestD = 0, bestDistance = INT32_MAX;
                for (int step = 0; step < 2 * kJoinSearchReach && bestDistance >= kJoinedDistance; ++step) {
                    // 0, -1, 1, -2, 2, ... and last -reach.
                    const int d = step % 2 ? -(step + 1) / 2 : step / 2;
                    PointI probe = fp;
                    CurveLineTransform(curve, base + d, r, &probe, 1, referenceY);
                    const int distance = FastHypot(probe.x, probe.y, last.x, last.y);
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        bestD = d;
                    }
                }
                offset = base + bestD;
            } else {
                const int b = ApproximateStartOffset(curve, previousRect, previousOffset, r, referenceY);
                offset = b;
                if (!previousShape.empty() && !shape.empty()) {
                    int x = b, bestX = b, e = kFreeSearchStart;
                    bool settled = false;
                    for (int attempt = 0; attempt < kFreeSearchTries && !settled; ++attempt) {
                        std::vector<PointI> copy = shape;
                        CurveLineTransform(curve, x, r, copy.data(), int(copy.size()), referenceY);
                        const int g = SmallestGap(previousShape.data(), int(previousShape.size()), copy.data(),
                                                  int(copy.size())) -
                                      freeDistance;
                        if (std::abs(g) < kFreeSearchClose) {
                            bestX = x;
                            settled = true;
                            break;
                        }
                        if (g < e)
                            bestX = x;
                        e = std::min(e, g);
                        x = g > 0 ? x - g / 3 : x + 3 * freeDistance;
                    }
                    offset = bestX;
                }
            }
            offset += kGapStepAcross * params->letterGap;
        }

        std::vector<PointI> all;
        GetAllPoints(list, all, 0);
        CurveLineTransform(curve, offset, r, all.data(), int(all.size()), referenceY);
        SetAllPoints(list, all, 0);
        CurveLineTransform(curve, offset, r, shape.data(), int(shape.size()), referenceY);
        previousShape = std::move(shape);

        if (i == first && origin) {
            PointI ends[2] = {fp, PointI{int32_t((int64_t(r.left) + r.right) / 2), referenceY}};
            const PointI c = CurveLineTransform(curve, offset, r, ends, 2, referenceY);
            origin = PointI{c.x + RoundHalfAwayFromZero((double(ends[0].x) - ends[1].x) * m_scale),
                            c.y + RoundHalfAwayFromZero((double(ends[0].y) - ends[1].y) * m_scale)};
        }
        previousRect = r;
        previousOffset = offset;
    }
}

} // namespace LetterLib
