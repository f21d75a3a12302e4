// Importing a purchased font: 100 characters of 2,000 stitches each written as a font
// suite, and that font set up again for editing.
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Lettering/ImportPurchasedFonts/ImportPurchasedFontsController.h"
#include "Lettering/ImportPurchasedFonts/ImportedFontDatabases.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace QorSoftware;
namespace fs = std::filesystem;

constexpr int kCharacters = 100;
constexpr int kStitchesPerCharacter = 2000;
constexpr int kSizeTenths = 300;

// Builds one separate design for each of 100 consecutive character codes from kCapitalA on, so no
// two entries share a code.
std::vector<Lettering::IPFChar> MakeCharacters()
{
    std::vector<Lettering::IPFChar> chars;
    for (int c = 0; c < kCharacters; ++c) {
        auto design = std::make_shared<Qh4::CEmbSubDesign>();
        design->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0});
        for (int i = 0; i < kStitchesPerCharacter; ++i) {
            // A zigzag up and down the letter, with a trim every 500 stitches.
            const auto type = i % 500 == 499 ? Qh4::EmbStitchType::Trim : Qh4::EmbStitchType::Stitch;
            // Each 200 stitches form one strip: x alternates by 30 while y falls from 800 to 4,
            // then the next strip starts 30 further right at 800. So i = 1 gives (30, 796), i =
            // 200 gives (30, 800) and the last, i = 1999, gives (300, 4) and is a trim.
            design->AddStitch(Qh4::CEmbStitch({(i % 2) * 30 + (i / 200) * 30, 800 - (i % 200) * 4}, type, false, true));
        }
        chars.push_back({unsigned(Lettering::kCapitalA + c), design, nullptr});
    }
    return chars;
}

// Points the user and system font roots at one temporary folder for as long as it lives, so it
// must be declared before fonts are written or read. The process id in the name keeps simultaneous
// runs apart.
struct FontRoot {
    fs::path root = fs::temp_directory_path() / ("qor_bench_import_" + std::to_string(::getpid()));
    FontRoot()
    {
        fs::create_directories(root);
        QorTest::InstallSettings({{"UsrFontsRootFolder", root.wstring()}, {"SysFontsRootFolder", root.wstring()}});
    }
    ~FontRoot()
    {
        // The settings are cleared first, so they never name a folder that is already gone.
        QorTest::InstallSettings({});
        fs::remove_all(root);
    }
};

void BM_CreateIPFDatabase(benchmark::State& state)
{
    FontRoot root;
    const auto chars = MakeCharacters();
    for (auto _ : state) {
        // Each round writes under the same name, so from the second on the call meets the font of
        // the round before and must still return kIPFWritten.
        const uint8_t result = Lettering::CreateIPFDatabase("Bench", chars, true, kSizeTenths, 800, "bench", {});
        if (result != Lettering::kIPFWritten)
            state.SkipWithError("the font was not written");
    }
    state.SetItemsProcessed(state.iterations() * kCharacters * kStitchesPerCharacter);
}
BENCHMARK(BM_CreateIPFDatabase)->Unit(benchmark::kMillisecond);

void BM_SetupFromExistingFont(benchmark::State& state)
{
    FontRoot root;
    // The font is written once, outside the timing, and under the name that the loop asks for.
    if (Lettering::CreateIPFDatabase("Bench", MakeCharacters(), true, kSizeTenths, 800, "bench", {}) !=
        Lettering::kIPFWritten) {
        state.SkipWithError("the font was not written");
        return;
    }
    for (auto _ : state) {
        // A new controller each round keeps one round from reusing what another has loaded; making
        // and destroying it is timed as well.
        auto controller = Lettering::MakeImportPurchasedFontsController();
        if (controller->SetupFromExistingFont("Bench", Lettering::kImportedFontsFolder, true).first != 0)
            state.SkipWithError("the font was not set up");
    }
    // Items are stitches, 100 * 2000 = 200,000 a round, which makes the rate comparable with that
    // of BM_CreateIPFDatabase.
    state.SetItemsProcessed(state.iterations() * kCharacters * kStitchesPerCharacter);
}
BENCHMARK(BM_SetupFromExistingFont)->Unit(benchmark::kMillisecond);

} // namespace
