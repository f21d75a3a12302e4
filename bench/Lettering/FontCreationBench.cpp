// Font creation runs over 100 Latin characters of an installed font (DejaVu Sans, a
// dependency of the build), in the fill and in the satin stitch type: a font database
// with its picture and description, and a Zk3 machine font made in parallel. Run the
// machine font under `taskset -c 0` and `taskset -c 0-7` to compare one core with eight.
// And the two stages of a satin capital A captured at 2,200 points, as a font database
// makes it.
#include "CanFileManager/ShapeList.h"
#include "Lettering/GlyphonCreation/FontCreation.h"
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"
#include "Lettering/GlyphonCreation/TrueTypeEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using QorSoftware::CFontDataHolder;
using QorSoftware::CTrueTypeEngine;
using QorSoftware::CTTEParams;
using ShapeListObjects::CShapeList;

constexpr unsigned kFirstCode = 33;
constexpr unsigned kCodeCount = 100;

std::vector<unsigned> LatinCodes()
{
    std::vector<unsigned> codes;
    for (unsigned c = kFirstCode; c < 127; ++c)
        codes.push_back(c);
    for (unsigned c = 0xC0; codes.size() < kCodeCount; ++c)
        codes.push_back(c);
    return codes;
}

CTTEParams FillParams(int stitchType = CTTEParams::StitchTypeFill)
{
    CTTEParams params;
    params.m_FontName = L"DejaVu Sans";
    params.m_StitchType = stitchType;
    return params;
}

std::filesystem::path Folder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qor-bench-fonts-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

void BM_CreateEmbroideryFonts(benchmark::State& state)
{
    const std::filesystem::path folder = Folder();
    const std::vector<unsigned> codes = LatinCodes();
    for (auto _ : state) {
        CTTEParams params = FillParams(int(state.range(0)));
        if (QorSoftware::Lettering::CreateEmbroideryFonts((folder / "Bench.efnt").wstring(), codes, 'A', params, {},
                                                          QorSoftware::Qh4::Drawing::CutOutFill(0x0000FF00, 0),
                                                          nullptr) != 0) {
            state.SkipWithError("the font was not made");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(codes.size()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
// In the fill and in the satin stitch type.
BENCHMARK(BM_CreateEmbroideryFonts)
    ->ArgName("type")
    ->Arg(CTTEParams::StitchTypeFill)
    ->Arg(CTTEParams::StitchTypeSatin)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CreateMachineFonts(benchmark::State& state)
{
    const std::filesystem::path folder = Folder();
    for (auto _ : state) {
        std::vector<unsigned> codes = LatinCodes();
        CTTEParams params = FillParams(int(state.range(0)));
        params.m_ForFontDatabase = false;
        if (QorSoftware::Lettering::CreateMachineFonts((folder / "Bench.zk3").wstring(), codes, L"Bench", 20,
                                                       QorSoftware::Zk3Lib::Zk3FontStyle::Regular,
                                                       QorSoftware::Zk3Lib::Zk3CharSet::Western1, params,
                                                       nullptr) != 0) {
            state.SkipWithError("the machine font was not made");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kCodeCount));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_CreateMachineFonts)
    ->ArgName("type")
    ->Arg(CTTEParams::StitchTypeFill)
    ->Arg(CTTEParams::StitchTypeSatin)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The satin parameters of a font database, with the rescale and baseline offset its run
// works out for the font.
struct SatinSetup {
    CTTEParams params;
    QorSoftware::CommonTypes::PointI offset;

    SatinSetup()
    {
        params.m_FontName = L"DejaVu Sans";
        params.m_StitchType = CTTEParams::StitchTypeSatin;
        params.m_Size = (params.m_SizeRangeMin + params.m_SizeRangeMax) / 2;
        double rescale = 1.0;
        const int baseline = CTrueTypeEngine(CTrueTypeEngine::kDefaultReference).CalculateForFontDB(&params, rescale);
        params.m_Rescale = rescale;
        offset = {QorSoftware::Lettering::GlyphonCreation::kFontDatabaseOffsetX, baseline};
    }
};

// Capture, set-up and simplification of the glyph into satin pieces.
void BM_SatinCapitalAStage1(benchmark::State& state)
{
    SatinSetup setup;
    CTrueTypeEngine engine(CTrueTypeEngine::kDefaultReference);
    for (auto _ : state) {
        CFontDataHolder holder(CTrueTypeEngine::kDefaultReference, CFontDataHolder::Stage2RepairCrossingsOrRough);
        if (engine.CreateSatinStage1('A', &setup.params, &holder) != CTrueTypeEngine::kResultOk ||
            holder.m_NumPairings <= 0 || holder.m_NumSimplifiedPairings == nullptr) {
            state.SkipWithError("the capital A was not set up for satin");
            break;
        }
        int pieces = 0;
        for (int i = 0; i < holder.m_NumPairings; ++i)
            pieces += holder.m_NumSimplifiedPairings[size_t(i)];
        state.counters["pieces"] = double(pieces);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SatinCapitalAStage1)->Unit(benchmark::kMillisecond);

// The route through the pieces, their post-processing and conversion into the
// character's shape list; each round on a glyph fresh from stage 1 (set up untimed).
void BM_SatinCapitalAStage2(benchmark::State& state)
{
    SatinSetup setup;
    CTrueTypeEngine engine(CTrueTypeEngine::kDefaultReference);
    for (auto _ : state) {
        state.PauseTiming();
        CFontDataHolder holder(CTrueTypeEngine::kDefaultReference, CFontDataHolder::Stage2RepairCrossingsOrRough);
        const int stage1 = engine.CreateSatinStage1('A', &setup.params, &holder);
        CShapeList list;
        state.ResumeTiming();
        if (stage1 != CTrueTypeEngine::kResultOk ||
            engine.CreateSatinStage2(&setup.params, &list, L"", L"", setup.offset, &holder) !=
                CTrueTypeEngine::kResultOk ||
            list.empty()) {
            state.SkipWithError("the capital A gave no satin shape list");
            break;
        }
        state.counters["objects"] = double(list.entries().size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SatinCapitalAStage2)->Unit(benchmark::kMillisecond);

} // namespace
