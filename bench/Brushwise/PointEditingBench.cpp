// The drawing aids of paint-and-draw documents: the line snap over 1,000 paths (made
// and asked), the grid of 1,000,000 points (made and asked), a freehand stroke of
// 2,000 points fitted, the fill-and-line snapshot of 10,000 selected paths and a ruler
// of 2,000 units laid out.
#include "Brushwise/Application/FillLineFacet.h"
#include "Brushwise/Application/Ruler.h"
#include "Brushwise/Application/SnapGrid.h"
#include "Brushwise/Draw/FreehandCurves.h"
#include "Brushwise/Draw/PathBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Paths in 100-unit cells, 40 across, each a zigzag of `points` corner points.
std::unique_ptr<IDocument> PointBenchDocument(int paths, int points, bool selected)
{
    auto root = std::make_unique<CRoot>();
    std::vector<PointF> p;
    for (int k = 0; k < paths; ++k) {
        const float x0 = float(k % 40) * 100.0f, y0 = float(k / 40) * 100.0f;
        p.clear();
        for (int a = 0; a < points; ++a)
            p.push_back({x0 + 10.0f + 80.0f * float(a) / float(points - 1), y0 + ((a % 2) ? 70.0f : 30.0f)});
        const std::vector<int> corners(p.size(), 1);
        auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
        path->AddCurve(p.data(), corners.data(), p.size());
        path->line.width = float(1 + k % 3);
        if (selected)
            path->AddFlags(kDrawNodeSelected);
        root->ChildAdd(path);
    }
    auto document = MakeDocument();
    document->RootNode().Set(std::move(root));
    document->Properties().SetDocumentSize({4000, 2500});
    return document;
}

void BM_MakeSnapToLineAdjustorOver1000Paths(benchmark::State& state)
{
    auto document = PointBenchDocument(1000, 10, false);
    document->Properties().SetSnapToLine(true);
    const std::set<const CNode*> leaveOut;
    for (auto _ : state)
        benchmark::DoNotOptimize(document->Properties().MakeSnapToLineAdjustor(5.0f, leaveOut));
}
BENCHMARK(BM_MakeSnapToLineAdjustorOver1000Paths)->Unit(benchmark::kMillisecond);

void BM_SnapToLineQueryOver1000Paths(benchmark::State& state)
{
    auto document = PointBenchDocument(1000, 10, false);
    document->Properties().SetSnapToLine(true);
    const auto adjust = document->Properties().MakeSnapToLineAdjustor(5.0f, {});
    // Alternating a position near the last path's line with one near none.
    const PointF near{3950.0f, 2455.0f}, away{-500.0f, -500.0f};
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize((*adjust)(flip ? near : away));
        flip = !flip;
    }
}
BENCHMARK(BM_SnapToLineQueryOver1000Paths)->Unit(benchmark::kMicrosecond);

GridSettingsForPoints MillionPointGrid()
{
    // 1,001 columns by 1,001 rows of spacing 10.
    GridSettingsForPoints g;
    g.documentSize = {9980, 9980};
    g.gridSize = 10;
    g.divisions = 0;
    return g;
}

void BM_GridPointsOfAMillion(benchmark::State& state)
{
    const GridSettingsForPoints g = MillionPointGrid();
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<PointF> points = MakeGridPoints(g);
        count = points.size();
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = double(count);
}
BENCHMARK(BM_GridPointsOfAMillion)->Unit(benchmark::kMillisecond);

void BM_GridQueryOfAMillion(benchmark::State& state)
{
    // As the grid adjustor asks: three positions on the document, one far outside it.
    const GridPointIndex index(MakeGridPoints(MillionPointGrid()));
    const PointF asks[] = {{3.3f, -4.1f}, {4900.0f, 4900.0f}, {-4990.0f, 17.0f}, {20000.0f, 20000.0f}};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.Nearest(asks[i++ % 4]));
}
BENCHMARK(BM_GridQueryOfAMillion)->Unit(benchmark::kMicrosecond);

void BM_FreehandStrokeOf2000Points(benchmark::State& state)
{
    // A wobbly spiral drawn with the mouse, a pixel or two between samples.
    std::vector<PointF> stroke;
    for (int i = 0; i < 2000; ++i) {
        const double a = i * 0.01, r = 50 + i * 0.1 + std::sin(i * 0.37) * 0.8;
        stroke.push_back({float(300 + r * std::cos(a)), float(300 + r * std::sin(a))});
    }
    const EQorCurveFit fit = EQorCurveFit(state.range(0));
    for (auto _ : state) {
        auto path = MakeQorCurvePath();
        if (!AddCurveFromMousePointsWithSmoothing(*path, stroke, fit, EAddCurveStraightLineMethod::Fit))
            state.SkipWithError("no curve");
        benchmark::DoNotOptimize(path->curves.data());
    }
}
BENCHMARK(BM_FreehandStrokeOf2000Points)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_FillLinePropertiesOf10000SelectedPaths(benchmark::State& state)
{
    auto document = PointBenchDocument(10000, 4, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(document->FillLineProperties().GetProperties({}));
}
BENCHMARK(BM_FillLinePropertiesOf10000SelectedPaths)->Unit(benchmark::kMillisecond);

void BM_RulerOf2000Units(benchmark::State& state)
{
    const Ruler ruler([](const std::string& text) { return 6.0f * float(text.size()); },
                      [](CommonTypes::PointF p) { return CommonTypes::PointF{p.x * 0.5f, p.y * 0.5f}; }, true,
                      CommonTypes::SizeI{2000, 2000}, RulerOrigin::TopLeft);
    for (auto _ : state)
        benchmark::DoNotOptimize(ruler.CalculateHorizontal());
}
BENCHMARK(BM_RulerOf2000Units)->Unit(benchmark::kMicrosecond);

} // namespace
