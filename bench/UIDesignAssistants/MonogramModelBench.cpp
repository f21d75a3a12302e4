// The monogram model over fonts of letters written to a temporary font folder: one
// regeneration of a three-letter monogram with its satin border (statistics, size texts
// and the preview picture included), and a thousand typed changes within the delay,
// which cost one regeneration.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Monogramming/tests/MonogramFonts.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace QorPlatform;

namespace {

// The default fonts of the model as font items; uninstalled at the end.
class MonogramFonts {
public:
    MonogramFonts()
    {
        std::filesystem::create_directories(m_folder.path() / "Fonts");
        QorTest::InstallSettings({{"SysFontsRootFolder", (m_folder.path() / "Fonts").wstring()},
                                  {"UserMonogramUserDefault", (m_folder.path() / "user.emng").wstring()},
                                  {"SysMonogramDefault", (m_folder.path() / "Default.emng").wstring()}});
        std::map<uint32_t, ::MonogramFonts::Glyph> glyphs;
        for (const char c : std::string("ABCKLM"))
            glyphs[uint32_t(c)] = ::MonogramFonts::BoxGlyph(0, -100, 60, 0, std::string(1, c));
        FontFixtures::WriteFontItem(m_folder.path() / "Fonts", "Block", "Block", MAModel::kDefaultFullFont,
                                    ::MonogramFonts::FontBytes(glyphs, 0, 20, 40));
        FontFixtures::WriteFontItem(m_folder.path() / "Fonts", "Hand", "Hand", MAModel::kDefaultSmallFont,
                                    ::MonogramFonts::FontBytes(glyphs, 0, 8, 10));
    }
    ~MonogramFonts()
    {
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }

private:
    QorTest::TempFolder m_folder{"qor-monogram-bench"};
};

void RegenerateThreeLettersWithBorder(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    MonogramFonts fonts;
    auto model = MAModel::init();
    model->setMonogramType(4);
    model->setUseBorder(true);
    model->setBorderStitchType(1);
    for (auto _ : state)
        model->updatePreview();
    state.counters["stitches"] = double(model->stitchCount());
    state.SetItemsProcessed(state.iterations() * int64_t(model->stitchCount()));
}
BENCHMARK(RegenerateThreeLettersWithBorder)->Unit(benchmark::kMillisecond);

void ThousandSettersWithinTheDelay(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    MonogramFonts fonts;
    auto model = MAModel::init();
    uint64_t regenerations = 0;
    for (auto _ : state) {
        const uint64_t before = model->regenerationCount();
        for (int i = 0; i < 1000; ++i)
            model->setFullLetterHeight(uint32_t(20 + i % 2));
        harness.Advance(MAModel::kPreviewDelay);
        regenerations = model->regenerationCount() - before;
    }
    state.counters["regenerations"] = double(regenerations);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandSettersWithinTheDelay)->Unit(benchmark::kMillisecond);

} // namespace
