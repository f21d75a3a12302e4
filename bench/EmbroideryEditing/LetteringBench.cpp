// Lettering: the stitches of a 20-letter text and of long texts made by the engine
// through the element (letters/s), the settings summary of a 20-letter lettering, and a
// colour highlight switched on and off on it (the picture made through the recording
// draw context).
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

const std::wstring kTwentyLetters = L"AbcAbcAbcAbcAbcAbcAb";

std::unique_ptr<CLettering> TwentyLetters()
{
    auto l = CLettering::CreateElement();
    l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering);
    l->SetLetterEnvelope({0, false, 0});
    l->SetLetters(kTwentyLetters);
    return l;
}

} // namespace

static void MakeStitchesOfTwentyLetters(benchmark::State& state)
{
    LetteringFonts::LetteringRoots roots;
    auto l = TwentyLetters();
    if (!l->MakeStitches())
        state.SkipWithError("no stitches");
    for (auto _ : state)
        benchmark::DoNotOptimize(l->MakeStitches());
    state.SetItemsProcessed(state.iterations() * int64_t(kTwentyLetters.size()));
}
BENCHMARK(MakeStitchesOfTwentyLetters)->Unit(benchmark::kMillisecond);

// A long text through the element: the letters' stitches must grow with the text.
static void MakeStitchesOfLongText(benchmark::State& state)
{
    LetteringFonts::LetteringRoots roots;
    auto l = TwentyLetters();
    std::wstring text;
    while (text.size() < std::size_t(state.range(0)))
        text += kTwentyLetters;
    text.resize(std::size_t(state.range(0)));
    l->SetLetters(text);
    if (!l->MakeStitches())
        state.SkipWithError("no stitches");
    for (auto _ : state)
        benchmark::DoNotOptimize(l->MakeStitches());
    state.SetItemsProcessed(state.iterations() * state.range(0)); // letters
}
BENCHMARK(MakeStitchesOfLongText)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

static void SettingsSummaryOfTwentyLetters(benchmark::State& state)
{
    LetteringFonts::LetteringRoots roots;
    auto l = TwentyLetters();
    if (l->AddToSettings().empty())
        state.SkipWithError("no summary");
    for (auto _ : state)
        benchmark::DoNotOptimize(l->AddToSettings());
}
BENCHMARK(SettingsSummaryOfTwentyLetters)->Unit(benchmark::kMicrosecond);

static void ColourHighlightOnAndOffOfTwentyLetters(benchmark::State& state)
{
    LetteringFonts::LetteringRoots roots;
    auto l = TwentyLetters();
    if (!l->MakeStitches())
        state.SkipWithError("no stitches");
    for (auto _ : state) {
        QorTest::CRecordingDrawContext dc;
        benchmark::DoNotOptimize(l->DesignColourHighLightOn(dc, 1));
        benchmark::DoNotOptimize(l->DesignColourHighLightOff());
    }
}
BENCHMARK(ColourHighlightOnAndOffOfTwentyLetters)->Unit(benchmark::kMillisecond);
