/*
 * Pins down the record that describes a word sculpture and the steps that turn it into designs:
 * splitting the text, choosing fonts, finding the border's target rectangle and transform, and
 * building border and words. The small steps are called directly through DataDetail with tables of
 * cases, while CreateBorderDesign and CreateWordsDesigns run end to end on a square outline. Tests
 * that need lettering or thread colours set up a FakeLettering or ScopedFakeThreadLookup as a
 * local object, which has to be in place before the design call. The font test works on real files
 * in a temporary folder.
 */
#include "WordSculpt/WordSculptData.h"

#include "CanFileManager/DesignObjects1.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "WordSculpt/tests/FakeLettering.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::WordSculpt;
using WordSculptTest::FakeLettering;
using WordSculptTest::ScopedFakeThreadLookup;

namespace {

// The expected words stand in the order of the text, and repeated words are expected repeatedly.
struct WordsCase {
    const wchar_t* text;
    bool upper;
    std::vector<std::wstring> words;
};

TEST(WordSculptData, DefaultsOfTheRecord)
{
    const WordSculpt::Data d;
    EXPECT_FALSE(d.mirror);
    EXPECT_EQ(d.width, 1000);
    EXPECT_EQ(d.height, 1000);
    EXPECT_FALSE(d.hoopWidth);
    EXPECT_EQ(d.stitchType, EStitchType::None);
    EXPECT_EQ(d.shapeIndex, -1);
    EXPECT_EQ(d.colorThemeIndex, -1);
    EXPECT_EQ(d.fontSize, 10);
    EXPECT_EQ(d.margin, 0);
    EXPECT_EQ(d.fontsUsage, EFontsUsage::OneFont);
    EXPECT_EQ(d.oneFontUUID, "d1fdd49f71d14790975df307ab549e1e");
    // The cache holder exists from construction and is only marked as not filled. The assertion
    // ends the test here because the next line dereferences it.
    ASSERT_TRUE(d.allFontCache);
    EXPECT_FALSE(d.allFontCache->filled);
    const WordSculpt::Data copy = d;
    EXPECT_EQ(copy.allFontCache, d.allFontCache);
}

TEST(WordSculptData, WordsListSplitsAtCommasAndLineBreaksOnly)
{
    // Commas, line feeds, carriage returns and the Unicode line and paragraph separators split the
    // text; blanks and tabs inside a word stay. Pieces are trimmed and empty ones dropped, so the
    // first text yields three words from its six pieces. Upper-casing can lengthen a word, as the
    // sharp s becomes SS.
    const std::vector<WordsCase> cases = {
        {L"apple, pear\n\n  plum  , ,  ", false, {L"apple", L"pear", L"plum"}},
        {L"big cat,small dog", false, {L"big cat", L"small dog"}},
        {L"a\tb,   ,c", false, {L"a\tb", L"c"}},
        {L"one\rtwo\u2028three\u2029four", false, {L"one", L"two", L"three", L"four"}},
        {L"", false, {}},
        {L"   ", false, {}},
        {L"big cat, stra\u00dfe", true, {L"BIG CAT", L"STRASSE"}},
        {L"same,same", false, {L"same", L"same"}},
    };
    for (const WordsCase& c : cases) {
        WordSculpt::Data d;
        d.text = c.text;
        d.upperCaseOnly = c.upper;
        EXPECT_EQ(d.GetWordsList(), c.words) << std::wstring(c.text).size();
    }
}

TEST(WordSculptData, AHundredThousandWordsAreAllListed)
{
    WordSculpt::Data d;
    d.upperCaseOnly = true;
    // Numbers divisible by three are followed by a line break, the others by a comma and a blank,
    // so both kinds of separator are exercised. The last number, 99999, also ends in a line break,
    // which must not add an empty word to the count.
    for (int i = 0; i < 100000; ++i)
        d.text += L"w" + std::to_wstring(i) + (i % 3 == 0 ? L"\n" : L", ");
    const auto words = d.GetWordsList();
    ASSERT_EQ(words.size(), 100000u);
    EXPECT_EQ(words.front(), L"W0");
    EXPECT_EQ(words.back(), L"W99999");
}

TEST(WordSculptData, OneFontGivesItsUuidWithQuestionMarks)
{
    WordSculpt::Data d;
    // A size this large shows that the single chosen font is returned whatever the size asked for.
    d.fontSize = 999;
    const auto fonts = d.GetFontUUIDsNames();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].first, L"d1fdd49f71d14790975df307ab549e1e");
    EXPECT_EQ(fonts[0].second, "???");
    // With this value the list is empty; there is no fallback to the single font.
    d.fontsUsage = EFontsUsage(7);
    EXPECT_TRUE(d.GetFontUUIDsNames().empty());
}

TEST(WordSculptData, FontSizeFilterNeedsBothBounds)
{
    struct Case {
        optional<float> lo, hi;
        bool kept;
    };
    // With only one bound set the font is kept even if that bound alone would rule size 10 out, as
    // {12, none} and {none, 8} show. With both set the range is inclusive: {10, 10} keeps size 10,
    // while {2, 9.5} drops it.
    const std::vector<Case> cases = {
        {12.0f, 40.0f, false}, {12.0f, {}, true}, {10.0f, 10.0f, true}, {{}, 8.0f, true}, {2.0f, 9.5f, false}, {{}, {}, true},
    };
    for (const Case& c : cases) {
        CQorFontEnumerator::EnumFontInfo font;
        font.minimumSize = c.lo;
        font.maximumSize = c.hi;
        EXPECT_EQ(DataDetail::FontAdmitsSize(font, 10), c.kept) << c.lo.value_or(-1) << " " << c.hi.value_or(-1);
    }
}

TEST(WordSculptData, OnlyALowerCaseNoMakesAFontUnsculptable)
{
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("wordsculpt-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // These few bytes are no font data, yet the cases expecting true pass with them, so qualifying
    // does not depend on valid font content.
    std::ofstream(dir / "f.efnt") << "font";
    struct Case {
        const char* value;
        bool kept;
    };
    // The comparison is exact: "no" rules the font out, while "No" and "yes" keep it. A null value
    // leaves the key out of the descriptor altogether, which keeps the font too.
    for (const Case& c : std::vector<Case>{{"no", false}, {"No", true}, {"yes", true}, {nullptr, true}}) {
        const auto descriptor = dir / "f.qorres";
        // The stream is a temporary, so the descriptor is rewritten, flushed and closed by the end
        // of this statement, before MakeItemFromPath is given its path.
        std::ofstream(descriptor) << "{\"qorres\":{\"type\":\"font\",\"uuid\":\"u\""
                                  << (c.value ? std::string(",\"wordsculptable\":\"") + c.value + "\"" : "") << "}}";
        CQorFontEnumerator::EnumFontInfo font;
        font.uuid = L"u";
        font.path = (dir / "f.efnt").wstring();
        font.item = QorResources::MakeItemFromPath(descriptor.wstring());
        EXPECT_EQ(DataDetail::FontQualifies(font), c.kept) << (c.value ? c.value : "(none)");
    }
    // No descriptor speaks against this font; the missing file alone must disqualify it.
    CQorFontEnumerator::EnumFontInfo unopenable;
    unopenable.path = (dir / "missing.efnt").wstring();
    EXPECT_FALSE(DataDetail::FontQualifies(unopenable));
    std::filesystem::remove_all(dir);
}

TEST(WordSculptData, TargetRectangleHasTheHoopsProportions)
{
    struct Case {
        int32_t w, h;
        optional<int32_t> hoopW, hoopH;
        CommonTypes::RectI rect;
    };
    // The rectangle is centred on the origin. A 2000 by 1000 hoop makes a 1000 by 1000 record 2000
    // wide and 1000 high, so x runs from -1000 to 1000. A hoop with no height or a zero width is
    // ignored. Halves are cut to whole units: 999 gives -499 to 499.
    const std::vector<Case> cases = {
        {1000, 1000, 2000, 1000, {-1000, -500, 1000, 500}},
        {500, 500, 2000, 1000, {-500, -250, 500, 250}},
        {1000, 1000, {}, {}, {-500, -500, 500, 500}},
        {999, 999, {}, {}, {-499, -499, 499, 499}},
        {1000, 1000, 2000, {}, {-500, -500, 500, 500}},
        {1000, 1000, 0, 1000, {-500, -500, 500, 500}},
    };
    for (const Case& c : cases) {
        WordSculpt::Data d;
        d.width = c.w;
        d.height = c.h;
        d.hoopWidth = c.hoopW;
        d.hoopHeight = c.hoopH;
        EXPECT_EQ(DataDetail::BorderTargetRect(d), c.rect) << c.w << " " << c.hoopW.value_or(-1);
    }
}

TEST(WordSculptData, OutlineTransformScalesMirrorsThenTurns)
{
    struct Case {
        bool mirror;
        int32_t angle;
        CommonTypes::PointI out;
    };
    // The source size equals the record's size, so the scale is 1 and only mirror and turn show.
    // The second case fixes their order: (10, 0) mirrors to (-10, 0) and then turns to (0, -10),
    // while turning first would end at (0, 10).
    for (const Case& c : std::vector<Case>{{false, 90, {0, 10}}, {true, 90, {0, -10}}, {true, 0, {-10, 0}}}) {
        WordSculpt::Data d;
        d.width = 200;
        d.height = 200;
        d.mirror = c.mirror;
        d.angle = c.angle;
        std::vector<CommonTypes::PointI> points{{10, 0}};
        DataDetail::TransformBorderOutline(points, {200, 200}, d);
        EXPECT_EQ(points[0], c.out) << c.mirror << " " << c.angle;
    }
    // The default record is 1000 by 1000, so the axes scale separately, by 0.5 across and 0.25
    // down.
    WordSculpt::Data half;
    std::vector<CommonTypes::PointI> points{{10, 7}};
    DataDetail::TransformBorderOutline(points, {2000, 4000}, half);
    EXPECT_EQ(points[0], (CommonTypes::PointI{5, 2})); // 1.75 rounds to 2
}

// Text, colours, margin and size keep their defaults; tests that need words or colours set them on
// the returned copy.
WordSculpt::Data SquareRecord(EStitchType type)
{
    WordSculpt::Data d;
    d.shape = Shape::Square1000x("square");
    d.stitchType = type;
    return d;
}

TEST(WordSculptData, BorderNeedsAStitchObject)
{
    // Two things are needed for a border, a stitch type and an outline, and each is left out in
    // turn. The design is then null, so callers must test it before use.
    const BorderDesignResult none = CreateBorderDesign(SquareRecord(EStitchType::None));
    EXPECT_FALSE(none.design);
    EXPECT_EQ(none.transform, Maths::AffineTransform{});
    EXPECT_FALSE(none.reduced);
    WordSculpt::Data noOutline;
    noOutline.stitchType = EStitchType::Running;
    EXPECT_FALSE(CreateBorderDesign(noOutline).design);
}

TEST(WordSculptData, RunningBorderFitsTheTargetInTheDefaultThread)
{
    ScopedFakeThreadLookup lookup; // no colours: the lookup is not asked
    const BorderDesignResult border = CreateBorderDesign(SquareRecord(EStitchType::Running));
    ASSERT_TRUE(border.design);
    ASSERT_GE(border.design->GetColourCount(), 1u);
    EXPECT_EQ(border.design->GetColour(0).serialNumber, Qh4::MakeSoldierBlue().serialNumber);
    const auto b = Qh4::GetBounds(*border.design, Qh4::EGetBounds::Stitches);
    // The width is checked as a range, because the stitches may end a little inside the 1000 unit
    // target but must not pass it.
    EXPECT_LE(b.right - b.left, 1000);
    EXPECT_GE(b.right - b.left, 900);
    EXPECT_NEAR((b.left + b.right) / 2, 0, 10);
}

TEST(WordSculptData, BorderThreadIsTheNearestToTheFirstColour)
{
    ScopedFakeThreadLookup lookup;
    WordSculpt::Data d = SquareRecord(EStitchType::Running);
    // With a colour present the thread comes from the lookup instead of the default, and its value
    // must come back with the bytes in the same order.
    d.colors = {0x00332211};
    const BorderDesignResult border = CreateBorderDesign(d);
    ASSERT_TRUE(border.design);
    EXPECT_EQ(border.design->GetColour(0).colours.at(0).rgb, 0x00332211u);
}

TEST(WordSculptData, EmptyTextGivesNoWordsAndNoBorder)
{
    FakeLettering lettering;
    lettering.Install();
    WordSculpt::Data d = SquareRecord(EStitchType::Running);
    EXPECT_TRUE(CreateWordsDesigns(d).empty());
    // The count still at zero shows that empty text is turned away before any lettering is
    // requested. The list is empty although the record asks for a running border.
    EXPECT_EQ(lettering.documents.load(), 0);
}

TEST(WordSculptData, WordsArePlacedAndLetteredInsideTheOutline)
{
    FakeLettering lettering;
    lettering.Install();
    ScopedFakeThreadLookup lookup;
    WordSculpt::Data d = SquareRecord(EStitchType::Running);
    d.text = L"ab, cd, ef";
    d.fontSize = 10;
    d.colors = {0x0000FF, 0x00FF00};
    const auto designs = CreateWordsDesigns(d);
    ASSERT_FALSE(designs.empty());
    for (const auto& design : designs) {
        ASSERT_TRUE(design);
        const auto b = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
        // The outline reaches from -500 to 500; the extra 20 on each side leaves room for stitches
        // that stray slightly over the edge.
        EXPECT_GE(b.left, -520);
        EXPECT_LE(b.right, 520);
        for (std::size_t j = 0; j < design->GetColourCount(); ++j) {
            // Only the record's two colours may appear, so a default thread slipping into a design
            // would fail here.
            const uint32_t rgb = design->GetColour(j).colours.at(0).rgb;
            EXPECT_TRUE(rgb == 0x0000FF || rgb == 0x00FF00) << std::hex << rgb;
        }
    }
}

TEST(WordSculptData, NegativeMarginIsReadAsNone)
{
    FakeLettering lettering;
    lettering.Install();
    WordSculpt::Data d = SquareRecord(EStitchType::None);
    d.text = L"ab";
    d.margin = -1;
    WordSculpt::Data zero = d;
    zero.margin = 0;
    const auto a = CreateWordsDesigns(d);
    const auto b = CreateWordsDesigns(zero);
    ASSERT_EQ(a.size(), b.size());
    // A negative margin turned into an unsigned number would be huge and leave no room for words.
    // Two empty lists would also have equal sizes, so the list must be shown to hold something.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(Qh4::GetBounds(*a[0], Qh4::EGetBounds::Stitches), Qh4::GetBounds(*b[0], Qh4::EGetBounds::Stitches));
}

} // namespace
