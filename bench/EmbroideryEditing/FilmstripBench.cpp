// The filmstrip reads its rows at every reload, its selection runs in the view's
// selection callback and the edge effect on every thumbnail: 500 designs read under
// 5 ms, 10,000 rows well under 10 ms, a 500 x 270 picture under 2 ms.
#include "BenchDesigns.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/Filmstrip/EmbroideryImageEdger.h"
#include "EmbroideryEditing/Filmstrip/FilmstripDesignReader.h"
#include "EmbroideryEditing/Filmstrip/FilmstripSelection.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"

#include "Graphics/ColourMap32bit.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

// 500 designs of the given number of stitches, each moved so that its finished design
// is made; every other ten of them in groups of five: 550 rows. Making the finished
// designs, which the rows hold, is most of the time, so it grows with the stitches.
void BM_FilmstripRead500Designs(benchmark::State& state)
{
    constexpr int kDesigns = 500;
    const auto stitches = static_cast<size_t>(state.range(0));
    CDesignElementList list;
    const auto design = QorBench::ZigZag(stitches);
    for (int i = 0; i < kDesigns; ++i) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(design);
        e->SetPosition(float(i % 20) * 450.0f, float(i / 20) * 1000.0f);
        if ((i / 10) % 2 == 1)
            e->SetGroupID("group-" + std::to_string(i / 5));
        list.Add(e);
    }
    QorTest::CRecordingDrawContext dc;
    const auto reader = MakeFilmstripDesignReader(&list);
    size_t rows = 0;
    for (auto _ : state) {
        auto read = reader->ReadSubdesignsAndGroups(dc);
        rows = read.size();
        benchmark::DoNotOptimize(read.data());
    }
    if (rows != kDesigns + kDesigns / 10)
        state.SkipWithError("unexpected number of rows");
    state.SetItemsProcessed(state.iterations() * kDesigns);
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kDesigns * double(stitches),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FilmstripRead500Designs)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FilmstripSelection10000Rows(benchmark::State& state)
{
    // 1,000 groups of 9 designs: 10,000 rows; every third group row and some designs chosen.
    std::vector<IFilmstripDesignReader::Item> rows;
    std::set<std::uint32_t> before, proposed;
    for (int g = 0; g < 1000; ++g) {
        const std::string id = "group-" + std::to_string(g);
        IFilmstripDesignReader::Item group;
        group.groupId = id;
        group.index = g * 9 + 1;
        group.lastIndex = g * 9 + 9;
        if (g % 3 == 0)
            proposed.insert(static_cast<std::uint32_t>(rows.size()));
        if (g % 5 == 0)
            before.insert(static_cast<std::uint32_t>(rows.size()));
        rows.push_back(group);
        for (int d = 1; d <= 9; ++d) {
            IFilmstripDesignReader::Item design;
            design.type = 1;
            design.groupId = id;
            design.index = g * 9 + d;
            if (d % 4 == 0)
                proposed.insert(static_cast<std::uint32_t>(rows.size()));
            rows.push_back(design);
        }
    }
    for (auto _ : state) {
        auto result = DetermineSelectedFilmstripItemsAfterSelectionChange(rows, rows, before, proposed, true);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(BM_FilmstripSelection10000Rows)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailEdge500x270(benchmark::State& state)
{
    constexpr int kWidth = 500, kHeight = 270;
    for (auto _ : state) {
        state.PauseTiming();
        Graphics::CColourMap32bit image(kWidth, kHeight);
        image.Fill(0);
        std::uint32_t* px = image.GetData();
        for (int y = 20; y < kHeight - 20; ++y)
            for (int x = 30 + (y % 7); x < kWidth - 30; x += 3)
                px[y * kWidth + x] = 0xFF3366CCu;
        state.ResumeTiming();
        ApplyEmbroideryImageEdgerAlgorithm(image);
        benchmark::DoNotOptimize(image.GetData());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kWidth * kHeight));
}
BENCHMARK(BM_ThumbnailEdge500x270)->Unit(benchmark::kMicrosecond);

} // namespace
