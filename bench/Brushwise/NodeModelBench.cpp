// The node model over trees the benchmark builds: writing and reading 10,000 Qor paths
// of 1,000,000 points, walks and criteria over 1,000,000 nodes, the box of 10,000
// paths of 100 cubic sections, and cleansing 1,000 single-child groups.
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/ArchiverStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Half curve paths of 100 points, half triple paths of 99 (33 triples): 995,000 points.
std::unique_ptr<CRoot> QorPathDrawing()
{
    // Even p adds a curve path and odd p a triple path, 5,000 of each, and both kinds share the
    // same point array.
    auto root = std::make_unique<CRoot>();
    std::vector<PointF> points(100);
    std::vector<int> corners(100);
    for (int i = 0; i < 100; ++i) {
        // The remainder keeps y between 0 and 88 while making it jump about: i = 9 gives 81, i =
        // 10 gives 100 % 89 = 11.
        points[i] = {float(i), float(i * i % 89)};
        corners[i] = i % 5 == 0;
    }
    // Triples need a count divisible by three, so there are 99 states for the 100 points.
    // AddCurveWithPointTriples is given states.size(), which leaves the last point out.
    std::vector<StatesBezierPoint> states(99);
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = i % 3 == 1 ? SmoothAnchor : ControlPoint;
    for (int p = 0; p < 10000; ++p) {
        if (p % 2 == 0) {
            auto c = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
            c->AddCurve(points.data(), corners.data(), points.size());
            root->ChildAdd(c);
        } else {
            auto t = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
            t->AddCurveWithPointTriples(points.data(), states.data(), states.size());
            root->ChildAdd(t);
        }
    }
    return root;
}

// 500,000 + 495,000 = 995,000. This repeats the counts built into QorPathDrawing, so a change to
// the paths or points there has to be made here too, or the reported rate will be off.
constexpr double kQorPathPoints = 5000 * 100 + 5000 * 99;

void BM_WriteQorPaths(benchmark::State& state)
{
    const auto root = QorPathDrawing();
    for (auto _ : state) {
        // A new stream for each pass, so every pass writes from an empty buffer rather than adding
        // to the previous output.
        Archivers::MemoryStreamRW out;
        Chunks::WriteRootChunkV0(*root, out);
        benchmark::DoNotOptimize(out.Bytes().data());
    }
    // The counter holds the points of one pass; this flag makes the library multiply it by the
    // iterations and divide by the elapsed time.
    state.counters["points/s"] = benchmark::Counter(kQorPathPoints, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WriteQorPaths)->Unit(benchmark::kMillisecond);

void BM_ReadQorPaths(benchmark::State& state)
{
    Archivers::MemoryStreamRW out;
    // The temporary drawing lives until the end of this statement, long enough for the write. It
    // is written once, outside the loop, so that only reading is timed.
    Chunks::WriteRootChunkV0(*QorPathDrawing(), out);
    const std::vector<std::uint8_t> bytes = out.Bytes();
    for (auto _ : state) {
        Archivers::MemoryStreamRW in(bytes);
        // Reading starts from an empty root each time. The root and the stream are destroyed at
        // the end of the pass with the timer running, so the figure includes freeing the tree.
        CRoot root;
        benchmark::DoNotOptimize(Chunks::ReadRootChunkV0(root, in));
    }
    state.counters["points/s"] = benchmark::Counter(kQorPathPoints, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadQorPaths)->Unit(benchmark::kMillisecond);

// 1,000 groups of 999 children each, every tenth of them selected: 1,000,001 nodes.
std::unique_ptr<CRoot> MillionNodes()
{
    auto root = std::make_unique<CRoot>();
    for (int g = 0; g < 1000; ++g) {
        auto group = std::make_shared<CGroup>();
        for (int k = 0; k < 999; ++k) {
            auto leaf = std::make_shared<CGroup>();
            // k = 0, 10, ... 990 gives 100 selected leaves a group, 100,000 in all. The flag is
            // set on leaves only, not on the groups around them.
            if (k % 10 == 0)
                leaf->SetFlags(kDrawNodeSelected);
            group->ChildAdd(leaf);
        }
        root->ChildAdd(group);
    }
    return root;
}

void BM_PreOrderWalk(benchmark::State& state)
{
    const auto root = MillionNodes();
    for (auto _ : state) {
        std::size_t n = 0;
        // Adding up the flags makes the loop read from every node it visits, and handing the sum
        // to DoNotOptimize keeps the compiler from dropping the walk.
        for (const CNode& node : NodeRangeC(*root))
            n += node.GetFlags();
        benchmark::DoNotOptimize(n);
    }
    state.counters["nodes/s"] = benchmark::Counter(1000001, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PreOrderWalk)->Unit(benchmark::kMillisecond);

void BM_TopMostSelected(benchmark::State& state)
{
    const auto root = MillionNodes();
    // The builder leaves the groups unflagged, so the search can't stop at a group and has to go
    // down to the leaves to find its matches.
    for (auto _ : state)
        benchmark::DoNotOptimize(TopMostByNodesMeetingCriteria(
            *root, [](CNode* n) { return (n->GetFlags() & kDrawNodeSelected) != 0; }));
    state.counters["nodes/s"] = benchmark::Counter(1000001, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TopMostSelected)->Unit(benchmark::kMillisecond);

void BM_BoxOfCubicPaths(benchmark::State& state)
{
    // 101 triples: 100 cubic sections a path.
    std::vector<PointF> points(303);
    // Neighbouring triples bound one section, so 101 triples make 100 sections, and 10,000 paths
    // make the 1,000,000 given to the counter below.
    std::vector<StatesBezierPoint> states(303);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = {float(i), float(i * 7 % 53)};
        states[i] = i % 3 == 1 ? SmoothAnchor : ControlPoint;
    }
    CRoot root;
    for (int p = 0; p < 10000; ++p) {
        auto t = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
        t->AddCurveWithPointTriples(points.data(), states.data(), points.size());
        // Gives the paths differing transforms, from (0, 0) for p = 0 to (99, 99) for p = 9999,
        // though they all hold the same points.
        t->SetTransform(CMatrix3x3::Translation(float(p % 100), float(p / 100)));
        root.ChildAdd(t);
    }
    const CMatrix3x3 identity;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetBBoxRecurse(root, false, identity));
    state.counters["sections/s"] = benchmark::Counter(1000000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BoxOfCubicPaths)->Unit(benchmark::kMillisecond);

void BM_CleanseSingleChildGroups(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // 1,000 single-child groups, each holding a path, among 9,000 more paths.
        CRoot root;
        // The tree is built anew with the timer paused, because a tree that has been cleansed once
        // would leave the next pass with other work to do.
        for (int i = 0; i < 10000; ++i) {
            auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
            if (i % 10 == 0) {
                auto g = std::make_shared<CGroup>();
                g->ChildAdd(path);
                root.ChildAdd(g);
            } else {
                root.ChildAdd(path);
            }
        }
        state.ResumeTiming();
        // Every group here holds a path, so none is empty at the start, and the single-child
        // groups are what there is to work on.
        benchmark::DoNotOptimize(CleanseGroups(root, ECleanseGroups::KeepEmptyGroups));
    }
}
BENCHMARK(BM_CleanseSingleChildGroups)->Unit(benchmark::kMillisecond);

} // namespace
