// The digitizer's drawing conversion: a drawing of 500 closed paths of 20 sections each
// into areas and colour changes, the threads matched among 300 threads of one range
// (paths per second).
#include "Brushwise/Export/ConvertDesignObjects.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/tests/NearestThreadStandIn.h"
#include "Databases/ThreadLookup.h"
#include "Qh4Values/EmbThread.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSoftware;

namespace {

// Measures turning a vector drawing into design objects, including matching its colours to
// threads. One helper builds a palette of 300 threads and another a drawing of 500 coloured rings,
// both before timing starts. The benchmark installs its own thread lookup factory, so matching
// runs against that palette, then converts the same drawing again and again and reports the paths
// converted and the lookups created per call. The factory is a process-wide setting and is cleared
// at the end.
constexpr int kBenchPaths = 500;
constexpr int kBenchSections = 20;

// Copies one thread and changes its colour and serial number, so the palette differs in just those
// two fields.
std::vector<Qh4::CEmbThread> BenchThreads()
{
    std::vector<Qh4::CEmbThread> threads;
    for (int i = 0; i < 300; ++i) {
        Qh4::CEmbThread t = Qh4::MakeSoldierBlue();
        // The colours are distinct. The highest, 299 * 7919 = 2,367,781, is below the modulus, so
        // none wraps onto another.
        t.colours = {{std::uint32_t(i * 7919 % 0xFFFFFF), 1}};
        t.serialNumber = std::to_string(1000 + i);
        threads.push_back(t);
    }
    return threads;
}

// Closed smooth-ish rings of 20 cubic sections, in 25 colours, lines of three widths.
std::unique_ptr<Brushwise::CRoot> BenchDrawing()
{
    auto root = std::make_unique<Brushwise::CRoot>();
    for (int i = 0; i < kBenchPaths; ++i) {
        // Lays the rings out in 25 columns and 20 rows, 120 apart; path 30 is centred at (600,
        // 120). Anchors lie at most 58 from the centre, so those of neighbouring rings do not
        // meet.
        const float cx = float(i % 25) * 120.0f, cy = float(i / 25) * 120.0f;
        std::vector<CommonTypes::PointF> points;
        std::vector<Brushwise::StatesBezierPoint> states;
        // 20 sections need 21 anchors, hence the inclusive bound.
        for (int k = 0; k <= kBenchSections; ++k) {
            const double a = 2 * M_PI * (k % kBenchSections) / kBenchSections;
            const float r = 50.0f + float(k % 3) * 4.0f;
            const CommonTypes::PointF anchor{cx + float(r * std::cos(a)), cy + float(r * std::sin(a))};
            // The direction at right angles to the radius. Handles 8 units along it on both sides
            // lie in line with the anchor, as a smooth anchor needs.
            const CommonTypes::PointF along{float(-std::sin(a)) * 8.0f, float(std::cos(a)) * 8.0f};
            // The order is control point, anchor, control point, and states must be filled in the
            // same order, because one count covers both arrays.
            points.insert(points.end(), {{anchor.x - along.x, anchor.y - along.y}, anchor,
                                         {anchor.x + along.x, anchor.y + along.y}});
            states.insert(states.end(), {Brushwise::ControlPoint, Brushwise::SmoothAnchor, Brushwise::ControlPoint});
        }
        auto path = Brushwise::MakeQorBezierPath();
        path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
        // The largest product, 24 * 0x0A0B0C = 0xF10920, stays below the alpha byte, so the fill
        // is always opaque.
        path->fill.color = 0xFF000000u | std::uint32_t((i % 25) * 0x0A0B0C);
        path->line.color = 0xFF000000u | std::uint32_t((i % 7) * 0x202020);
        // Widths are 5, 15 and 25. Fills repeat after 25 paths, line colours after 7 and widths
        // after 3, so the combination would repeat only after 525, and no two of the 500 paths
        // share all three.
        path->line.width = float(5 + (i % 3) * 10);
        root->ChildAppend(std::move(path));
    }
    return root;
}

void BM_MakeDesignObjectsFromDrawing(benchmark::State& state)
{
    const std::unique_ptr<Brushwise::CRoot> drawing = BenchDrawing();
    const std::vector<Qh4::CEmbThread> threads = BenchThreads();
    int lookups = 0;
    // The factory captures threads and lookups by reference and counts how often a lookup is asked
    // for. It must not stay installed after this function returns.
    Data::SetThreadLookupFactory([&](const optional<Data::ThreadDatabasePaths>&) {
        ++lookups;
        return std::make_unique<BrushwiseTest::NearestThreadStandIn>(threads, nullptr);
    });
    for (auto _ : state) {
        auto list = Brushwise::MakeDesignObjectsFromDrawing(*drawing, {});
        benchmark::DoNotOptimize(list);
    }
    // Removes the factory while the locals it refers to still exist.
    Data::SetThreadLookupFactory(nullptr);
    // The average per conversion shows whether the lookup is shared between paths or made again
    // for them.
    state.counters["lookups_per_call"] = double(lookups) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kBenchPaths);
}
BENCHMARK(BM_MakeDesignObjectsFromDrawing)->Unit(benchmark::kMillisecond);

} // namespace
