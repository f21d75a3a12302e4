// Word sculpt: placing 50 words in three fonts into a catalogue outline (words/s, with
// the same placements on every run of a seed), decoding the 344-outline catalogue, and
// drawing all 344 gallery previews at 40 x 40 (pictures/s).
#include "WordSculpt/Shape.h"
#include "WordSculpt/ShapePreview.h"
#include "WordSculpt/WordSculpt.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;

namespace {

Lettering::CWordSculpt MakeEngine()
{
    Lettering::CWordSculpt engine;
    const wchar_t* stems[] = {L"sun", L"moon", L"star", L"cloud", L"rain", L"wind", L"sea", L"tree", L"leaf", L"bird"};
    for (int i = 0; i < 50; ++i)
        engine.words.push_back(std::wstring(stems[i % 10]) + std::wstring(size_t(i / 10), L's'));
    engine.fonts = {{L"a", 10, 30, "A"}, {L"b", 10, 20, "B"}, {L"c", 10, 40, "C"}};
    engine.settings.useWordsOnlyOnce = true;
    engine.settings.margin = 6;
    // The heart of the catalogue, fitted to a 200 mm hoop.
    for (const auto& shape : WordSculpt::MakeShapes())
        if (shape.name == "Heart 1") {
            const auto curves = shape.GetAdjustedQorBezierCurves(false, 0, 2000, 2000);
            std::vector<Lettering::PointsAndTypes> contours;
            for (const auto& [points, types] : *curves) {
                std::vector<ShapeListObjects::ECurvePointType> t;
                for (auto type : types)
                    t.push_back(ShapeListObjects::ECurvePointType(int32_t(type)));
                contours.emplace_back(points, t);
            }
            engine.SetShapesToFill(contours);
        }
    return engine;
}

CommonTypes::SizeI StubSize(const std::wstring& word, const std::wstring&, int32_t size)
{
    return {int32_t(word.size()) * size * 3, size * 4};
}

} // namespace

static void PlaceFiftyWords(benchmark::State& state)
{
    auto engine = MakeEngine();
    engine.CalculateWordSculptPlacement(1234, StubSize);
    const auto first = engine.placements;
    for (auto _ : state) {
        engine.CalculateWordSculptPlacement(1234, StubSize);
        if (engine.placements != first)
            state.SkipWithError("the same seed gave other placements");
    }
    state.counters["placed"] = double(first.size());
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(PlaceFiftyWords)->Unit(benchmark::kMillisecond);

static void DecodeCatalogue(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WordSculpt::MakeShapes());
    state.SetItemsProcessed(state.iterations() * 344);
}
BENCHMARK(DecodeCatalogue)->Unit(benchmark::kMicrosecond);

static void DrawGalleryPreviews(benchmark::State& state)
{
    const auto shapes = WordSculpt::MakeShapes();
    std::vector<uint32_t> pixels(40 * 40);
    for (auto _ : state) {
        for (const auto& shape : shapes) {
            std::fill(pixels.begin(), pixels.end(), 0u);
            auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 40, 40, 1.0);
            const auto image = WordSculpt::MakeImageOfShape(shape, 40, 40);
            context->DrawImage(*image, {0, 0, 40, 40}, QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
            context->Flush();
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(shapes.size()));
}
BENCHMARK(DrawGalleryPreviews)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
