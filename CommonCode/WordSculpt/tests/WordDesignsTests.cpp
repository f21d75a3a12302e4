#include "WordSculpt/WordDesigns.h"

#include "Qh4/Emb/SubDesignQueries.h"
#include "WordSculpt/WordSculpt.h"
#include "WordSculpt/tests/FakeLettering.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Lettering;
using WordSculptTest::FakeLettering;
using WordSculptTest::ScopedFakeThreadLookup;

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

WSPlacement1 Placement(const wchar_t* word, CommonTypes::RectI rect, double angle = 0, const wchar_t* font = L"f")
{
    return WSPlacement1{word, font, 10, rect, angle};
}

uint32_t FirstRgb(const Qh4::IEmbSubDesign& d, std::size_t j)
{
    return d.GetColour(j).colours.at(0).rgb;
}

TEST(WordDesigns, WordsTakeTheColoursInTurn)
{
    FakeLettering lettering;
    lettering.Install();
    ScopedFakeThreadLookup lookup;
    CWordSculpt engine;
    engine.colors = {kRed, kGreen, kBlue};
    for (int i = 0; i < 4; ++i)
        engine.placements.push_back(Placement(L"a", {-50, -50, 50, 50}));
    const auto designs = engine.CreateWordDesigns();
    ASSERT_EQ(designs.size(), 4u);
    EXPECT_EQ(FirstRgb(*designs[0], 0), kRed);
    EXPECT_EQ(FirstRgb(*designs[1], 0), kGreen);
    EXPECT_EQ(FirstRgb(*designs[2], 0), kBlue);
    EXPECT_EQ(FirstRgb(*designs[3], 0), kRed);
    EXPECT_EQ(designs[0]->GetColour(0).manufacturerName, WordSculptTest::kFakeManufacturer);
}

TEST(WordDesigns, AColourWithoutANearestThreadIsTriedOnTheNextIndex)
{
    FakeLettering lettering;
    lettering.Install();
    ScopedFakeThreadLookup lookup;
    CWordSculpt engine;
    engine.colors = {kRed, kGreen};
    engine.placements.push_back(Placement(L"?ab", {-150, -50, 150, 50}));
    const auto designs = engine.CreateWordDesigns();
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(FirstRgb(*designs[0], 0), 0x090909u); // no thread of its maker: kept
    EXPECT_EQ(FirstRgb(*designs[0], 1), kRed);
    EXPECT_EQ(FirstRgb(*designs[0], 2), kGreen);
}

TEST(WordDesigns, NoColoursKeepTheFontsThreads)
{
    FakeLettering lettering;
    lettering.Install();
    CWordSculpt engine;
    engine.placements.push_back(Placement(L"a", {-50, -50, 50, 50}));
    const auto designs = engine.CreateWordDesigns();
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(FirstRgb(*designs[0], 0), 0x090909u);
}

TEST(WordDesigns, AWordInAMissingFontIsLeftOutAndTheRestKeepTheirOrder)
{
    FakeLettering lettering;
    lettering.missingFonts = {L"gone"};
    lettering.Install();
    CWordSculpt engine;
    engine.placements = {Placement(L"a", {0, 0, 100, 100}), Placement(L"bb", {0, 0, 100, 100}, 0, L"gone"),
                         Placement(L"ccc", {0, 0, 300, 100})};
    const auto designs = engine.CreateWordDesigns();
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_EQ(designs[0]->GetColourCount(), 1u);
    EXPECT_EQ(designs[1]->GetColourCount(), 3u);
}

TEST(WordDesigns, WordsAreTurnedAndMovedOntoTheirRectangles)
{
    FakeLettering lettering;
    lettering.Install();
    CWordSculpt engine;
    engine.placements = {Placement(L"aa", {-100, -50, 100, 50}), Placement(L"aa", {300, 100, 500, 200}),
                         Placement(L"aa", {-100, -100, 100, 100}, -90)};
    const auto designs = engine.CreateWordDesigns();
    ASSERT_EQ(designs.size(), 3u);
    EXPECT_EQ(Qh4::GetBounds(*designs[0], Qh4::EGetBounds::Stitches), (CommonTypes::RectI{-100, -50, 100, 50}));
    EXPECT_EQ(Qh4::GetBounds(*designs[1], Qh4::EGetBounds::Stitches), (CommonTypes::RectI{300, 100, 500, 200}));
    const auto turned = Qh4::GetBounds(*designs[2], Qh4::EGetBounds::Stitches);
    EXPECT_EQ(turned.right - turned.left, 100);
    EXPECT_EQ(turned.bottom - turned.top, 200);
}

TEST(WordDesigns, MeasuredSizesAreRememberedUntilTheFontChanges)
{
    FakeLettering lettering;
    lettering.Install();
    EXPECT_EQ(rectMakerDefault(L"abc", L"f", 10), (CommonTypes::SizeI{300, 100}));
    EXPECT_EQ(rectMakerDefault(L"abc", L"f", 10), (CommonTypes::SizeI{300, 100}));
    EXPECT_EQ(lettering.documents.load(), 1);
    EXPECT_EQ(rectMakerDefault(L"abc", L"f", 12), (CommonTypes::SizeI{300, 100}));
    EXPECT_EQ(lettering.documents.load(), 2);
    lettering.stamp = "2"; // the font file was replaced
    rectMakerDefault(L"abc", L"f", 10);
    EXPECT_EQ(lettering.documents.load(), 3);
}

TEST(WordDesigns, UnmeasurableWordsAreTriedAgain)
{
    FakeLettering lettering;
    lettering.missingFonts = {L"gone"};
    lettering.Install();
    EXPECT_EQ(rectMakerDefault(L"abc", L"gone", 10), (CommonTypes::SizeI{0, 0}));
    lettering.missingFonts.clear();
    EXPECT_EQ(rectMakerDefault(L"abc", L"gone", 10), (CommonTypes::SizeI{300, 100}));
}

TEST(WordDesigns, TheSizeCacheIsBounded)
{
    FakeLettering lettering;
    lettering.Install();
    for (std::size_t i = 0; i <= kWordSizeCacheLimit; ++i)
        rectMakerDefault(L"w" + std::to_wstring(i), L"f", 10);
    const int made = lettering.documents.load();
    rectMakerDefault(L"w" + std::to_wstring(kWordSizeCacheLimit), L"f", 10); // newest: kept
    EXPECT_EQ(lettering.documents.load(), made);
    rectMakerDefault(L"w0", L"f", 10); // oldest: dropped
    EXPECT_EQ(lettering.documents.load(), made + 1);
}

TEST(WordDesigns, NothingIsLetteredWithoutAnInstalledEngine)
{
    SetWordLettering({});
    ClearWordSizeCache();
    CWordSculpt engine;
    engine.placements.push_back(Placement(L"a", {0, 0, 10, 10}));
    EXPECT_TRUE(engine.CreateWordDesigns().empty());
    EXPECT_EQ(rectMakerDefault(L"a", L"f", 10), (CommonTypes::SizeI{0, 0}));
}

} // namespace
