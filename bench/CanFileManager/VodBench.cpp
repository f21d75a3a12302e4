// The VOD container: Save and Load of 10,000 running-stitch lines of 100 points each
// (a million points), and LoadFromBase64 of about 1 MB of text. Figures are points and
// bytes per second.
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListIO.h"
#include "Platform/Foundation/Base64.h"

#include <benchmark/benchmark.h>

using namespace ShapeListObjects;
using QorSoftware::Archivers::BufferStreamRO;
using QorSoftware::Archivers::MemoryStreamRW;

namespace {

constexpr int kPointsPerLine = 100;

void FillLines(CShapeList& list, int lines)
{
    std::vector<PointI> points(kPointsPerLine);
    std::vector<ECurvePointType> types(kPointsPerLine, ECurvePointType::CurvePoint);
    for (int i = 0; i < lines; ++i) {
        for (int p = 0; p < kPointsPerLine; ++p)
            points[p] = {i % 1000 + p * 7, i / 10 - p * 3};
        list.push_back(new SRunningStitch(points.data(), types.data(), kPointsPerLine));
    }
}

std::vector<uint8_t> SaveBytes(const CShapeList& list)
{
    MemoryStreamRW out;
    Save(list, out, HoopInfo{kEnterSizeHoop, 0, 2000, 2000, {}}, {{NotesText, "notes"}}, nullptr, {}, {},
         SchemaWriteVersion::Current);
    return out.GetBytes();
}

void BM_VodSaveAndLoad(benchmark::State& state)
{
    CShapeList list;
    FillLines(list, int(state.range(0)));
    for (auto _ : state) {
        // Saving and loading are timed as one round trip, and the bytes stay in scope for as long
        // as the stream reads them.
        const std::vector<uint8_t> bytes = SaveBytes(list);
        CShapeList back;
        BufferStreamRO in(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(Load(back, in, {}, {}, {}, {}, {}));
        benchmark::DoNotOptimize(back.size());
    }
    // A point counts once although it is both written and read: 10,000 lines of 100 points make a
    // million items per pass.
    state.SetItemsProcessed(state.iterations() * state.range(0) * kPointsPerLine);
}
BENCHMARK(BM_VodSaveAndLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_VodLoadFromBase64(benchmark::State& state)
{
    CShapeList list;
    int lines = 0;
    std::string text;
    // The final size is known only after encoding, so the list grows by 50 lines and is saved and
    // encoded whole again until the text reaches the target. The text may end somewhat above it,
    // and none of this is timed.
    while (text.size() < size_t(state.range(0))) {
        FillLines(list, 50);
        lines += 50;
        text = QorPlatform::Foundation::Base64Encode(SaveBytes(list));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadFromBase64(text));
    // The rate is measured on the text, not on the decoded data; Base64 uses four characters for
    // three bytes.
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
    state.counters["lines"] = lines;
}
BENCHMARK(BM_VodLoadFromBase64)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
