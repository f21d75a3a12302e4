#pragma once
// What the two overlap removals share: the thin-overlap test on a mask and the passes
// over the pairs of designs, each earlier design cut by every later one it overlaps.
// The worker supplies bounds, the thin test, the cut and the content replacement.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Graphics/BWMap.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

// True when the mask's set pixels lie in thin strips only; marks the mask.
bool FastTestThinImage(std::vector<int>& mask, const SizeI& size, double thinRun, double longRun);
void IntersectTwoMasks(const SizeI& size, const std::vector<int>& a, const std::vector<int>& b,
                       std::vector<int>& out);
// The thin test on the pixels set in both drawings; not thin when either is missing.
bool IsThinOverlapOfDrawings(const Graphics::BWMap* a, const Graphics::BWMap* b);

inline bool RectsOverlapInclusive(const RectI& a, const RectI& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

inline RectI Intersection(const RectI& a, const RectI& b)
{
    return RectI{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

// The polygon as the cut takes it: closed, its first point repeated at the end.
std::vector<PointI> ClosedPolygon(const PointI* points, int count);

// Runs the passes; Worker has Bounds, IsThinOverlap, CutDesignUsingAnotherDesign,
// ReplaceContent, m_reporter, m_firstCoversLast and kSkipTouching.
template <class Worker, class Design>
bool RunOverlapPasses(Worker& w, const std::vector<Design*>& designs, bool skipThinOverlaps)
{
    const size_t n = designs.size();
    if (n <= 1) {
        w.m_reporter.Report(100);
        return false;
    }
    w.m_reporter.Report(0);
    bool firstCoveredLast = false;
    if (w.m_firstCoversLast && n >= 3) {
        Design* last = designs[n - 1];
        Design* first = designs[0];
        const RectI a = w.Bounds(last), f = w.Bounds(first);
        if (RectsOverlapInclusive(a, f) && !(skipThinOverlaps && w.IsThinOverlap(last, first, Intersection(a, f)))) {
            if (auto cut = w.CutDesignUsingAnotherDesign(last, first, nullptr)) {
                w.ReplaceContent(last, *cut);
                firstCoveredLast = true;
            }
        }
    }
    const double total = double(n * (n - 1) / 2);
    double pair = 0;
    bool pendingLast = true;
    for (size_t i = 0; i < n; ++i) {
        Design* di = designs[i];
        RectI bi = w.Bounds(di);
        for (size_t j = i + 1; j < n; ++j) {
            if (w.m_reporter.ToStop()) {
                w.m_reporter.MarkStopped();
                return false;
            }
            const ProgressBlock block{pair / total, 1.0 / total};
            w.m_reporter.Report(ProgressBlock{0.0, 1.0}.Percentage(pair / total));
            pair += 1;
            if (j == n - 1 && pendingLast) {
                pendingLast = false;
                if (firstCoveredLast)
                    continue;
            }
            Design* dj = designs[j];
            const RectI bj = w.Bounds(dj);
            if (!RectsOverlapInclusive(bi, bj))
                continue;
            const RectI overlap = Intersection(bi, bj);
            if (Worker::kSkipTouching && (overlap.left >= overlap.right || overlap.top >= overlap.bottom))
                continue;
            if (skipThinOverlaps && w.IsThinOverlap(di, dj, overlap))
                continue;
            // A cover that removes nothing leaves the design to the later covers.
            auto cut = w.CutDesignUsingAnotherDesign(di, dj, &block);
            if (!cut)
                continue;
            w.ReplaceContent(di, *cut);
            bi = w.Bounds(di);
        }
    }
    w.m_reporter.Report(100);
    return true;
}

// Cuts the outlines out of the design and gives back, from the copy taken before, the
// stitches inside each hole of an outline that was cut (of an outline left whole they
// are still there). Cutter has Snapshot, Bounds, CutOut (design, closed polygon,
// keepInside), HasStitches, Replace and Append.
template <class Cutter, class DesignRef>
bool RemoveStitchesInShapeWith(Cutter& c, const std::vector<PointI>& points, const std::vector<int>& polygonSizes,
                               const std::vector<int>& outlineIndices, DesignRef& design, const ProgressBlock* block,
                               ProgressReporter& reporter)
{
    if (polygonSizes.empty())
        return false;
    const auto saved = c.Snapshot(design);
    const RectI bounds = c.Bounds(design);
    const size_t m = polygonSizes.size();
    bool cut = false, outlineCut = false;
    size_t nextOutline = 0, offset = 0;
    for (size_t k = 0; k < m; ++k) {
        const int size = std::max(polygonSizes[k], 0);
        if (offset + size_t(size) > points.size())
            break;
        const PointI* polygon = points.data() + offset;
        offset += size_t(size);
        if (block)
            reporter.Report(ProgressBlock{0.0, 1.0}.Percentage(block->start + block->size * double(k) / double(m)));
        const bool isOutline = nextOutline < outlineIndices.size() && outlineIndices[nextOutline] == int(k);
        if (isOutline) {
            ++nextOutline;
            outlineCut = false;
        }
        if (size == 0)
            continue;
        RectI r{polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y};
        for (int q = 1; q < size; ++q) {
            r.left = std::min(r.left, polygon[q].x);
            r.right = std::max(r.right, polygon[q].x);
            r.top = std::min(r.top, polygon[q].y);
            r.bottom = std::max(r.bottom, polygon[q].y);
        }
        if (!RectsOverlapInclusive(r, bounds))
            continue;
        const std::vector<PointI> closed = ClosedPolygon(polygon, size);
        if (isOutline) {
            if (auto part = c.CutOut(design, closed, false)) {
                c.Replace(design, std::move(part));
                cut = true;
                outlineCut = true;
            }
        } else if (outlineCut) {
            auto part = c.CutOut(*saved, closed, true);
            if (part && c.HasStitches(*part)) {
                c.Append(design, *part);
                cut = true;
            }
        }
    }
    return cut;
}

} // namespace QorSoftware::StitchAlgorithms
