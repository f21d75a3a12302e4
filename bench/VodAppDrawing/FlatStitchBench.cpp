// Flat stitch drawing of a 500,000-stitch list in 50 colour blocks at 1920 x 1080 (the
// pool in waves of 8 and the sequential reference), the same stitches as one sub-design,
// and the object strip's 40 x 40 pictures of 500 objects. The inputs are built here.
#include "VodApp/Drawing/DrawStitches2dDirect.h"
#include "VodApp/Drawing/Filmstrip.h"
#include "VodApp/Drawing/FlatStitchRaster.h"
#include "VodApp/VodList.h"

#include "CanFileManager/DesignObjects1.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::VodApp;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectF;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

constexpr int kBlocks = 50, kObjectsPerBlock = 10, kStitchesPerObject = 1000;

CEmbThread BenchThread(int i)
{
    CEmbThread t;
    t.colours = {{uint32_t(0x10305070u * uint32_t(i + 1)) & 0xFFFFFFu, 1}};
    return t;
}

PointI BenchStitch(int block, int object, int i)
{
    // Satin-like zigzags of 3 mm stitches (30 units) over the 1920 x 1080 area, a trim now and then.
    const int lane = block * kObjectsPerBlock + object;
    const int x = (lane * 131 + i * 4) % 3840, row = (lane * 37 + (i * 4) / 3840 * 40) % 1040;
    return PointI{x < 1920 ? x : 3839 - x, row + (i % 2) * 30};
}

const CVodList& BenchList()
{
    static const CVodList list = [] {
        CVodList l;
        for (int b = 0; b < kBlocks; ++b) {
            auto change = std::make_shared<ShapeListObjects::SColourStitch>(PointI{0, 0}, BenchThread(b));
            change->GetStitchBuffer()->Add(BenchThread(b));
            change->GetStitchBuffer()->Add(CEmbStitch(PointI{0, 0}, EmbStitchType::ColourChange, false, true));
            l.push_back(VodListObj{0, change, {}});
            for (int o = 0; o < kObjectsPerBlock; ++o) {
                const PointI first = BenchStitch(b, o, 0);
                auto run = std::make_shared<ShapeListObjects::SNormalStitch>(first, BenchStitch(b, o, 1), 60);
                for (int i = 0; i < kStitchesPerObject; ++i)
                    run->GetStitchBuffer()->Add(CEmbStitch(BenchStitch(b, o, i),
                                                           i % 97 == 96 ? EmbStitchType::Trim : EmbStitchType::Stitch,
                                                           false, true));
                l.push_back(VodListObj{0, run, {}});
            }
        }
        return l;
    }();
    return list;
}

const QorSoftware::Qh4::CEmbSubDesign& BenchDesign()
{
    static const QorSoftware::Qh4::CEmbSubDesign design = [] {
        QorSoftware::Qh4::CEmbSubDesign d;
        for (int b = 0; b < kBlocks; ++b) {
            d.AddColourStitch(BenchThread(b), PointI{0, 0});
            for (int o = 0; o < kObjectsPerBlock; ++o)
                for (int i = 0; i < kStitchesPerObject; ++i)
                    d.AddStitch(CEmbStitch(BenchStitch(b, o, i),
                                           i % 97 == 96 ? EmbStitchType::Trim : EmbStitchType::Stitch, false, true));
        }
        return d;
    }();
    return design;
}

const RectF kBenchView{0, 0, 1920, 1080};
const std::vector<DrawStitches2dFlags> kBenchFlags = {DrawStitches2dFlags::DashedJumpLines};

void BenchReport(benchmark::State& state, size_t peak)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlocks * kObjectsPerBlock * kStitchesPerObject);
    state.counters["peak_part_MB"] = double(peak) / 1048576.0;
    state.counters["pool_width"] = double(QorPlatform::Foundation::GlobalQueueWidth());
}

void BM_FlatListPoolWavesOf8(benchmark::State& state)
{
    const CVodList& list = BenchList();
    size_t peak = 0;
    for (auto _ : state) {
        FlatRaster::DrawStitches2dDirectInWaves(
            list, EdosToDisplay::NotEditedNotHidden, 1, ShapeListObjects::MinGapForTieTrims(10), kBenchView,
            [](unsigned, unsigned, const uint32_t* p, RectF) { benchmark::DoNotOptimize(p); }, MakeForEacher_OS(), {},
            kBenchFlags, {8, &peak});
    }
    BenchReport(state, peak);
}
BENCHMARK(BM_FlatListPoolWavesOf8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlatListSequential(benchmark::State& state)
{
    const CVodList& list = BenchList();
    size_t peak = 0;
    for (auto _ : state) {
        FlatRaster::DrawStitches2dDirectInWaves(
            list, EdosToDisplay::NotEditedNotHidden, 1, ShapeListObjects::MinGapForTieTrims(10), kBenchView,
            [](unsigned, unsigned, const uint32_t* p, RectF) { benchmark::DoNotOptimize(p); },
            MakeForEacher_Sequential(), {}, kBenchFlags, {8, &peak});
    }
    BenchReport(state, peak);
}
BENCHMARK(BM_FlatListSequential)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlatSubDesignPoolWavesOf8(benchmark::State& state)
{
    const auto& design = BenchDesign();
    size_t peak = 0;
    for (auto _ : state) {
        FlatRaster::DrawStitches2dDirectInWaves(
            design, 1, kBenchView, [](unsigned, unsigned, const uint32_t* p, RectF) { benchmark::DoNotOptimize(p); },
            MakeForEacher_OS(), {}, kBenchFlags, {8, &peak});
    }
    BenchReport(state, peak);
}
BENCHMARK(BM_FlatSubDesignPoolWavesOf8)->Unit(benchmark::kMillisecond)->UseRealTime();

// 500 objects of 200 stitches, each drawn into a 40 x 40 picture of its own.
void BM_Filmstrip500Objects(benchmark::State& state)
{
    std::vector<VodListObj> entries;
    for (int o = 0; o < 500; ++o) {
        auto run = std::make_shared<ShapeListObjects::SNormalStitch>(PointI{0, 0}, PointI{300, 200}, 60);
        for (int i = 0; i < 200; ++i)
            run->GetStitchBuffer()->Add(
                CEmbStitch(PointI{(i * 31 + o) % 300, (i * 17) % 200}, EmbStitchType::Stitch, false, true));
        entries.push_back(VodListObj{0, run, {}});
    }
    std::vector<uint32_t> pixels(40 * 40);
    for (auto _ : state) {
        for (const VodListObj& entry : entries) {
            auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 40, 40, 1.0);
            const QorPlatform::Graphics::CurrentContextScope current(context);
            DrawToFilmstrip(entry, QorPlatform::Graphics::RectF{0, 0, 40, 40}, std::nullopt, 0.25f, true);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 500);
}
BENCHMARK(BM_Filmstrip500Objects)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
