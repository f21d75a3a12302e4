/*
 * Finds a line across a zone of a design that crosses as little thread as it can.
 * CreateStitchesBitmap comes first: it draws the stitches as an intensity image, turns it if the
 * route is to run sideways, and cuts it into bands of rows that hold thread. GetOptimalRoute then
 * takes the bands from top to bottom, going through empty pixels where a band has a gap right
 * through and otherwise by the cheapest greedy walk, and simplifies each piece. The two steps
 * share the stored sections, area and direction, so a new bitmap replaces the previous one.
 */
#include "StitchAlgorithms/DesignCutter/CutRouteFinder.h"

#include "Maths/GraphAlgorithms.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <list>

namespace QorSoftware::StitchAlgorithmsCommon {

namespace {

// 32 - |dx|(8 - |dx|) - |dy|(8 - |dy|) for dx, dy in -3 ... 3.
constexpr int32_t AddBuf[7][7] = {
    {2, 5, 10, 17, 10, 5, 2},     {5, 8, 13, 20, 13, 8, 5},     {10, 13, 18, 25, 18, 13, 10},
    {17, 20, 25, 32, 25, 20, 17}, {10, 13, 18, 25, 18, 13, 10}, {5, 8, 13, 20, 13, 8, 5},
    {2, 5, 10, 17, 10, 5, 2},
};

// Rounds down where plain division would round towards zero: -2 over 8 gives -1, not 0. The
// divisor must be positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Saturates instead of wrapping, so a coordinate far outside the zone stays far outside on the
// same side.
int32_t ClampToInt(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// An empty pixel costs 1, so length counts a little, while the faintest brush value, 2, already
// costs 7. A cost of exactly 1 therefore means an empty pixel, which the walks below rely on.
uint32_t PixelCost(uint32_t v) { return 3u * v + 1u; }

// Kept at the largest int so that it survives the narrowing in GetRouteByNearestNeighbour.
constexpr int64_t kNoRoute = INT_MAX;

// A stretch of the dense path in SimplifyRoute. Both indexes are inclusive and neighbouring
// stretches share their end point; a negative maxDeviation means not measured yet.
struct SimplifySegment {
    int32_t first = 0;
    int32_t last = 0;
    double maxDeviation = -1.0;
};

} // namespace

// Turns about the origin by the angle whose cosine and sine are given, then rounds to whole
// pixels, so distances measured on the result are approximate.
PointI CCutRouteFinderCore::Rotate(PointI p, double c, double s)
{
    return {Maths::RoundHalfAwayFromZero(p.x * c - p.y * s), Maths::RoundHalfAwayFromZero(p.x * s + p.y * c)};
}

// About the origin, (1, 0) goes to (0, -1). The differences are taken in 64 bits because two
// 32-bit coordinates can lie further apart than an int holds.
PointI CCutRouteFinderCore::Rotate90CW(PointI p, PointI centre)
{
    return {ClampToInt(int64_t(centre.x) + (int64_t(p.y) - centre.y)),
            ClampToInt(int64_t(centre.y) - (int64_t(p.x) - centre.x))};
}

void CCutRouteFinderCore::AddPointToMap(const PointI& p, CIntensityImage& image)
{
    // The brush wholly inside (nearly every point): rows added without bounds tests.
    if (p.x >= 3 && p.y >= 3 && int64_t(p.x) + 3 < image.width && int64_t(p.y) + 3 < image.height &&
        image.pixels.size() >= size_t(image.width) * size_t(image.height)) {
        // The brush values are added to what is there, so crossing threads build up a higher
        // intensity. This path must add the same values as AddPointToMapPlain.
        uint32_t* row = image.pixels.data() + size_t(p.y - 3) * size_t(image.width) + size_t(p.x - 3);
        for (int dy = 0; dy < 7; ++dy, row += image.width)
            for (int dx = 0; dx < 7; ++dx)
                row[dx] += uint32_t(AddBuf[dy][dx]);
        return;
    }
    AddPointToMapPlain(p, image);
}

// Tests each brush pixel by itself, so a point up to 3 pixels outside the image still marks the
// part of its brush that falls inside.
void CCutRouteFinderCore::AddPointToMapPlain(const PointI& p, CIntensityImage& image)
{
    for (int dy = -3; dy <= 3; ++dy) {
        const int64_t y = int64_t(p.y) + dy;
        if (y < 0 || y >= image.height)
            continue;
        for (int dx = -3; dx <= 3; ++dx) {
            const int64_t x = int64_t(p.x) + dx;
            if (x < 0 || x >= image.width)
                continue;
            image.at(int(x), int(y)) += uint32_t(AddBuf[dy + 3][dx + 3]);
        }
    }
}

void CCutRouteFinderCore::AddLineToMap(PointI a, PointI b, CIntensityImage& image)
{
    // The Bresenham walk in closed form: after k major steps the minor coordinate has
    // moved floor((e0 + (k - 1) * minor2) / major2) + 1 times, so only the steps whose
    // major coordinate reaches the image (with the brush) are visited.
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    // Doubling both lengths keeps the half step in e0 a whole number. When the two are equal, y is
    // taken as the major axis.
    const int64_t ax = 2 * std::llabs(dx), ay = 2 * std::llabs(dy);
    const bool xMajor = ay < ax;
    const int64_t major2 = xMajor ? ax : ay, minor2 = xMajor ? ay : ax;
    const int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t e0 = minor2 - (major2 >> 1);
    const int64_t majorStart = xMajor ? a.x : a.y;
    const int majorSign = xMajor ? sx : sy;
    const int64_t limit = xMajor ? image.width : image.height;
    // Steps k with major coordinate in [-3, limit + 2].
    int64_t k0 = 0, k1 = steps;
    // Solves for the steps that can touch the image: a line starting at -1000 and heading up into
    // 100 columns is visited from step 997 to 1102 at most. If the line never gets there, k0
    // exceeds k1 and nothing is drawn.
    if (majorSign > 0) {
        k0 = std::max<int64_t>(0, -3 - majorStart);
        k1 = std::min<int64_t>(steps, limit + 2 - majorStart);
    } else if (majorSign < 0) {
        k0 = std::max<int64_t>(0, majorStart - (limit + 2));
        k1 = std::min<int64_t>(steps, majorStart + 3);
    }
    for (int64_t k = k0; k <= k1; ++k) {
        // From (0, 0) to (4, 1), major2 is 8, minor2 is 2 and e0 is -2, so the minor coordinate
        // moves 0, 0, 1, 1, 1 times for k = 0 to 4. Step 0 is handled apart because a line of no
        // length has major2 = 0 and must not divide by it.
        const int64_t moved = k == 0 ? 0 : FloorDiv(e0 + (k - 1) * minor2, major2) + 1;
        const int64_t major = majorStart + k * majorSign;
        const int64_t minor = (xMajor ? a.y : a.x) + moved * (xMajor ? sy : sx);
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        // The step range bounds the major coordinate alone; the minor one is tested here, which
        // also makes the narrowing to 32 bits below lossless.
        if (x < -3 || y < -3 || x > int64_t(image.width) + 2 || y > int64_t(image.height) + 2)
            continue;
        AddPointToMap({int32_t(x), int32_t(y)}, image);
    }
}

// Makes one section for each unbroken run of rows holding any thread. An image without thread
// yields no section, which GetOptimalRoute reports as no route.
void CCutRouteFinderCore::SplitBitmapToSimplify(const CIntensityImage& image,
                                                std::vector<std::shared_ptr<CStitchSection>>& out)
{
    if (image.height <= 0 || image.width <= 0)
        return;
    auto holds = [&](int row) {
        const uint32_t* p = image.pixels.data() + size_t(row) * size_t(image.width);
        return std::any_of(p, p + image.width, [](uint32_t v) { return v != 0; });
    };
    int k = 0;
    while (k < image.height) {
        int s = k;
        while (s < image.height && !holds(s))
            ++s;
        if (s >= image.height)
            return;
        int e = s + 1;
        while (e < image.height && holds(e))
            ++e;
        auto section = std::make_shared<CStitchSection>();
        // The section gets a blank row above and below, so its row 0 is bitmap row s - 1. Thread
        // in rows 5 to 9 gives s = 5, e = 10, an offset of 4 and a height of 7; for s = 0 the
        // offset is -1. The blank rows give the flood fill and the routes a free place to start
        // and end.
        section->rowOffset = s - 1;
        section->image = std::make_unique<CIntensityImage>();
        section->image->width = image.width;
        section->image->height = e - s + 2;
        section->image->pixels.assign(size_t(image.width) * size_t(e - s + 2), 0);
        std::copy(image.pixels.begin() + std::ptrdiff_t(size_t(s) * size_t(image.width)),
                  image.pixels.begin() + std::ptrdiff_t(size_t(e) * size_t(image.width)),
                  section->image->pixels.begin() + image.width);
        out.push_back(std::move(section));
        k = e;
    }
}

// Returns the number of pixels changed. Equal target and replacement must be refused, because
// filled pixels would go on matching and be queued again.
int CCutRouteFinderCore::FloodFill4(CIntensityImage& image, PointI start, uint32_t target, uint32_t replacement)
{
    if (start.x < 0 || start.y < 0 || start.x >= image.width || start.y >= image.height || target == replacement)
        return 0;
    // A span fill: the set of pixels it reaches is that of any 4-connected fill, and
    // one seed per run of target pixels keeps the queue small.
    std::deque<PointI> queue;
    queue.push_back(start);
    int filled = 0;
    // Queues one pixel, the rightmost, of each target run between left and right. The part of a
    // run that reaches beyond these bounds is found when the seed is taken from the queue.
    auto seedRuns = [&](int y, int left, int right) {
        bool inRun = false;
        for (int x = right; x >= left; --x) {
            const bool match = image.at(x, y) == target;
            if (match && !inRun)
                queue.push_back({x, y});
            inRun = match;
        }
    };
    while (!queue.empty()) {
        const PointI p = queue.front();
        queue.pop_front();
        // Several spans can seed the same run, so a seed may already be filled by the time its
        // turn comes.
        if (image.at(p.x, p.y) != target)
            continue;
        int left = p.x, right = p.x;
        while (left > 0 && image.at(left - 1, p.y) == target)
            --left;
        while (right + 1 < image.width && image.at(right + 1, p.y) == target)
            ++right;
        for (int x = right; x >= left; --x) {
            image.at(x, p.y) = replacement;
            ++filled;
        }
        if (p.y > 0)
            seedRuns(p.y - 1, left, right);
        if (p.y + 1 < image.height)
            seedRuns(p.y + 1, left, right);
    }
    return filled;
}

// Straightens the route by moving each point's x towards its neighbours' until nothing changes or
// the pass limit is reached; y is never touched. Points are updated in place, so a point sees its
// predecessor's new x.
void CCutRouteFinderCore::SmoothOutPoints(std::vector<PointI>& points, std::vector<RectI>& limits)
{
    const size_t n = std::min(points.size(), limits.size());
    if (n == 0)
        return;
    for (int pass = 0; pass < 20000; ++pass) {
        bool changed = false;
        for (size_t i = 0; i < n; ++i) {
            const int prev = points[i == 0 ? 0 : i - 1].x;
            const int next = points[i + 1 < n ? i + 1 : i].x;
            const int cur = points[i].x;
            // A weighted mean: with prev 8, cur 16 and next 40 it gives 10 + 8 + 2 = 20. The first
            // and last points stand in for their own missing neighbour.
            const int t = next / 4 + cur / 2 + prev / 4;
            const RectI& r = limits[i];
            // In a wide run the point keeps 4 pixels clear of the thread at either end: a run from
            // 0 to 20 allows 4 to 16. A run from 0 to 10 is not wide enough and may be used in
            // full.
            const int x = (int64_t(r.right) - r.left > 10) ? std::clamp(t, r.left + 4, r.right - 4)
                                                            : std::clamp(t, r.left, std::max(r.left, r.right));
            if (x != cur) {
                points[i].x = x;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
}

// Needs a section with an empty path from top to bottom, which GetOptimalRoute checks first. Each
// horizontal run of empty pixels becomes a graph node, and a breadth-first search finds the
// shortest chain of touching runs from the first row to the last.
void CCutRouteFinderCore::GetRouteWithoutCut(const std::shared_ptr<CStitchSection>& section,
                                             std::vector<PointI>& route)
{
    const CIntensityImage& img = *section->image;
    struct Run {
        int x0, x1, y;
    };
    std::vector<Run> runs;
    for (int y = 0; y < img.height; ++y) {
        int x = 0;
        while (x < img.width) {
            if (img.at(x, y) != 0) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < img.width && img.at(x, y) == 0)
                ++x;
            runs.push_back({x0, x - 1, y});
        }
    }
    if (runs.empty())
        return;
    CGraphAlgorithms graph;
    graph.SetNumberOfNodes(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        // Runs were collected row by row, so the inner loop can stop at the first run lying more
        // than one row further down.
        for (size_t j = i + 1; j < runs.size() && runs[j].y <= runs[i].y + 1; ++j) {
            if (runs[j].y != runs[i].y + 1)
                continue;
            // Two runs touch when they share a column: 0 to 3 and 3 to 6 do, 0 to 3 and 4 to 6 do
            // not. Diagonal contact does not count, in line with the 4-connected fill that
            // declared the section crossable.
            if (std::max(runs[i].x0, runs[j].x0) <= std::min(runs[i].x1, runs[j].x1))
                graph.AddEdge(i, j, 1, false);
        }
    }
    graph.PrepareEdgesForOptimization();
    // The blank border rows of a section make one run each, so as a rule there is a single start
    // and a single end.
    std::vector<size_t> starts, ends;
    for (size_t i = 0; i < runs.size() && runs[i].y == 0; ++i)
        starts.push_back(i);
    for (size_t i = runs.size(); i-- > 0 && runs[i].y == img.height - 1;)
        ends.push_back(i);
    int best = INT_MAX;
    std::vector<uint64_t> bestRoute;
    for (const size_t s : starts) {
        graph.BreadthFirstSearch(s, 0x40000000);
        for (const size_t e : ends) {
            const int cost = graph.GetCost(e);
            if (cost < best) {
                std::vector<uint64_t> nodes;
                graph.GetReverseRoute(s, e, std::back_inserter(nodes));
                // The graph hands the nodes over from the end to the start.
                std::reverse(nodes.begin(), nodes.end());
                bestRoute = std::move(nodes);
                best = cost;
            }
        }
    }
    if (bestRoute.empty())
        return;
    std::vector<PointI> points;
    std::vector<RectI> limits;
    // The route starts out in the middle of each run, and the run itself, with both ends included,
    // becomes the limit for smoothing. A run from 2 to 7 starts at 4.
    for (const uint64_t node : bestRoute) {
        const Run& r = runs[size_t(node)];
        points.push_back({(r.x0 + r.x1) / 2, r.y});
        limits.push_back({r.x0, r.y, r.x1, r.y});
    }
    SmoothOutPoints(points, limits);
    route.insert(route.end(), points.begin(), points.end());
}

namespace {

// One greedy walk from column x0; returns its cost, the points in walk.
int64_t GreedyWalk(int x0, const CCutRouteFinderCore::CIntensityImage& img, bool down,
                   CCutRouteFinderCore::Direction pref, std::vector<PointI>& walk)
{
    using D = CCutRouteFinderCore::Direction;
    // From here on the walk moves one row per step, straight or diagonally, to the cheapest pixel
    // of the next row, or sideways along an empty row. The starting pixel is not charged.
    // WalkCosts foretells this cost, so a changed rule or tie order here has to be changed there
    // too.
    walk.clear();
    int x = x0;
    int y = down ? 0 : img.height - 1;
    int64_t cost = 0;
    D last = D::None;
    if (img.height < 2) {
        walk.push_back({x, y});
        return 0;
    }
    for (;;) {
        walk.push_back({x, y});
        const int ny = down ? y + 1 : y - 1;
        struct Cand {
            D dir = D::None;
            int x = 0, y = 0;
            uint64_t cost = 0;
        };
        const D straightDir = down ? D::Down : D::Up;
        const D rightDir = down ? D::DownRight : D::UpRight;
        const D leftDir = down ? D::DownLeft : D::UpLeft;
        Cand straight{straightDir, x, ny, PixelCost(img.at(x, ny))};
        Cand right, left;
        if (x + 1 < img.width)
            right = {rightDir, x + 1, ny, PixelCost(img.at(x + 1, ny))};
        if (x - 1 >= 0)
            left = {leftDir, x - 1, ny, PixelCost(img.at(x - 1, ny))};
        Cand best;
        // The comparison is strict, so among equal costs the candidate offered first wins. That is
        // why the order of the calls below follows the preferred direction.
        auto consider = [&](const Cand& c) {
            if (c.dir != D::None && (best.dir == D::None || c.cost < best.cost))
                best = c;
        };
        if (pref == D::Down || pref == D::Up) {
            consider(straight);
            consider(right);
            consider(left);
        } else if (pref == D::Right) {
            consider(right);
            consider(straight);
            consider(left);
        } else {
            consider(left);
            consider(straight);
            consider(right);
        }
        // A side step is taken when the next row offers no empty pixel within reach but the pixel
        // beside the walk is empty. It may not undo the side step just made; otherwise the walk
        // could swing between two pixels for ever.
        auto trySide = [&](D dir) {
            const int sxStep = dir == D::Right ? 1 : -1;
            const D forbiddenAfter = dir == D::Right ? D::Left : D::Right;
            const int nx = x + sxStep;
            if (last == forbiddenAfter || nx < 0 || nx >= img.width || img.at(nx, y) != 0)
                return;
            // A side step sets the cost to 1, so the second trySide call cannot replace the first.
            if (best.cost > 1)
                best = {dir, nx, y, 1};
        };
        if (pref == D::Left) {
            trySide(D::Left);
            trySide(D::Right);
        } else {
            trySide(D::Right);
            trySide(D::Left);
        }
        x = best.x;
        y = best.y;
        cost += int64_t(best.cost);
        last = best.dir;
        // The loop records a point before it moves, so the final one has to be added here.
        if ((down && y == img.height - 1) || (!down && y == 0)) {
            walk.push_back({x, y});
            return cost;
        }
    }
}

// The cost of the greedy walk from every start column at once. A walk's next step
// depends only on where it is and whether its last step went sideways, so walks that
// meet go on together: the costs to the end are worked out row by row from the far
// end, and sideways runs along a row from their far ends.
std::vector<int64_t> WalkCosts(const CCutRouteFinderCore::CIntensityImage& img, bool down,
                               CCutRouteFinderCore::Direction pref)
{
    using D = CCutRouteFinderCore::Direction;
    const int w = img.width, h = img.height;
    if (h < 2)
        return std::vector<int64_t>(size_t(w), 0);
    // Rest costs of the row after the current one, for arrival by a vertical step.
    const size_t n = static_cast<size_t>(w);
    std::vector<int64_t> nextRow(n, 0), vertical(n, 0), afterRight(n, 0), afterLeft(n, 0), plain(n, 0);
    std::vector<uint64_t> verticalCost(n, 0);
    // Starts at the row next to the finish and works back to the starting row. For an image of 5
    // rows, step 3 is y = 3 going down and y = 1 going up.
    for (int step = h - 2; step >= 0; --step) {
        const int y = down ? step : h - 1 - step;
        const int ny = down ? y + 1 : y - 1;
        const bool lastRow = step == h - 2;
        for (int x = 0; x < w; ++x) {
            // The vertical choice, as the walk makes it.
            int bestX = -1;
            uint64_t bestCost = 0;
            // Follows the same order and the same strict comparison as the walk, so that ties fall
            // on the same pixel.
            auto consider = [&](int cx) {
                if (cx < 0 || cx >= w)
                    return;
                const uint64_t c = PixelCost(img.at(cx, ny));
                if (bestX < 0 || c < bestCost) {
                    bestX = cx;
                    bestCost = c;
                }
            };
            if (pref == D::Down || pref == D::Up) {
                consider(x);
                consider(x + 1);
                consider(x - 1);
            } else if (pref == D::Right) {
                consider(x + 1);
                consider(x);
                consider(x - 1);
            } else {
                consider(x - 1);
                consider(x);
                consider(x + 1);
            }
            verticalCost[size_t(x)] = bestCost;
            vertical[size_t(x)] = int64_t(bestCost) + (lastRow ? 0 : nextRow[size_t(bestX)]);
        }
        // The walk's rule for a side step, except for the ban on turning back, which the separate
        // afterRight and afterLeft tables take care of.
        auto canSlide = [&](int x, int dir) {
            const int nx = x + dir;
            return nx >= 0 && nx < w && img.at(nx, y) == 0 && verticalCost[size_t(x)] > 1;
        };
        // After a step right only right or down may follow; after a step left only left or down.
        for (int x = w - 1; x >= 0; --x)
            afterRight[size_t(x)] = canSlide(x, 1) ? 1 + afterRight[size_t(x) + 1] : vertical[size_t(x)];
        for (int x = 0; x < w; ++x)
            afterLeft[size_t(x)] = canSlide(x, -1) ? 1 + afterLeft[size_t(x) - 1] : vertical[size_t(x)];
        // For a walk that starts here or came from the previous row both sides are open, and the
        // preferred one is tried first.
        for (int x = 0; x < w; ++x) {
            const bool right = canSlide(x, 1), left = canSlide(x, -1);
            if (pref == D::Left)
                plain[size_t(x)] = left ? 1 + afterLeft[size_t(x) - 1] : right ? 1 + afterRight[size_t(x) + 1] : vertical[size_t(x)];
            else
                plain[size_t(x)] = right ? 1 + afterRight[size_t(x) + 1] : left ? 1 + afterLeft[size_t(x) - 1] : vertical[size_t(x)];
        }
        // The finished row becomes the rest cost for the row before it; the old values left in
        // plain are overwritten in full on the next round.
        nextRow.swap(plain);
    }
    return nextRow;
}

int64_t NearestNeighbourRoute(int first, int lastColumn, const CCutRouteFinderCore::CIntensityImage& img,
                              std::vector<PointI>& route, bool down, CCutRouteFinderCore::Direction pref)
{
    using D = CCutRouteFinderCore::Direction;
    if (first > lastColumn || img.width <= 0 || img.height <= 0)
        return kNoRoute;
    // The preference must be sideways or agree with the walking direction; going down with a
    // preference for Up gives no route.
    if (down ? !(pref == D::Down || pref == D::Right || pref == D::Left)
             : !(pref == D::Up || pref == D::Right || pref == D::Left))
        return kNoRoute;
    first = std::max(first, 0);
    lastColumn = std::min(lastColumn, img.width - 1);
    // Costs are known for all columns at once, so just the best one has to be walked. The leftmost
    // wins a tie, and a range wholly outside the image leaves bestStart at -1.
    const std::vector<int64_t> costs = WalkCosts(img, down, pref);
    int bestStart = -1;
    for (int x0 = first; x0 <= lastColumn; ++x0)
        if (bestStart < 0 || costs[size_t(x0)] < costs[size_t(bestStart)])
            bestStart = x0;
    if (bestStart < 0)
        return kNoRoute;
    return GreedyWalk(bestStart, img, down, pref, route);
}

} // namespace

int CCutRouteFinderCore::GetRouteByNearestNeighbour(int first, int lastColumn, const CIntensityImage& img,
                                                    std::vector<PointI>& route, bool down, Direction pref)
{
    // Costs above the largest int are cut to it, so a returned INT_MAX can also come with a filled
    // route.
    return int(std::min<int64_t>(NearestNeighbourRoute(first, lastColumn, img, route, down, pref), kNoRoute));
}

// For bands that cannot be passed without crossing thread. Walks in both directions with three
// preferences each are compared, since a greedy walk depends on where it starts and how it breaks
// ties.
void CCutRouteFinderCore::GetRouteWithCut(const std::shared_ptr<CStitchSection>& section, std::vector<PointI>& route)
{
    const CIntensityImage& img = *section->image;
    const int w = img.width;
    std::vector<PointI> downRoute, upRoute, candidate;
    int64_t downCost = kNoRoute, upCost = kNoRoute;
    bool haveDown = false, haveUp = false;
    for (const Direction pref : {Right, Down, Left}) {
        candidate.clear();
        const int64_t cost = NearestNeighbourRoute(0, w - 1, img, candidate, true, pref);
        // An empty candidate is tested as well because a real walk could happen to cost exactly
        // kNoRoute.
        if (cost == kNoRoute && candidate.empty())
            continue;
        if (!haveDown || cost < downCost) {
            downCost = cost;
            downRoute.swap(candidate);
            haveDown = true;
        }
    }
    for (const Direction pref : {Right, Up, Left}) {
        candidate.clear();
        const int64_t cost = NearestNeighbourRoute(0, w - 1, img, candidate, false, pref);
        if (cost == kNoRoute && candidate.empty())
            continue;
        if (!haveUp || cost < upCost) {
            upCost = cost;
            upRoute.swap(candidate);
            haveUp = true;
        }
    }
    // An upward walk is listed from the bottom; reversed, it runs from top to bottom like the
    // others. On equal cost the upward walk is used.
    std::reverse(upRoute.begin(), upRoute.end());
    if (haveDown && (!haveUp || downCost < upCost))
        route = std::move(downRoute);
    else
        route = std::move(upRoute);
}

// Reduces the route to few corner points while staying close to its path. The first and last
// points are kept, and a route of fewer than two points is emptied.
void CCutRouteFinderCore::SimplifyRoute(std::vector<PointI>& route, int passes, int minSpan)
{
    if (route.size() < 2) {
        route.clear();
        return;
    }
    std::vector<PointI> dense;
    dense.reserve(1000);
    std::vector<PointI> line;
    for (size_t i = 1; i < route.size(); ++i) {
        // A line takes as many points as its longer side has steps, plus one: from (0, 0) to (3,
        // 1) that is 4.
        const int64_t n = std::max(std::llabs(int64_t(route[i].x) - route[i - 1].x),
                                   std::llabs(int64_t(route[i].y) - route[i - 1].y)) + 1;
        line.resize(size_t(n));
        Maths::GetPointsInLine(route[i - 1], route[i], line.data());
        for (const PointI& p : line)
            if (dense.empty() || !(dense.back() == p))
                dense.push_back(p);
    }
    std::list<SimplifySegment> segments{{0, int32_t(dense.size()) - 1, -1.0}};
    // Each round splits one segment, so passes is the largest number of points left: 1000 allows
    // 998 splits, hence 999 segments and 1000 points.
    for (int pass = 0; pass < passes - 2; ++pass) {
        for (SimplifySegment& seg : segments) {
            // A split resets just its two halves, so the other segments keep their measured value.
            if (seg.maxDeviation >= 0)
                continue;
            const PointI a = dense[size_t(seg.first)], b = dense[size_t(seg.last)];
            const double L = Maths::DistanceBetween2Points(a, b);
            double worst = 0;
            // The stretch ends where it began and has no direction to rotate by, so plain distance
            // from that point is used.
            if (!(L > 0)) {
                for (int i = seg.first; i <= seg.last; ++i)
                    worst = std::max(worst, Maths::DistanceBetween2Points(a, dense[size_t(i)]));
            } else {
                // Turns the chord onto the positive x axis. A point's distance from the chord is
                // then its |y|, or, if it lies before the start or past the end, its distance to
                // that end.
                const double c = (double(b.x) - a.x) / L, s = (double(a.y) - b.y) / L;
                const PointI e = Rotate({b.x - a.x, b.y - a.y}, c, s);
                for (int i = seg.first; i <= seg.last; ++i) {
                    const PointI p = dense[size_t(i)];
                    const PointI q = Rotate({p.x - a.x, p.y - a.y}, c, s);
                    double dev = 0;
                    if (q.x < 0)
                        dev = Maths::DistanceBetween2Points({0, 0}, q);
                    else if (q.x > e.x)
                        dev = Maths::DistanceBetween2Points(e, q);
                    else
                        dev = std::fabs(double(q.y));
                    worst = std::max(worst, dev);
                }
            }
            seg.maxDeviation = worst;
        }
        auto widest = segments.end();
        for (auto it = segments.begin(); it != segments.end(); ++it)
            if (it->maxDeviation > 0 && (widest == segments.end() || it->maxDeviation > widest->maxDeviation))
                widest = it;
        // Splitting ends when the widest segment strays no more than 1 pixel or is too short for
        // two halves of minSpan steps. With minSpan 10, points 0 to 19 stay whole while 0 to 20
        // becomes 0 to 10 and 10 to 20.
        if (widest == segments.end() || !(widest->maxDeviation > 1.0) ||
            int64_t(widest->last) - widest->first < 2 * int64_t(minSpan))
            break;
        // The split is at the middle index, not at the point that strays furthest. The left half
        // goes in before the right one, so the list stays in route order.
        const int32_t mid = widest->first + (widest->last - widest->first) / 2;
        const SimplifySegment left{widest->first, mid, -1.0};
        widest->first = mid;
        widest->maxDeviation = -1.0;
        segments.insert(widest, left);
    }
    route.clear();
    for (const SimplifySegment& seg : segments)
        route.push_back(dense[size_t(seg.first)]);
    route.push_back(dense[size_t(segments.back().last)]);
}

// Clears the old sections before anything can fail, so after a refused zone GetOptimalRoute
// returns false instead of an earlier bitmap's route. Right and bottom lie outside the zone.
bool CCutRouteFinderCore::BeginBitmap(RectI zone, bool vertical, CIntensityImage& image)
{
    m_sections.clear();
    m_area = zone;
    m_vertical = vertical;
    const int64_t w = int64_t(zone.right) - zone.left, h = int64_t(zone.bottom) - zone.top;
    if (w <= 0 || h <= 0 || w * h > kMaxRouteZonePixels)
        return false;
    image.width = int32_t(w);
    image.height = int32_t(h);
    image.pixels.assign(size_t(w * h), 0);
    return true;
}

void CCutRouteFinderCore::FinishBitmap(CIntensityImage& image)
{
    if (m_vertical) {
        SplitBitmapToSimplify(image, m_sections);
        return;
    }
    // The router works from top to bottom, so for a sideways route the image is turned: in an
    // image 10 high, pixel (3, 2) moves to (7, 3), and left to right becomes top to bottom.
    CIntensityImage turned;
    turned.width = image.height;
    turned.height = image.width;
    turned.pixels.assign(image.pixels.size(), 0);
    for (int i = 0; i < image.height; ++i)
        for (int j = 0; j < image.width; ++j)
            turned.at(image.height - 1 - i, j) = image.at(j, i);
    // Frees the unturned pixels before the sections are copied, which lowers the memory needed at
    // the peak.
    image = CIntensityImage();
    SplitBitmapToSimplify(turned, m_sections);
}

// Appends to result and leaves the points already there alone. Although const, it writes to the
// section images while it works, so two calls on one object must not overlap.
bool CCutRouteFinderCore::GetOptimalRoute(std::vector<PointI>& result) const
{
    if (m_sections.empty())
        return false;
    const size_t firstNew = result.size();
    const int64_t H = int64_t(m_area.bottom) - m_area.top;
    for (const std::shared_ptr<CStitchSection>& section : m_sections) {
        CIntensityImage& img = *section->image;
        std::vector<PointI> route;
        // Marks the empty area joined to the blank top row. If the mark shows up in the bottom
        // row, the band can be passed without touching thread.
        FloodFill4(img, {0, 0}, 0, kFillMark);
        bool crossable = false;
        if (img.width > 0) {
            const uint32_t* lastRow = img.pixels.data() + size_t(img.height - 1) * size_t(img.width);
            crossable = std::any_of(lastRow, lastRow + img.width, [](uint32_t v) { return v == kFillMark; });
        }
        // Undoes the marking, because the route search recognises empty pixels by the value 0.
        FloodFill4(img, {0, 0}, kFillMark, 0);
        if (crossable)
            GetRouteWithoutCut(section, route);
        else
            GetRouteWithCut(section, route);
        SimplifyRoute(route, 1000, m_minSpan);
        // Section rows are counted from the band's own top; rowOffset brings them back to rows of
        // the whole bitmap.
        for (const PointI& p : route) {
            if (m_vertical)
                result.push_back({p.x, ClampToInt(int64_t(p.y) + section->rowOffset)});
            else
                result.push_back({ClampToInt(int64_t(p.y) + section->rowOffset), ClampToInt(H - p.x)});
        }
    }
    // Starts at firstNew so that points from before this call are not shifted a second time.
    for (size_t i = firstNew; i < result.size(); ++i)
        result[i] = {ClampToInt(int64_t(result[i].x) + m_area.left), ClampToInt(int64_t(result[i].y) + m_area.top)};
    return true;
}

namespace {

// Takes a design position to image coordinates, with the zone's top left corner as (0, 0).
PointI ToZone(PointI p, RectI zone, SizeI offset)
{
    return {ClampToInt(int64_t(p.x) + offset.width - zone.left), ClampToInt(int64_t(p.y) + offset.height - zone.top)};
}

} // namespace

} // namespace QorSoftware::StitchAlgorithmsCommon

namespace QorSoftware::StitchAlgorithmsQh4 {

void CCutRouteFinderFast::MakeStitchIntensityImage(RectI zone, SizeI offset, const Qh4::IEmbSubDesign& design,
                                                   CIntensityImage& image)
{
    bool havePrevious = false;
    PointI previous;
    design.VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
        const PointI q = StitchAlgorithmsCommon::ToZone(s.pt, zone, offset);
        // A colour change sets the starting position without drawing. Hidden stitches draw nothing
        // but still move it, and other stitch types leave it alone, so the next stitch is drawn
        // from the last stitch or colour change.
        if (s.stitchType == Qh4::EmbStitchType::ColourChange) {
            previous = q;
            havePrevious = true;
        } else if (s.stitchType == Qh4::EmbStitchType::Stitch) {
            if (havePrevious && s.visible)
                AddLineToMap(previous, q, image);
            previous = q;
            havePrevious = true;
        }
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
}

void CCutRouteFinderFast::CreateStitchesBitmap(RectI zone, const Qh4::IEmbSubDesign& design, bool vertical)
{
    CIntensityImage image;
    if (!BeginBitmap(zone, vertical, image))
        return;
    MakeStitchIntensityImage(zone, SizeI{}, design, image);
    FinishBitmap(image);
}

} // namespace QorSoftware::StitchAlgorithmsQh4

namespace QorSoftware::StitchAlgorithms {

void CCutRouteFinderFast::MakeStitchIntensityImage(RectI zone, SizeI offset, const IDesign& design,
                                                   CIntensityImage& image)
{
    bool havePrevious = false;
    PointI previous;
    // A run of jumps takes its visibility from its first jump, and the stitch that ends the run is
    // drawn or left out accordingly. With a hidden jump, a visible jump and a visible stitch,
    // nothing is drawn.
    bool inJumps = false;
    bool jumpDraws = true;
    auto visit = [&](const CAbsStitch& s) {
        const PointI q = StitchAlgorithmsCommon::ToZone(s.position, zone, offset);
        switch (EAbsStitchCommand(s.command)) {
        case EAbsStitchCommand::ColourChange:
            previous = q;
            havePrevious = true;
            inJumps = false;
            break;
        case EAbsStitchCommand::Jump:
            if (!inJumps)
                jumpDraws = s.visible != 0;
            inJumps = true;
            break;
        case EAbsStitchCommand::Stitch: {
            const bool draw = inJumps ? jumpDraws : s.visible != 0;
            inJumps = false;
            if (havePrevious && draw)
                AddLineToMap(previous, q, image);
            // Jumps do not move this position, so a drawn run appears as one straight line from
            // the last stitch to the stitch that ends it.
            previous = q;
            havePrevious = true;
            break;
        }
        default: inJumps = false; break;
        }
    };
    // A plain design gives direct access to its stitch list; others are read through their reader.
    // Both ways feed the same visitor, so the image does not depend on the kind of design.
    if (const CSimpleDesign* plain = CSimpleDesign::AsPlain(design)) {
        for (const CAbsStitch& s : plain->GetStitches())
            visit(s);
        return;
    }
    StitchReader reader = design.GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next())
        visit(reader->GetCurrentItem());
}

void CCutRouteFinderFast::CreateStitchesBitmap(RectI zone, const IDesign& design, bool vertical)
{
    CIntensityImage image;
    if (!BeginBitmap(zone, vertical, image))
        return;
    MakeStitchIntensityImage(zone, SizeI{}, design, image);
    FinishBitmap(image);
}

} // namespace QorSoftware::StitchAlgorithms
