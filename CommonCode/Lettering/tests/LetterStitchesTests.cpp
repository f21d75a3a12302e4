/*
 * Runs the lettering engine over small fonts built in memory and checks the stitches, colours and
 * size limits that come out. Most tests make a parameter block, let a CLetterLib lay out the text
 * and fill a design, then flatten that design into a plain list whose positions can be worked out
 * by hand from the glyph strokes. The library object keeps its layout between calls, so a later
 * stitching call can reuse what CreateLetters prepared. The remaining tests call the travel
 * helpers or the font queries directly, without laying out any text.
 */
#include "Lettering/LetterLib/LetterLib.h"
#include "Lettering/LetterLib/LetterLibZorv.h"

#include "LetterFonts.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/Emb/SubDesignTravel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace LetterLib {
namespace {

using namespace LetterFonts;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
namespace Algo = QorSoftware::Qh4::StitchAlgorithms;

// Copies the stitches out in visiting order and drops the two indices the visitor passes, so tests
// can compare neighbours across colour blocks with a single index.
std::vector<CEmbStitch> StitchesOf(const CEmbSubDesign& design)
{
    std::vector<CEmbStitch> out;
    Algo::VisitAllStitches(design, [&out](const CEmbStitch& s, unsigned, unsigned) { out.push_back(s); });
    return out;
}

std::shared_ptr<QorSoftware::CFontDatabase> RunningFont()
{
    // Each letter a stroke 40 across and 200 up, so 'A' gives the letter height.
    std::map<uint32_t, Glyph> glyphs;
    // Only these three characters get glyphs. The failure tests depend on that: X, Y and Z must
    // stay absent here.
    for (wchar_t c : std::wstring(L"Aab"))
        glyphs[uint32_t(c)] = Stroke();
    return MakeFont(glyphs);
}

// Builds a new font on each call, so tests never share font state. The tests use connection 1 for
// letters joined by travel stitches and 0 for letters stitched apart.
LetterParameters Params(const std::wstring& text, int32_t connection)
{
    LetterParameters p;
    p.font = RunningFont();
    p.letters = text;
    p.connection = connection;
    p.shapeKind = kShapeStraightLine;
    p.letterSize = 20; // 200 font units become 200 design units
    return p;
}

double Length(const CEmbStitch& a, const CEmbStitch& b)
{
    return std::hypot(double(b.pt.x) - a.pt.x, double(b.pt.y) - a.pt.y);
}

TEST(LetterStitches, FirstStitchAndTravelLines)
{
    CEmbSubDesign design;
    EXPECT_FALSE(Algo::FirstStitch(design));
    // A line needs an existing stitch to start from. On an empty design the call adds nothing,
    // which is why the same call is repeated once (0, 0) is in place.
    Algo::AddNeedlePointLine({50, 0}, design, 20.0, true, true, false);
    EXPECT_EQ(design.GetStitchCount(), 0u);
    design.AddStitch(CEmbStitch({0, 0}, EmbStitchType::Stitch, false, true));
    Algo::AddNeedlePointLine({50, 0}, design, 20.0, true, true, false);
    const auto s = StitchesOf(design);
    // 50 units in steps of at most 20 need three or more pieces, so with the starting stitch there
    // are at least four. The assertion also keeps the indexing below in range.
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s.back().pt, (PointI{50, 0}));
    for (std::size_t i = 1; i < s.size(); ++i) {
        EXPECT_LE(Length(s[i - 1], s[i]), 20.0);
        EXPECT_EQ(s[i].stitchType, EmbStitchType::Stitch);
    }
    EXPECT_EQ(Algo::FirstStitch(design)->pt, (PointI{0, 0}));
}

TEST(LetterStitches, ConnectedLettersShareOneColourAndTravel)
{
    CLetterLib lib;
    const LetterParameters p = Params(L"ab", 1);
    CEmbSubDesign design;
    ShapeListObjects::CShapeList none;
    ASSERT_TRUE(lib.CreateLetters(&p, {}, design, none));
    EXPECT_LE(design.GetColourCount(), 1u);
    const auto s = StitchesOf(design);
    ASSERT_FALSE(s.empty());
    // 'b' starts where kerning put it, 74 along; the travel to it is in short stitches.
    bool reached = false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // The length limit covers only pairs of plain stitches; a pair that includes another
        // stitch type may be longer. It binds the strokes as well as the travel, since a stroke is
        // about 204 long and has to be divided.
        if (s[i].stitchType == EmbStitchType::Stitch && s[i - 1].stitchType == EmbStitchType::Stitch) {
            EXPECT_LE(Length(s[i - 1], s[i]), 25.0);
        }
        reached = reached || s[i].pt == PointI{74, 0};
        EXPECT_NE(s[i].stitchType, EmbStitchType::Trim);
    }
    EXPECT_TRUE(reached);
    // 'b' begins at 74 and its stroke runs 40 across and 200 up, so the last stitch falls at 74 +
    // 40 = 114, 200.
    EXPECT_EQ(s.back().pt, (PointI{114, 200}));
}

TEST(LetterStitches, ConnectedLinesEndWithATrim)
{
    CLetterLib lib;
    LetterParameters p = Params(L"a\nb", 1);
    // With letters 200 high, a spacing of 3 puts the second line at 600, far enough from the first
    // line's end at (40, 200) for any joining travel to show up. The check below allows one unit
    // for rounding.
    p.lineSpacing = 3.0;
    CEmbSubDesign design;
    ShapeListObjects::CShapeList none;
    ASSERT_TRUE(lib.CreateLetters(&p, {}, design, none));
    const auto s = StitchesOf(design);
    int trims = 0;
    for (const auto& st : s)
        trims += st.stitchType == EmbStitchType::Trim;
    EXPECT_EQ(trims, 1);
    // No travel joins the lines: nothing runs from the first line's end toward the second.
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1].pt == PointI{40, 200} && s[i].stitchType == EmbStitchType::Stitch) {
            EXPECT_GE(s[i].pt.y, 600 - 1);
        }
}

TEST(LetterStitches, SeparateLettersHaveNoTrimsAndOriginMovesTheDesign)
{
    CLetterLib lib;
    const LetterParameters p = Params(L"a\nb", 0);
    CEmbSubDesign design;
    ShapeListObjects::CShapeList none;
    // The glyph starts at (0, 0), so the requested origin is exactly where the first stitch must
    // land. The text has a line break, yet with separate letters even that must not produce a
    // trim.
    ASSERT_TRUE(lib.CreateLetters(&p, PointI{1000, 500}, design, none));
    const auto s = StitchesOf(design);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front().pt, (PointI{1000, 500}));
    for (const auto& st : s)
        EXPECT_NE(st.stitchType, EmbStitchType::Trim);
}

TEST(LetterStitches, FailedLayoutLeavesTheDesign)
{
    CLetterLib lib;
    const LetterParameters p = Params(L"XYZ", 1);
    CEmbSubDesign design;
    // A stitch placed beforehand tells an untouched design from one that was cleared before the
    // layout failed.
    design.AddStitch(CEmbStitch({7, 7}, EmbStitchType::Stitch, false, true));
    ShapeListObjects::CShapeList none;
    EXPECT_FALSE(lib.CreateLetters(&p, PointI{0, 0}, design, none));
    EXPECT_EQ(design.GetStitchCount(), 1u);
}

TEST(LetterStitches, OlderStitchListGetsTheSameStitches)
{
    CLetterLib lib;
    const LetterParameters p = Params(L"ab", 1);
    ShapeListObjects::CShapeList none;
    CEmbSubDesign direct;
    ASSERT_TRUE(lib.CreateLetters(&p, PointI{300, 40}, direct, none));
    // The adapter is given a pointer to the same library object that made the direct design, so
    // this also requires a second layout on a used object to repeat the first.
    CLetterLib_Zorv adapter(&lib);
    QorSoftware::CSimpleDesign legacy;
    ASSERT_TRUE(adapter.CreateLetters(&p, PointI{300, 40}, legacy, none));
    std::vector<PointI> positions;
    for (const auto& st : legacy.GetStitches())
        positions.push_back(st.position);
    std::vector<PointI> expected;
    for (const auto& st : StitchesOf(direct))
        expected.push_back(st.pt);
    // The legacy list opens each colour with a colour-change stitch of its own.
    ASSERT_GE(positions.size(), expected.size());
    // Searching for the expected positions as one unbroken run proves their order and that nothing
    // is inserted between them, while still allowing extra stitches before or after.
    EXPECT_TRUE(std::search(positions.begin(), positions.end(), expected.begin(), expected.end()) != positions.end());

    // A failed layout still hands over what the engine made: nothing.
    const LetterParameters missing = Params(L"XYZ", 1);
    // The list still holds the stitches of the successful call, so a count of zero shows that the
    // adapter replaces its contents even when it returns false. The direct call differs: it leaves
    // the design as it was.
    EXPECT_FALSE(adapter.CreateLetters(&missing, PointI{0, 0}, legacy, none));
    EXPECT_EQ(legacy.GetStitchCount(), 0u);
}

QorSoftware::Qh4::CEmbThread NamedThread(const char* code, unsigned char red)
{
    // The code fills both trailing strings, and the tests recognise a thread by reading it back
    // from serialNumber.
    return QorSoftware::Qh4::MakeEmbThread(red, 0, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "Maker", code, code);
}

// An 'A' in three colour blocks: red, blue, red again.
std::shared_ptr<QorSoftware::CFontDatabase> ColouredFont()
{
    auto db = std::make_shared<QorSoftware::CFontDatabase>();
    db->CreateFontDatabaseInMemory();
    ShapeListObjects::CShapeList lists[4];
    const Polyline strokes[] = {{{0, 0}, {40, 200}}, {{40, 200}, {0, 200}}, {{0, 200}, {40, 0}}};
    const char* codes[] = {"red", "blue", "red"};
    for (int k = 0; k < 3; ++k) {
        // Each block opens with a colour stitch at its stroke's first point, and each stroke
        // starts where the previous one ended. The red values 200 and 10 match the threads the
        // replacement test builds for "red" and "blue", so both sides describe equal threads.
        lists[0].push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(
            strokes[k].front(), NamedThread(codes[k], k == 1 ? 10 : 200))));
        lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(RunThrough(strokes[k])));
    }
    QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
    db->SaveGlyph(quad, 65);
    return db;
}

TEST(LetterStitches, FontColoursAreTheDistinctThreadsOfA)
{
    ShapeListObjects::CShapeList none;
    // The stale entry must be gone afterwards, which shows that the output is replaced and not
    // extended. The three blocks red, blue, red then reduce to two colours in order of first
    // appearance.
    std::vector<QorSoftware::Qh4::CEmbThread> colours{NamedThread("stale", 1)};
    EXPECT_TRUE(GetFontColours(ColouredFont(), 12, none, colours));
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].serialNumber, "red");
    EXPECT_EQ(colours[1].serialNumber, "blue");
}

TEST(LetterStitches, ReplacementColoursCollectAndSwapThreads)
{
    CLetterLib lib;
    LetterParameters p = Params(L"A", 1);
    p.font = ColouredFont();
    ShapeListObjects::CShapeList none;
    CEmbSubDesign design;
    ASSERT_TRUE(lib.CreateLetters(&p, {}, design, none));
    // Blue is already known and must not be added again. In each swap pair the first thread is the
    // one to find and the second its replacement.
    std::vector<QorSoftware::Qh4::CEmbThread> used{NamedThread("blue", 10)};
    std::vector<std::pair<QorSoftware::Qh4::CEmbThread, QorSoftware::Qh4::CEmbThread>> swaps{
        {NamedThread("red", 200), NamedThread("green", 0)}};
    // Stitches the letters laid out by CreateLetters again, into the design that call already
    // filled. The earlier red blocks must disappear, so the old contents cannot simply be kept and
    // added to.
    EXPECT_TRUE(lib.CreateFontStitches(&p, design, none, {&used, &swaps}));
    // Known threads are not added twice; red joins the collection.
    ASSERT_EQ(used.size(), 2u);
    // The collection records the font's own thread, red, and not the green that replaces it in the
    // design.
    EXPECT_EQ(used[1].serialNumber, "red");
    ASSERT_GE(design.GetColourCount(), 2u);
    std::vector<std::string> blocks;
    for (std::size_t b = 0; b < design.GetColourCount(); ++b)
        blocks.push_back(design.GetColour(b).serialNumber);
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), "red"), 0);
    EXPECT_GE(std::count(blocks.begin(), blocks.end(), "green"), 1);
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), "blue"), 1);

    // Without a collection a local one serves: the swap still applies.
    CEmbSubDesign again;
    // No new layout is made for this empty design; the letters still held by the library object
    // are enough.
    EXPECT_TRUE(lib.CreateFontStitches(&p, again, none, {nullptr, &swaps}));
    for (std::size_t b = 0; b < again.GetColourCount(); ++b)
        EXPECT_NE(again.GetColour(b).serialNumber, "red");
}

TEST(LetterStitches, StartAtFirstPointRebuildsTheOpeningColourChange)
{
    // The glyph opens with a jump from (0, 100), then a colour change and a stroke at
    // (30, 0): the design's first colour change is not where the glyph starts.
    auto fontWith = [](uint16_t engineFlag) {
        auto db = std::make_shared<QorSoftware::CFontDatabase>();
        db->CreateFontDatabaseInMemory();
        db->header.engineFlag = engineFlag;
        ShapeListObjects::CShapeList lists[4];
        // The jump comes before any colour stitch, so the glyph's start (0, 100) differs from the
        // place of its first colour change, (30, 0). Without that gap both flag values would open
        // at the same point.
        lists[0].push_back(std::shared_ptr<ShapeListObjects::MyObject>(
            std::make_shared<ShapeListObjects::SJumpStitch>(PointI{0, 100}, PointI{30, 0})));
        lists[0].push_back(
            std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(PointI{30, 0})));
        lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(RunThrough({{30, 0}, {40, 200}})));
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        db->SaveGlyph(quad, 65);
        return db;
    };
    ShapeListObjects::CShapeList none;
    std::vector<std::vector<CEmbStitch>> runs;
    // The order matters: runs[0] is the result with the flag off and runs[1] with it on, and the
    // comparisons below rely on those positions.
    for (uint16_t flag : {0, 1}) {
        LetterParameters p = Params(L"A", 1);
        p.font = fontWith(flag);
        CLetterLib lib;
        CEmbSubDesign design;
        ASSERT_TRUE(lib.CreateLetters(&p, {}, design, none));
        EXPECT_EQ(lib.StartAtFirstPoint(), flag != 0);
        runs.push_back(StitchesOf(design));
    }
    const auto& plain = runs[0];
    const auto& rebuilt = runs[1];
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain[0].stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(plain[0].pt, (PointI{30, 0}));
    // A colour change at the glyph's start, then the old opening as a hidden stitch;
    // the rest follows unchanged.
    ASSERT_EQ(rebuilt.size(), plain.size() + 1);
    EXPECT_EQ(rebuilt[0].stitchType, EmbStitchType::ColourChange);
    EXPECT_EQ(rebuilt[0].pt, (PointI{0, 100}));
    EXPECT_EQ(rebuilt[1].stitchType, EmbStitchType::Stitch);
    EXPECT_EQ(rebuilt[1].pt, (PointI{30, 0}));
    EXPECT_FALSE(rebuilt[1].visible);
    // The old opening now takes up two entries, so plain stitch i is found at i + 1; plain[1], for
    // example, matches rebuilt[2]. Only positions are compared here, not stitch types.
    for (std::size_t i = 1; i < plain.size(); ++i)
        EXPECT_EQ(rebuilt[i + 1].pt, plain[i].pt);
}

TEST(LetterStitches, FontExtraInfoReadsSizeLimits)
{
    FontOptions options;
    auto font = MakeFont({{65, Stroke()}}, options);
    font->header.maxLetterSize = 120;
    // The minimum starts with a value so that the test can see it emptied when the font header
    // sets no such limit.
    QorSoftware::optional<int32_t> minSize = 3, maxSize;
    ShapeListObjects::CShapeList list;
    GetFontExtraInfo(font, minSize, maxSize, list, 65);
    EXPECT_FALSE(minSize);
    ASSERT_TRUE(maxSize);
    EXPECT_EQ(*maxSize, 120);
    // A null font returns false and also clears the 120 left in maxSize by the previous call, so
    // callers don't keep limits from another font.
    EXPECT_FALSE(GetFontExtraInfo(nullptr, minSize, maxSize, list, 65));
    EXPECT_FALSE(maxSize);
}

} // namespace
} // namespace LetterLib
