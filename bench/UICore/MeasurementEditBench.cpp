// A million length texts shown and a million typed texts read back, as length fields
// do, and a sweep of the zoom slider over its travel.
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include "Localization/ProgramStrings.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kTexts = 1'000'000;

void InstallStrings()
{
    QorSoftware::Localization::SetProgramStringsTable(QorSoftware::EmbroideryEditing::kMeasurementStringsTable,
                                                      QorSoftware::EmbroideryEditing::MeasurementStringsEnglish());
}

float Length(int i) { return float(i % 20000) * 0.0137f; }

// Argument: the type (0 to 3); both units shown for odd lengths.
void BM_FormatLengthTexts(benchmark::State& state)
{
    InstallStrings();
    const auto type = MmFormatterType(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTexts; ++i)
            bytes += QorMeasurementGetValueString(Length(i), type, (i & 1) != 0).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_FormatLengthTexts)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ParseTypedLengths(benchmark::State& state)
{
    InstallStrings();
    const auto type = int32_t(state.range(0));
    auto formatter = std::make_shared<NSNumberFormatterWithInchConversion>();
    formatter->SetType(type);
    formatter->SetMinimum(0);
    formatter->SetMaximum(1000);
    // Plain numbers, units, fractions and a few refused texts.
    const char* samples[] = {"12.5", "3 mm", "1 1/2\"", "0.75\"", "250", "9.96", "1e999", "2000", "abc", "7/8"};
    std::vector<std::string> texts;
    texts.reserve(kTexts);
    for (int i = 0; i < kTexts; ++i)
        texts.push_back(samples[i % 10]);
    for (auto _ : state) {
        int accepted = 0;
        QorPlatform::Foundation::Value value;
        std::string error;
        for (const std::string& text : texts)
            accepted += formatter->GetObjectValue(text, value, error) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_ParseTypedLengths)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The slider's whole travel in a million steps, to a percentage and back.
void BM_ZoomSliderSweep(benchmark::State& state)
{
    const QORZoomPercentageTransformer transformer;
    const float step = (QORZoomPercentageTransformer::kSliderPoints[3] - QORZoomPercentageTransformer::kSliderPoints[0]) /
                       float(kTexts);
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kTexts; ++i) {
            const float slider = QORZoomPercentageTransformer::kSliderPoints[0] + step * float(i);
            sum += transformer.PercentageToSlider(transformer.SliderToPercentage(slider));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_ZoomSliderSweep)->Unit(benchmark::kMillisecond);

} // namespace
