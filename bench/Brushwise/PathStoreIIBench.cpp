// Boxes, break-up and conversion over a drawing the benchmark builds: 10,000 paths of
// the four kinds with 1,000,000 points in all, lines drawn.
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Draw/PathConversions.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// With p % 4 choosing the kind, this gives 2,500 paths of each; keep it a multiple of four if the
// kinds are to stay equal in number.
constexpr int kStoreIIPaths = 10000;
constexpr int kStoreIIPointsPerPath = 100;

// Corner/non-corner states in runs of 3m + 1: a corner every fourth point.
std::unique_ptr<CRoot> StoreIIDrawing()
{
    // Builds one point list and one corner list and feeds them to all four kinds of path, so the
    // kinds differ in how they store a curve and not in its shape. Everything goes into a single
    // group under the root, which BM_BreakupEveryCurve counts on when it takes the root's first
    // child.
    auto root = std::make_unique<CRoot>();
    std::vector<PointF> points(kStoreIIPointsPerPath);
    std::vector<int> corners(kStoreIIPointsPerPath);
    for (int i = 0; i < kStoreIIPointsPerPath; ++i) {
        points[i] = {float(i), float(i * i % 97)};
        // Corners fall on 0, 3, 6 and so on up to 99. As 100 is 3 * 33 + 1, both the first and the
        // last point are corners.
        corners[i] = i % 3 == 0;
    }
    // 99 is the largest multiple of three that fits in the 100 points, giving 33 whole triples.
    std::vector<StatesBezierPoint> triples(99);
    for (std::size_t i = 0; i < triples.size(); ++i)
        triples[i] = i % 3 == 1 ? SmoothAnchor : ControlPoint;
    auto group = std::make_shared<CGroup>();
    for (int p = 0; p < kStoreIIPaths; ++p) {
        std::shared_ptr<CPathBase> path;
        switch (p % 4) {
        case 0: {
            auto c = std::make_shared<CCardinalPath>();
            c->AddCurve(points.data(), corners.data(), points.size());
            path = c;
            break;
        }
        case 1: {
            auto b = std::make_shared<CBezierPath>();
            // This kind is filled through its members rather than by AddCurve, so the code itself
            // must keep one state for each point.
            b->curves.emplace_back();
            b->curves.back().points = points;
            for (int k : corners)
                b->curves.back().states.push_back(k ? Corner : NonCorner);
            path = b;
            break;
        }
        case 2: {
            auto q = std::make_shared<CQorCurvePath>();
            q->AddCurve(points.data(), corners.data(), points.size());
            path = q;
            break;
        }
        default: {
            auto t = std::make_shared<CQorBezierPath>();
            t->AddCurveWithPointTriples(points.data(), triples.data(), triples.size());
            path = t;
        }
        }
        path->SetTransform(CMatrix3x3::Translation(float(p % 100), float(p / 100)));
        group->ChildAdd(path);
    }
    root->ChildAdd(group);
    return root;
}

void BM_GetBBoxRecurseWithLines(benchmark::State& state)
{
    const auto drawing = StoreIIDrawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetBBoxRecurse(*drawing, true, CMatrix3x3{}));
    // The iteration count comes first and is a 64-bit number, so the whole product is worked out
    // in 64 bits.
    state.SetItemsProcessed(state.iterations() * kStoreIIPaths * kStoreIIPointsPerPath);
}
BENCHMARK(BM_GetBBoxRecurseWithLines)->Unit(benchmark::kMillisecond);

void BM_BreakupEveryCurve(benchmark::State& state)
{
    const auto drawing = StoreIIDrawing();
    for (auto _ : state) {
        std::size_t pieces = 0;
        for (const auto& node : drawing->Children()[0]->Children()) {
            // The cast is unchecked. It holds because StoreIIDrawing puts nothing but paths in
            // this group; a nested group added there would make it undefined behaviour.
            const auto& path = static_cast<const CPathBase&>(*node);
            for (std::size_t c = 0; c < path.GetCurveCount(); ++c)
                pieces += path.BreakupCurveAtIndex(c).size();
        }
        // The summed piece count gives the loop a result that is used, so the break-up calls can't
        // be optimised away.
        benchmark::DoNotOptimize(pieces);
    }
    state.SetItemsProcessed(state.iterations() * kStoreIIPaths * kStoreIIPointsPerPath);
}
BENCHMARK(BM_BreakupEveryCurve)->Unit(benchmark::kMillisecond);

void BM_ConvertCardinalToQorBezierPath(benchmark::State& state)
{
    // One curve of a million points instead of many short ones, built once and converted afresh on
    // each pass.
    CCardinalPath cardinal;
    std::vector<PointF> points(1000000);
    std::vector<int> corners(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Points run in rows of 1,000 with a small ripple: i = 2500 gives x = 500 and y = 2 +
        // 17500 % 13 = 4.
        points[i] = {float(i % 1000), float(i / 1000 + (i * 7) % 13)};
        // The last index, 999,999, divides by three, so this curve too ends on a corner.
        corners[i] = i % 3 == 0;
    }
    cardinal.AddCurve(points.data(), corners.data(), points.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertCardinalToQorBezierPath(cardinal));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_ConvertCardinalToQorBezierPath)->Unit(benchmark::kMillisecond);

} // namespace
