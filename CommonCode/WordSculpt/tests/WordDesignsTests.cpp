/*
 * Runs placed words through the sculpting engine and checks the resulting stitch designs, the
 * remembered word sizes and the background image. A fake letterer stands in for real fonts and has
 * to be installed before the engine or the measuring function is called. It letters one 100 by 100
 * box and one colour block per letter, so expected bounds and block counts follow from the word's
 * length. It also counts the documents it makes, which shows whether a size was measured or
 * remembered.
 */
#include "WordSculpt/WordDesigns.h"

#include "Graphics/OSX/ImageIO.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "WordSculpt/WordSculpt.h"
#include "WordSculpt/tests/FakeLettering.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Lettering;
using WordSculptTest::FakeLettering;
using WordSculptTest::ScopedFakeThreadLookup;

namespace {

// The lowest byte is red and the third byte is blue, so 0x0000FF is pure red.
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
    // One-letter words have one colour block each. With three colours the fourth word wraps round:
    // 3 mod 3 = 0, which is red again.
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
    // The three letters give three blocks. Block 0 finds no thread and keeps its own, then red
    // goes to block 1 and green to block 2, so a failed lookup does not use up a colour.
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
    // The word lengths 1, 2 and 3 identify the words by their block counts. Counts of 1 and 3
    // afterwards show that the middle word is gone, and that a design's index need not match its
    // placement's once a word is left out.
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
    // The word "aa" measures 200 by 100. The second rectangle has its centre at (400, 150), so its
    // word must be moved there. The third is turned by -90 degrees, which swaps the sides to 100
    // by 200; only the extents are compared, so the direction of the turn is not checked here.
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
    // Two equal calls made one document, so the second size came from memory. The next call
    // differs in font size alone and measures again although the fake gives the same result, so
    // the size belongs to the key.
    EXPECT_EQ(lettering.documents.load(), 1);
    EXPECT_EQ(rectMakerDefault(L"abc", L"f", 12), (CommonTypes::SizeI{300, 100}));
    EXPECT_EQ(lettering.documents.load(), 2);
    lettering.stamp = "2"; // the font file was replaced
    rectMakerDefault(L"abc", L"f", 10);
    // The size for 10 was already remembered. A third document shows that a changed stamp makes it
    // invalid.
    EXPECT_EQ(lettering.documents.load(), 3);
}

TEST(WordDesigns, UnmeasurableWordsAreTriedAgain)
{
    FakeLettering lettering;
    lettering.missingFonts = {L"gone"};
    lettering.Install();
    // A size of 0 by 0 means the word could not be measured. If that were remembered, the word
    // would stay at zero even after its font turned up, as in the second call.
    EXPECT_EQ(rectMakerDefault(L"abc", L"gone", 10), (CommonTypes::SizeI{0, 0}));
    lettering.missingFonts.clear();
    EXPECT_EQ(rectMakerDefault(L"abc", L"gone", 10), (CommonTypes::SizeI{300, 100}));
}

TEST(WordDesigns, TheSizeCacheIsBounded)
{
    FakeLettering lettering;
    lettering.Install();
    // The loop includes the limit itself and so measures one word more than the cache may hold,
    // which pushes out exactly the first, "w0".
    for (std::size_t i = 0; i <= kWordSizeCacheLimit; ++i)
        rectMakerDefault(L"w" + std::to_wstring(i), L"f", 10);
    const int made = lettering.documents.load();
    rectMakerDefault(L"w" + std::to_wstring(kWordSizeCacheLimit), L"f", 10); // newest: kept
    EXPECT_EQ(lettering.documents.load(), made);
    rectMakerDefault(L"w0", L"f", 10); // oldest: dropped
    EXPECT_EQ(lettering.documents.load(), made + 1);
}

TEST(WordDesigns, BackgroundIsTheOutlineInBlackWithHolesAndWordBoxesClear)
{
    CWordSculpt engine;
    EXPECT_FALSE(engine.GetQh4BackgroundImage());
    // Both contours are closed by repeating their first point. The second lies inside the first
    // and becomes a hole from (20, 20) to (60, 80).
    engine.shapes = {{{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}, {{20, 20}, {60, 20}, {60, 80}, {20, 80}, {20, 20}}};
    engine.settings.rotation = 30;
    engine.placements.push_back(Placement(L"ab", {110, 30, 190, 70}));
    const auto plain = engine.GetQh4BackgroundImage();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->ImageID, "WordSculptShape");
    EXPECT_EQ(plain->Alpha, 255);
    EXPECT_EQ(plain->ImageFormat, 1);
    // The rotation is passed on as a number and not drawn: the pixels below stay 200 by 100 and
    // are sampled at unrotated positions. The offset (100, 50) is the centre of the outline.
    EXPECT_EQ(plain->Rotation, 30);
    EXPECT_EQ(plain->ImageOffset.x, 100);
    EXPECT_EQ(plain->ImageOffset.y, 50);
    EXPECT_EQ(plain->RenderingSize.cx, 200.0f);
    Graphics::DIB_ARGB dib;
    ASSERT_TRUE(Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(plain->ImageData.data(),
                                                                      uint32_t(plain->ImageData.size()), dib));
    ASSERT_EQ(dib.width, 200u);
    ASSERT_EQ(dib.height, 100u);
    // Alpha is the top byte of a pixel, and rows follow each other without padding.
    auto alpha = [&](const Graphics::DIB_ARGB& d, int x, int y) { return d.pixels[std::size_t(y) * d.width + x] >> 24; };
    EXPECT_EQ(alpha(dib, 100, 50), 0xFFu); // inside
    EXPECT_EQ(alpha(dib, 40, 50), 0u);     // the hole
    EXPECT_EQ(alpha(dib, 110, 30), 0xFFu); // no word boxes without letter outlines

    // The callback gives the letter outlines of a word, here two points. Point (0, 0) lands on the
    // centre of the placement: (110 + 190) / 2 = 150 and (30 + 70) / 2 = 50. The pixel at x = 152
    // stays opaque, so neither the inside of the box nor the stretch between the points is
    // cleared.
    const auto cut = engine.GetQh4BackgroundImage([](const std::wstring&) {
        return std::vector<Polygon>{{{0, 0}, {5, 0}}};
    });
    ASSERT_TRUE(cut);
    Graphics::DIB_ARGB boxes;
    ASSERT_TRUE(Graphics::MakeImageIO()->CreateDIBFromImageFileBytes(cut->ImageData.data(),
                                                                      uint32_t(cut->ImageData.size()), boxes));
    EXPECT_EQ(alpha(boxes, 110, 50), 0u);  // on the word's box
    EXPECT_EQ(alpha(boxes, 150, 50), 0u);  // a letter point at the word's centre
    EXPECT_EQ(alpha(boxes, 152, 50), 0xFFu); // between letter points
}

// Without an installed letterer the built-in one letters, and finds no font here.
TEST(WordDesigns, WithoutAnInstalledLettererAnUnknownFontLettersNothing)
{
    // Settings, letterer and remembered sizes outlive a single test. All three are reset, since a
    // size kept from an earlier test could hide that the font is not found.
    QorTest::InstallSettings({});
    SetWordLettering({});
    ClearWordSizeCache();
    CWordSculpt engine;
    engine.placements.push_back(Placement(L"a", {0, 0, 10, 10}));
    EXPECT_TRUE(engine.CreateWordDesigns().empty());
    EXPECT_EQ(rectMakerDefault(L"a", L"f", 10), (CommonTypes::SizeI{0, 0}));
}

} // namespace
