// Satin lines through the border maker: a 500 mm line with 50 right-angle corners (and
// the same shape at a tenth and at twice the length, to show the cost is linear), and
// the shape-list transforms over 100,000 points. Figures are needle points per second
// and points per second.
#include "CanFileManager/BorderMakerImpl.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListHelpers.h"

#include <benchmark/benchmark.h>

using namespace ShapeListObjects;

namespace {

// A staircase of `corners` right angles whose legs add up to `length` units.
std::vector<PointI> Staircase(int corners, int length)
{
    const int leg = length / (corners + 1);
    std::vector<PointI> points{{0, 0}};
    for (int i = 0; i <= corners; ++i) {
        const PointI last = points.back();
        points.push_back(i % 2 == 0 ? PointI{last.x + leg, last.y} : PointI{last.x, last.y + leg});
    }
    return points;
}

void BM_SatinLineBorder(benchmark::State& state)
{
    const std::vector<PointI> points = Staircase(50, int(state.range(0)));
    const std::vector<int32_t> types(points.size(), 1);
    size_t needles = 0;
    for (auto _ : state) {
        QorSoftware::CBorderMaker maker;
        maker.SetupPoints(points.data(), types.data(), int32_t(points.size()), 40, 4,
                          MotifRun::EQorCurveHandling::CornerFlagCurve, 1);
        const auto border = maker.MakeBorder(MiteredEndParams{1, 45}, MiteredEndParams{2, 45});
        needles = border.size();
        benchmark::DoNotOptimize(border.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(needles));
}
// 50 mm, 500 mm and 1 m of line.
BENCHMARK(BM_SatinLineBorder)->Arg(500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ShapeListTransforms(benchmark::State& state)
{
    constexpr int kPointsPerLine = 100;
    const int lines = int(state.range(0)) / kPointsPerLine;
    CShapeList list;
    std::vector<PointI> points(kPointsPerLine);
    const std::vector<ECurvePointType> types(kPointsPerLine, ECurvePointType::CornerPoint);
    for (int i = 0; i < lines; ++i) {
        for (int p = 0; p < kPointsPerLine; ++p)
            points[size_t(p)] = {i % 1000 + p * 7, i / 10 - p * 3};
        list.push_back(new SRunningStitch(points.data(), types.data(), kPointsPerLine));
    }
    QorSoftware::Maths::CMatrix3x3 turn;
    turn.m[0][0] = 0.8f, turn.m[0][1] = -0.6f, turn.m[1][0] = 0.6f, turn.m[1][1] = 0.8f, turn.m[0][2] = 3.5f;
    for (auto _ : state) {
        Helpers::ScaleShapeList(list, 1.0001, 0.9999);
        Helpers::OffsetShapeList(list, 3, -3);
        Helpers::TransformPointsByMatrix(list, turn);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 3 * state.range(0));
}
BENCHMARK(BM_ShapeListTransforms)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
