#include "Maths/LinePrimitives.h"
#include "Qh4/Emb/RecreationParams/DecorationStitchAlgorithms.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Qh4::RecreationParams;
using namespace QorSoftware::Qh4::RecreationParams::DecorationSteps;
using CommonTypes::PointI;

namespace {
// A polyline that turns by the given angles (degrees, alternately left and right so
// it never closes on itself), with long legs.
PointLine Zigzag(const std::vector<double>& turns, double leg = 200)
{
    PointLine line{{0, 0}};
    double heading = 0, x = 0, y = 0;
    x += leg;
    line.push_back({int(std::lround(x)), 0});
    int side = 1;
    for (double t : turns) {
        heading += side * t * 3.14159265358979 / 180;
        side = -side;
        x += leg * std::cos(heading);
        y += leg * std::sin(heading);
        line.push_back({int(std::lround(x)), int(std::lround(y))});
    }
    return line;
}

void ExpectEvenlySpaced(const PointLine& line, double spacing)
{
    for (size_t i = 1; i < line.size(); ++i)
        EXPECT_NEAR(Maths::DistanceBetween2Points(line[i - 1], line[i]), spacing, 1e-9) << i;
}
} // namespace

TEST(DecorationStitches, EmptyAndOnePointLines)
{
    const PointLine empty, one{{3, 4}};
    for (const auto& f : {ProcessStitchesForRibbonAttachment, ProcessStitchesForYarnStitching}) {
        EXPECT_EQ(f(empty), empty);
        EXPECT_EQ(f(one), one);
    }
    EXPECT_EQ(RemoveShortStitches(empty), empty);
    EXPECT_EQ(CutAndRejoinTightCorners(one, StitchSequenceStrategy::Ribbon, EJoinTwoLinesDistanceTuning::Ribbon), one);
    EXPECT_EQ(AddTieStitches(one, 10), one);
}

TEST(DecorationStitches, ShortTwoPointLineKeepsItsLastPoint)
{
    const PointLine line{{0, 0}, {6, 0}};
    EXPECT_EQ(RemoveShortStitches(line), (PointLine{{6, 0}}));
    EXPECT_EQ(ProcessStitchesForRibbonAttachment(line), (PointLine{{6, 0}}));
}

TEST(DecorationStitches, StraightLinesGetTieStitches)
{
    const PointLine fifty{{0, 0}, {50, 0}};
    const PointLine ribbon = ProcessStitchesForRibbonAttachment(fifty);
    ASSERT_EQ(ribbon.size(), 11u);
    ExpectEvenlySpaced(ribbon, 5);
    EXPECT_EQ(ribbon.back(), (PointI{50, 0}));

    const PointLine thirty = AddTieStitches({{0, 0}, {30, 0}}, 10);
    ASSERT_EQ(thirty.size(), 7u); // the head runs out
    ExpectEvenlySpaced(thirty, 5);

    // A long line: nine short stitches at each end, the long middle stitch kept.
    const PointLine tied = AddTieStitches({{0, 0}, {1000, 0}}, 10);
    ASSERT_EQ(tied.size(), 20u);
    for (size_t i = 1; i < 10; ++i) {
        EXPECT_LT(tied[i].x - tied[i - 1].x, 9) << i;
        EXPECT_LT(tied[tied.size() - i].x - tied[tied.size() - i - 1].x, 9) << i;
    }
    EXPECT_EQ(tied.front(), (PointI{0, 0}));
    EXPECT_EQ(tied.back(), (PointI{1000, 0}));
}

TEST(DecorationStitches, ShortStitchLosesThePointAtTheGentlerCorner)
{
    // Stitch 2 is short; its end (100, 3) turns by 59 degrees, its start (95, 0) by 31.
    const PointLine sharperEnd{{0, 0}, {95, 0}, {100, 3}, {100, 200}};
    EXPECT_EQ(RemoveShortStitches(sharperEnd), (PointLine{{0, 0}, {100, 3}, {100, 200}}));
    // Equal turns: the end goes.
    const PointLine equal{{0, 0}, {100, 0}, {105, 0}, {205, 0}};
    EXPECT_EQ(RemoveShortStitches(equal), (PointLine{{0, 0}, {100, 0}, {205, 0}}));
}

TEST(DecorationStitches, RightAnglesAreCutAndTheLineRejoinedStraight)
{
    const PointLine line{{0, 0}, {100, 0}, {100, 100}, {200, 100}};
    const PointLine b =
        CutAndRejoinTightCorners(line, StitchSequenceStrategy::Ribbon, EJoinTwoLinesDistanceTuning::Ribbon);
    ASSERT_EQ(b.size(), 2u + 2u + 13u); // ends, guide points, 13 straight stitches between
    EXPECT_EQ(b[0], (PointI{0, 0}));
    EXPECT_EQ(b[1], (PointI{4, 2}));
    EXPECT_EQ(b[b.size() - 2], (PointI{196, 98}));
    EXPECT_EQ(b.back(), (PointI{200, 100}));
    for (size_t i = 2; i + 2 < b.size(); ++i) {
        const double d = Maths::DistanceBetween2Points(b[i - 1], b[i]);
        EXPECT_GT(d, 12.5) << i;
        EXPECT_LT(d, 20) << i;
    }
    const PointLine full = ProcessStitchesForRibbonAttachment(line);
    EXPECT_EQ(full.front(), (PointI{0, 0}));
    EXPECT_EQ(full.back(), (PointI{200, 100}));
}

TEST(DecorationStitches, RibbonStrategyCutsRunsOfModerateAndMildCorners)
{
    struct Case {
        std::vector<double> turns;
        bool cut;
    };
    const Case cases[] = {
        {{70, 70, 70}, false}, {{70, 70, 70, 70}, true}, {{45}, false},
        {{45, 45}, true},      {{45, 70}, false},        {{45, 70, 45}, true},
    };
    for (const auto& c : cases) {
        const PointLine line = Zigzag(c.turns);
        const PointLine out =
            CutAndRejoinTightCorners(line, StitchSequenceStrategy::Ribbon, EJoinTwoLinesDistanceTuning::Ribbon);
        EXPECT_EQ(out != line, c.cut) << c.turns.size() << " corners of " << c.turns[0];
        // The yarn strategy cuts none of these.
        EXPECT_EQ(CutAndRejoinTightCorners(line, StitchSequenceStrategy::Yarn, EJoinTwoLinesDistanceTuning::Yarn),
                  line);
    }
}

TEST(DecorationStitches, TightCornersNextToTheEndsGetGuidePoints)
{
    // Tight corner (125 degrees) at point 1: a guide point 5 units from the start,
    // toward the first point kept after the cut.
    const PointLine atStart{{0, 0}, {40, 0}, {-30, 100}, {-30, 300}};
    const PointLine a =
        CutAndRejoinTightCorners(atStart, StitchSequenceStrategy::Yarn, EJoinTwoLinesDistanceTuning::Yarn);
    EXPECT_EQ(a[0], (PointI{0, 0}));
    EXPECT_EQ(a[1], (PointI{-1, 5}));
    EXPECT_EQ(a.back(), (PointI{-30, 300}));
    // The same corner just before the last point: a guide point 5 units before the end.
    const PointLine atEnd(atStart.rbegin(), atStart.rend());
    const PointLine e = CutAndRejoinTightCorners(atEnd, StitchSequenceStrategy::Yarn, EJoinTwoLinesDistanceTuning::Yarn);
    EXPECT_EQ(e.back(), (PointI{0, 0}));
    EXPECT_EQ(e[e.size() - 2], (PointI{-1, 5}));
    EXPECT_EQ(e.front(), (PointI{-30, 300}));
}

TEST(DecorationStitches, ShortGapMeltsIntoItsMidpoint)
{
    // A hairpin whose cut leaves a gap shorter than 10 units.
    const PointLine hairpin{{0, 0}, {100, 0}, {130, 2}, {100, 4}, {0, 4}};
    const PointLine out =
        CutAndRejoinTightCorners(hairpin, StitchSequenceStrategy::Yarn, EJoinTwoLinesDistanceTuning::Yarn);
    // The gap (100, 0) - (100, 4) becomes its midpoint (100, 2), where the line turns
    // by more than 120 degrees: rounded off into three points around it.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out.front(), (PointI{0, 0}));
    EXPECT_EQ(out.back(), (PointI{0, 4}));
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_NEAR(out[i].x, 100, 8) << i;
        EXPECT_NEAR(out[i].y, 2, 8) << i;
        EXPECT_NE(out[i], (PointI{100, 0}));
        EXPECT_NE(out[i], (PointI{100, 4}));
    }
}

TEST(DecorationStitches, StraightStitchesFillOnlyLongEnoughGaps)
{
    EXPECT_EQ(InsertStraightStitches({0, 0}, {19, 0}, 10, 15).size(), 2u);
    EXPECT_EQ(InsertStraightStitches({0, 0}, {24, 0}, 10, 15).size(), 2u);
    EXPECT_EQ(InsertStraightStitches({0, 0}, {25, 0}, 10, 15), (PointLine{{0, 0}, {13, 0}, {25, 0}}));
    const PointLine yarn = InsertStraightStitches({0, 0}, {100, 0}, 13, 25);
    EXPECT_EQ(yarn.size(), 5u); // floor(87 / 25) = 3 inner points
    ExpectEvenlySpaced(yarn, 25);
}

TEST(DecorationStitches, RoundOffCornerByTurn)
{
    EXPECT_EQ(RoundOffCorner({{0, 0}, {100, 0}, {200, 50}}).size(), 3u);     // gentle
    EXPECT_EQ(RoundOffCorner({{0, 0}, {100, 0}, {100, 100}}).size(), 4u);    // right angle, just above 90
    EXPECT_EQ(RoundOffCorner({{0, 0}, {100, 0}, {50, 20}}).size(), 5u);      // above 120
    const PointLine four = RoundOffCorner({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(four.front(), (PointI{0, 0}));
    EXPECT_EQ(four.back(), (PointI{100, 100}));
    // The two new points straddle the corner along the mean direction (45 degrees).
    EXPECT_EQ(four[1], (PointI{97, -3}));
    EXPECT_EQ(four[2], (PointI{103, 3}));
}
