// Conversion between fill types: every pair of the fills built here on an outline of
// 10,000 points with 20 holes of 100 points each; figures are outline and hole points
// per second, which should stay flat as the outline grows.
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace ShapeListObjects;

namespace {

const unsigned kTargets[] = {18, 19, 20, 21, 22, 23, 24, 25, 33, 40, 41, 42};

std::vector<PointI> Ring(int32_t n, double cx, double cy, double r)
{
    std::vector<PointI> points;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        points.push_back({int32_t(cx + r * std::cos(a)), int32_t(cy + r * std::sin(a))});
    }
    return points;
}

void BM_ConvertBetweenFillTypes(benchmark::State& state)
{
    const int32_t n = int32_t(state.range(0));
    const auto outline = Ring(n, 0, 0, 20000);
    SFillStitch source(outline.data(), std::vector<ECurvePointType>(size_t(n), ECurvePointType::CurvePoint).data(),
                       n);
    for (int h = 0; h < 20; ++h) {
        const auto hole = Ring(100, -15000 + 1500 * h, 0, 500);
        source.AddHole(hole.data(), std::vector<ECurvePointType>(100, ECurvePointType::CurvePoint).data(), 100,
                       MyObjectWithHoles::VerifyLevel::None);
    }
    // One object of every type as a source.
    std::vector<std::unique_ptr<MyObject>> sources;
    for (unsigned t : kTargets)
        if (auto made = ConvertBetweenFillTypes(t, source.Shape(), false, &source))
            sources.push_back(std::move(made));
    sources.push_back(source.Clone()); // the pattern fill itself
    int64_t conversions = 0;
    for (auto _ : state) {
        for (const auto& s : sources) {
            const auto* shape = dynamic_cast<const MyObjectWithHoles&>(*s).Shape();
            for (unsigned t : kTargets) {
                auto made = ConvertBetweenFillTypes(t, shape, false, s.get());
                benchmark::DoNotOptimize(made);
                ++conversions;
            }
        }
    }
    state.SetItemsProcessed(conversions * (n + 20 * 100));
    state.counters["conversions"] = benchmark::Counter(double(conversions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertBetweenFillTypes)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
