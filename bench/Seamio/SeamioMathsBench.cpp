// Throughput of the per-stitch maths: the table arctangent, the integer square root
// and distance (targets >= 100 M calls/s each) and the quick integer point
// transform (target >= 200 M points/s).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Services/MathUtil.h"

namespace {

// Stitch vectors as designs hold them: mostly a few millimetres, some long jumps.
std::vector<Coordinate_T<int>> stitchVectors(std::size_t n)
{
    std::vector<Coordinate_T<int>> v;
    v.reserve(n);
    // A fixed seed makes the same vectors in every run, so results can be compared. The products
    // below wrap modulo 2^32, which is well defined for unsigned integers.
    uint32_t seed = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // One vector in 16 is a long one, starting with i = 0: 256 of the 4,096.
        int range = (i % 16 == 0) ? 60000 : 6000;
        // The remainder lies between 0 and 2 * range - 1, so a range of 6000 gives -6000 to 5999.
        // It is taken as unsigned and converted to int before the subtraction, which can then go
        // below zero.
        int x = static_cast<int>(seed % static_cast<uint32_t>(2 * range)) - range;
        seed = seed * 1664525u + 1013904223u;
        int y = static_cast<int>(seed % static_cast<uint32_t>(2 * range)) - range;
        v.emplace_back(x, y);
    }
    return v;
}

const std::vector<Coordinate_T<int>>& vectors()
{
    // Built on the first call and shared from then on, so the benchmarks work on the same input.
    // Callers that need to change it must copy it.
    static const std::vector<Coordinate_T<int>> v = stitchVectors(4096);
    return v;
}

void Atan2Table(benchmark::State& state)
{
    const auto& v = vectors();
    int sum = 0;
    for (auto _ : state) {
        for (const auto& p : v) {
            int angle;
            MathUtil::atan2_approx_um(p.x, p.y, angle);
            sum += angle;
        }
    }
    benchmark::DoNotOptimize(sum);
    // One pass covers all 4,096 vectors, so the calls are passes times the vector count.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(Atan2Table);

void SquareRoot(benchmark::State& state)
{
    std::vector<int> values;
    // The mask brings each factor, negative ones included, into 0 to 32767. The largest product is
    // 1,073,676,289, which fits an int with the 17 added, and the 17 keeps every value above zero.
    for (const auto& p : vectors()) values.push_back((p.x & 0x7FFF) * (p.y & 0x7FFF) + 17);
    int sum = 0;
    for (auto _ : state) {
        for (int x : values) sum += MathUtil::fastSqrt_accurate(x);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(SquareRoot);

void DistanceInt(benchmark::State& state)
{
    const auto& v = vectors();
    int sum = 0;
    for (auto _ : state) {
        for (const auto& p : v) {
            int length;
            MathUtil::Distance(p.x, p.y, length);
            sum += length;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(DistanceInt);

void QuickPointTransform(benchmark::State& state)
{
    AffineTransform t;
    t.Translate(1500.25f, -320.5f);
    t.Rotate(30);
    t.Scale(1.1f, 0.9f);
    // Quick mode is switched on after the translation, rotation and scaling have been set up, so
    // it applies to the finished transform.
    t.SetUseQuickTransform(1);
    std::vector<Coordinate_T<int>> points = vectors();
    // Sized up front, so the timed loop only writes by index and never allocates.
    std::vector<Coordinate_T<int>> out(points.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < points.size(); ++i) t.TransformPoint(points[i], out[i]);
        // A compiler barrier at the end of each pass: pending writes to memory count as observed,
        // so the transforms are not treated as dead stores.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(QuickPointTransform);

} // namespace
