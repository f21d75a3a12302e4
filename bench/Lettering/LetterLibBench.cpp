// The lettering engine: a line of letters stitched, the smallest gap between two
// letters' points, and a font's gallery picture.
#include "Lettering/LetterLib/FontPreviewImage.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Lettering/tests/LetterFonts.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace LetterFonts;

// A zigzag of n points 60 wide and 200 high, like a running-stitch letter.
Glyph Zigzag(int n)
{
    Polyline line;
    for (int i = 0; i < n; ++i)
        line.push_back({(i % 2) * 60, i * 200 / n});
    return {line};
}

std::map<uint32_t, Glyph> Alphabet()
{
    std::map<uint32_t, Glyph> glyphs;
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
        glyphs[uint32_t(c)] = Zigzag(40);
    for (wchar_t c = L'a'; c <= L'z'; ++c)
        glyphs[uint32_t(c)] = Zigzag(30);
    return glyphs;
}

void BM_CreateLettersOneLine(benchmark::State& state)
{
    FontOptions options;
    options.colourChange = true;
    const auto font = MakeFont(Alphabet(), options);
    LetterLib::LetterParameters p;
    p.font = font;
    p.letters = L"Embroidery Lettering";
    p.shapeKind = LetterLib::kShapeStraightLine;
    ShapeListObjects::CShapeList none;
    for (auto _ : state) {
        LetterLib::CLetterLib lib;
        QorSoftware::Qh4::CEmbSubDesign design;
        benchmark::DoNotOptimize(lib.CreateLetters(&p, LetterLib::PointI{0, 0}, design, none));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(p.letters.size()));
}
BENCHMARK(BM_CreateLettersOneLine)->Unit(benchmark::kMillisecond);

void BM_SmallestGap(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<LetterLib::PointI> a, b;
    for (int i = 0; i < n; ++i) {
        a.push_back({(i * 37) % 400, (i * 91) % 500});
        b.push_back({1400 + (i * 53) % 400, (i * 17) % 500});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LetterLib::CLetterLib::SmallestGap(a.data(), n, b.data(), n));
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n); // point pairs
}
BENCHMARK(BM_SmallestGap)->Arg(256)->Arg(2048);

void BM_MakeFontPreviewImage(benchmark::State& state)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qor-bench-preview.efnt";
    FontOptions options;
    options.colourChange = true;
    if (!WriteFontFile(file.wstring(), Alphabet(), options)) {
        state.SkipWithError("cannot write the font");
        return;
    }
    std::vector<uint32_t> pixels;
    for (auto _ : state)
        benchmark::DoNotOptimize(LetterLib::MakeFontPreviewImage(file.wstring(), 200, 45, pixels, {}));
    state.SetItemsProcessed(state.iterations() * 200 * 45); // pixels
    std::filesystem::remove(file);
}
BENCHMARK(BM_MakeFontPreviewImage)->Unit(benchmark::kMillisecond);

} // namespace
