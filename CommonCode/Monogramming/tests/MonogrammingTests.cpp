// The monogram engine over fonts in a temporary font folder: letters by layout and
// role, the border first, the letter height, fonts bound to roles, the border settings,
// the appliqué chain through a fake maker, and descriptions and fonts that are bad.
#include "Monogramming/Monogramming.h"
#include "Monogramming/tests/MonogramFontFolder.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::Lettering::Monogramming;
using namespace MonogramFonts;

TEST_F(MonogramEngine, LayoutDecidesHowManyLettersAreMade)
{
    m_data.m_monogram.m_useBorder = 0;
    struct Case {
        uint32_t layout;
        std::wstring letters;
        std::vector<std::string> codes;
    } cases[] = {
        {1, L"ABC", {"A"}},
        {2, L"ABC", {"A", "B"}},
        {4, L"ABCA", {"A", "B", "C", "A"}},
    };
    for (const Case& c : cases) {
        m_data.m_lettering.m_layout = c.layout;
        m_data.m_lettering.m_letters = c.letters;
        CMonogramming engine;
        const SubDesigns result = engine.CreateMonogram(L"", m_data);
        EXPECT_EQ(Codes(result), c.codes) << c.layout;
        EXPECT_EQ(engine.GetLetterHeight(), 100);
        EXPECT_EQ(engine.GetFirstFullLetter(), std::optional<size_t>(0));
        // Unmoved letters keep the font's proportions at the letter height.
        EXPECT_EQ(Bounds(*result.front()).right - Bounds(*result.front()).left, 80);
    }
}

TEST_F(MonogramEngine, BorderComesFirstThenSmallThenFullLetters)
{
    m_data.m_lettering.m_envelopeCategory = L"Classic1";
    m_data.m_lettering.m_envelopeName = L"SFS_Classic01";
    m_data.m_monogram.m_border.m_type = 2; // running stitches (a motif line needs the motif library)
    CMonogramming engine;
    const SubDesigns result = engine.CreateMonogram(m_data);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(Codes(result), (std::vector<std::string>{"2527", "A", "C", "B"})); // the border in Soldier Blue
    EXPECT_EQ(engine.GetLetterHeight(), Bounds(*result[1]).bottom - Bounds(*result[1]).top);
    EXPECT_EQ(engine.GetLetterHeight(), 50); // the script halves the small letters
    EXPECT_EQ(engine.GetFirstFullLetter(), std::optional<size_t>(3));
    // The border lies around all letters.
    const auto border = Bounds(*result[0]);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_LT(border.left, Bounds(*result[i]).left);
        EXPECT_GT(border.right, Bounds(*result[i]).right);
    }
    // The caller's description is not changed, its fonts not opened.
    EXPECT_FALSE(m_data.m_monogram.m_largeFont.m_database);

    // Without a separate small font every letter is of the large font, still in order.
    m_data.m_monogram.m_separateSmallFont = false;
    m_data.m_monogram.m_useBorder = 0;
    EXPECT_EQ(Codes(engine.CreateMonogram(m_data)), (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(MonogramEngine, RolesFollowEachLetterEvenWhenAFontIsMissing)
{
    m_data.m_monogram.m_smallFont.m_fontId = "no such font";
    m_data.m_monogram.m_useBorder = 0;
    struct Case {
        uint32_t layout;
        std::vector<std::string> codes;
        std::optional<size_t> firstFull;
    } cases[] = {
        {84, {"B"}, 0},      // A and C, small, are left out; B stays a full letter
        {36, {"A", "C"}, 0}, // B left out: C is still a full letter, not the second small one
        {116, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        m_data.m_lettering.m_layout = c.layout;
        CMonogramming engine;
        const SubDesigns result = engine.CreateMonogram(L"", m_data);
        EXPECT_EQ(Codes(result), c.codes) << c.layout;
        EXPECT_EQ(engine.GetFirstFullLetter(), c.firstFull) << c.layout;
    }
}

TEST_F(MonogramEngine, ScriptLinesAreSplitAtLineBreaksAndARejectedLineMakesNoLetters)
{
    m_data.m_monogram.m_useBorder = 0;
    m_data.m_lettering.m_layout = 1;
    CMonogramming engine;
    auto result = engine.CreateMonogram(L"\r\n\r\nScaleChar(0,50,50)\r\n\r\nXPlacement()\r\n", m_data);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(engine.GetLetterHeight(), 50);

    m_data.m_monogram.m_useBorder = 1;
    result = engine.CreateMonogram(L"ScaleChar(0,50,50)\nNoSuchTransform()", m_data);
    ASSERT_EQ(result.size(), 1u); // the border alone, traced from no outlines
    EXPECT_EQ(engine.GetLetterHeight(), 0);
}

TEST_F(MonogramEngine, BorderDistanceFollowsTheMargin)
{
    struct Case {
        int32_t margin;
        bool rounded;
        int32_t distance;
    } cases[] = {{60, true, 301}, {60, false, 212}, {0, true, 2}, {0, false, 2}, {2147483647, true, 2147483647}};
    for (const Case& c : cases) {
        Data d;
        d.m_monogram.m_border.m_margin = c.margin;
        d.m_monogram.m_border.m_rounded = c.rounded;
        d.m_monogram.m_border.m_type = 3;
        MonoTransforms::Maths::BorderingParameters bp;
        CMonogramming::SetupBP(d, bp, 50);
        EXPECT_EQ(bp.distance, c.distance) << c.margin;
        EXPECT_EQ(bp.roundCorners, c.rounded ? 1 : 0);
        EXPECT_EQ(bp.borderType, 3);
        EXPECT_EQ(bp.tripleStitchLength, d.m_monogram.m_border.m_triple.m_stitchLength);
    }
    EXPECT_EQ(CMonogramming::GetSpecialSpacing(Data{}), 0);
}

TEST_F(MonogramEngine, FontIsBoundWithItsSizeRangePropertiesAndColours)
{
    struct Case {
        uint16_t lo, hi;
        int32_t size;
    } cases[] = {{20, 40, 300}, {8, 10, 90}, {0, 0, 0}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string uuid = "33333333-3333-3333-3333-00000000000" + std::to_string(n++);
        auto glyphs = Letters();
        glyphs[QorSoftware::kPropertyTemplateCode] = BoxGlyph(0, -10, 10, 0, "A"); // the property template
        FontFixtures::WriteFontItem(SysRoot(), "Range", "Range " + uuid, uuid, FontBytes(glyphs, 0, c.lo, c.hi));
        Data d;
        EXPECT_TRUE(d.SetLargeFont(std::wstring(uuid.begin(), uuid.end()), false));
        EXPECT_EQ(d.m_monogram.m_largeFont.m_size, c.size);
        EXPECT_TRUE(d.m_monogram.m_largeFont.m_database);
        ASSERT_EQ(d.m_monogram.m_largeFont.m_fontThreads.size(), 1u); // the sample A's one colour
        EXPECT_EQ(d.m_monogram.m_largeFont.m_fontThreads[0].serialNumber, "A");
        EXPECT_EQ(d.m_monogram.m_largeFont.m_threads.size(), 1u);
        EXPECT_EQ(d.m_monogram.m_largeFont.m_colourIndex, (std::vector<int32_t>{0}));
        EXPECT_FALSE(d.m_monogram.m_largeFont.m_shapeLists[0].empty());
    }
}

TEST_F(MonogramEngine, FontThatDoesNotOpenLeavesTheRoleAsItWas)
{
    Data d;
    ASSERT_TRUE(d.SetSmallFont(L"22222222-2222-2222-2222-222222222222", true));
    const Font before = d.m_monogram.m_smallFont;
    EXPECT_FALSE(d.SetSmallFont(L"44444444-4444-4444-4444-444444444444", true));
    // A font item whose descriptor names no font file is no font either.
    std::filesystem::create_directories(UsrRoot() / "NoFile");
    std::ofstream(UsrRoot() / "NoFile" / "NoFile.qorres", std::ios::binary)
        << QorTest::Descriptor("font", "55555555-5555-5555-5555-555555555555", "NoFile");
    EXPECT_FALSE(d.SetSmallFont(L"55555555-5555-5555-5555-555555555555", true));
    const Font& after = d.m_monogram.m_smallFont;
    EXPECT_EQ(after.m_fontId, kSmall);
    EXPECT_TRUE(after.m_database);
    EXPECT_EQ(after.m_colourIndex, before.m_colourIndex);
    EXPECT_EQ(after.m_threads.size(), before.m_threads.size());
    EXPECT_EQ(after.m_shapeLists[0].size(), before.m_shapeLists[0].size());
    // The same identifier again is bound already, whatever the user flag says.
    EXPECT_TRUE(d.SetSmallFont(L"22222222-2222-2222-2222-222222222222", false));
    EXPECT_TRUE(d.m_monogram.m_smallFont.m_isUserFont);
}

TEST_F(MonogramEngine, FontFolderAndFileNamesAreFound)
{
    std::wstring folder = L"x", file = L"y";
    EXPECT_TRUE(m_data.m_monogram.m_largeFont.FindFontNameAndCategory(folder, file));
    EXPECT_EQ(folder, L"Block");
    EXPECT_EQ(file, L"Block Large");
    Font unknown;
    unknown.m_fontId = "nothing";
    folder = L"x";
    EXPECT_FALSE(unknown.FindFontNameAndCategory(folder, file));
    EXPECT_EQ(folder, L"x");
    EXPECT_FALSE(Font{}.FindFontNameAndCategory(folder, file));
}

TEST_F(MonogramEngine, AppliqueBorderPutsEachRingsAppliqueInFront)
{
    m_data.m_monogram.m_border.m_type = 2;
    m_data.m_monogram.m_border.m_appliqueOptions.m_method = 2;
    m_data.m_monogram.m_border.m_appliqueOptions.m_pieceMargin = 15;
    m_data.m_monogram.m_border.m_appliqueOptions.m_matchPlacementLine = true;
    m_data.m_monogram.m_border.m_appliqueOptions.m_runningStitchLength = 33;
    m_data.m_monogram.m_border.m_appliqueOptions.m_doubleStitchLength = 44;
    m_data.m_lettering.m_layout = 2;
    m_data.m_monogram.m_border.m_individual = true; // a ring per letter
    m_data.m_monogram.m_spacing1 = 400;
    const std::wstring script = L"XPlacement()\nSpacingChar(1,right,0,100)";

    CMonogramming plainEngine;
    const SubDesigns plain = plainEngine.CreateMonogram(script, m_data);
    m_data.m_monogram.m_border.m_applique = true;
    CMonogramming engine;
    const SubDesigns result = engine.CreateMonogram(script, m_data);

    ASSERT_EQ(result.size(), 3u);
    ASSERT_EQ(plain.size(), 3u);
    const auto& border = static_cast<const Qh4::CEmbSubDesign&>(*result.front());
    const auto& plainBorder = static_cast<const Qh4::CEmbSubDesign&>(*plain.front());
    ASSERT_GT(border.stitches.size(), plainBorder.stitches.size());
    const size_t front = border.stitches.size() - plainBorder.stitches.size();
    // The plain border follows the appliqué unchanged.
    for (size_t i = 0; i < plainBorder.stitches.size(); ++i)
        ASSERT_EQ(border.stitches[front + i].pt, plainBorder.stitches[i].pt) << i;

    // In front: one appliqué per ring, each opening with its colour change in the border's
    // thread, then the placement line and the tack-down stitches round the ring.
    EXPECT_EQ(border.stitches[0].stitchType, Qh4::EmbStitchType::ColourChange);
    std::vector<size_t> changes;
    size_t sewn = 0, pieces = 0;
    int left = INT32_MAX;
    for (size_t i = 0; i < front; ++i) {
        const auto& s = border.stitches[i];
        if (s.stitchType == Qh4::EmbStitchType::ColourChange)
            changes.push_back(i);
        pieces += s.stitchType == Qh4::EmbStitchType::Applique;
        if (s.stitchType == Qh4::EmbStitchType::Stitch) {
            ++sewn;
            left = std::min(left, s.pt.x);
        }
    }
    ASSERT_GE(changes.size(), 2u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(border.threads[k].serialNumber, "2527");
    EXPECT_EQ(border.threads.back().serialNumber, plainBorder.threads.back().serialNumber);
    EXPECT_GT(sewn, 40u);
    EXPECT_EQ(pieces, 2u); // each ring's fabric piece
    // One ring around each letter, in 0.1 mm: A spans 0 to 80; the stitches follow it.
    EXPECT_NEAR(left, -60, 20);
}

TEST_F(MonogramEngine, AFontWithACutGlyphRecordGivesNoMonogramAndItsError)
{
    const std::string damaged = "77777777-7777-7777-7777-777777777777";
    FontFixtures::WriteFontItem(SysRoot(), "Damaged", "Damaged", damaged, FontBytesWithCutGlyph(Letters(), 'B'));
    m_data.m_monogram.m_useBorder = 0;
    m_data.m_lettering.m_layout = 1;
    const struct {
        std::string font;
        std::wstring letters;
        size_t count;
        int error;
    } cases[] = {
        {damaged, L"B", 0, CFontDatabase::kUnreadableData},
        {damaged, L"A", 1, 0}, // the other glyphs of the file still load
        {kLarge, L"B", 1, 0},
    };
    CMonogramming engine; // one engine: each call sets its error afresh
    for (const auto& c : cases) {
        m_data.m_monogram.m_largeFont.m_fontId = c.font;
        m_data.m_lettering.m_letters = c.letters;
        std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> result;
        ASSERT_NO_THROW(result = engine.CreateMonogram(L"", m_data)) << c.font;
        EXPECT_EQ(result.size(), c.count) << c.font;
        EXPECT_EQ(engine.GetFontError(), c.error) << c.font;
        if (c.error != 0) {
            EXPECT_EQ(engine.GetLetterHeight(), 0);
        }
    }
}

TEST_F(MonogramEngine, BadFontsAndDescriptionsGiveEmptyOrPartialResults)
{
    // A font file cut short, one without A (letters unscaled) and one without the letter
    // (the question mark).
    auto bytes = FontBytes(Letters());
    bytes.resize(bytes.size() / 2);
    FontFixtures::WriteFontItem(SysRoot(), "Cut", "Cut", "55555555-5555-5555-5555-555555555555", bytes);
    FontFixtures::WriteFontItem(SysRoot(), "NoA", "NoA", "66666666-6666-6666-6666-666666666666",
                                FontBytes({{'B', BoxGlyph(0, -100, 60, 0, "B")}}));
    m_data.m_monogram.m_useBorder = 0;
    m_data.m_lettering.m_layout = 1;
    struct Case {
        const char* font;
        std::wstring letters;
        size_t count;
        int32_t height;
    } cases[] = {
        {"55555555-5555-5555-5555-555555555555", L"A", 0, 0},
        {"66666666-6666-6666-6666-666666666666", L"B", 1, 20}, // 100 units in 0.1 mm
        {kLarge, L"Z", 1, 100}, // the question mark's outline 100 tall, its stitches a little more
        {kLarge, L"", 0, 0},
    };
    for (const Case& c : cases) {
        m_data.m_monogram.m_largeFont.m_fontId = c.font;
        m_data.m_lettering.m_letters = c.letters;
        CMonogramming engine;
        const auto result = engine.CreateMonogram(L"", m_data);
        EXPECT_EQ(result.size(), c.count) << c.font;
        EXPECT_NEAR(engine.GetLetterHeight(), c.height, c.letters == L"Z" ? 12 : 0) << c.font;
    }

    // Odd descriptions: a border type without a line, an unknown layout, a huge margin,
    // a letter height and width far beyond any hoop, colour indexes naming nothing.
    m_data.m_monogram.m_largeFont.m_fontId = kLarge;
    m_data.m_lettering.m_letters = L"ABC";
    m_data.m_monogram.m_useBorder = 1;
    struct Odd {
        uint32_t type, layout;
        int32_t margin, size, width;
        size_t count;
    } odd[] = {
        {7, 84, 60, 100, 100, 4},
        {1, 8, 60, 100, 100, 4},
        {4, 84, 60, 100, 100, 3},
        {2, 1, 2147483647, 100, 100, 2},
        {2, 1, 60, 2147483647, 2147483647, 2},
        {2, 1, 60, -5, -2147483647, 2},
    };
    for (const Odd& o : odd) {
        m_data.m_monogram.m_border.m_type = o.type;
        m_data.m_lettering.m_layout = o.layout;
        m_data.m_monogram.m_border.m_margin = o.margin;
        m_data.m_monogram.m_largeFont.m_size = o.size;
        m_data.m_monogram.m_largeFont.m_widthPercent = o.width;
        m_data.m_monogram.m_largeFont.m_colourIndex = {3, -1};
        CMonogramming engine;
        EXPECT_EQ(engine.CreateMonogram(L"XPlacement()", m_data).size(), o.count) << o.type << " " << o.layout;
    }
}
