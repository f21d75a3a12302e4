// The editor's document: a Qh4 container of 100,000 stitches read into a document with
// its window (target under 200 ms) and saved through the save transaction (under
// 150 ms); the menu bar validated as opening its menus does (under 1 ms); a headless
// launch with the sample on the command line to its first drawn window (under 300 ms).
#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Apps/Embroidery/EmbroideryProgram.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"

#include "../EmbroideryEditing/BenchDesigns.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

using namespace QorSoftware;
using namespace QorSoftware::Studio;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

constexpr size_t kStitches = 100000;

std::vector<uint8_t> LargeContainer()
{
    EmbroideryEditing::CEditingWindowDocument core;
    core.SetEmbroiderySettings(std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
    auto e = std::make_shared<EmbroideryEditing::CEmbroidery>();
    e->SetSourceDesign(QorBench::ZigZag(kStitches));
    core.GetDesignList()->Add(e);
    std::vector<unsigned char> bytes;
    core.Save(bytes);
    return {bytes.begin(), bytes.end()};
}

struct EditorBench {
    AppKit::Headless::Harness harness;
    std::shared_ptr<AppDelegate> delegate;
    EditorBench()
    {
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        delegate = PrepareEditorApplication({});
    }
};

void BM_OpenLargeContainerWithItsWindow(benchmark::State& state)
{
    EditorBench bench;
    const auto bytes = LargeContainer();
    for (auto _ : state) {
        auto doc = MakeEmbroideryDocument();
        std::string error;
        if (!doc->ReadFromData(bytes, kQh4DocumentType, error))
            state.SkipWithError(error.c_str());
        doc->MakeWindowControllers();
        doc->WindowForSheet()->Display();
        doc->Close();
    }
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenLargeContainerWithItsWindow)->Unit(benchmark::kMillisecond);

void BM_SaveLargeContainerThroughTheTransaction(benchmark::State& state)
{
    EditorBench bench;
    auto doc = MakeEmbroideryDocument();
    std::string error;
    doc->ReadFromData(LargeContainer(), kQh4DocumentType, error);
    const std::string path = (std::filesystem::temp_directory_path() / "qor-editor-bench.qh4").string();
    for (auto _ : state)
        if (!doc->WriteToUrl(Foundation::Url::FileUrlWithPath(path), kQh4DocumentType, AppKit::SaveOperation::Save, error))
            state.SkipWithError(error.c_str());
    std::remove(path.c_str());
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveLargeContainerThroughTheTransaction)->Unit(benchmark::kMillisecond);

void BM_ValidateTheMenuBar(benchmark::State& state)
{
    EditorBench bench;
    auto doc = MakeEmbroideryDocument();
    doc->MakeWindowControllers();
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    auto menu = AppKit::Application::Shared()->MainMenu();
    for (auto _ : state)
        for (const auto& item : menu->Items())
            if (auto sub = item->Submenu())
                sub->Update();
    doc->Close();
}
BENCHMARK(BM_ValidateTheMenuBar)->Unit(benchmark::kMicrosecond);

// Every menu of the bar and every control of the window's bar, as each event pass does
// (under 1 ms); without the send menu's wait for a fresh machine check when it opens.
void BM_ValidateTheMenuBarAndTheWindowsBar(benchmark::State& state)
{
    EditorBench bench;
    QorSendToSkeinhubMachineHelper::SetMenuPauseForTesting(0);
    auto doc = MakeEmbroideryDocument();
    doc->MakeWindowControllers();
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    auto wc = doc->mainWindowController();
    auto menu = AppKit::Application::Shared()->MainMenu();
    for (auto _ : state) {
        for (const auto& item : menu->Items())
            if (auto sub = item->Submenu())
                sub->Update();
        if (wc)
            wc->validateControls();
    }
    doc->Close();
}
BENCHMARK(BM_ValidateTheMenuBarAndTheWindowsBar)->Unit(benchmark::kMicrosecond);

void BM_LaunchToTheFirstDrawnWindow(benchmark::State& state)
{
    EditorBench bench;
    auto app = AppKit::Application::Shared();
    for (auto _ : state) {
        // A launch happens once per application.
        state.PauseTiming();
        bench.harness.RestartApplication();
        app = AppKit::Application::Shared();
        state.ResumeTiming();
        app->SetArguments({QOR_SAMPLE_DESIGN});
        bench.delegate = PrepareEditorApplication({QOR_SAMPLE_DESIGN});
        app->FinishLaunching();
        bench.harness.RunUntilIdle();
        const auto docs = AppKit::DocumentController::Shared()->Documents();
        if (docs.empty() || !docs.front()->WindowForSheet()) {
            state.SkipWithError("no window opened");
            break;
        }
        docs.front()->WindowForSheet()->Display();
        state.PauseTiming();
        for (const auto& doc : std::vector(docs))
            doc->Close();
        bench.harness.RunUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToTheFirstDrawnWindow)->Unit(benchmark::kMillisecond);

} // namespace
