// The filmstrip's selection runs in the view's selection callback and the edge
// effect on every thumbnail: 10,000 rows well under 10 ms, a 500 x 270 picture
// under 2 ms.
#include "EmbroideryEditing/Filmstrip/EmbroideryImageEdger.h"
#include "EmbroideryEditing/Filmstrip/FilmstripSelection.h"

#include "Graphics/ColourMap32bit.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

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
