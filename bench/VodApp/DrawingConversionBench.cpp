// The digitizer's drawing conversion: a drawing of 500 closed paths of 20 sections each
// into areas and colour changes, the threads matched among 300 threads of one range
// (paths per second).
#include "Brushwise/Export/ConvertDesignObjects.h"
#include "Brushwise/PathBase.h"
#include "Databases/ThreadLookup.h"
#include "Qh4Values/EmbThread.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSoftware;

namespace {

constexpr int kBenchPaths = 500;
constexpr int kBenchSections = 20;

// Nearest by RGB distance, as the database lookup answers once its range is cached.
class BenchThreadLookup : public Data::IThreadLookup {
public:
    BenchThreadLookup()
    {
        for (int i = 0; i < 300; ++i) {
            Qh4::CEmbThread t = Qh4::MakeSoldierBlue();
            t.colours = {{std::uint32_t(i * 7919 % 0xFFFFFF), 1}};
            t.serialNumber = std::to_string(1000 + i);
            m_threads.push_back(t);
        }
    }
    using IThreadLookup::GetNearestThread;
    bool GetNearestThread(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::string range,
                          Qh4::CEmbThread& thread) override
    {
        if (range != m_threads.front().manufacturerName)
            return false;
        long best = -1;
        for (const Qh4::CEmbThread& t : m_threads) {
            const std::uint32_t c = t.colours.front().rgb;
            const long dr = long(c & 0xFF) - r, dg = long((c >> 8) & 0xFF) - g, db = long((c >> 16) & 0xFF) - b;
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                thread = t;
            }
        }
        return true;
    }

private:
    std::vector<Qh4::CEmbThread> m_threads;
};

// Closed smooth-ish rings of 20 cubic sections, in 25 colours, lines of three widths.
std::unique_ptr<Brushwise::CRoot> BenchDrawing()
{
    auto root = std::make_unique<Brushwise::CRoot>();
    for (int i = 0; i < kBenchPaths; ++i) {
        const float cx = float(i % 25) * 120.0f, cy = float(i / 25) * 120.0f;
        std::vector<CommonTypes::PointF> points;
        std::vector<Brushwise::StatesBezierPoint> states;
        for (int k = 0; k <= kBenchSections; ++k) {
            const double a = 2 * M_PI * (k % kBenchSections) / kBenchSections;
            const float r = 50.0f + float(k % 3) * 4.0f;
            const CommonTypes::PointF anchor{cx + float(r * std::cos(a)), cy + float(r * std::sin(a))};
            const CommonTypes::PointF along{float(-std::sin(a)) * 8.0f, float(std::cos(a)) * 8.0f};
            points.insert(points.end(), {{anchor.x - along.x, anchor.y - along.y}, anchor,
                                         {anchor.x + along.x, anchor.y + along.y}});
            states.insert(states.end(), {Brushwise::ControlPoint, Brushwise::SmoothAnchor, Brushwise::ControlPoint});
        }
        auto path = Brushwise::MakeQorBezierPath();
        path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
        path->fill.color = 0xFF000000u | std::uint32_t((i % 25) * 0x0A0B0C);
        path->line.color = 0xFF000000u | std::uint32_t((i % 7) * 0x202020);
        path->line.width = float(5 + (i % 3) * 10);
        root->ChildAppend(std::move(path));
    }
    return root;
}

void BM_MakeDesignObjectsFromDrawing(benchmark::State& state)
{
    const std::unique_ptr<Brushwise::CRoot> drawing = BenchDrawing();
    int lookups = 0;
    Data::SetThreadLookupFactory([&lookups](const optional<Data::ThreadDatabasePaths>&) {
        ++lookups;
        return std::make_unique<BenchThreadLookup>();
    });
    for (auto _ : state) {
        auto list = Brushwise::MakeDesignObjectsFromDrawing(*drawing, {});
        benchmark::DoNotOptimize(list);
    }
    Data::SetThreadLookupFactory(nullptr);
    state.counters["lookups_per_call"] = double(lookups) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kBenchPaths);
}
BENCHMARK(BM_MakeDesignObjectsFromDrawing)->Unit(benchmark::kMillisecond);

} // namespace
