// The selection facet over a document of 10,000 paths in 1,000 groups: a click at the
// rearmost path (the walk passes every other first), select all, grouping and
// ungrouping 1,000 top-level nodes, pasting 1 MB of BWD bytes, and ungrouping 100
// nesting levels pass by pass with one snapshot each.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Application/Clipboard.h"
#include "Brushwise/Application/Document.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Samples a parabola from (x, y) to (x + 8, y + 8) and then repeats the first point to close the
// shape, so the path holds points + 1 corner points. points must be at least 2, since 1 would
// divide zero by zero when working out t.
std::shared_ptr<CNode> SquarePath(float x, float y, int points)
{
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    std::vector<PointF> p;
    for (int i = 0; i < points; ++i) {
        const float t = float(i) / float(points - 1);
        p.push_back({x + 8 * t, y + 8 * t * t});
    }
    p.push_back(p.front());
    const std::vector<int> corners(p.size(), 1);
    path->AddCurve(p.data(), corners.data(), p.size());
    return path;
}

// groups x perGroup paths on a grid, 10 units apart; perGroup 0 puts them top-level.
std::unique_ptr<CRoot> GridDrawing(int groups, int perGroup, int points = 8)
{
    // k counts paths across all groups, so a new group carries on where the last one stopped. With
    // 1,000 groups of 10 the last path has k = 9999 and starts at (990, 990). Paths are 8 units
    // wide on a pitch of 10, so they don't overlap until k passes 9,999 and the rows run beyond
    // 100.
    auto root = std::make_unique<CRoot>();
    int k = 0;
    for (int g = 0; g < groups; ++g) {
        if (perGroup == 0) {
            root->ChildAdd(SquarePath(float(k % 100) * 10, float(k / 100) * 10, points));
            ++k;
            continue;
        }
        auto group = std::make_shared<CGroup>();
        for (int i = 0; i < perGroup; ++i, ++k)
            group->ChildAdd(SquarePath(float(k % 100) * 10, float(k / 100) * 10, points));
        root->ChildAdd(group);
    }
    return root;
}

// Takes over the tree: after the move the document owns it, and the caller reaches it through the
// document alone.
std::unique_ptr<IDocument> DocumentOf(std::unique_ptr<CRoot> root)
{
    auto document = MakeDocument();
    document->RootNode().Set(std::move(root));
    return document;
}

// Sets the flag straight on the nodes instead of going through the selection facet, so the set-up
// doesn't depend on the code being measured. Groups and the paths inside them are flagged alike;
// the root is left out by comparing addresses.
void SelectEverything(IDocument& document)
{
    for (CNode& n : NodeRange(*document.RootNode().GetAsNode()))
        if (&n != document.RootNode().GetAsNode())
            n.AddFlags(kDrawNodeSelected);
}

void BM_SelectByPointIn10000Paths(benchmark::State& state)
{
    // The first path added starts at (0, 0), and its curve passes near (2, 0.5), so the click at
    // (2, 1) falls about half a unit from it. The next path starts at x = 10, well away from the
    // click.
    auto document = DocumentOf(GridDrawing(1000, 10));
    bool replace = true;
    for (auto _ : state) {
        // Alternating so that every click changes the selection.
        const bool changed = document->Selection().SelectByPoint(
            {2, 1}, replace ? ESelectMethodEx::Replace : ESelectMethodEx::Toggle, 1.0f, false);
        benchmark::DoNotOptimize(changed);
        replace = !replace;
    }
}
BENCHMARK(BM_SelectByPointIn10000Paths)->Unit(benchmark::kMillisecond);

void BM_SelectAllIn10000Paths(benchmark::State& state)
{
    auto document = DocumentOf(GridDrawing(1000, 10));
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the selection off the clock, so that each SelectAll, the first included, starts
        // with nothing selected.
        document->Selection().SelectNone(nullptr, EDryRun::No);
        state.ResumeTiming();
        benchmark::DoNotOptimize(document->Selection().SelectAll(nullptr, EDryRun::No));
    }
}
BENCHMARK(BM_SelectAllIn10000Paths)->Unit(benchmark::kMillisecond);

void BM_Group1000TopLevelNodes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Grouping changes the tree, so each pass needs a new document with its 1,000 loose paths
        // selected again.
        auto document = DocumentOf(GridDrawing(1000, 0));
        SelectEverything(*document);
        state.ResumeTiming();
        benchmark::DoNotOptimize(document->Selection().Group(EDryRun::No));
        state.PauseTiming();
        // Destroying the document here, with the timer paused, keeps that cost out of the figure.
        // Timing must then be resumed, because the next pass begins by pausing it.
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Group1000TopLevelNodes)->Unit(benchmark::kMillisecond);

void BM_Ungroup1000TopLevelGroups(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Two paths a group, so ungrouping has 2,000 paths to lift to the top level.
        auto document = DocumentOf(GridDrawing(1000, 2));
        SelectEverything(*document);
        state.ResumeTiming();
        benchmark::DoNotOptimize(document->Selection().Ungroup(EDryRun::No));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Ungroup1000TopLevelGroups)->Unit(benchmark::kMillisecond);

void BM_PasteOneMegabyteOfBwd(benchmark::State& state)
{
    // 1,000 paths of 111 points, the 110 samples and the closing one, come to 111,000 points.
    std::unique_ptr<CRoot> tree = GridDrawing(100, 10, 110);
    SavePFFFSource source;
    source.documentSize = CommonTypes::SizeI{1000, 1000};
    // Only a plain pointer is stored, so tree must outlive the save.
    source.root = tree.get();
    Archivers::MemoryStreamRW out;
    SavePFFFV1(out, source);
    const std::vector<std::uint8_t> bytes = out.Bytes();
    // Reports the real size of the saved bytes, as the megabyte in the name is only approximate.
    state.counters["bytes"] = double(bytes.size());
    SetClipboardReadFunction([&bytes]() { return optional<std::vector<std::uint8_t>>(bytes); });
    for (auto _ : state) {
        state.PauseTiming();
        // A small new document of ten paths for each pass, so that earlier pastes don't build up
        // and slow the later ones.
        auto document = DocumentOf(GridDrawing(10, 0));
        state.ResumeTiming();
        benchmark::DoNotOptimize(document->Selection().Paste(EDryRun::No, nullptr));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteOneMegabyteOfBwd)->Unit(benchmark::kMillisecond);

void BM_UngroupAll100Levels(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto root = std::make_unique<CRoot>();
        // Points at the group that receives the next level. It owns nothing: each group is kept
        // alive by its parent, so ChildAdd has to come before the local shared pointer goes out of
        // scope.
        CGroupBase* into = root.get();
        for (int level = 0; level < 100; ++level) {
            auto group = std::make_shared<CGroup>();
            // Every level gets a path of its own before the next group goes in, so no group is a
            // mere wrapper around another.
            group->ChildAdd(SquarePath(float(level), 0, 8));
            into->ChildAdd(group);
            into = group.get();
        }
        // The innermost group has no further group inside it; this second path gives it two
        // children like the levels above.
        into->ChildAdd(SquarePath(0, 50, 8));
        auto document = DocumentOf(std::move(root));
        // Flags all 100 nested groups as well as the paths, so the selection covers every level
        // and not just the outermost group.
        SelectEverything(*document);
        state.ResumeTiming();
        benchmark::DoNotOptimize(document->Selection().UngroupAll(EDryRun::No));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UngroupAll100Levels)->Unit(benchmark::kMillisecond);

} // namespace
