// Appliqué pieces found in plain stitches by their placement lines and stops.
#include "StitchAlgorithms/FindLegacyQuickApplique.h"

#include <gtest/gtest.h>

#include <random>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms;
using CommonTypes::PointI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

namespace {

// Running stitches from `from` along straight lines through the corners, `step` apart.
std::vector<PointI> RunningStitches(std::vector<PointI> corners, int step = 10)
{
    // The corner list must not be empty, since the first corner is taken unchecked as the first
    // point.
    std::vector<PointI> out{corners.front()};
    for (size_t k = 1; k < corners.size(); ++k) {
        const PointI a = corners[k - 1], b = corners[k];
        // Steps are counted on the longer axis: (0, 0) to (50, 50) gives n = 5 and points 10 apart
        // on each axis, about 14 along the line. A side shorter than the step has n = 0 and adds
        // nothing, not even its end corner.
        const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / step;
        // Starting at 1 keeps a corner shared by two sides from being added twice; at i = n the
        // division lands exactly on b.
        for (int i = 1; i <= n; ++i)
            out.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
    }
    return out;
}

// With ten steps to a side the corners sit at indices 0, 10, 20, 30 and 40, and the last point
// repeats the first.
const std::vector<PointI> kSquare = RunningStitches({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}); // 41 points, 40 steps

// Chains stitches and commands in sewing order. Entries are only appended, so Next(), read just
// before a command is added, is the design index that command will get.
struct Builder {
    Qh4::CEmbSubDesign design;
    Builder& Stitches(const std::vector<PointI>& points, EmbStitchType type = EmbStitchType::Stitch)
    {
        for (const auto& p : points)
            design.AddStitch(CEmbStitch(p, type, true, true));
        return *this;
    }
    Builder& Command(PointI p, EmbStitchType type) { return Stitches({p}, type); }
    unsigned Next() const { return unsigned(design.GetStitchCount()); }
};

} // namespace

// The square fills indices 0 to 40, so the stop has index 41. The open diagonal sewn after it must
// not add a second piece.
TEST(LegacyQuickApplique, SquareBeforeAStopIsOnePiece)
{
    Builder b;
    b.Stitches(kSquare);
    const unsigned stop = b.Next();
    b.Command({0, 0}, EmbStitchType::Stop).Stitches(RunningStitches({{0, 0}, {50, 50}}));
    const auto pieces = FindAppliquePieces(b.design);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0].foundBeforeStop);
    EXPECT_EQ(pieces[0].stopIndices, std::vector<uint64_t>{stop});
    ASSERT_EQ(pieces[0].shapeSizes, std::vector<uint64_t>{41});
    EXPECT_EQ(pieces[0].points.front(), (PointI{0, 0}));
    EXPECT_EQ(pieces[0].points.back(), (PointI{0, 0}));
    EXPECT_EQ(pieces[0].points[1], (PointI{0, 10})); // walked backwards from the stop
}

// The same square and stop as above would give a piece; the appliqué command placed straight after
// the stop is what suppresses it.
TEST(LegacyQuickApplique, AnAppliqueCommandAfterTheStopMeansNoLegacyPiece)
{
    Builder b;
    b.Stitches(kSquare).Command({0, 0}, EmbStitchType::Stop).Command({0, 0}, EmbStitchType::Applique);
    b.Stitches(RunningStitches({{0, 0}, {50, 50}}));
    EXPECT_TRUE(FindAppliquePieces(b.design).empty());
}

TEST(LegacyQuickApplique, OutlineAfterAColourChangeAndBeforeTheStopIsKeptOnceWithTheStop)
{
    Builder b;
    // The first corner is left out because the colour change already stands on it. The outline
    // thus touches both the colour change and the stop, and could be picked up from either side;
    // one piece must remain, and it carries the stop's index.
    b.Command({0, 0}, EmbStitchType::ColourChange).Stitches(std::vector<PointI>(kSquare.begin() + 1, kSquare.end()));
    const unsigned stop = b.Next();
    b.Command({0, 0}, EmbStitchType::Stop).Stitches(RunningStitches({{0, 0}, {60, 40}}));
    const auto pieces = FindAppliquePieces(b.design);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0].foundBeforeStop);
    EXPECT_EQ(pieces[0].stopIndices, std::vector<uint64_t>{stop});
}

// The way out has 31 points and the way back adds 30, skipping the far end so that it isn't
// doubled. Folding the 61 stitches must give the 31 of one pass, and the piece stays open with its
// ends 100 apart.
TEST(LegacyQuickApplique, OutlineSewnOutAndBackIsOneCopy)
{
    // A U-shaped line out to (100, 0) and back along itself, then the stop at its start.
    const auto out = RunningStitches({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    std::vector<PointI> path = out;
    path.insert(path.end(), out.rbegin() + 1, out.rend());
    Builder b;
    b.Stitches(path).Command({0, 0}, EmbStitchType::Stop);
    const auto pieces = FindAppliquePieces(b.design);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].points.size(), out.size());
    EXPECT_EQ(pieces[0].points.front(), (PointI{0, 0}));
    EXPECT_EQ(pieces[0].points.back(), (PointI{100, 0}));
}

TEST(LegacyQuickApplique, InvalidOutlinesMakeNoPiece)
{
    // Every outline ends at (0, 0), where the stop is placed, so only the shape can be the cause
    // of a rejection. The name is printed on failure to tell the cases apart.
    struct Case {
        const char* name;
        std::vector<PointI> outline;
    } cases[] = {
        {"bow-tie", RunningStitches({{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}})},
        {"too few points", RunningStitches({{0, 0}, {100, 0}, {0, 100}, {0, 0}}, 60)},
        {"no area", RunningStitches({{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}}, 1)},
        {"a line there and back", RunningStitches({{0, 0}, {0, 100}, {0, 0}})},
    };
    // The bow-tie crosses itself at (50, 50). A step of 60 leaves the triangle with 4 points, one
    // per side after the start. The tiny square has 13 points but covers only 3 by 3 units, and
    // the last line encloses nothing once folded.
    for (const auto& c : cases) {
        Builder b;
        b.Stitches(c.outline).Command({0, 0}, EmbStitchType::Stop);
        EXPECT_TRUE(FindAppliquePieces(b.design).empty()) << c.name;
    }
}

TEST(LegacyQuickApplique, NearlyClosedOutlinesAreClosedWithinFiftyUnits)
{
    // The outline runs from (0, 0) round to a point short of its start; the trim sits there.
    for (const int gap : {40, 50}) {
        // The last side runs down from (0, 200) and ends exactly on (0, gap), as both 160 and 150
        // are multiples of the step.
        const auto line = RunningStitches({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, gap}});
        Builder b;
        b.Stitches(line).Command(line.back(), EmbStitchType::Trim);
        const auto pieces = FindAppliquePieces(b.design);
        // The limit is exclusive: a gap of 40 is closed by making the last point equal the first,
        // while a gap of exactly 50 gives no piece. A trim ends an outline here just as a stop
        // does elsewhere.
        if (gap < 50) {
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(pieces[0].points.front(), pieces[0].points.back());
        } else {
            EXPECT_TRUE(pieces.empty());
        }
    }
}

// The leading diagonal has 3 stitches, so the square starts at index 3 and the stop is at 44. The
// filter hides the first three, yet the reported index must still be 44, counted in the whole
// design and not among the visible stitches.
TEST(LegacyQuickApplique, FilterLimitsTheSearchToVisibleRunsWithDesignIndices)
{
    Builder b;
    b.Stitches(RunningStitches({{500, 500}, {520, 520}}));
    const unsigned hidden = b.Next();
    b.Stitches(kSquare);
    const unsigned stop = b.Next();
    b.Command({0, 0}, EmbStitchType::Stop);
    const auto pieces = FindAppliquePieces(b.design, [&](unsigned i, int) { return i >= hidden; });
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].stopIndices, std::vector<uint64_t>{stop});
    // Hiding a stitch in the middle of the outline breaks it.
    EXPECT_TRUE(FindAppliquePieces(b.design, [&](unsigned i, int) { return i != hidden + 20; }).empty());
}

TEST(LegacyQuickApplique, SmallTieAtTheStopIsNotPartOfTheOutline)
{
    Builder b;
    // The tie moves only 3 units from the corner and ends on it again. Its four stitches must be
    // dropped, leaving the 41 points of the square.
    b.Stitches(kSquare).Stitches({{3, 0}, {0, 0}, {3, 0}, {0, 0}}); // tie at the end
    b.Command({0, 0}, EmbStitchType::Stop);
    const auto pieces = FindAppliquePieces(b.design);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].points.size(), 41u);
}

TEST(LegacyQuickApplique, PolygonAndCurveForms)
{
    // A straight run without any command holds no piece, which makes it the failing input for both
    // output forms.
    Builder none;
    none.Stitches(RunningStitches({{0, 0}, {300, 0}}));
    // Filled with stray values so that the failing call can be seen to leave them alone, and the
    // later successful call to replace them rather than append.
    std::vector<uint64_t> stops{7};
    std::vector<PointI> points{{1, 1}};
    std::vector<int32_t> counts{3};
    EXPECT_FALSE(FindAppliquePiecesAsPolygons(none.design, stops, points, counts));
    EXPECT_EQ(stops, std::vector<uint64_t>{7}); // untouched
    EXPECT_EQ(counts, std::vector<int32_t>{3});

    Builder b;
    b.Stitches(kSquare).Command({0, 0}, EmbStitchType::Stop);
    const auto second = RunningStitches({{400, 0}, {600, 0}, {600, 150}, {400, 0}});
    b.Stitches(second).Command({400, 0}, EmbStitchType::Stop);
    ASSERT_TRUE(FindAppliquePiecesAsPolygons(b.design, stops, points, counts));
    // The second outline has 1 + 20 + 15 + 20 = 56 points and follows the first stop at 41, so its
    // own stop is at 41 + 1 + 56 = 98.
    EXPECT_EQ(stops, (std::vector<uint64_t>{41, 41 + 1 + second.size()}));
    ASSERT_EQ(counts.size(), 2u);
    // All pieces share one flat point list, and counts tells how many points belong to each, so
    // the counts must add up to its size.
    EXPECT_EQ(size_t(counts[0] + counts[1]), points.size());

    std::vector<PointI> control;
    std::vector<int> types;
    ASSERT_TRUE(FindAppliquePiecesAsQorCurves(b.design, stops, control, types, counts));
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(size_t(counts[0] + counts[1]), control.size());
    EXPECT_EQ(types.size(), control.size());
    // Unlike the polygon form, the curve form empties all its outputs when nothing is found.
    EXPECT_FALSE(FindAppliquePiecesAsQorCurves(none.design, stops, control, types, counts));
    EXPECT_TRUE(stops.empty() && control.empty() && types.empty() && counts.empty());
}

TEST(LegacyQuickApplique, DoubleStitchTurningPoint)
{
    // The line turns at (20, 0), index 2 of 4, and comes back over (10, 0).
    Outline o{{0, 0}, {10, 0}, {20, 0}, {10, 0}};
    EXPECT_TRUE(LocateDoubleStitchRetrunPosition(o));
    HandleDoubleStitchAndObtainShape(o);
    EXPECT_EQ(o, (Outline{{0, 0}, {10, 0}, {20, 0}})); // the turn lies past the middle: the start up to it
    // Here the turn is at index 1, before the middle, so the longer part after it is kept.
    Outline early{{0, 0}, {10, 0}, {0, 0}, {0, 10}, {10, 10}, {20, 20}};
    HandleDoubleStitchAndObtainShape(early);
    EXPECT_EQ(early, (Outline{{20, 20}, {10, 10}, {0, 10}, {0, 0}, {10, 0}})); // from the turn on, reversed
    Outline plain{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_FALSE(LocateDoubleStitchRetrunPosition(plain));
}

TEST(LegacyQuickApplique, RandomDesignsGiveValidPiecesOnly)
{
    // A fixed seed repeats the same designs on every run with the same standard library.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-300, 300), type(0, 9);
    for (int round = 0; round < 200; ++round) {
        Builder b;
        const int n = int(rng() % 300);
        PointI p{0, 0};
        for (int i = 0; i < n; ++i) {
            // Seven in ten stitches move at most 30 units on each axis. Of the rest, one in ten
            // jumps anywhere in the field and the others repeat the last position, which feeds
            // duplicates to the search.
            if (type(rng) < 7)
                p = {p.x + coord(rng) / 10, p.y + coord(rng) / 10};
            else if (type(rng) == 0)
                p = {coord(rng), coord(rng)};
            // Values 0 to 5 give plain stitches; 6 to 9 are cast to the type values 1 to 4, so
            // commands fall at arbitrary places.
            const int t = type(rng);
            b.Command(p, t < 6 ? EmbStitchType::Stitch : EmbStitchType(uint8_t(t - 5)));
        }
        // About half the rounds search without a filter; the others hide every fiftieth stitch,
        // index 0 included, which cuts the design into shorter visible runs.
        for (const auto& piece : FindAppliquePieces(b.design, (rng() & 1) ? LegacyAppliqueStitchFilter{}
                                                                          : [](unsigned i, int) { return i % 50 != 0; })) {
            ASSERT_EQ(piece.shapeSizes.size(), 1u);
            ASSERT_EQ(piece.shapeSizes[0], piece.points.size());
            EXPECT_TRUE(isDetectedClosedShapeValid(piece.points));
            ASSERT_EQ(piece.stopIndices.size(), 1u);
            EXPECT_LT(piece.stopIndices[0], b.design.GetStitchCount());
        }
    }
}
