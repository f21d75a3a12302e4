// Font creation runs over 100 Latin characters of an installed font (DejaVu Sans, a
// dependency of the build), in an outline-and-fill stitch type: a font database with its
// picture and description, and a Zk3 machine font made in parallel. Run the machine font
// under `taskset -c 0` and `taskset -c 0-7` to compare one core with eight.
#include "Lettering/GlyphonCreation/FontCreation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using QorSoftware::CTTEParams;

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

CTTEParams FillParams()
{
    CTTEParams params;
    params.m_FontName = L"DejaVu Sans";
    params.m_StitchType = CTTEParams::StitchTypeFill;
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
        CTTEParams params = FillParams();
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
BENCHMARK(BM_CreateEmbroideryFonts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateMachineFonts(benchmark::State& state)
{
    const std::filesystem::path folder = Folder();
    for (auto _ : state) {
        std::vector<unsigned> codes = LatinCodes();
        CTTEParams params = FillParams();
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
BENCHMARK(BM_CreateMachineFonts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
