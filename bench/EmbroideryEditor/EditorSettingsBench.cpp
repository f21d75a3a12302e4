// The editor's settings on a change broadcast that changes every suite value (colours,
// calibration, texture name, units, import chart and the eleven export values): read,
// checked, compared and announced, target under 1 ms; the tinted texture picture made
// again for a new background on its own.
#include "Apps/Embroidery/Panels/SharedData.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/ColorArchive.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace QorSoftware::Studio;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;

namespace {

// One of two full sets of the suite's values, each value different between them.
void StoreSuite(bool second)
{
    Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
    const auto colour = [](double r) { return Value(QorPlatform::Graphics::ArchiveColor({r, 0.9, 1, 1})); };
    suite.SetObject(QORConfigureSettingsBase::kBackgroundColorKey, colour(second ? 0.7 : 0.8));
    suite.SetObject(QORConfigureSettingsBase::kGridColorKey, colour(second ? 0.4 : 0.5));
    suite.SetObject(QORConfigureSettingsBase::kRealSizeKey, Value(int64_t(second ? 200 : 260)));
    suite.SetObject(QORConfigureSettingsBase::kTextureKey, Value(second ? "Aida" : "Woven"));
    suite.SetObject(QORConfigureSettingsBase::kMillimetersKey, Value(int64_t(second ? 0 : 1)));
    for (const auto& row : SuiteValueRows()) {
        const double v = second ? row.least : row.most;
        suite.SetObject(row.key, row.kind == SuiteValueRow::Kind::Real ? Value(v) : Value(int64_t(v)));
    }
    for (int i = 0; i < 40; ++i)
        suite.SetObject("QorOtherSetting" + std::to_string(i), Value("a value of the preferences program " + std::to_string(i)));
    suite.Synchronize();
}

void BM_EditorSettingsApplyABroadcastOfEveryValue(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    Foundation::TestSessionBus::Shared();
    StoreSuite(false);
    auto settings = Foundation::Make<ConfigureSettings>();
    int64_t notices = 0;
    std::vector<Foundation::ObservationToken> tokens;
    for (const char* key : {"backgroundColour", "isMetric", "minStitchLength", "tolerance"})
        tokens.push_back(Foundation::Observe(settings, key, 0, [&](const auto&) { ++notices; }));
    bool second = true;
    for (auto _ : state) {
        state.PauseTiming();
        StoreSuite(second);
        second = !second;
        state.ResumeTiming();
        settings->HandleNotifications();
    }
    state.counters["notices"] = double(notices);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditorSettingsApplyABroadcastOfEveryValue)->Unit(benchmark::kMicrosecond);

void BM_EditorSettingsTextureRebuiltForANewBackground(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    Foundation::TestSessionBus::Shared();
    StoreSuite(false);
    auto settings = Foundation::Make<ConfigureSettings>();
    bool second = true;
    for (auto _ : state) {
        settings->SetBackgroundColour(QorPlatform::Graphics::Color{second ? 0.7 : 0.8, 0.9, 1, 1});
        second = !second;
        benchmark::DoNotOptimize(settings->TextureImage());
    }
}
BENCHMARK(BM_EditorSettingsTextureRebuiltForANewBackground)->Unit(benchmark::kMillisecond);

} // namespace
