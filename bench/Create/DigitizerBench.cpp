// The digitizer's document and canvas on lists built from the sample's objects repeated
// and shifted: a redraw at 1920 x 1080 over the cached thread picture (target under
// 16 ms), making that picture (under 1 s), reading and writing 5,000 objects (each under
// 100 ms), a launch to the first drawn window with the sample (under 500 ms); an undo
// checkpoint of 5,000 objects (under 1 ms: objects are shared), undo then redo of it
// with the stitches made again (under 50 ms), and validating the menu bar (under 1 ms).
#include "Apps/Create/CreateProgram.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "CanFileManager/ShapeListHelpers.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/RegularFile.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Create;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

std::vector<uint8_t> SampleBytes()
{
    return Foundation::ReadRegularFile(QOR_SAMPLE_VOD, AppKit::kMaxDocumentFileBytes).bytes;
}

// The sample's objects repeated until `objects`, each copy shifted by 2 mm more.
std::vector<uint8_t> RepeatedSample(size_t objects)
{
    const auto sample = SampleBytes();
    ShapeListObjects::CShapeList all;
    for (int copy = 0; all.entries().size() < objects; ++copy) {
        ShapeListObjects::CShapeList one;
        Archivers::BufferStreamRO stream(sample.data(), sample.size());
        ShapeListObjects::Load(one, stream, {}, {}, {}, {}, {});
        ShapeListObjects::Helpers::OffsetShapeList(one, 20 * (copy % 10), 20 * (copy / 10 % 10));
        for (auto& entry : one.entries())
            if (all.entries().size() < objects)
                all.push_back(entry);
    }
    Archivers::MemoryStreamRW out;
    ShapeListObjects::Save(all, out, {}, {}, nullptr, {}, QorSoftware::nullopt, ShapeListObjects::SchemaWriteVersion(0));
    return out.Bytes();
}

struct DigitizerBench {
    AppKit::Headless::Harness harness;
    DigitizerBench()
    {
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareCreateApplication({});
    }
    std::shared_ptr<DezudizovDocument> Shown(const std::vector<uint8_t>& bytes)
    {
        auto doc = MakeDezudizovDocument();
        std::string error;
        doc->ReadFromData(bytes, kVodDocumentType, error);
        doc->MakeWindowControllers();
        doc->WindowForSheet()->SetContentSize({1920, 1080});
        doc->WindowForSheet()->Display();
        return doc;
    }
};

void BM_RedrawCanvasOverTheCachedPicture(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(100));
    auto window = doc->WindowForSheet();
    for (auto _ : state)
        window->Display();
    doc->Close();
}
BENCHMARK(BM_RedrawCanvasOverTheCachedPicture)->Unit(benchmark::kMillisecond);

void BM_MakeTheCachedPicture(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(100));
    auto window = doc->WindowForSheet();
    for (auto _ : state) {
        StitchDisplayCache::invalidateCache2(doc->getVodList());
        window->Display();
    }
    doc->Close();
}
BENCHMARK(BM_MakeTheCachedPicture)->Unit(benchmark::kMillisecond);

void BM_ReadFiveThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    const auto bytes = RepeatedSample(5000);
    for (auto _ : state) {
        auto doc = MakeDezudizovDocument();
        std::string error;
        if (!doc->ReadFromData(bytes, kVodDocumentType, error))
            state.SkipWithError(error.c_str());
    }
    state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * 5000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadFiveThousandObjects)->Unit(benchmark::kMillisecond);

void BM_WriteFiveThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = MakeDezudizovDocument();
    std::string error;
    doc->ReadFromData(RepeatedSample(5000), kVodDocumentType, error);
    for (auto _ : state)
        if (!doc->DataOfType(kVodDocumentType, error))
            state.SkipWithError(error.c_str());
    state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * 5000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteFiveThousandObjects)->Unit(benchmark::kMillisecond);

void BM_LaunchToTheFirstDrawnWindow(benchmark::State& state)
{
    DigitizerBench bench;
    const auto bytes = SampleBytes();
    for (auto _ : state) {
        auto doc = bench.Shown(bytes);
        doc->Close();
    }
}
BENCHMARK(BM_LaunchToTheFirstDrawnWindow)->Unit(benchmark::kMillisecond);

void BM_CheckpointFiveThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(5000));
    auto undo = doc->GetUndoManager();
    for (auto _ : state) {
        doc->checkpointWithActionName("Step");
        state.PauseTiming();
        undo->RemoveAllActions();
        state.ResumeTiming();
    }
    doc->Close();
}
BENCHMARK(BM_CheckpointFiveThousandObjects)->Unit(benchmark::kMicrosecond);

void BM_UndoThenRedoFiveThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(5000));
    auto undo = doc->GetUndoManager();
    doc->checkpointWithActionName("Step");
    for (auto _ : state) {
        undo->Undo();
        undo->Redo();
    }
    doc->Close();
}
BENCHMARK(BM_UndoThenRedoFiveThousandObjects)->Unit(benchmark::kMillisecond);

void BM_ValidateEveryMenuBarItem(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(SampleBytes());
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    auto bar = AppKit::Application::Shared()->MainMenu();
    for (auto _ : state)
        for (const auto& top : bar->Items())
            if (auto menu = top->Submenu())
                menu->Update();
    doc->Close();
}
BENCHMARK(BM_ValidateEveryMenuBarItem)->Unit(benchmark::kMicrosecond);

} // namespace
