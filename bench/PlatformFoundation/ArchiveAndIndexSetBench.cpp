// Keyed archives of 100,000 small coded objects written and read (objects/s), and index
// sets shifted for inserted and removed rows over 1,000,000 indexes (indexes/s).
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/KeyedArchive.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform::Foundation;

namespace {

// Times keyed archiving of many small objects and the shifting of a sparse index set. Objects
// builds the array that both archive benchmarks use, and Stitch writes and reads its own four
// fields under string keys. Each archive benchmark registers Stitch before it touches an archive.
// Inputs are made once, outside the timed loops.
constexpr int kObjects = 100'000;
constexpr uint64_t kIndexes = 1'000'000;

class Stitch : public Object, public Coding {
    QOR_OBJECT(Stitch, Object)
public:
    Stitch() = default;
    // Keys and types here must match EncodeWithCoder one for one; a field renamed on one side only
    // would no longer find its value.
    explicit Stitch(KeyedUnarchiver& coder)
        : x(coder.DecodeInt32("x")), y(coder.DecodeInt32("y")), colour(coder.DecodeInt32("colour")), jump(coder.DecodeBool("jump"))
    {
    }
    void EncodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.EncodeInt32(x, "x");
        coder.EncodeInt32(y, "y");
        coder.EncodeInt32(colour, "colour");
        coder.EncodeBool(jump, "jump");
    }
    int32_t x = 0, y = 0, colour = 0;
    bool jump = false;
};

// Fields vary so that the objects differ: number 1234 gets x 234, y 1, colour 2 and no jump, since
// only multiples of 50 jump.
Value Objects()
{
    ValueArray all;
    all.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        auto s = Make<Stitch>();
        s->x = i % 1000;
        s->y = i / 1000;
        s->colour = i % 7;
        s->jump = i % 50 == 0;
        all.emplace_back(s);
    }
    return Value(std::move(all));
}

void BM_ArchiveCodedObjects(benchmark::State& state)
{
    RegisterClass<Stitch>();
    const Value all = Objects();
    for (auto _ : state) {
        auto bytes = KeyedArchiver::ArchivedData(all);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ArchiveCodedObjects)->Unit(benchmark::kMillisecond);

void BM_UnarchiveCodedObjects(benchmark::State& state)
{
    RegisterClass<Stitch>();
    const auto bytes = KeyedArchiver::ArchivedData(Objects());
    // The archive holds an outer array with Stitch objects in it, so both class names have to be
    // allowed.
    AllowedClasses allowed{kArrayClassName, "Stitch"};
    for (auto _ : state) {
        auto back = UnarchivedObjectOfClasses(allowed, *bytes);
        if (!back || back->Array()->size() != size_t(kObjects))
            state.SkipWithError("the archive did not read back");
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_UnarchiveCodedObjects)->Unit(benchmark::kMillisecond);

// Every other index of 1,000,000 set (500,000 ranges): rows inserted and removed near the
// start move almost all of them.
void BM_IndexSetShifts(benchmark::State& state)
{
    IndexSet base;
    for (uint64_t i = 0; i < kIndexes; i += 2)
        base.Add(i);
    for (auto _ : state) {
        // Shifting changes the set, so each pass starts from a fresh copy, and the copy is part of
        // the measured time.
        IndexSet s = base;
        s.ShiftIndexesStartingAtIndex(10, 3);
        s.ShiftIndexesStartingAtIndex(20, -3);
        benchmark::DoNotOptimize(s.Count());
    }
    // Counts two shifts over the whole span of 1,000,000 indexes, not just the 500,000 that are
    // set.
    state.SetItemsProcessed(state.iterations() * 2 * int64_t(kIndexes));
}
BENCHMARK(BM_IndexSetShifts)->Unit(benchmark::kMillisecond);

} // namespace
