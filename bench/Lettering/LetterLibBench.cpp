// The lettering engine: a line of letters stitched, the smallest gap between two
// letters' points, a frame scaled around a large design, letters set along a circle
// and a wavy line, and a font's gallery picture.
#include "Lettering/LetterLib/DesignFramer.h"
#include "Lettering/LetterLib/FontPreviewImage.h"
#include "Lettering/LetterLib/LetterCurves.h"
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
    // The division is in whole numbers, so the height spreads evenly over the points but never
    // reaches 200: with n = 40 the y values run 0, 5, 10 up to 195, while x switches between 0 and
    // 60.
    Polyline line;
    for (int i = 0; i < n; ++i)
        line.push_back({(i % 2) * 60, i * 200 / n});
    return {line};
}

std::map<uint32_t, Glyph> Alphabet()
{
    // Keys are character codes. The map holds 52 glyphs, the Latin letters in both cases, with no
    // entry for a space or a digit.
    std::map<uint32_t, Glyph> glyphs;
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
        glyphs[uint32_t(c)] = Zigzag(40);
    // Small letters get 30 points against 40 for capitals, so a text's stitch count depends on its
    // mix of cases.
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
    // The library object and the design are new on each pass, so no pass adds to the stitches of
    // the one before. Building them is part of the measured time; the font and the parameters are
    // not.
    for (auto _ : state) {
        LetterLib::CLetterLib lib;
        QorSoftware::Qh4::CEmbSubDesign design;
        benchmark::DoNotOptimize(lib.CreateLetters(&p, LetterLib::PointI{0, 0}, design, none));
    }
    // An item is one character of the text, the space included: 20 a pass.
    state.SetItemsProcessed(state.iterations() * int64_t(p.letters.size()));
}
BENCHMARK(BM_CreateLettersOneLine)->Unit(benchmark::kMillisecond);

// A long text in one line, letters joined (1) or kept apart (0): the stitching must
// grow with the text, not with its square.
void BM_CreateLettersLongText(benchmark::State& state)
{
    // The first argument is the number of letters, the second goes into the connection setting.
    const int n = int(state.range(0));
    FontOptions options;
    options.colourChange = true;
    const auto font = MakeFont(Alphabet(), options);
    LetterLib::LetterParameters p;
    p.font = font;
    p.connection = int32_t(state.range(1));
    p.shapeKind = LetterLib::kShapeStraightLine;
    // The text cycles through the small letters, so it stays within the alphabet at any length:
    // index 25 gives z and index 26 gives a again.
    for (int i = 0; i < n; ++i)
        p.letters.push_back(wchar_t(L'a' + i % 26));
    ShapeListObjects::CShapeList none;
    for (auto _ : state) {
        LetterLib::CLetterLib lib;
        QorSoftware::Qh4::CEmbSubDesign design;
        benchmark::DoNotOptimize(lib.CreateLetters(&p, LetterLib::PointI{0, 0}, design, none));
    }
    // Growth in step with the text shows as an equal letter rate at 1,000 and 4,000. Square growth
    // would cut the rate to about a quarter.
    state.SetItemsProcessed(state.iterations() * n); // letters
}
BENCHMARK(BM_CreateLettersLongText)->Args({1000, 1})->Args({4000, 1})->Args({1000, 0})->Args({4000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_SmallestGap(benchmark::State& state)
{
    const int n = int(state.range(0));
    // The first set stays within x 0 to 399 and the second within 1400 to 1799, so the two never
    // overlap and the gap is at least 1001. The multipliers scatter the points instead of sorting
    // them.
    std::vector<LetterLib::PointI> a, b;
    for (int i = 0; i < n; ++i) {
        a.push_back({(i * 37) % 400, (i * 91) % 500});
        b.push_back({1400 + (i * 53) % 400, (i * 17) % 500});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LetterLib::CLetterLib::SmallestGap(a.data(), n, b.data(), n));
    // The count is widened before it is multiplied. Going from 256 to 2048 points makes 64 times
    // the pairs, 65,536 against 4,194,304.
    state.SetItemsProcessed(state.iterations() * int64_t(n) * n); // point pairs
}
BENCHMARK(BM_SmallestGap)->Arg(256)->Arg(2048);

// A frame glyph 400 x 200 whose inner outline is a run of jumps, around a design of
// 50,000 stitches in a zigzag over 300 x 150.
void BM_CalculateShapeScale(benchmark::State& state)
{
    ShapeListObjects::CShapeList frame;
    // The first corner is repeated at the end, so the four jumps between neighbours close the
    // rectangle.
    const std::vector<LetterLib::PointI> corners{{-200, -100}, {200, -100}, {200, 100}, {-200, 100}, {-200, -100}};
    for (std::size_t i = 1; i < corners.size(); ++i)
        frame.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
            std::make_shared<ShapeListObjects::SJumpStitch>(corners[i - 1], corners[i])));
    // The outer rectangle is 440 x 240, which leaves 20 units between it and the jumps on each
    // side.
    frame.push_back(std::unique_ptr<ShapeListObjects::MyObject>(
        RunThrough({{-220, -120}, {220, -120}, {220, 120}, {-220, 120}, {-220, -120}})));
    const int stitches = int(state.range(0));
    QorSoftware::Qh4::CEmbSubDesign design;
    design.AddColourStitch(QorSoftware::Qh4::CEmbThread{}, {0, 0});
    // x wraps at 300 while y alternates between 0 and 150: stitch 42 lies at (294, 0) and stitch
    // 43 at (1, 150).
    for (int i = 0; i < stitches; ++i)
        design.AddStitch(QorSoftware::Qh4::CEmbStitch({(i * 7) % 300, (i % 2) * 150}, QorSoftware::Qh4::EmbStitchType::Stitch,
                                                      false, true));
    for (auto _ : state)
        benchmark::DoNotOptimize(LetterLib::CalculateShapeScale(frame, design, 10));
    state.SetItemsProcessed(state.iterations() * stitches);
}
BENCHMARK(BM_CalculateShapeScale)->Arg(50000)->Unit(benchmark::kMillisecond);

// 20 letters laid along a curve: free letters (the gap search) or a joined script
// (the join search), on a circle or a three-point wave.
void BM_LettersAlongACurve(benchmark::State& state)
{
    const bool wave = state.range(0) != 0, joined = state.range(1) != 0;
    FontOptions options;
    options.letterMode = joined ? 2 : 0;
    const auto font = MakeFont(Alphabet(), options);
    LetterLib::LetterParameters p;
    p.font = font;
    // Twenty small letters without a space, so each character has a glyph in the alphabet.
    p.letters = L"embroideryletterings";
    p.shapeKind = wave ? LetterLib::kShapeWavyLine : LetterLib::kShapeCircle;
    // The array stands outside the loop because the spline is handed it along with a separate
    // count. It has to outlive each curve, and the count of 3 must match its length.
    const LetterLib::PointI control[] = {{0, 0}, {2000, -800}, {4000, 0}};
    for (auto _ : state) {
        LetterLib::CLetterLib lib;
        // Order matters: the lines are split and the letters created before the curve step lays
        // them out. All three steps are timed.
        lib.ProcessLineSplits(&p);
        lib.CreateLettersCommon(&p);
        // Starts empty on each pass, so no origin carries over from the last layout.
        QorSoftware::optional<LetterLib::PointI> origin;
        if (wave) {
            LetterLib::CCardinalSplineCurve curve(10, 0.6f, false);
            curve.spline.controlPoints = control;
            curve.spline.controlPointCount = 3;
            lib.HandleGenericCurveShape(&p, curve, 0, origin, 0, -1, false);
        } else {
            LetterLib::CCircleCurve curve(LetterLib::PointI{0, 0}, LetterLib::PointI{0, -2000}, 1.0, true, false);
            lib.HandleGenericCurveShape(&p, curve, 0, origin, 0, -1, false);
        }
        benchmark::DoNotOptimize(lib.LetterCount());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(p.letters.size()));
}
// The pairs are wave and joined, in this order: free on a circle, free on a wave, joined on a
// circle, joined on a wave.
BENCHMARK(BM_LettersAlongACurve)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_MakeFontPreviewImage(benchmark::State& state)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qor-bench-preview.efnt";
    FontOptions options;
    options.colourChange = true;
    // Without the file there is nothing to draw, so the benchmark reports an error and leaves
    // before the timed loop.
    if (!WriteFontFile(file.wstring(), Alphabet(), options)) {
        state.SkipWithError("cannot write the font");
        return;
    }
    // Declared outside the loop so that its storage can be used again from pass to pass.
    std::vector<uint32_t> pixels;
    for (auto _ : state)
        benchmark::DoNotOptimize(LetterLib::MakeFontPreviewImage(file.wstring(), 200, 45, pixels, {}));
    state.SetItemsProcessed(state.iterations() * 200 * 45); // pixels
    // Removed only after the loop, since each pass is given the file's path.
    std::filesystem::remove(file);
}
BENCHMARK(BM_MakeFontPreviewImage)->Unit(benchmark::kMillisecond);

} // namespace
