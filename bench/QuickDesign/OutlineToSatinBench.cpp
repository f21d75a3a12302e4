// Outline to satin of a wide band with 20 round holes: sampling, triangulation,
// simplification, routes and objects, in outline points per second. The outer
// outline grows from 500 to 8,000 points; 2,000 points is the design-sized case.
#include "CanFileManager/ShapeList.h"
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"
#include "QuickDesign/OutlineToSatin/OutlineToSatin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace QorSoftware;
using CommonTypes::PointI;

namespace {

constexpr int kHoleColumns = 10;
constexpr int kHoleRows = 2;
constexpr int kHoleRadius = 8;

std::vector<PointI> Circle(int cx, int cy, int r)
{
    std::vector<PointI> o;
    const int n = int(6.3 * r);
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307179586 * i / n;
        o.push_back({cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))});
    }
    return o;
}

// A band of about `points` pixels of border, three times as long as it is high,
// with holes on a 10 x 2 grid.
CImageDataSource::CImageIDS Band(int points)
{
    const int height = std::max(points / 8, 4 * kHoleRadius * kHoleRows);
    const int width = points / 2 - height;
    CImageDataSource::CImageIDS set;
    std::vector<PointI> outer;
    for (int x = 0; x < width; ++x)
        outer.push_back({x, 0});
    for (int y = 0; y < height; ++y)
        outer.push_back({width, y});
    for (int x = width; x > 0; --x)
        outer.push_back({x, height});
    for (int y = height; y > 0; --y)
        outer.push_back({0, y});
    set.AddParentOutline(outer.data(), outer.size());
    for (int r = 0; r < kHoleRows; ++r)
        for (int c = 0; c < kHoleColumns; ++c) {
            const auto hole = Circle(width * (2 * c + 1) / (2 * kHoleColumns), height * (2 * r + 1) / (2 * kHoleRows),
                                     kHoleRadius);
            set.AddChildOutline(hole.data(), hole.size());
        }
    return set;
}

void BM_OutlineToSatin(benchmark::State& state)
{
    const auto source = Band(int(state.range(0)));
    size_t points = 0;
    for (const auto& o : source.m_outlines)
        points += o.size();
    COutlineToSatin::CParameters p;
    for (auto _ : state) {
        ShapeListObjects::CShapeList list;
        COutlineToSatin::CreateSatin(p, &source, {0, 0}, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points));
    state.counters["points"] = double(points);
}

BENCHMARK(BM_OutlineToSatin)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
