// The thickened outline of a 1,500 x 1,000 picture: five dilation passes over an outline
// already made.
#include "SkeinhubUI1/Assistants/OutlineFinder/OutlineImageFinder.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OutlineExpansionFivePasses(benchmark::State& state)
{
    const auto picture = ImageToDesignTest::Stripes(ImageToDesignTest::SevenColours(), 1500, 1000, 100);
    QorSoftware::COutlineImageFinder finder;
    for (auto _ : state) {
        state.PauseTiming();
        finder.SetSourceImage(picture.get());
        finder.GetOutlinedImage();
        state.ResumeTiming();
        benchmark::DoNotOptimize(finder.GetExpandedImage(5));
    }
    state.SetItemsProcessed(state.iterations() * 1500 * 1000);
}
BENCHMARK(BM_OutlineExpansionFivePasses)->Unit(benchmark::kMillisecond);

} // namespace
