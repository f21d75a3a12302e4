/*
 * Checks how text becomes placed letters, using small fonts built in memory whose glyphs have
 * simple coordinates, so that expected positions can be worked out by hand. Layout runs the two
 * steps in their required order: ProcessLineSplits turns breaks into line ends, then
 * CreateLettersCommon loads glyphs, places and kerns them. Letter lists, line ends and gaps are
 * then read from the CLetterLib object, and the letters found in the font from the parameters.
 * Letter lists stay in font units at this stage. The last tests cover the distance and resampling
 * helpers alone.
 */
#include "Lettering/LetterLib/LetterLib.h"

#include "LetterFonts.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "Fundamentals/Simd.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

namespace LetterLib {
namespace {

using namespace LetterFonts;

// Reference 'A' of 200 gives a base gap of 12; letter gap 10 spaces letters by 62, and
// kerning narrows gaps to 74.
constexpr int32_t kRef = 200;
// Lines stand 200 + 12 = 212 apart, and letters in a column 10 * 10 + 12 + 200 = 312.
constexpr int32_t kBase = 12;

std::map<uint32_t, Glyph> Letters(const std::wstring& codes, const Glyph& glyph = Stroke())
{
    std::map<uint32_t, Glyph> glyphs;
    for (wchar_t c : codes)
        glyphs[uint32_t(c)] = glyph;
    return glyphs;
}

// Leaves letter gap and letter size at their defaults, on which the expected numbers depend: a gap
// of 10, and a size of 50 that makes one font unit 10 * 50 / 200 = 2.5 design units.
LetterParameters Params(std::shared_ptr<QorSoftware::CFontDatabase> font, const std::wstring& text,
                        int32_t kind = kShapeStraightLine)
{
    LetterParameters p;
    p.font = std::move(font);
    p.letters = text;
    p.shapeKind = kind;
    return p;
}

bool Layout(CLetterLib& lib, const LetterParameters& p)
{
    // The split must run first, since the layout works from its line text and line ends. Results
    // such as fontLetters are written into p although it is const, so the tests can read them
    // back.
    lib.ProcessLineSplits(&p);
    return lib.CreateLettersCommon(&p);
}

TEST(LetterLayout, LineBreaksBecomeLineEnds)
{
    // A line end is the index after the line's last letter in the text without breaks. CR LF and
    // LF CR each count as one break, and blank lines add no end: "A\n\nB" gives 1 and 2. Text
    // without a break has no ends at all, while text of breaks alone has a single end of 0.
    const struct {
        std::wstring text;
        bool reverse;
        std::wstring lineText;
        std::vector<int32_t> ends;
    } cases[] = {
        {L"AB", false, L"AB", {}},
        {L"AB\r\nCD", false, L"ABCD", {2, 4}},
        {L"AB\n\rCD\rEF", false, L"ABCDEF", {2, 4, 6}},
        {L"A\n\nB", false, L"AB", {1, 2}},
        {L"\nAB", false, L"AB", {2}},
        {L"AB\n", false, L"AB", {2}},
        {L"AB\x2028" L"C", false, L"ABC", {2, 3}},
        {L"AB\nCD", true, L"DCBA", {2, 4}},
        {L"\n\r\n", false, L"", {0}},
    };
    for (const auto& c : cases) {
        CLetterLib lib;
        LetterParameters p;
        p.letters = c.text;
        p.reverse = c.reverse;
        lib.ProcessLineSplits(&p);
        EXPECT_EQ(p.lineText, c.lineText);
        // Only the first LineCount() entries belong to the current text.
        std::vector<int32_t> ends(lib.LineEnds().begin(), lib.LineEnds().begin() + lib.LineCount());
        EXPECT_EQ(ends, c.ends) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(LetterLayout, OneLineIsPlacedAndKerned)
{
    CLetterLib lib;
    const LetterParameters p = Params(MakeFont(Letters(L"AB")), L"AB");
    ASSERT_TRUE(Layout(lib, p));
    EXPECT_EQ(lib.LetterCount(), 2);
    EXPECT_EQ(lib.LineCount(), 0);
    EXPECT_EQ(p.fontLetters, L"AB");
    EXPECT_EQ(lib.RefHeight(), kRef);
    EXPECT_EQ(lib.BaseGap(), kBase);
    EXPECT_DOUBLE_EQ(lib.ScaleFactor(), 500.0 / kRef);
    // Placed 40 + 62 along, then kerned to the limit of 5 x 10 + 2 x 12.
    EXPECT_EQ(FirstPointOf(lib.LetterList(1)), (PointI{74, 0}));
    // The second letter starts at 74 and is 40 wide, which makes 114. The scaled box below is this
    // one times 2.5: 285 by 500.
    EXPECT_EQ(lib.GetCanBoundBox(false), (QorSoftware::CommonTypes::RectI{0, 0, 114, 200}));
    EXPECT_EQ(lib.GetCanBoundBox(true), (QorSoftware::CommonTypes::RectI{0, 0, 285, 500}));
}

TEST(LetterLayout, LinesStartAtZeroOneLineHeightApart)
{
    const auto font = MakeFont(Letters(L"ABCD"));
    for (double spacing : {1.0, 2.0}) {
        for (int32_t kind : {kShapeStraightLine, kShapeBlock, kShapeBridge, kShapeSideSlope}) {
            CLetterLib lib;
            LetterParameters p = Params(font, L"AB\r\nCD", kind);
            p.lineSpacing = spacing;
            ASSERT_TRUE(Layout(lib, p));
            // 212 for single spacing and 424 for double; the spacing factor takes in the base gap
            // as well as the letter height.
            const int32_t dy = int32_t((kRef + kBase) * spacing);
            EXPECT_EQ(FirstPointOf(lib.LetterList(2)), (PointI{0, dy}));
            EXPECT_EQ(FirstPointOf(lib.LetterList(3)), (PointI{74, dy}));
        }
    }
    // Circles and waves take every letter onto one line.
    for (int32_t kind : {kShapeCircle, kShapeWavyLine}) {
        CLetterLib lib;
        const LetterParameters p = Params(font, L"AB\nCD", kind);
        ASSERT_TRUE(Layout(lib, p));
        EXPECT_EQ(FirstPointOf(lib.LetterList(2)).y, 0);
        // 'D' is the fourth letter of a single line, three kerned steps of 74 along, at 222.
        EXPECT_EQ(FirstPointOf(lib.LetterList(3)).x, 3 * 74);
    }
}

TEST(LetterLayout, ReverseLaysOutTheLastLineFirst)
{
    CLetterLib lib;
    LetterParameters p = Params(MakeFont(Letters(L"ABCD")), L"AB\nCD");
    p.reverse = true;
    ASSERT_TRUE(Layout(lib, p));
    // The whole text is turned round, not just the order of its lines, so letter 2 is 'B' and
    // opens the second line.
    EXPECT_EQ(p.fontLetters, L"DCBA");
    EXPECT_EQ(FirstPointOf(lib.LetterList(2)), (PointI{0, kRef + kBase}));
}

TEST(LetterLayout, AbsentCharactersMoveLineEndsDown)
{
    CLetterLib lib;
    const LetterParameters p = Params(MakeFont(Letters(L"ABCD")), L"AB\nXCD");
    ASSERT_TRUE(Layout(lib, p));
    // The split gives "ABXCD" with ends 2 and 5. Dropping 'X' moves the ends behind it down by
    // one, to 2 and 4.
    EXPECT_EQ(p.fontLetters, L"ABCD");
    EXPECT_EQ(lib.LetterCount(), 4);
    EXPECT_EQ(lib.LineEnds()[0], 2);
    EXPECT_EQ(lib.LineEnds()[1], 4);
    EXPECT_EQ(FirstPointOf(lib.LetterList(2)), (PointI{0, kRef + kBase}));
}

TEST(LetterLayout, LayoutFailsWithoutUsableFontOrLetters)
{
    auto flat = Letters(L"AB");
    // Both points have y = 5, so the reference height is 0 and no scale can be formed by dividing
    // by it.
    flat[65] = {{{0, 5}, {100, 5}}};
    const struct {
        std::shared_ptr<QorSoftware::CFontDatabase> font;
        std::wstring text;
        int32_t refChar;
    } cases[] = {
        {nullptr, L"AB", 65},
        {MakeFont(Letters(L"B")), L"B", 65},    // no reference glyph
        {MakeFont(flat), L"AB", 65},            // a reference without height
        {MakeFont(Letters(L"AB")), L"XY", 65},  // nothing of the text in the font
        {MakeFont(Letters(L"AB")), L"\n\r\n", 65},
        {MakeFont(Letters(L"AB")), L"", 65},
        {MakeFont(Letters(L"AB")), L"AB", 0x10FFFF},
    };
    for (const auto& c : cases) {
        CLetterLib lib;
        LetterParameters p = Params(c.font, c.text);
        p.refChar = c.refChar;
        EXPECT_FALSE(Layout(lib, p));
        std::vector<std::unique_ptr<ShapeListObjects::CShapeList>> lists;
        // The list starts with one entry to show that a failed call empties it and leaves no old
        // letters to the caller.
        lists.push_back(std::make_unique<ShapeListObjects::CShapeList>());
        EXPECT_FALSE(lib.GetLettersObjectLists(&p, lists));
        EXPECT_TRUE(lists.empty());
    }
    CLetterLib lib;
    EXPECT_FALSE(lib.CreateLettersCommon(nullptr));
    EXPECT_EQ(lib.GetCanBoundBox(false), (QorSoftware::CommonTypes::RectI{0, 0, 1, 1}));
}

TEST(LetterLayout, AlignmentFollowsTheLineThatEndsFurthestRight)
{
    // Glyphs a, b, c, d end at 100, 200, 50 and 60.
    std::map<uint32_t, Glyph> glyphs = Letters(L"A");
    glyphs['a'] = Stroke(100);
    glyphs['b'] = Stroke(200);
    glyphs['c'] = Stroke(50);
    glyphs['d'] = Stroke(60);
    const auto font = MakeFont(glyphs);
    // Lines here hold at most one letter, so a line is as wide as its glyph. Right alignment moves
    // a line by its full distance to the widest, centring by half: 'c' under 'a' moves 100 - 50 =
    // 50 or 25. Alignment 7 matches none of the three named values and lays out like left.
    const struct {
        std::wstring text;
        HAlignment alignment;
        std::vector<int32_t> starts;
    } cases[] = {
        {L"a\nc", kAlignCentre, {0, 25}},
        {L"a\nc", kAlignRight, {0, 50}},
        {L"c\na", kAlignRight, {50, 0}},
        {L"a\nc", kAlignLeft, {0, 0}},
        {L"a\nc", HAlignment(7), {0, 0}},
        {L"a\nb\nc\nd", kAlignRight, {100, 0, 150, 140}},
        {L"a\nb\nc\nd", kAlignCentre, {50, 0, 75, 70}},
        {L"a\nXY\nc", kAlignRight, {0, 0, 50}}, // a line of absent characters holds no letter
    };
    for (const auto& c : cases) {
        CLetterLib lib;
        LetterParameters p = Params(font, c.text);
        p.alignment = c.alignment;
        ASSERT_TRUE(Layout(lib, p));
        std::vector<int32_t> starts;
        for (int i = 0; i < lib.LetterCount(); ++i)
            starts.push_back(FirstPointOf(lib.LetterList(i)).x);
        // The row with three starts is the one whose middle line is absent. Its middle 0 belongs
        // to no letter, so the two letters left are compared with 0 and 50.
        if (c.starts.size() == 3) // the absent line leaves two letters
            EXPECT_EQ(starts, (std::vector<int32_t>{0, 50}));
        else
            EXPECT_EQ(starts, c.starts) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(LetterLayout, ScriptFontsJoinLowerCaseAndCloseGapsAfterCapitals)
{
    FontOptions script;
    script.letterMode = 2;
    const auto font = MakeFont(Letters(L"Aab"), script);
    {
        CLetterLib lib;
        const LetterParameters p = Params(font, L"ab");
        ASSERT_TRUE(Layout(lib, p));
        // Between two lower-case letters of a script font there is no gap: the second starts at
        // the x where the first one ends, here 40.
        EXPECT_EQ(FirstPointOf(lib.LetterList(1)).x, LastPointOf(lib.LetterList(0)).value().x);
    }
    {
        // Placed at 102; the gap of 102 exceeds 62 by 40.
        CLetterLib lib;
        const LetterParameters p = Params(font, L"Ab");
        ASSERT_TRUE(Layout(lib, p));
        // After a capital the gap closes to 5 * 10 + 12 = 62, where a font with letter mode 0
        // stops at 74.
        EXPECT_EQ(FirstPointOf(lib.LetterList(1)).x, 62);
    }
}

TEST(LetterLayout, ColumnsStackLettersAndStartAtTheSameHeight)
{
    const int32_t step = 10 * 10 + kBase + kRef;
    std::map<uint32_t, Glyph> glyphs = Letters(L"ABC");
    glyphs['D'] = Stroke(20);
    const auto font = MakeFont(glyphs);
    {
        CLetterLib lib;
        LetterParameters p = Params(font, L"AD", kShapeVerticalColumn);
        p.alignment = kAlignRight;
        ASSERT_TRUE(Layout(lib, p));
        EXPECT_EQ(FirstPointOf(lib.LetterList(0)), (PointI{0, 0}));
        // The column is as wide as 'A', 40, so the 20-wide 'D' moves right by 40 - 20 = 20.
        EXPECT_EQ(FirstPointOf(lib.LetterList(1)), (PointI{20, step}));
    }
    {
        CLetterLib lib;
        const LetterParameters p = Params(font, L"AB\nCD", kShapeVerticalColumn);
        ASSERT_TRUE(Layout(lib, p));
        EXPECT_EQ(FirstPointOf(lib.LetterList(1)), (PointI{0, step}));
        // A line break starts a new column: one letter width plus the base gap to the right, 40 +
        // 12 = 52, and back at y = 0.
        EXPECT_EQ(FirstPointOf(lib.LetterList(2)), (PointI{40 + kBase, 0}));
        EXPECT_EQ(FirstPointOf(lib.LetterList(3)), (PointI{40 + kBase, step}));
    }
}

TEST(LetterLayout, HeightAndWidthFactorsScaleTheUsedLists)
{
    CLetterLib lib;
    LetterParameters p = Params(MakeFont(Letters(L"A")), L"A");
    p.letterHeight = 0.5;
    p.letterWidth = 2.0;
    ASSERT_TRUE(Layout(lib, p));
    // Width and height scale separately, in font units: 40 * 2 = 80 and 200 * 0.5 = 100.
    EXPECT_EQ(LastPointOf(lib.LetterList(0)), (PointI{80, 100}));
}

TEST(LetterLayout, BaselineOffsetLowersLettersButNotTheReference)
{
    FontOptions options;
    options.baselineOffset = 30;
    CLetterLib lib;
    const LetterParameters p = Params(MakeFont(Letters(L"AB"), options), L"B");
    ASSERT_TRUE(Layout(lib, p));
    EXPECT_EQ(lib.RefHeight(), kRef);
    EXPECT_EQ(FirstPointOf(lib.LetterList(0)), (PointI{0, -30}));
}

TEST(LetterLayout, ObjectListsAreCentredAndScaledToTheLetterSize)
{
    CLetterLib lib;
    LetterParameters p = Params(MakeFont(Letters(L"A", Stroke(40, 250))), L"A");
    p.letterSize = 10;
    std::vector<std::unique_ptr<ShapeListObjects::CShapeList>> lists;
    ASSERT_TRUE(lib.GetLettersObjectLists(&p, lists));
    ASSERT_EQ(lists.size(), 1u);
    // Size 10 over a reference 250 high gives 10 * 10 / 250 = 0.4. The stroke becomes 16 by 100,
    // and centring it on the origin puts its ends at (-8, -50) and (8, 50).
    EXPECT_EQ(FirstPointOf(*lists[0]), (PointI{-8, -50}));
    EXPECT_EQ(LastPointOf(*lists[0]), (PointI{8, 50}));
}

TEST(LetterLayout, NothingHasNoLastPoint)
{
    const ShapeListObjects::CShapeList empty;
    EXPECT_FALSE(LastPointOf(empty));
    ShapeListObjects::CShapeList one;
    one.push_back(new ShapeListObjects::SNormalStitch({3, 4}, {30, -20}, 60));
    EXPECT_EQ(LastPointOf(one), (PointI{30, -20}));
}

TEST(LetterLayout, ManyLettersLayOutInOneLine)
{
    CLetterLib lib;
    const LetterParameters p = Params(MakeFont(Letters(L"A")), std::wstring(10000, L'A'));
    ASSERT_TRUE(Layout(lib, p));
    EXPECT_EQ(lib.LetterCount(), 10000);
    // Each letter adds exactly 74, so the last one starts at 739,926; a rounding error in the
    // steps would add up and show here.
    EXPECT_EQ(FirstPointOf(lib.LetterList(9999)).x, 9999 * 74);
}

// A four-variant font: each code gives its four glyphs.
std::shared_ptr<QorSoftware::CFontDatabase> QuadFont(const std::map<uint32_t, std::array<Glyph, kVariants>>& glyphs)
{
    auto db = std::make_shared<QorSoftware::CFontDatabase>();
    db->CreateFontDatabaseInMemory();
    db->header.quadLists = 1;
    for (const auto& [code, variants] : glyphs) {
        ShapeListObjects::CShapeList lists[kVariants];
        // The quad only points at the four local lists, so they must live until SaveGlyph returns.
        // A list's index is the variant number that VariantOf reports.
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        for (int v = 0; v < kVariants; ++v)
            FillGlyph(lists[v], variants[std::size_t(v)]);
        db->SaveGlyph(quad, code);
    }
    return db;
}

TEST(LetterLayout, FourVariantFontsTakeTheCloserJoin)
{
    const Glyph high = Stroke();                 // enters at the foot, leaves at the top
    const Glyph low = {{{0, 0}, {40, 0}, {-100, 0}}}; // leaves at the foot, behind itself
    const Glyph topEntry = {{{0, 200}, {40, 0}}};
    // Exits and entries are compared by height. The stroke leaves at y = 200, so a next letter
    // entering at 200 is closer than one entering at 0, and the pair 2 and 1 wins. In the last
    // case exit 1 leaves at y = 0, which makes that join longer, and both letters stay plain.
    const struct {
        Glyph aExit1;  // the exit-1 variant of a first letter
        Glyph bEntry1; // the entry-1 variant of the next letter
        int32_t first, last;
    } cases[] = {
        // Both joins are as long: the plain variants.
        {high, Stroke(), 0, 0},
        // The top exit reaches a top entry sooner: exit 1 (variant 2), then entry 1.
        {high, topEntry, 2, 1},
        // A foot exit towards a top entry is the longer join.
        {low, topEntry, 0, 0},
    };
    for (const auto& c : cases) {
        const auto font = QuadFont({{65, {Stroke(), Stroke(), Stroke(), Stroke()}},
                                    {uint32_t('a'), {high, high, c.aExit1, high}},
                                    {uint32_t('b'), {Stroke(), c.bEntry1, Stroke(), Stroke()}}});
        CLetterLib lib;
        ASSERT_TRUE(Layout(lib, Params(font, L"ab")));
        EXPECT_EQ(lib.VariantOf(0), c.first);
        EXPECT_EQ(lib.VariantOf(1), c.last);
    }
    // One letter alone takes variant 0; a one-list font never looks at variants.
    const auto font = QuadFont({{65, {Stroke(), Stroke(), Stroke(), Stroke()}},
                                {uint32_t('a'), {high, high, high, high}}});
    CLetterLib lib;
    ASSERT_TRUE(Layout(lib, Params(font, L"a")));
    EXPECT_EQ(lib.VariantOf(0), 0);
}

TEST(LetterLayout, WideLinesOfTheAGiveTheSpecialGap)
{
    const std::vector<ShapeListObjects::ECurvePointType> corner(2, ShapeListObjects::ECurvePointType::CornerPoint);
    const PointI stroke[] = {{0, 0}, {40, 200}};
    // Letter size 50 over a reference 200 high: 2.5 design units a font unit.
    const struct {
        std::function<std::unique_ptr<ShapeListObjects::MyObject>()> make;
        // The expected gap in font units: 30 / 2.5 = 12 for the satin line, 80 / 2 / 2.5 = 16 for
        // the motif line, and none for a running stitch.
        int32_t gap;
    } cases[] = {
        {[&] { return std::make_unique<ShapeListObjects::SSatinLine>(stroke, ShapeListObjects::PointTypeView(corner.data()), 2, 30, ShapeListObjects::kUseDefaultValue); }, 12},
        {[&] {
             auto m = std::make_unique<ShapeListObjects::SMotifLine>(stroke, ShapeListObjects::PointTypeView(corner.data()), 2);
             m->motifWidth = 80;
             return m;
         }, 16},
        {[&] { return RunThrough({stroke[0], stroke[1]}); }, 0},
    };
    // An 'A' holding a stroke and the wide line, beside plain 'B's.
    auto layOut = [](CLetterLib& lib, std::unique_ptr<ShapeListObjects::MyObject> wide) {
        // The text holds only 'B's, so the special gap can come only from the reference glyph. The
        // plain stroke is put into the 'A' first and gives it its height of 200.
        auto font = MakeFont(Letters(L"B"));
        ShapeListObjects::CShapeList lists[kVariants];
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        FillGlyph(lists[0], Stroke());
        lists[0].push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::move(wide)));
        font->SaveGlyph(quad, 65);
        return Layout(lib, Params(font, L"BB"));
    };
    CLetterLib plain;
    ASSERT_TRUE(layOut(plain, RunThrough({stroke[0], stroke[1]})));
    const int32_t plainX = FirstPointOf(plain.LetterList(1)).x;
    for (const auto& c : cases) {
        CLetterLib lib;
        ASSERT_TRUE(layOut(lib, c.make()));
        EXPECT_EQ(lib.SpecialGap(), c.gap);
        // Placement and kerning both widen by the special gap.
        EXPECT_EQ(FirstPointOf(lib.LetterList(1)).x, plainX + c.gap);
    }
    // Without an 'A' there is no special gap.
    CLetterLib lib;
    LetterParameters p = Params(MakeFont(Letters(L"B")), L"BB");
    p.refChar = 'B';
    ASSERT_TRUE(Layout(lib, p));
    EXPECT_EQ(lib.SpecialGap(), 0);
}

// The font file's bytes with the record of one glyph spoilt.
std::vector<uint8_t> DamagedFontBytes(const std::map<uint32_t, Glyph>& glyphs, uint32_t damaged)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qor-letter-damaged.efnt";
    EXPECT_TRUE(WriteFontFile(file.wstring(), glyphs));
    uint32_t offset = 0;
    {
        QorSoftware::CFontDatabase db;
        db.OpenFontDatabase(file.wstring(), true);
        // The letter map gives the position of the glyph's record in the file. The inner scope
        // ends the database object before the file is read and removed.
        offset = db.GetLetterMap().entries.at(damaged);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // XOR with a value other than zero changes a byte whatever it held, so all four are sure to
    // differ. The file keeps its length, and the other records keep their places.
    for (uint32_t k = 0; k < 4 && offset + k < bytes.size(); ++k)
        bytes[offset + k] ^= 0xA5;
    return bytes;
}

std::shared_ptr<QorSoftware::CFontDatabase> FontFromBytes(const std::vector<uint8_t>& bytes)
{
    auto db = std::make_shared<QorSoftware::CFontDatabase>();
    db->OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    return db;
}

TEST(LetterLayout, DamagedAndHollowGlyphsAreSkippedOrFail)
{
    // A damaged letter is left out like a missing one; a damaged reference fails.
    const auto glyphs = Letters(L"ABC");
    {
        const auto font = FontFromBytes(DamagedFontBytes(glyphs, 'B'));
        bool thrown = false;
        try {
            ShapeListObjects::CShapeList lists[kVariants];
            QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
            font->LoadGlyph(quad, 'B');
        } catch (const QorSoftware::CFontDatabase::Exception&) {
            thrown = true;
        }
        // Confirms that the changed bytes really stop 'B' from loading; otherwise the layout below
        // would prove nothing.
        EXPECT_TRUE(thrown);
        CLetterLib lib;
        const LetterParameters p = Params(font, L"AB\nBC");
        ASSERT_TRUE(Layout(lib, p));
        // The ends 2 and 4 of "ABBC" drop to 1 and 2 when both 'B's go. The load error does not
        // leave the layout.
        EXPECT_EQ(p.fontLetters, L"AC");
        EXPECT_EQ(lib.LineEnds()[0], 1);
    }
    {
        CLetterLib lib;
        EXPECT_FALSE(Layout(lib, Params(FontFromBytes(DamagedFontBytes(glyphs, 'A')), L"ABC")));
    }
    // Glyphs of only a colour change, only jumps, or nothing at all lay out or fail,
    // and stitch without trouble.
    std::map<uint32_t, Glyph> hollow = Letters(L"A");
    hollow['e'] = {};
    auto font = MakeFont(hollow);
    {
        ShapeListObjects::CShapeList lists[kVariants];
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        lists[0].push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(PointI{5, 5})));
        font->SaveGlyph(quad, 'c');
        // The quad still points at the same list, so without this the jump glyph would also hold
        // the colour change.
        lists[0].clear();
        lists[0].push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SJumpStitch>(PointI{0, 0}, PointI{30, 0})));
        font->SaveGlyph(quad, 'j');
    }
    for (const wchar_t* text : {L"c", L"j", L"e", L"cje", L"AcAjAe", L"c\nj"}) {
        CLetterLib lib;
        LetterParameters p = Params(font, text);
        p.letterSize = 20;
        QorSoftware::Qh4::CEmbSubDesign design;
        ShapeListObjects::CShapeList none;
        // Goes all the way to stitches, and takes the parameters without a separate split
        // beforehand. 'A' stays a normal stroke in this font, so a scale exists even when the text
        // has no lines to sew.
        EXPECT_TRUE(lib.CreateLetters(&p, PointI{0, 0}, design, none)) << std::wstring(text).size();
    }
}

TEST(LetterGeometry, FastHypotEstimatesDistances)
{
    // The expected values equal the longer axis plus half the shorter one rounded up: 4 + 2 = 6
    // for (3, 4), where the true distance is 5, and 5 + 3 = 8 for (5, 5). Direction and sign do
    // not matter.
    const struct {
        int x1, y1, x2, y2, d;
    } cases[] = {
        {0, 0, 3, 4, 6}, {3, 4, 0, 0, 6}, {0, 0, 10, 0, 10}, {0, 0, -5, -5, 8}, {7, 7, 7, 7, 0}, {0, 0, 1, 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLetterLib::FastHypot(c.x1, c.y1, c.x2, c.y2), c.d);
}

TEST(LetterGeometry, SmallestGapIsCappedAndEmptyIsFar)
{
    const PointI a[] = {{0, 0}, {10, 0}};
    const PointI b[] = {{13, 4}, {5000, 0}};
    const PointI far[] = {{5000, 0}};
    EXPECT_EQ(CLetterLib::SmallestGap(a, 2, b, 2), 6); // (10, 0) to (13, 4)
    EXPECT_EQ(CLetterLib::SmallestGap(a, 2, far, 1), kGapCeiling);
    EXPECT_EQ(CLetterLib::SmallestGap(a, 0, b, 2), kGapCeiling);
    // A count of zero or below reads no points and answers like points out of reach, so an empty
    // letter never looks close.
    EXPECT_EQ(CLetterLib::SmallestGap(a, 2, b, -1), kGapCeiling);
}

TEST(LetterGeometry, VectorSmallestGapMatchesThePlainLoop)
{
    std::mt19937 random(77);
    // The widest spread starts at -max, one above the smallest integer, so that value can only
    // come from this table. It tests differences too large for 32 bits.
    const int32_t extremes[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0, 1};
    // Counts around the lane width, coordinates near, far and at the integer limits.
    for (int round = 0; round < 200; ++round) {
        const int countA = 1 + int(random() % 9), countB = 1 + int(random() % 11);
        const int32_t spread = round % 3 == 0 ? 50 : round % 3 == 1 ? 3000 : std::numeric_limits<int32_t>::max();
        std::uniform_int_distribution<int32_t> coordinate(-spread, spread);
        std::vector<PointI> a(static_cast<std::size_t>(countA)), b(static_cast<std::size_t>(countB));
        for (auto* points : {&a, &b})
            for (auto& p : *points) {
                p = {coordinate(random), coordinate(random)};
                if (random() % 8 == 0)
                    p.x = extremes[random() % std::size(extremes)];
            }
        const int fast = CLetterLib::SmallestGap(a.data(), countA, b.data(), countB);
        // The first result has to be taken before this object exists: while it lives, the second
        // call uses the plain loop. It ends with each round, so the next one starts with the
        // vector code again.
        QorSoftware::Simd::PlainKernels plain;
        EXPECT_EQ(fast, CLetterLib::SmallestGap(a.data(), countA, b.data(), countB)) << "round " << round;
    }
}

TEST(LetterGeometry, PutPointsOnLineResamplesSegments)
{
    const PointI line[] = {{0, 0}, {10, 0}};
    std::vector<PointI> out(9, PointI{1, 1});
    EXPECT_EQ(CLetterLib::PutPointsOnLine(line, 2, out, 4), 3);
    // A segment is cut into length / step + 1 equal pieces in whole numbers: 10 / 4 + 1 = 3, with
    // points at 0, 3.33 and 6.67 rounded to 0, 3 and 7. The end (10, 0) is not written, and the
    // nine old entries are gone.
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {3, 0}, {7, 0}}));
    const PointI bent[] = {{0, 0}, {0, -4}, {4, -4}};
    EXPECT_EQ(CLetterLib::PutPointsOnLine(bent, 3, out, 4), 4);
    // Each segment writes its start but not its end, so the corner (0, -4) appears once and the
    // final point (4, -4) is missing.
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {0, -2}, {0, -4}, {2, -4}}));
    std::vector<PointI> untouched{{9, 9}};
    EXPECT_EQ(CLetterLib::PutPointsOnLine(line, 1, untouched, 4), 0);
    EXPECT_EQ(CLetterLib::PutPointsOnLine(line, 2, untouched, 0), 0);
    // With fewer than two points or a step of 0 the output keeps its old content, so callers have
    // to look at the returned count.
    EXPECT_EQ(untouched, (std::vector<PointI>{{9, 9}}));
}

} // namespace
} // namespace LetterLib
