// The appearance settings read again on a change broadcast: the suite's defaults file of
// a typical account (the five settings and some forty other keys) read, checked and
// compared, one setting changed each time so that its observers are told.
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/ColorArchive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using QorPlatform::Foundation::Value;

// A config folder of its own for the run.
class ConfigFolder {
public:
    ConfigFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qor-settings-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        ::setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
    }
    ~ConfigFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    std::string m_path;
};

void Store(const std::string& key, const Value& value)
{
    QorPlatform::Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
    suite.SetObject(key, value);
    suite.Synchronize();
}

void BM_SettingsReadAgainOnABroadcast(benchmark::State& state)
{
    ConfigFolder folder;
    // The broadcast is followed on a bus of the run's own, not the user's.
    QorPlatform::Foundation::TestSessionBus::Shared();
    Store(QORConfigureSettingsBase::kBackgroundColorKey, Value(QorPlatform::Graphics::ArchiveColor({0.8, 0.9, 1, 1})));
    Store(QORConfigureSettingsBase::kGridColorKey, Value(QorPlatform::Graphics::ArchiveColor({0.5, 0.5, 0.5, 1})));
    Store(QORConfigureSettingsBase::kTextureKey, Value("Aida"));
    for (int i = 0; i < 40; ++i)
        Store("QorOtherSetting" + std::to_string(i), Value("a value of the preferences program " + std::to_string(i)));
    auto settings = QorPlatform::Foundation::Make<QORConfigureSettingsBase>();
    int64_t notices = 0;
    auto token = QorPlatform::Foundation::Observe(settings, "isMetricAsBool", 0, [&](const auto&) { ++notices; });
    bool metric = false;
    for (auto _ : state) {
        state.PauseTiming();
        Store(QORConfigureSettingsBase::kMillimetersKey, Value(metric));
        metric = !metric;
        state.ResumeTiming();
        settings->HandleNotifications();
    }
    state.counters["notices"] = double(notices);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsReadAgainOnABroadcast);

} // namespace
