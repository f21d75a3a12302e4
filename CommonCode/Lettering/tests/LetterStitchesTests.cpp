#include "Lettering/LetterLib/LetterLib.h"

#include "LetterFonts.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/Emb/SubDesignTravel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace LetterLib {
namespace {

using namespace LetterFonts;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
namespace Algo = QorSoftware::Qh4::StitchAlgorithms;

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
    for (wchar_t c : std::wstring(L"Aab"))
        glyphs[uint32_t(c)] = Stroke();
    return MakeFont(glyphs);
}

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
    Algo::AddNeedlePointLine({50, 0}, design, 20.0, true, true, false);
    EXPECT_EQ(design.GetStitchCount(), 0u);
    design.AddStitch(CEmbStitch({0, 0}, EmbStitchType::Stitch, false, true));
    Algo::AddNeedlePointLine({50, 0}, design, 20.0, true, true, false);
    const auto s = StitchesOf(design);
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
        if (s[i].stitchType == EmbStitchType::Stitch && s[i - 1].stitchType == EmbStitchType::Stitch) {
            EXPECT_LE(Length(s[i - 1], s[i]), 25.0);
        }
        reached = reached || s[i].pt == PointI{74, 0};
        EXPECT_NE(s[i].stitchType, EmbStitchType::Trim);
    }
    EXPECT_TRUE(reached);
    EXPECT_EQ(s.back().pt, (PointI{114, 200}));
}

TEST(LetterStitches, ConnectedLinesEndWithATrim)
{
    CLetterLib lib;
    LetterParameters p = Params(L"a\nb", 1);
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
    design.AddStitch(CEmbStitch({7, 7}, EmbStitchType::Stitch, false, true));
    ShapeListObjects::CShapeList none;
    EXPECT_FALSE(lib.CreateLetters(&p, PointI{0, 0}, design, none));
    EXPECT_EQ(design.GetStitchCount(), 1u);
}

TEST(LetterStitches, FontExtraInfoReadsSizeLimits)
{
    FontOptions options;
    auto font = MakeFont({{65, Stroke()}}, options);
    font->header.maxLetterSize = 120;
    QorSoftware::optional<int32_t> minSize = 3, maxSize;
    ShapeListObjects::CShapeList list;
    GetFontExtraInfo(font, minSize, maxSize, list, 65);
    EXPECT_FALSE(minSize);
    ASSERT_TRUE(maxSize);
    EXPECT_EQ(*maxSize, 120);
    EXPECT_FALSE(GetFontExtraInfo(nullptr, minSize, maxSize, list, 65));
    EXPECT_FALSE(maxSize);
}

} // namespace
} // namespace LetterLib
