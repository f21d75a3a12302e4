// Curves: a B-spline of 50 control points in 130 samples (target < 100 us),
// 20 cubic Bezier pieces of 130 points each (< 150 us), and 200 windows laid
// along a computed curve by each width alignment (< 100 us); a spirograph of
// 100 turns, 130,000 points (< 10 ms); a fill line over 1000 x 1000 with
// pieces of 20 (< 20 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Seamio/Shapes/Curve.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFillArea.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeSpiro.h"

namespace {

using C = Curve<float>;

// Makes control points 1000 apart in x on a sine of height 3000, in two styles. With sharpEvery 0
// every point has weight 1 and none is sharp, as the B-spline runs use it. With a positive value
// the weights are 0 and each sharpEvery-th point, starting at the first, is sharp.
C::ControlPoints Wave(int count, int sharpEvery)
{
    C::ControlPoints cps;
    for (int i = 0; i < count; ++i) {
        C::CURVE_CP cp;
        cp.x = static_cast<float>(i * 1000);
        cp.y = static_cast<float>(std::sin(i * 0.7) * 3000.0);
        cp.weight = sharpEvery > 0 ? 0.0f : 1.0f;
        cp.sharp = sharpEvery > 0 && i % sharpEvery == 0 ? 1 : 0;
        cp.connected = 1;
        cps.push_back(cp);
    }
    return cps;
}

void BSplineOf50Points(benchmark::State& state)
{
    const C::ControlPoints cps = Wave(50, 0);
    for (auto _ : state) {
        // A new curve each time, so nothing computed earlier can be reused; handing over the
        // control points is timed too.
        C c;
        c.SetControlPointVector(cps, C::CURVE_CALCULATION_BSPLINE);
        benchmark::DoNotOptimize(c.ComputeCurve(130));
    }
}
BENCHMARK(BSplineOf50Points)->Unit(benchmark::kMicrosecond);

void TwentyCubicBezierPieces(benchmark::State& state)
{
    // Three steps to a piece: points 0, 3, 6 up to 60 are sharp, and these 21 points bound 20
    // pieces. Another piece count n needs 3n + 1 points.
    const C::ControlPoints cps = Wave(61, 3);
    for (auto _ : state) {
        C c;
        c.SetControlPointVector(cps, C::CURVE_CALCULATION_BEZIER);
        benchmark::DoNotOptimize(c.ComputeCurve(130));
    }
}
BENCHMARK(TwentyCubicBezierPieces)->Unit(benchmark::kMicrosecond);

void AlignTwoHundredWindows(benchmark::State& state)
{
    C curve;
    curve.SetControlPointVector(Wave(50, 0), C::CURVE_CALCULATION_BSPLINE);
    // The curve has to be computed before windows can be laid along it. It is done once here, so
    // only the alignment is timed.
    curve.ComputeCurve(130);
    // The argument is cast straight to the enum, so the list of Args below depends on the
    // enumerators' numeric values.
    const auto width = static_cast<C::CURVE_ALIGNMENT_WIDTH>(state.range(0));
    const auto height = state.range(1) != 0 ? C::CURVE_ALIGNMENT_HEIGHT_CHORD : C::CURVE_ALIGNMENT_HEIGHT_BOTTOM;
    // 200 windows of 200 with 199 gaps of 20 take 43,980, less than the 49,000 the control points
    // span in x.
    std::vector<Window_T<float>> row(200);
    for (Window_T<float>& w : row) {
        w.Width = 200.0f;
        w.Height = 400.0f;
    }
    const float gap = 20.0f;
    for (auto _ : state) {
        // AlignToCurve works on the vector it is given, so each iteration starts from a fresh copy
        // of the row. The copying is part of the time.
        std::vector<Window_T<float>> windows = row;
        C::CURVE_STATUS status = C::CURVE_STATUS_OK;
        curve.AlignToCurve(height, width, gap, 0, windows, status);
        benchmark::DoNotOptimize(windows.data());
    }
}
// start, end, evenly, evenly pretty, evenly jump, identical jump; then the chord method
BENCHMARK(AlignTwoHundredWindows)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({5, 0})
    ->Args({6, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

void SpirographOfAHundredTurns(benchmark::State& state)
{
    SDE_SPIRO_SETTINGS settings;
    settings.statorRadius = 10000;
    settings.rotorRadius = 3000;
    settings.rotorPenDistance = 5000;
    settings.rotations = 100;
    for (auto _ : state) {
        SpiroGraph<VFIXED> graph(Coordinate_T<int>(0, 0), 1);
        graph.AddCurve(settings.statorRadius, settings.rotorRadius, settings.rotorPenDistance, settings.rotations);
        benchmark::DoNotOptimize(graph.GetLineSize());
    }
    // A fixed figure for 100 turns, 1,300 points each. It does not follow settings.rotations, so
    // the two must be changed together.
    state.SetItemsProcessed(state.iterations() * 130000);
}
BENCHMARK(SpirographOfAHundredTurns)->Unit(benchmark::kMillisecond);

void FillAreaOfSegment20(benchmark::State& state)
{
    for (auto _ : state) {
        // Made anew each time, so AddCurve starts from an object without an earlier curve.
        SDE_EmbroideryShapeFillArea::AreaFill fill(0, 0, 0);
        fill.AddCurve(1000, 1000, 20);
        benchmark::DoNotOptimize(fill.GetLineSize());
    }
}
BENCHMARK(FillAreaOfSegment20)->Unit(benchmark::kMillisecond);

} // namespace
