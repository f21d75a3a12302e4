// Script execution over rectangle letters: every transform's movement, the letter
// records it keeps, the rectangle outlines and the join lines of the border.
#include "Monogramming/Transforms/ScriptExecution.h"
#include "Monogramming/Transforms/ScriptSequence.h"
#include "Monogramming/tests/FakeLetters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace MonoTransforms::Scripting;
using FakeLetters::DataOf;
using FakeLetters::Letter;

namespace {

// Runs only the first transform of the parsed line, without going through MakeLetteringFromScript.
// A failed ASSERT_TRUE returns from this helper alone, so the calling test carries on with
// untouched letters.
void Apply(TransformData& d, const std::wstring& line)
{
    ScriptSequence s;
    ASSERT_TRUE(s.Read(line)) << std::string(line.begin(), line.end());
    s.Transforms().front()->ApplyTransform(d);
}

// How far each letter's first point moved, as written back.
std::vector<PointI> Moves(const std::vector<Letter>& letters, const std::vector<Letter>& before)
{
    // A letter that was not written back also shows up as (0, 0), as the first one does under
    // XPlacement. Tests that need to tell the two apart look at flushes as well.
    std::vector<PointI> out;
    for (size_t i = 0; i < letters.size(); ++i)
        out.push_back(PointI{letters[i].flushed[0].x - before[i].points[0].x,
                             letters[i].flushed[0].y - before[i].points[0].y});
    return out;
}

std::vector<Letter> ThreeLetters()
{
    // Tops are 0, -50 and 20, bottoms 100, 30 and 220, centres 50, -10 and 120. With all three
    // differing, each alignment mode gives its own set of shifts.
    return {Letter::Box(0, 0, 100, 100), Letter::Box(200, -50, 300, 30), Letter::Box(400, 20, 500, 220)};
}

} // namespace

TEST(ScriptExecution, RectangleOutlineStepsAlongEachSide)
{
    std::vector<Letter> letters{Letter::Box(0, 0, 30, 9)};
    TransformData d = DataOf(letters);
    const auto& r = d.chars[0];
    EXPECT_EQ(r.rect, (RectI{0, 0, 30, 9}));
    // Steps are 3 units here, so the sides hold 10, 3, 10 and 3 points and the starts are their
    // running sum; the final entry, 26, is the total. A side leaves out its starting corner and
    // includes its end corner, which is why index 9 is (30, 0) and the outline closes on (0, 0) at
    // index 25.
    EXPECT_EQ(r.sideStarts, (std::vector<int32_t>{0, 10, 13, 23, 26}));
    ASSERT_EQ(r.outline.size(), 26u);
    EXPECT_EQ(r.outline[0], (PointI{3, 0}));
    EXPECT_EQ(r.outline[9], (PointI{30, 0}));
    EXPECT_EQ(r.outline[10], (PointI{30, 3}));
    EXPECT_EQ(r.outline[13], (PointI{27, 9}));
    EXPECT_EQ(r.outline[22], (PointI{0, 9}));
    EXPECT_EQ(r.outline[23], (PointI{0, 6}));
    EXPECT_EQ(r.outline[25], (PointI{0, 0}));
    d.CalculateRect(5); // beyond the records: nothing
}

// The first three modes line letters up with the first one: for topAlign, -50 needs 50 and 20
// needs -20 to reach 0. ctrAboveBaseAlign moves each letter by minus half its top, so -50 gives 25
// and 20 gives -10.
TEST(ScriptExecution, YAlignShiftsFromTheRectanglesBeforeAnyShift)
{
    struct Case {
        const wchar_t* line;
        // In the last two modes the middle letter stays and the outer ones move to it. For
        // btm1top3Align the first bottom goes from 100 to 30 and the third top from 20 to -50,
        // both a shift of -70; for top1btm3Align the third bottom goes from 220 to 30, a shift of
        // -190.
        std::vector<int> dy;
    } cases[] = {
        {L"YAlign(topAlign)", {0, 50, -20}},
        {L"YAlign(btmAlign)", {0, 70, -120}},
        {L"YAlign(ctrAlign)", {0, 60, -70}},
        {L"YAlign(ctrAboveBaseAlign)", {0, 25, -10}},
        {L"YAlign(btm1top3Align)", {-70, 0, -70}},
        {L"YAlign(top1btm3Align)", {-50, 0, -190}},
    };
    for (const Case& c : cases) {
        std::vector<Letter> letters = ThreeLetters();
        // Copied first, because the transforms change the letters in place.
        const std::vector<Letter> before = letters;
        TransformData d = DataOf(letters);
        Apply(d, c.line);
        const auto moves = Moves(letters, before);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(moves[i], (PointI{0, c.dy[i]})) << std::string(c.line, c.line + wcslen(c.line)) << " " << i;
            // A box's first point is its top-left corner, so its y is the old top. The record has
            // to follow the shift, or a later script line would work from an outdated rectangle.
            EXPECT_EQ(d.chars[i].rect.top, before[i].points[0].y + c.dy[i]);
            EXPECT_EQ(d.chars[i].baseline, c.dy[i]); // shifted with the letter
        }
    }
    // The three-letter modes need exactly three.
    std::vector<Letter> two{Letter::Box(0, 0, 10, 10), Letter::Box(0, 50, 10, 90)};
    TransformData d = DataOf(two);
    Apply(d, L"YAlign(btm1top3Align)");
    EXPECT_EQ(two[0].flushes + two[1].flushes, 0);
}

TEST(ScriptExecution, XPlacementAbutsTheRectangles)
{
    // All three boxes start at x 0. Widths of 100 and 80 put the second at 100 and the third at
    // 180.
    std::vector<Letter> letters{Letter::Box(0, 0, 100, 10), Letter::Box(0, 0, 80, 10), Letter::Box(0, 0, 60, 10)};
    const auto before = letters;
    TransformData d = DataOf(letters);
    Apply(d, L"XPlacement()");
    // The first letter is the anchor and is not even written back.
    EXPECT_EQ(letters[0].flushes, 0);
    const auto moves = Moves(letters, before);
    EXPECT_EQ(moves, (std::vector<PointI>{{0, 0}, {100, 0}, {180, 0}}));
    EXPECT_EQ(d.chars[2].rect, (RectI{180, 0, 240, 10}));
}

TEST(ScriptExecution, SpacingCharMovesBySpacingTimesPercent)
{
    // The script arguments are letter, direction, index into params and percentage. In these cases
    // one spacing unit is worth five point units: 20 gives 100, 40 at 50 percent gives 100, and 3
    // at 50 percent gives 7.5.
    struct Case {
        const wchar_t* line;
        std::vector<int32_t> params;
        // Moves are limited to 536870911 either way. In the last case a negative spacing times a
        // negative percentage is positive, so left still means a negative x. The lowest int is
        // written as a subtraction because 2147483648 does not fit an int before the minus
        // applies.
        PointI move;
    } cases[] = {
        {L"SpacingChar(0,right,0,100)", {20}, {100, 0}}, // 2 mm
        {L"SpacingChar(0,left,0,100)", {20}, {-100, 0}},
        {L"SpacingChar(0,up,1,50)", {20, 40}, {0, -100}},
        {L"SpacingChar(0,down,0,50)", {3}, {0, 8}}, // 7.5 rounds away from zero
        {L"SpacingChar(0,right,1,100)", {20}, {0, 0}}, // a second value is not given
        {L"SpacingChar(1,right,0,100)", {20}, {0, 0}}, // no letter 1
        // The product passes 32 bits: the move stays in the working range.
        {L"SpacingChar(0,right,0,100)", {2147483647}, {536870911, 0}},
        {L"SpacingChar(0,left,0,-100)", {-2147483647 - 1}, {-536870911, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Letter> letters{Letter::Box(0, 0, 10, 10)};
        const auto before = letters;
        TransformData d = DataOf(letters, c.params);
        Apply(d, c.line);
        EXPECT_EQ(Moves(letters, before)[0], c.move) << std::string(c.line, c.line + wcslen(c.line));
    }
}

TEST(ScriptExecution, ScaleCharScalesAboutTheOrigin)
{
    std::vector<Letter> letters{Letter::Box(100, 100, 200, 300), Letter::Box(10, 10, 20, 20)};
    TransformData d = DataOf(letters);
    // Set by hand, since a baseline of 0 would look the same after any scaling. It follows the
    // vertical percentage: 40 at 200 percent is 80.
    d.chars[0].baseline = 40;
    Apply(d, L"ScaleChar(0,50,200)");
    // Scaling is about (0, 0) and not the letter's own corner, so the letter moves as well: (100,
    // 100) at 50 and 200 percent becomes (50, 200).
    EXPECT_EQ(letters[0].flushed[0], (PointI{50, 200}));
    EXPECT_EQ(d.chars[0].rect, (RectI{50, 200, 100, 600}));
    EXPECT_EQ(d.chars[0].baseline, 80);
    // Zero percent is accepted and collapses points, rectangle and baseline to 0.
    Apply(d, L"ScaleChar(1,0,0)");
    EXPECT_EQ(d.chars[1].rect, (RectI{0, 0, 0, 0}));
    EXPECT_EQ(d.chars[1].baseline, 0);
    EXPECT_EQ(letters[1].flushed[2], (PointI{0, 0}));
    Apply(d, L"ScaleChar(2,0,0)"); // no such letter
}

TEST(ScriptExecution, CharAlignMovesOneEdgeOntoAnother)
{
    // The first letter stays and the second moves. The third argument names the edge of the first
    // letter, the fourth that of the second: with left and right, the right edge at 300 goes to 0,
    // a move of -300. A letter number past the end moves nothing.
    struct Case {
        const wchar_t* line;
        PointI move;
    } cases[] = {
        {L"CharAlign(0,1,bottom,top)", {0, 50}},   // 1's top (50) to 0's bottom (100)
        {L"CharAlign(0,1,xCentre,xCentre)", {-200, 0}},
        {L"CharAlign(0,1,left,right)", {-300, 0}},
        {L"CharAlign(0,1,yCentre,yCentre)", {0, -25}},
        {L"CharAlign(0,3,top,top)", {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Letter> letters{Letter::Box(0, 0, 100, 100), Letter::Box(200, 50, 300, 100)};
        const auto before = letters;
        TransformData d = DataOf(letters);
        Apply(d, c.line);
        EXPECT_EQ(Moves(letters, before)[1], c.move) << std::string(c.line, c.line + wcslen(c.line));
    }
}

TEST(ScriptExecution, ItalicAndVariSkewSlantAboutTheirRow)
{
    std::vector<Letter> letters{Letter::Box(0, -100, 100, 0)};
    TransformData d = DataOf(letters);
    Apply(d, L"Italic(450)");
    // The slant is about row 0, the bottom of this box. The top lies 100 above it and moves right
    // by 100 at 45 degrees, while the bottom right corner stays.
    EXPECT_EQ(letters[0].flushed[0], (PointI{100, -100}));
    EXPECT_EQ(letters[0].flushed[2], (PointI{100, 0}));
    EXPECT_EQ(d.chars[0].rect, (RectI{0, -100, 100, 0})); // rectangles stay

    std::vector<Letter> skew{Letter::Box(0, -100, 100, 0)};
    TransformData s = DataOf(skew);
    Apply(s, L"VariSkew(0,450,450,yTop)"); // about the top row: the bottom moves
    EXPECT_EQ(skew[0].flushed[0], (PointI{0, -100}));
    // With the top row fixed, the bottom lies 100 below it and moves left by 100, from (100, 0) to
    // (0, 0).
    EXPECT_EQ(skew[0].flushed[2], (PointI{0, 0}));
    Apply(s, L"VariSkew(1,450,450,yTop)");
    // Letter 1 does not exist, so the count still shows only the write-back of the previous line.
    EXPECT_EQ(skew[0].flushes, 1);
}

TEST(ScriptExecution, YOnlyBendsOnlyTheLettersItsIndexAllows)
{
    const std::wstring straight = L"YOnly(%,TopBottom,{128 128},Polyline,{0 0 128 0 },Polyline,{0 128 128 128 })";
    const std::wstring bulge = L"YOnly(%,TopBottom,{128 128},Polyline,{0 24 64 0 128 24 },Polyline,{0 128 128 128 })";
    // Works on its own copy of the line and fills in the letter index. The line must contain a
    // '%', since replacing at npos throws.
    const auto with = [](std::wstring s, const wchar_t* index) { return s.replace(s.find(L'%'), 1, index); };
    {
        std::vector<Letter> letters = ThreeLetters();
        TransformData d = DataOf(letters);
        // Index 3 is one past the last of the three letters, so none is bent.
        Apply(d, with(bulge, L"3"));
        for (auto& l : letters)
            EXPECT_EQ(l.flushes, 0);
    }
    {
        std::vector<Letter> letters = ThreeLetters();
        const auto before = letters;
        TransformData d = DataOf(letters);
        // -1 selects all letters. The straight envelope must then give back the same points, so
        // this also shows that they are written back without drift.
        Apply(d, with(straight, L"-1"));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(letters[i].flushed, before[i].points);
    }
    {
        // A single letter bent in the common height band: its top-left corner lies at
        // the band's top (-50), where the curve pulls down.
        std::vector<Letter> letters = ThreeLetters();
        TransformData d = DataOf(letters);
        Apply(d, with(bulge, L"1"));
        EXPECT_EQ(letters[0].flushes + letters[2].flushes, 0);
        EXPECT_EQ(letters[1].flushes, 1);
        EXPECT_GT(letters[1].flushed[0].y, -50);
    }
}

TEST(ScriptExecution, RotateAllAndRotateAllCharsMoveLettersAlongASlope)
{
    std::vector<Letter> letters{Letter::Box(0, -100, 100, 0), Letter::Box(1000, -100, 1100, 0)};
    const auto before = letters;
    TransformData d = DataOf(letters);
    Apply(d, L"RotateAll(0)");
    EXPECT_EQ(letters[1].points, before[1].points);

    // The two angles cancel, so the letters end upright and only their places change. The first
    // keeps its place; the second, 1000 further right, is carried along a 30 degree slope, by
    // about 134 in x and -500 in y.
    Apply(d, L"RotateAll(-300)");
    Apply(d, L"RotateAllChars(300)");
    // Tenths of a degree to radians: 1800 of them make pi.
    const double theta = 300 * std::numbers::pi / 1800;
    const double D = 1000;
    // Reads points and not flushed, because these two transforms change the points without writing
    // them back. The tolerances leave room for rounding to integers.
    for (size_t k = 0; k < letters[1].points.size(); ++k) {
        EXPECT_NEAR(letters[0].points[k].x, before[0].points[k].x, 1);
        EXPECT_NEAR(letters[0].points[k].y, before[0].points[k].y, 1);
        EXPECT_NEAR(letters[1].points[k].x - before[1].points[k].x, D * (1 - std::cos(theta)), 2);
        EXPECT_NEAR(letters[1].points[k].y - before[1].points[k].y, -D * std::sin(theta), 2);
    }
    EXPECT_EQ(letters[1].flushes, 0); // nor are the rectangles updated
    EXPECT_EQ(d.chars[1].rect, (RectI{1000, -100, 1100, 0}));
}

TEST(ScriptExecution, ScriptRunsWholeOrNotAtAll)
{
    std::vector<Letter> letters = ThreeLetters();
    const auto before = letters;
    const int32_t spacing[2] = {20, 20};
    std::vector<std::vector<PointI>> outlines;
    // The first two lines are valid and would move letters. That nothing has changed shows that
    // the whole script is read before any of it is applied.
    EXPECT_FALSE(MakeLetteringFromScript(FakeLetters::Pointers(letters),
                                         {L"XPlacement()", L"YAlign(topAlign)", L"Nonsense(1)"}, 50, spacing, 2,
                                         &outlines, true));
    EXPECT_TRUE(outlines.empty());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(letters[i].points, before[i].points);

    // No lines: the rectangles' outlines, then two join lines per neighbouring pair.
    EXPECT_TRUE(MakeLetteringFromScript(FakeLetters::Pointers(letters), {}, 50, spacing, 2, &outlines, true));
    // Three letter outlines plus two join lines for each of the two neighbouring pairs make seven.
    ASSERT_EQ(outlines.size(), 7u);
    EXPECT_EQ(outlines[0].back(), (PointI{0, 0}));
    // A side of 100 is cut into 33 steps, so index 33 is the first point of the right side, (100,
    // 3). The first join line runs from there to the start of the next outline.
    EXPECT_EQ(outlines[3], (std::vector<PointI>{outlines[0][33], outlines[1][0]}));
    EXPECT_EQ(outlines[3][0], (PointI{100, 3}));
    // The second join line leaves from the first point of the bottom side, one step in from the
    // right corner.
    EXPECT_EQ(outlines[4][0], (PointI{97, 100}));
    // Emptied so that the next count speaks for that call alone.
    outlines.clear();
    EXPECT_TRUE(MakeLetteringFromScript(FakeLetters::Pointers(letters), {}, 50, spacing, 2, &outlines, false));
    EXPECT_EQ(outlines.size(), 3u);
    // Without spacing values and without an outline list the call must still succeed.
    EXPECT_TRUE(MakeLetteringFromScript(FakeLetters::Pointers(letters), {}, 50, nullptr, 0, nullptr, true));
}

TEST(ScriptExecution, LettersWithoutPointsAreNotCounted)
{
    Letter empty({});
    std::vector<Letter> letters = ThreeLetters();
    // The pointless letter and the null entry take no number, so letter 1 in the script is
    // letters[1], although it stands at position 3 in this list.
    std::vector<MonoTransforms::IPointEnumerator*> all{&empty, nullptr, &letters[0], &letters[1]};
    EXPECT_TRUE(MakeLetteringFromScript(all, {L"ScaleChar(1,0,0)"}, 50, nullptr, 0, nullptr, false));
    EXPECT_EQ(letters[0].flushes, 0);
    EXPECT_EQ(letters[1].flushed[0], (PointI{0, 0}));
}
