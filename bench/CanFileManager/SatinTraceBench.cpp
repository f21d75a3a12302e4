// The satin trace: a whole trace of a large glyph bitmap, the junction clustering of a
// large map and the joining of many path groups, in pixels (or paths) per second.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/SatinTrace/QuickSatin.h"
#include "CanFileManager/SatinTrace/QuickSatinImpl.h"
#include "CanFileManager/SatinTrace/SatinTrace.h"
#include "CanFileManager/ShapeList.h"
#include "Platform/Graphics/Canvas2D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace QorSoftware;
namespace Gfx = QorPlatform::Graphics;

// The sheet is 2000 x 2000, so each trace covers 4,000,000 pixels. kBarHeight also sets the width
// of the joining bar on the left, which is drawn twice as thick, 18 pixels.
constexpr int32_t kGlyphSide = 2000;
constexpr double kGlyphSize = 260.0;
constexpr int32_t kBarHeight = 9;

// Rows of glyphs, each row threaded on a bar and the bars joined by one at the left:
// one ink shape.
std::vector<int32_t> GlyphSheet()
{
    // Without a canvas the function returns the bitmap as it was filled, all zeros and at full
    // size, so callers can still pass the sheet's dimensions with it.
    auto canvas = Gfx::Canvas2D::Create(kGlyphSide, kGlyphSide);
    std::vector<int32_t> bitmap(size_t(kGlyphSide) * kGlyphSide, 0);
    if (!canvas)
        return bitmap;
    Gfx::TextRun run;
    run.family = "Nimbus Sans";
    run.size = kGlyphSize;
    run.colour = Gfx::Rgba::Bytes(0, 0, 0);
    run.text = "H";
    // The height of a single measured letter is taken as the distance between rows. It steps the
    // bar loop below, so it has to be above zero for that loop to end.
    const double line = canvas->MeasureText({run}, 0).height;
    std::string text;
    // The nine glyphs repeat in order: characters 0 and 9 are both H, character 10 is O again.
    for (int i = 0; i < 400; ++i)
        text += "HOKA8RXSB"[i % 9];
    run.text = text;
    canvas->DrawText({run}, {0, 0, double(kGlyphSide), double(kGlyphSide)});
    const Gfx::Rgba black = Gfx::Rgba::Bytes(0, 0, 0);
    // The first bar lies 0.55 of a line height in, so that it runs through the glyphs of its row,
    // and the following ones are a full line height apart. The vertical position is flipped with
    // kGlyphSide - y.
    for (double y = line * 0.55; y < kGlyphSide; y += line)
        canvas->FillRect({0, kGlyphSide - y, double(kGlyphSide), double(kBarHeight)}, black);
    canvas->FillRect({0, 0, double(kBarHeight * 2), double(kGlyphSide)}, black);
    const auto image = canvas->Pixels();
    // Only the top byte of a pixel decides: 127 becomes 0 and 128 becomes 1, which turns softened
    // glyph edges into a hard outline. Pixels beyond the end of the shorter buffer stay 0.
    for (size_t i = 0; i < bitmap.size() && i < image.pixels.size(); ++i)
        bitmap[i] = (image.pixels[i] >> 24) >= 128 ? 1 : 0;
    return bitmap;
}

// The bitmap and the skeleton count are worked out once, before the timed loop. The rate counts
// every bitmap pixel, ink or not, so it depends on the sheet size as well as on the tracing.
void BM_SatinTraceGlyphSheet(benchmark::State& state)
{
    const std::vector<int32_t> bitmap = GlyphSheet();
    size_t skeleton = 0;
    for (const auto& path : CQuickSatin::ProcessPathsToPixelLinesOnly(bitmap.data(), {kGlyphSide, kGlyphSide}).second)
        skeleton += path.size();
    size_t objects = 0;
    for (auto _ : state) {
        // Each iteration starts from a new list holding one colour object, so no trace sees the
        // results of the previous one. Building and freeing the list is part of the measured time,
        // and the objects counter is the size of the whole list.
        ShapeListObjects::CShapeList list;
        list.push_back(std::make_shared<ShapeListObjects::SColourStitch>(PointI{0, 0}));
        SatinTrace::CSatinTrace trace;
        trace.function = SatinTrace::Function(state.range(0));
        const bool ok = trace.CreateTrace(bitmap.data(), {kGlyphSide, kGlyphSide}, {2, 1000}, list, false);
        benchmark::DoNotOptimize(ok);
        objects = list.size();
    }
    state.counters["objects"] = double(objects);
    state.counters["skeleton"] = double(skeleton);
    state.SetItemsProcessed(state.iterations() * int64_t(bitmap.size()));
    state.SetLabel("bitmap pixels");
}
BENCHMARK(BM_SatinTraceGlyphSheet)->Arg(SatinTrace::SatinLineTrace)->Arg(SatinTrace::DoubleTrace)
    ->Unit(benchmark::kMillisecond);

void BM_DetermineInterconnectedNodes(benchmark::State& state)
{
    constexpr int32_t kSide = 4000;
    constexpr int kJunctions = 5000;
    std::vector<uint8_t> counts(size_t(kSide) * kSide, 0);
    // The fixed seed gives the same map on every run, which keeps figures comparable.
    std::mt19937 random(67);
    // Clusters of one to four junction pixels scattered over the map.
    for (int placed = 0; placed < kJunctions;) {
        // Positions run from 1 to 3997, so even the second column or row of a cluster, at most
        // 3998, stays off the border of the map.
        const int32_t x = 1 + int32_t(random() % (kSide - 3));
        const int32_t y = 1 + int32_t(random() % (kSide - 3));
        const int n = 1 + int(random() % 4);
        // The offsets fill a 2 x 2 block in order: k = 0, 1, 2, 3 gives (0,0), (1,0), (0,1),
        // (1,1). The count is of pixels written, so the last cluster may be cut short, and
        // overlapping clusters leave fewer distinct junction pixels than kJunctions.
        for (int k = 0; k < n && placed < kJunctions; ++k, ++placed)
            counts[size_t(y + k / 2) * kSide + size_t(x + k % 2)] = 3;
    }
    for (auto _ : state) {
        CQuickSatin_Impl engine;
        engine.DetermineInterconnectedNodes(counts.data(), {kSide, kSide});
        benchmark::DoNotOptimize(engine.Nodes().size());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(counts.size()));
    state.SetLabel("map pixels");
}
BENCHMARK(BM_DetermineInterconnectedNodes)->Unit(benchmark::kMillisecond);

// Pairs of paths that meet end to end, scattered apart from the other pairs; each pair
// already joined, as the first pass of the connection step leaves them.
template <bool Plain>
void BM_TryToFixDivivirivity(benchmark::State& state)
{
    constexpr int kGroups = 500;
    std::mt19937 random(68);
    std::vector<std::vector<PointI>> paths;
    for (int g = 0; g < kGroups; ++g) {
        // With a at (100, 200), the pair runs from there to (110, 200) and on to (110, 210): two
        // paths that share b and turn a right angle.
        const PointI a{int32_t(random() % 4000), int32_t(random() % 4000)};
        const PointI b{a.x + 10, a.y};
        const PointI c{b.x, b.y + 10};
        paths.push_back({a, b});
        paths.push_back({b, c});
    }
    for (auto _ : state) {
        // Paths and graph are rebuilt outside the timing so that each pass meets the same input.
        // The engine is destroyed at the end of the loop body, after timing has resumed, so its
        // clean-up is counted.
        state.PauseTiming();
        CQuickSatin_Impl engine;
        for (const auto& p : paths)
            engine.Paths().push_back(p);
        // One node stands for each path, and pair g owns nodes 2g and 2g + 1. The node count is
        // set before any edge is added, and the edges are prepared after the last one.
        engine.Graph().SetNumberOfNodes(paths.size());
        for (int g = 0; g < kGroups; ++g)
            engine.Graph().AddEdge(uint64_t(2 * g), uint64_t(2 * g + 1), 1, false);
        engine.Graph().PrepareEdgesForOptimization();
        state.ResumeTiming();
        if (Plain)
            engine.TryToFixDivivirivityPlain();
        else
            engine.TryToFixDivivirivity();
        benchmark::DoNotOptimize(engine.Junctions().size());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(paths.size()));
    state.SetLabel("paths");
}
BENCHMARK(BM_TryToFixDivivirivity<false>)->Unit(benchmark::kMillisecond);
// Both variants use the same seed and so the same paths, which makes their two figures directly
// comparable.
BENCHMARK(BM_TryToFixDivivirivity<true>)->Unit(benchmark::kMillisecond);

} // namespace
