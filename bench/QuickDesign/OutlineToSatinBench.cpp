// Outline to satin of a long band with 20 square holes: sampling, triangulation,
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

// A square hole with a point at every pixel step, clockwise on screen.
std::vector<PointI> Square(int cx, int cy, int half)
{
    std::vector<PointI> o;
    for (int x = cx - half; x < cx + half; ++x)
        o.push_back({x, cy - half});
    for (int y = cy - half; y < cy + half; ++y)
        o.push_back({cx + half, y});
    for (int x = cx + half; x > cx - half; --x)
        o.push_back({x, cy + half});
    for (int y = cy + half; y > cy - half; --y)
        o.push_back({cx - half, y});
    return o;
}

// A band of about `points` pixels of border and a fixed height, so that its area
// grows with its outline, with square holes on a 10 x 2 grid. (Round holes, and
// wavy edges, in outlines of over about 1,000 sampled points defeat the
// triangulator's repair.)
CImageDataSource::CImageIDS Band(int points)
{
    const int height = 4 * kHoleRadius * kHoleRows;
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
            const auto hole = Square(width * (2 * c + 1) / (2 * kHoleColumns), height * (2 * r + 1) / (2 * kHoleRows),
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
    {
        ShapeListObjects::CShapeList list;
        COutlineToSatin::CreateSatin(p, &source, {0, 0}, list);
        if (list.empty()) {
            state.SkipWithError("no objects made");
            return;
        }
    }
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
