// Stitch-to-object conversion of large designs, the fill finder over long blocks, the
// rejoining of split fills and the union of two outlines; in stitches, records or
// points per second.
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/StitchToObject/FillAreaRejoining.h"
#include "CanFileManager/StitchToObject/FillFinder.h"
#include "CanFileManager/StitchToObject/FillOutlineJoining.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "Qh4Values/EmbThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace QorSoftware;
using CommonTypes::PointI;

// Sections of 400 stitches in turn: a satin column, a feather (rungs alternately long
// and short) and tatami rows of four stitches each; a colour change every few thousand
// stitches.
std::vector<StitchToCan::tStitch> MakeStitches(int count)
{
    constexpr int kSection = 400;
    std::vector<StitchToCan::tStitch> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int k = i % kSection;
        const int top = (i / kSection) * 2000;
        PointI p;
        switch ((i / kSection) % 3) {
        case 0:
            p = {k % 2 ? 40 : 0, top + k * 4};
            break;
        case 1:
            p = {k % 2 ? ((k / 2) % 2 ? 150 : 300) : 0, top + k * 2};
            break;
        default: {
            const int row = k / 4, step = k % 4 + 1;
            p = {row % 2 ? 400 - 100 * step : 100 * step, top + row * 8};
            break;
        }
        }
        const uint8_t type = (i % 5000 == 0) ? 1 : 0;
        out.push_back({p, type, 0.0, 0});
    }
    return out;
}

void BM_ConvertDesignToObjects(benchmark::State& state)
{
    Qh4::CEmbSubDesign design;
    for (const auto& s : MakeStitches(int(state.range(0))))
        design.AddStitch(Qh4::CEmbStitch(s.position, Qh4::EmbStitchType(s.stitchType), true, true));
    design.SetColourCount(1);
    design.SetColour(0, Qh4::MakeSoldierBlue());
    for (auto _ : state) {
        StitchToCan::S2CObjects records;
        StitchToCan::ConvertDesignToObjects(design, records);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertDesignToObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FillFinder(benchmark::State& state)
{
    auto stitches = MakeStitches(int(state.range(0)));
    for (auto& s : stitches)
        s.stitchType = 0;
    size_t counts[6] = {};
    for (auto _ : state) {
        StitchToCan::CFillFinder finder(stitches.data(), int(stitches.size()), 0, true, true);
        benchmark::DoNotOptimize(finder.turns.data());
        std::fill(std::begin(counts), std::end(counts), 0);
        for (const auto& fill : finder.fills)
            ++counts[size_t(fill.type) % 6];
    }
    // What the finder recognised, to see that every kind of run is timed.
    state.counters["satins"] = double(counts[StitchToCan::kFillSatin]);
    state.counters["feathers"] = double(counts[StitchToCan::kFillFeather]);
    state.counters["fills"] = double(counts[StitchToCan::kFillFill]);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillFinder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A rectangle's outline with a point every 10 units along its sides.
std::vector<PointI> DenseRect(int l, int t, int r, int b)
{
    std::vector<PointI> ring;
    const PointI corners[] = {{l, t}, {r, t}, {r, b}, {l, b}};
    for (int k = 0; k < 4; ++k) {
        const PointI a = corners[k], c = corners[(k + 1) % 4];
        const int n = std::max(std::abs(c.x - a.x), std::abs(c.y - a.y)) / 10;
        for (int i = 0; i < n; ++i)
            ring.push_back({a.x + (c.x - a.x) * i / n, a.y + (c.y - a.y) * i / n});
    }
    return ring;
}

// Fills in pairs that meet along the stitch direction (joined again), with a running
// line between all neighbours; in every third pair the second fill runs at another
// angle, so that pair stays apart.
StitchToCan::S2CObjects MakeSplitFills(int fills)
{
    StitchToCan::S2CObjects records;
    int stitch = 0;
    for (int f = 0; f < fills; ++f) {
        const int column = (f / 2) * 500, row = (f % 2) * 200;
        std::vector<PointI> outline = DenseRect(column, row, column + 400, row + 200);
        std::vector<int32_t> types(outline.size(), 1);
        auto fill = std::make_shared<ShapeListObjects::SFillStitch>(outline.data(), types.data(),
                                                                    int32_t(outline.size()));
        fill->angle = (f / 2) % 3 == 2 && f % 2 == 1 ? 45 : 0;
        fill->SetSingleDensity(4);
        records.push_back(StitchToCan::MakeRecord(StitchToCan::ES2CObjectKind::Object, fill, stitch, stitch + 40));
        stitch += 41;
        std::vector<PointI> travel{{column + 400, row + 200}, {column + 400, row + 230}};
        std::vector<int32_t> travelTypes(2, 1);
        records.push_back(StitchToCan::MakeRecord(
            StitchToCan::ES2CObjectKind::Object,
            std::make_shared<ShapeListObjects::SRunningStitch>(travel.data(), travelTypes.data(), 2, 30u), stitch,
            stitch + 1));
        stitch += 2;
    }
    return records;
}

void BM_RejoinFillAreas(benchmark::State& state)
{
    const StitchToCan::S2CObjects model = MakeSplitFills(int(state.range(0)));
    size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StitchToCan::S2CObjects records;
        for (const auto& r : model)
            records.push_back(StitchToCan::MakeRecord(StitchToCan::ES2CObjectKind::Object,
                                                      std::shared_ptr<ShapeListObjects::MyObject>(r.object->Clone()),
                                                      r.firstStitch, r.lastStitch));
        state.ResumeTiming();
        StitchToCan::RejoinFillAreas(records);
        left = records.size();
    }
    state.counters["records left"] = double(left);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RejoinFillAreas)->Arg(500)->Unit(benchmark::kMillisecond);

// Two overlapping circles of n points each, 10 units apart along the ring.
void BM_CombineTwoPolygons(benchmark::State& state)
{
    const int n = int(state.range(0));
    const double radius = 10.0 * n / (2 * 3.141592653589793);
    const auto circle = [&](double cx) {
        std::vector<PointI> ring;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * 3.141592653589793 * i / n;
            ring.push_back({int(std::lround(cx + radius * std::cos(a))), int(std::lround(radius * std::sin(a)))});
        }
        ring.push_back(ring.front());
        return ring;
    };
    const auto a = circle(0), b = circle(radius);
    size_t rings = 0;
    for (auto _ : state) {
        std::deque<std::vector<PointI>> out;
        benchmark::DoNotOptimize(StitchToCan::CombineTwoPolygons(a, b, out, 12.0));
        rings = out.size();
    }
    state.counters["rings"] = double(rings);
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_CombineTwoPolygons)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
