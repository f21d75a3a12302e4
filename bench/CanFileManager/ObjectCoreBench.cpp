// The stitch-creation context and the point stores: stitches added one by one, a
// cached object added after a full recent window, a typed line of a million points
// written to and read from memory, and the curve forms of a 100,000-point line.
// Figures are stitches or points per second.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"

#include <benchmark/benchmark.h>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// The smallest object that can be made current in a context or added to one. The benchmarks use
// nothing of it but the stitch buffer it inherits, so the overrides are empty; Clone and
// ConvertObject return null and are of no use for copying it.
class Target : public MyObjectT<ObjectTypes::RunningStitch, 3> {
public:
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<Target>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override { return nullptr; }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void Serialize(CBaseArchiver&, SchemaTriple) override {}
    void WriteKeyValue(IKeyValueTreeWriter&) const override {}
    const PointI* GetFirstPoint(std::string*) const override { return nullptr; }
    const PointI* GetLastPoint(std::string*) const override { return nullptr; }
    void CreateStitches(ICreateStitchesContext&) const override {}
    void Accept(MyObjectVisitorBase&) override {}
    void AcceptConst(MyObjectVisitorBase&) const override {}
};

// This is 1,048,576, a power of two. The rates are computed with the same constant, so they are
// exact.
constexpr int kMillion = 1 << 20;

void BM_ContextAddStitch(benchmark::State& state)
{
    // The context is handed a bare pointer to this object, so the object is declared first and
    // outlives it.
    Target object;
    auto context = ICreateStitchesContext::MakeDefault(1, 1, {});
    context->PushCurrentObject(&object);
    const int n = int(state.range(0));
    for (auto _ : state) {
        // Without this the buffer would keep the stitches of earlier iterations and grow by n each
        // time.
        object.GetStitchBuffer()->Clear();
        // The stitches fill rows of 1024: i = 2050 goes to (2, 2), as 2050 & 1023 is 2 and 2050 >>
        // 10 is 2.
        for (int i = 0; i < n; ++i)
            context->Add(CEmbStitch({i & 1023, i >> 10}, EmbStitchType::Stitch, true, true));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_ContextAddStitch)->Arg(kMillion)->Arg(3 * kMillion)->Unit(benchmark::kMillisecond);

void BM_ContextAddObjectAfterFullWindow(benchmark::State& state)
{
    Target running, cached;
    for (int i = 0; i < 1000; ++i)
        cached.GetStitchBuffer()->Add(CEmbStitch({i, i}, EmbStitchType::Stitch, true, true));
    for (auto _ : state) {
        // Filling the window takes over a million additions, so the clock is stopped until only
        // the one measured call is left.
        state.PauseTiming();
        auto context = ICreateStitchesContext::MakeDefault(1, 1, {});
        context->PushCurrentObject(&running);
        // The object outlives the iteration, so its buffer still holds the stitches of the
        // previous one.
        running.GetStitchBuffer()->Clear();
        for (int i = 0; i < kMillion + 5000; ++i)
            context->Add(CEmbStitch({i, 0}, EmbStitchType::Stitch, true, true));
        // The running object is taken off first, so the cached one is added on its own and not
        // within it.
        context->PopCurrentObject();
        state.ResumeTiming();
        context->Add(cached);
        benchmark::DoNotOptimize(context->GetStitchesCount());
        state.PauseTiming();
        // The context is freed by hand while the clock is stopped; left to the end of the scope,
        // its destruction would be timed.
        context.reset();
        // The library expects the clock to be running when an iteration ends.
        state.ResumeTiming();
    }
}
// The iterations are fixed because the library would choose them from the timed part alone, and
// the untimed filling would then make the run very long.
BENCHMARK(BM_ContextAddObjectAfterFullWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

MyObjPtsWithCorners MillionPoints()
{
    MyObjPtsWithCorners line;
    for (int i = 0; i < kMillion; ++i) {
        // The remainders spread the points over -10000 to 9999 and -8000 to 7999. For i = 600 the
        // point is (-7800, -1400). The products stay below 100 million, so they fit an int.
        line.points.push_back({(i * 37) % 20000 - 10000, (i * 91) % 16000 - 8000});
        line.types.push_back(i % 7 ? ECurvePointType::CurvePoint : ECurvePointType::CornerPoint);
    }
    return line;
}

void BM_TypedStoreWrite(benchmark::State& state)
{
    MyObjPtsWithCorners line = MillionPoints();
    for (auto _ : state) {
        QorSoftware::MemoryWriteArchiverT<CBaseArchiver> w;
        // Serialize works in both directions, and the archiver decides which: here it writes, in
        // the read benchmark below it fills an empty line. That is why the line is not const.
        line.Serialize(w);
        benchmark::DoNotOptimize(w.GetBytes().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMillion);
}
BENCHMARK(BM_TypedStoreWrite)->Unit(benchmark::kMillisecond);

void BM_TypedStoreRead(benchmark::State& state)
{
    MyObjPtsWithCorners line = MillionPoints();
    QorSoftware::MemoryWriteArchiverT<CBaseArchiver> w;
    // Written once before the loop, so that only reading is timed.
    line.Serialize(w);
    for (auto _ : state) {
        // A new reader starts at the first byte again.
        QorSoftware::MemoryReadArchiverT<CBaseArchiver> r(w.GetBytes());
        MyObjPtsWithCorners back;
        back.Serialize(r);
        benchmark::DoNotOptimize(back.points.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMillion);
}
BENCHMARK(BM_TypedStoreRead)->Unit(benchmark::kMillisecond);

// A wavy line of n points, every seventh a corner, or n / 3 Bézier triples (n a
// multiple of 3, so that every triple is whole).
std::pair<std::vector<PointI>, std::vector<ECurvePointType>> TypedLine(int n, bool bezier)
{
    std::vector<PointI> pts;
    std::vector<ECurvePointType> types;
    for (int i = 0; i < n; ++i) {
        pts.push_back({i * 20, (i % 2) * 15});
        if (bezier)
            types.push_back(i % 3 == 1 ? ECurvePointType::BezierSmooth : ECurvePointType::BezierHandle);
        else
            types.push_back(i % 7 ? ECurvePointType::CurvePoint : ECurvePointType::CornerPoint);
    }
    return {pts, types};
}

void BM_CurveRepPolyline(benchmark::State& state)
{
    const auto [pts, types] = TypedLine(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        // The curve is built anew in each iteration, so its construction is timed and no result
        // can be kept from the pass before.
        CCurveRep rep(pts.data(), types.data(), pts.size(), false);
        benchmark::DoNotOptimize(rep.Polyline(false).first.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
// The second argument chooses the form. The Bézier sizes are 9999 and 99999, the multiples of 3
// next to the round numbers used for the plain line.
BENCHMARK(BM_CurveRepPolyline)->Args({10000, 0})->Args({100000, 0})->Args({9999, 1})->Args({99999, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CurveRepProgramCurveOfBezier(benchmark::State& state)
{
    const auto [pts, types] = TypedLine(int(state.range(0)), true);
    for (auto _ : state) {
        CCurveRep rep(pts.data(), types.data(), pts.size(), false);
        // The same triples as above, but asked for in the other curve form; comparing the three
        // sizes shows how the cost grows.
        benchmark::DoNotOptimize(rep.AsQorCurve().first.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CurveRepProgramCurveOfBezier)->Arg(9999)->Arg(30000)->Arg(99999)->Unit(benchmark::kMillisecond);

} // namespace
