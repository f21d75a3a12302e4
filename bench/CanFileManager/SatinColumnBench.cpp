// Satin columns: fitting a legacy column's two Lagrange sides (target at most 2 ms
// per column), and inserting and deleting one rung in columns of up to 10,000 rungs,
// which should grow linearly with the rung count. Converting a column into another
// kind, its wrapper, a composite area or a satin area grows linearly too (1,000 to
// 100,000 rungs; the figure to watch is 10,000).
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/Lagrange4ToCardinal.h"
#include "CanFileManager/tests/PlainColumn.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace ShapeListObjects;

namespace {

using BenchColumn = Testing::PlainColumn;

// Legacy columns of 20 to 60 mm with sides that bend both ways.
void BM_Lagrange4ToCardinal(benchmark::State& state)
{
    std::vector<std::pair<std::array<PointI, 4>, std::array<PointI, 4>>> columns;
    for (int i = 0; i < 16; ++i) {
        const int len = 200 + 25 * i;
        const int bend = 20 + 5 * (i % 7);
        std::array<PointI, 4> a{PointI{0, 0}, PointI{len / 3, bend}, PointI{2 * len / 3, -bend}, PointI{len, 10}};
        std::array<PointI, 4> b = a;
        for (auto& p : b)
            p.y += 40 + i;
        columns.push_back({a, b});
    }
    size_t k = 0;
    for (auto _ : state) {
        const auto& c = columns[k++ % columns.size()];
        std::vector<PointI> outA, outB;
        Lagrange4ToCardinal(c.first.data(), c.second.data(), outA, outB);
        benchmark::DoNotOptimize(outA.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Lagrange4ToCardinal)->Unit(benchmark::kMicrosecond);

// A gently winding column, rungs 10 units apart; one rung inserted in the middle and
// deleted again per iteration.
void BM_ColumnRungInsertDelete(benchmark::State& state)
{
    const int rungs = int(state.range(0));
    std::vector<PointI> pts;
    for (int k = 0; k < rungs; ++k) {
        const int x = int(std::lround(200 * std::sin(k * 0.01)));
        pts.push_back({x, 10 * k});
        pts.push_back({x + 60, 10 * k});
    }
    BenchColumn column;
    column.SetSatinPoints(pts.data(), std::vector<ECurvePointType>(pts.size(), ECurvePointType::CurvePoint).data(),
                          int32_t(pts.size()));
    CurvePointType corner;
    corner.type = ECurvePointType::CornerPoint;
    const int32_t middle = rungs & ~1;
    const std::string insertAt = "column." + std::to_string(middle + 1);
    const std::string deleteAt = "column." + std::to_string(middle + 2);
    const PointI click{pts[size_t(middle + 1)].x, pts[size_t(middle + 1)].y + 5};
    for (auto _ : state) {
        if (!column.InsertPoint(insertAt, click, corner, EInsertPointMode::Plain) || !column.DeletePoint(deleteAt)) {
            state.SkipWithError("refused");
            break;
        }
    }
    state.SetComplexityN(rungs);
    state.SetItemsProcessed(int64_t(state.iterations()) * rungs);
}
BENCHMARK(BM_ColumnRungInsertDelete)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// A satin column of the rung count winding as above, corner-flag or Bézier, converted
// into the target type once per iteration.
template <unsigned Target, bool Bezier>
void BM_ConvertBetweenSatinlikeTypes(benchmark::State& state)
{
    const int rungs = int(state.range(0));
    std::vector<PointI> pts;
    std::vector<ECurvePointType> types;
    for (int k = 0; k < rungs; ++k) {
        const int x = int(std::lround(200 * std::sin(k * 0.01)));
        for (int side : {0, 60}) {
            if (Bezier) {
                pts.insert(pts.end(), {{x + side, 10 * k - 3}, {x + side, 10 * k}, {x + side, 10 * k + 3}});
                types.insert(types.end(), {ECurvePointType::BezierHandle, ECurvePointType::BezierSmooth,
                                           ECurvePointType::BezierHandle});
            } else {
                pts.push_back({x + side, 10 * k});
                types.push_back(ECurvePointType::CurvePoint);
            }
        }
    }
    SContinuousSatin column;
    column.SetSatinPoints(pts.data(), types.data(), int32_t(pts.size()));
    for (auto _ : state) {
        auto made = SContinuousSatinBase::ConvertBetweenSatinlikeTypes(Target, 0, column);
        if (!made) {
            state.SkipWithError("no conversion");
            break;
        }
        benchmark::DoNotOptimize(made.get());
    }
    state.SetComplexityN(rungs);
    state.SetItemsProcessed(int64_t(state.iterations()) * rungs);
}
#define QOR_SATIN_CONVERSION_BENCH(target, bezier)                                                              \
    BENCHMARK(BM_ConvertBetweenSatinlikeTypes<target, bezier>)                                                 \
        ->RangeMultiplier(10)                                                                                  \
        ->Range(1000, 100000)                                                                                  \
        ->Complexity(benchmark::oN)                                                                            \
        ->Unit(benchmark::kMillisecond)
QOR_SATIN_CONVERSION_BENCH(35, false); // another column kind
QOR_SATIN_CONVERSION_BENCH(37, false); // the wrapper
QOR_SATIN_CONVERSION_BENCH(30, false); // the composite area
QOR_SATIN_CONVERSION_BENCH(30, true);
QOR_SATIN_CONVERSION_BENCH(13, false); // the satin area alone
#undef QOR_SATIN_CONVERSION_BENCH

} // namespace
