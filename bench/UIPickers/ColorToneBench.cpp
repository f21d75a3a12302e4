// One colour tone preview of a 100,000-stitch design in 20 colours matched against a
// range of 1,000 threads (target: 300 ms), throughput in stitches per second.
#include "SkeinhubUI1/Pickers/ColorTone/ColorToneModel.h"

#include "Qh4/Emb/EmbSubDesign.h"
#include "ThreadLookup/ThreadLookup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace QorSoftware;
using QorSoftware::CommonTypes::PointI;

// Times the colour tone model's preview with both of its inputs made in memory: a spiral design
// and a range of threads. The benchmark first installs a lookup factory whose product reads the
// range through MemoryRecords, then builds the model on the design. Each pass changes the
// brightness, updates the preview and takes the picture. The factory is process-wide state, so it
// is cleared again at the end.
constexpr int kStitches = 100000, kColours = 20;
constexpr std::size_t kRangeRecords = 1000;

// An iterator that owns its records and starts on the first one, even before First is called.
// CurrentItem returns a copy and throws once the position is past the end, so callers check IsDone
// before each read.
class MemoryRecords : public Data::IRecordIterator<Data::ThreadData::Record> {
public:
    explicit MemoryRecords(std::vector<Data::ThreadData::Record> records) : m_records(std::move(records)) {}
    void First() override { m_at = 0; }
    bool IsDone() override { return m_at >= m_records.size(); }
    void Next() override { ++m_at; }
    Data::ThreadData::Record CurrentItem() override
    {
        if (IsDone())
            throw std::out_of_range("done");
        return m_records[m_at];
    }

private:
    std::vector<Data::ThreadData::Record> m_records;
    std::size_t m_at = 0;
};

std::vector<Data::ThreadData::Record> Range()
{
    std::vector<Data::ThreadData::Record> records(kRangeRecords);
    std::uint32_t x = 7;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the seed is fixed, so each call builds the
        // same range. The first step from 7 gives 3429651764.
        x = x * 1103515245u + 12345u;
        records[i].ManufacturerName = "Range";
        records[i].SerialNumber = std::to_string(1000 + i);
        records[i].ThreadName = "Thread";
        records[i].NumberColours = 1;
        // The shift keeps the upper 24 bits, which suits a colour and drops the low bits, the
        // least random ones in a generator of this kind. The first record gets 0xCC6C55.
        records[i].ColourID = x >> 8;
        records[i].MaterialType = 8;
        records[i].ThreadWeight = 5;
    }
    return records;
}

// A spiral over a 20 cm square, a new colour every 5,000 stitches.
std::shared_ptr<Qh4::IEmbSubDesign> Spiral()
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    for (int i = 0; i < kStitches; ++i) {
        // The radius grows evenly from 0 to just under 1000 and a full turn takes about 314
        // stitches, so the points stay within 1000 units of the centre on both axes.
        const double a = i * 0.02, r = 1000.0 * i / kStitches;
        const PointI p{int(r * std::cos(a)), int(r * std::sin(a))};
        // True at stitch 0 as well, so the design has a colour before its first plain stitch. With
        // 100,000 stitches and 20 colours it is true every 5,000.
        if (i % (kStitches / kColours) == 0) {
            Qh4::CEmbThread t;
            // The mask keeps the multiple within 24 bits: the sixteenth colour is 0x1020300 before
            // it and 0x020300 after.
            t.colours = {Qh4::CEmbThread::RGB_Length{uint32_t(0x102030 * (i / (kStitches / kColours) + 1)) & 0xFFFFFF, 1}};
            t.manufacturerName = "Range";
            // Serials run from 1000 to 1019, all of which exist in the range made above.
            t.serialNumber = std::to_string(1000 + i / (kStitches / kColours));
            d->AddColourStitch(t, p, true, true);
        } else {
            d->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
        }
    }
    return d;
}

void BM_ColorTonePreview(benchmark::State& state)
{
    Data::SetThreadLookupFactory([](const optional<Data::ThreadDatabasePaths>&) -> std::unique_ptr<Data::IThreadLookup> {
        return std::make_unique<Data::ThreadLookup>(std::make_unique<MemoryRecords>(Range()));
    });
    const ColorToneModel::Designs designs{Spiral()};
    // The model is handed the address of the designs, so they are declared first and outlive it.
    auto model = QorPlatform::Foundation::Make<ColorToneModel>(&designs);
    model->setContrast(3);
    int step = 0;
    for (auto _ : state) {
        // Brightness cycles through 0, 1, 2, 3 and 4, so no pass asks for the same setting as the
        // one before.
        model->setBrightness(float(step++ % 5));
        model->updatePreviewWithDelay(false);
        benchmark::DoNotOptimize(model->imagePreview());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
    Data::SetThreadLookupFactory({});
}
BENCHMARK(BM_ColorTonePreview)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
