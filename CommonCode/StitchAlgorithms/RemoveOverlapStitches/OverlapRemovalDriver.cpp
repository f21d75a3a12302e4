/*
 * Tests whether the pixels that two drawings share form thin strips only. The drawings become
 * masks, the masks are intersected, and the result is scanned along rows, columns and both
 * diagonals, marking the pixels that lie in a short run in some direction. What stays unmarked
 * decides the answer, so the mask passed in is changed by the test.
 */
#include "StitchAlgorithms/RemoveOverlapStitches/OverlapRemovalDriver.h"

#include <algorithm>

namespace QorSoftware::StitchAlgorithms {

// A negative count gives an empty polygon, and a single point already counts as closed.
std::vector<PointI> ClosedPolygon(const PointI* points, int count)
{
    std::vector<PointI> v(points, points + std::max(count, 0));
    if (!v.empty() && !(v.front() == v.back()))
        v.push_back(v.front());
    return v;
}

// Only the value 1 counts as set, so a pixel marked 2 by the thin test does not; places beyond the
// end of a shorter mask stay 0.
void IntersectTwoMasks(const SizeI& size, const std::vector<int>& a, const std::vector<int>& b, std::vector<int>& out)
{
    const size_t n = size_t(std::max(size.width, 0)) * size_t(std::max(size.height, 0));
    out.assign(n, 0);
    for (size_t k = 0; k < n && k < a.size() && k < b.size(); ++k)
        out[k] = (a[k] == 1 && b[k] == 1) ? 1 : 0;
}

bool IsThinOverlapOfDrawings(const Graphics::BWMap* a, const Graphics::BWMap* b)
{
    if (!a || !b)
        return false;
    std::vector<int> ma, mb, both;
    int w = 0, h = 0;
    a->ExtractBitmapData(ma, w, h);
    b->ExtractBitmapData(mb, w, h);
    // One size serves both masks, so the two drawings must cover the same rectangle; otherwise
    // equal indices would mean different places.
    const SizeI size{w, h};
    IntersectTwoMasks(size, ma, mb, both);
    return FastTestThinImage(both, size, 15.0, 80.0);
}

namespace {

// Walks one line of the mask, from (x, y) in steps of (dx, dy), and hands every run
// of set pixels (first pixel, length) to f.
template <class F>
void Runs(const std::vector<int>& mask, int w, int h, int x, int y, int dx, int dy, F f)
{
    int start = -1, sx = 0, sy = 0, length = 0;
    for (; x >= 0 && y >= 0 && x < w && y < h; x += dx, y += dy) {
        if (mask[size_t(y) * size_t(w) + size_t(x)] > 0) {
            if (start < 0) {
                start = 1;
                sx = x;
                sy = y;
                length = 0;
            }
            ++length;
        } else if (start >= 0) {
            f(sx, sy, length);
            start = -1;
        }
    }
    if (start >= 0)
        f(sx, sy, length);
}

} // namespace

// An empty or undersized mask counts as thin. After rows and columns, more than half of the set
// pixels left unmarked means thick; fewer than 11 left, then or after the diagonals, means thin.
bool FastTestThinImage(std::vector<int>& mask, const SizeI& size, double thinRun, double longRun)
{
    const int w = std::max(size.width, 0), h = std::max(size.height, 0);
    if (mask.size() < size_t(w) * size_t(h))
        return true;
    int64_t total = 0;
    for (size_t k = 0; k < size_t(w) * size_t(h); ++k)
        total += mask[k] > 0 ? 1 : 0;
    int64_t remaining = total;
    if (total == 0)
        return true;
    auto mark = [&](int dx, int dy) {
        // dx and dy are copied because they are parameters of mark and end with its call. Marked
        // pixels hold 2, still above 0, so later directions measure full runs, while the test for
        // 1 keeps a pixel from being counted off twice.
        return [&, dx, dy](int x, int y, int length) {
            if (length > thinRun)
                return;
            for (int q = 0; q < length; ++q, x += dx, y += dy) {
                int& v = mask[size_t(y) * size_t(w) + size_t(x)];
                if (v == 1) {
                    v = 2;
                    --remaining;
                }
            }
        };
    };

    // Rows, with the streak of long runs standing on each other.
    bool haveReference = false;
    int referenceRow = 0, rs = 0, re = 0, streak = 0;
    auto markRow = mark(1, 0);
    for (int y = 0; y < h && remaining > 0; ++y) {
        bool thick = false;
        Runs(mask, w, h, 0, y, 1, 0, [&](int x, int yy, int length) {
            if (thick)
                return;
            if (length <= thinRun) {
                markRow(x, yy, length);
                return;
            }
            if (length <= longRun)
                return;
            const int s = x, e = x + length - 1;
            if (!haveReference) {
                haveReference = true;
                referenceRow = y;
                rs = s;
                re = e;
            } else if (referenceRow == y) {
            } else if (referenceRow == y - 1) {
                // rs and re stay those of the row that began the streak. With longRun 80 a run
                // must share more than 60 pixels with that row, and the streak must reach 82, so
                // the 83rd such row in succession makes the mask thick.
                if (re - s > 0.75 * longRun && e - rs > 0.75 * longRun) {
                    ++streak;
                    if (streak > longRun + 1)
                        thick = true;
                    referenceRow = y;
                } else {
                    haveReference = false;
                    streak = 0;
                }
            } else {
                haveReference = false;
                streak = 0;
            }
        });
        if (thick)
            return false;
    }
    if (remaining > 0) {
        auto markColumn = mark(0, 1);
        for (int x = 0; x < w && remaining > 0; ++x)
            Runs(mask, w, h, x, 0, 0, 1, markColumn);
    }
    if (2 * remaining > total)
        return false;
    if (remaining < 11)
        return true;
    // A strip 12 pixels thick at 45 degrees gives row and column runs of about 17, over a thinRun
    // of 15, but the diagonal across it meets only 8 or 9 pixels, so it is marked here.
    auto markDown = mark(-1, 1);
    for (int d = 0; d <= w + h - 2 && remaining > 0; ++d) {
        const int x = std::min(d, w - 1);
        Runs(mask, w, h, x, d - x, -1, 1, markDown);
    }
    auto markDiagonal = mark(1, 1);
    for (int d = -(h - 1); d <= w - 1 && remaining > 0; ++d)
        Runs(mask, w, h, d >= 0 ? d : 0, d >= 0 ? 0 : -d, 1, 1, markDiagonal);
    return remaining < 11;
}

} // namespace QorSoftware::StitchAlgorithms
