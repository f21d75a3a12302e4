// The trimmed-shape fills with their cut: a radial fill of a circle 200 mm across at
// spacing 4 (target under 100 ms), and spiral and multi-wave fills of squares 50, 100
// and 200 mm wide, whose time should grow linearly with the area. Figures in written
// stitches per second.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/SpecialityFills.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using QorSoftware::CommonTypes::PointI;
using ShapeListObjects::ICreateStitchesContext;

// One outline in the form the fills take it: `types` runs parallel to `points`, and `sizes` holds
// the point count of each ring. The three must agree, so whoever builds a Shape fills them
// together; both builders below make a single closed ring.
struct Shape {
    std::vector<PointI> points;
    std::vector<int32_t> types;
    std::vector<int32_t> sizes;
};

Shape Square(int32_t side)
{
    // The ring is closed by repeating its first corner, which is why four corners need five
    // points, five types and a size of 5.
    return {{{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}}, std::vector<int32_t>(5, 1), {5}};
}

Shape Circle(int32_t radius, int count)
{
    Shape s;
    // The loop runs one step past `count`, and `i % count` brings that step back to angle 0, so
    // the last point equals the first exactly and not just within rounding. Circle(1000, 360)
    // therefore holds 361 points.
    for (int i = 0; i <= count; ++i) {
        const double a = 2 * 3.141592653589793 * (i % count) / count;
        s.points.push_back({int32_t(std::lround(radius * std::cos(a))), int32_t(std::lround(radius * std::sin(a)))});
    }
    s.types.assign(s.points.size(), 1);
    s.sizes = {int32_t(s.points.size())};
    return s;
}

// Runs the fill into a fresh context and gives the stitches written.
template <class Fill>
uint64_t Stitch(Fill& g)
{
    // A new holder and context for each call mean that the count at the end belongs to this run
    // alone. The holder has to be pushed before MakeStitches, because the stitches are counted in
    // the buffer of that current object.
    ShapeListObjects::SSpecialityFill holder;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    ctx->PushCurrentObject(&holder);
    g.MakeStitches(*ctx);
    ctx->PopCurrentObject();
    return holder.GetStitchBuffer()->EndStitch() - holder.GetStitchBuffer()->BeginStitch();
}

void BM_RadialFill(benchmark::State& state)
{
    const Shape s = Circle(1000, 360);
    uint64_t stitches = 0;
    // The fill is made anew in each pass, so handing over the shape is timed along with the
    // stitching.
    for (auto _ : state) {
        QorSoftware::CRadialFill g;
        g.SetShapePoints(s.points, s.types, s.sizes, 0, 90, false);
        g.spacing = 4;
        g.centre = {0, 0};
        stitches = Stitch(g);
    }
    state.counters["stitches"] = double(stitches);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(stitches));
}
BENCHMARK(BM_RadialFill)->Unit(benchmark::kMillisecond);

void BM_SpiralFill(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    const Shape s = Square(side);
    ShapeListObjects::Properties::FillDensityData2 d;
    d.baseDensity = 20;
    d.mode = 0;
    uint64_t stitches = 0;
    for (auto _ : state) {
        QorSoftware::CSpiralFill g;
        g.SetShapePoints(s.points, s.types, s.sizes, 0, 2, true);
        g.centre = {side / 2, side / 2};
        g.SetDensity(d);
        g.direction = false;
        stitches = Stitch(g);
    }
    state.counters["stitches"] = double(stitches);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(stitches));
}
BENCHMARK(BM_SpiralFill)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_MultiWaveFill(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    const Shape s = Square(side);
    // Two guide lines cross the square from edge to edge, near a quarter and three quarters of its
    // height, and scale with it. At side 1000 the first runs through (0,250), (250,200),
    // (500,250), (750,333) and (1000,250).
    const std::deque<std::vector<PointI>> lines{
        {{0, side / 4}, {side / 4, side / 5}, {side / 2, side / 4}, {3 * side / 4, side / 3}, {side, side / 4}},
        {{0, 3 * side / 4}, {side / 2, 2 * side / 3}, {side, 3 * side / 4}}};
    // Each inner list needs one type for each point of the guide line at the same index: five and
    // three.
    const std::deque<std::vector<int32_t>> types{{1, 0, 0, 0, 1}, {1, 0, 1}};
    uint64_t stitches = 0;
    for (auto _ : state) {
        QorSoftware::CWaveFill g;
        g.SetShapePoints(s.points, s.types, s.sizes, 0, 2, true);
        g.SetGuideLines(lines, types);
        g.density = 20;
        stitches = Stitch(g);
    }
    state.counters["stitches"] = double(stitches);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(stitches));
}
// Doubling the side makes the area four times as large, so with linear growth the time of each
// size is about four times that of the one before.
BENCHMARK(BM_MultiWaveFill)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
