/*
 * Checks how a cross point array looks up and interpolates parameters on a closed outline of n
 * sections, where a parameter runs from 0 up to n and then starts again at 0. Each test loads an
 * array through Fill, in rising or falling order, and compares the answers with hand-worked
 * numbers or with a second search method. The last test adds section lengths, which turn parameter
 * ranges into distances and proportions of a distance back into parameters.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/CrossPointArray.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace BaseMathFns {
namespace {

// Setting lastIndex to -1 empties the list, so one array can be filled again within a test without
// keeping its earlier positions.
void Fill(CCrossPointArray& a, const std::vector<double>& ts, bool ascending)
{
    a.positions.lastIndex = -1;
    for (double t : ts)
        a.positions.Add(CPositionDef(0, t));
    a.ascending = ascending;
}

TEST(CrossPointArray, FindPositionInPlainWrappingAndDescendingArrays)
{
    struct Case {
        std::vector<double> ts;
        bool ascending;
        int n;
        double t;
        int index;
        double fraction;
    };
    // The expected fraction is the share of the gap between two neighbours, measured in the
    // array's direction and across the wrap. With n = 7, the gap from 6.5 to 0.5 is 1.0 long, so t
    // = 0.0 lies 0.5 along it. Falling from 0.5 to 7.5 with n = 8 also spans 1.0, and 7.75 is 0.75
    // of the way. Index -1 means that t lies outside the covered stretch.
    const Case cases[] = {
        {{5.3, 5.8, 6.4}, true, 7, 5.5, 0, 0.4},
        {{5.3, 5.8, 6.4}, true, 7, 6.1, 1, 0.5},
        {{5.3, 5.8, 6.4}, true, 7, 6.5, -1, 0},
        {{5.3, 5.8, 6.4}, true, 7, 5.3, 0, 0},
        {{6.5, 0.5}, true, 7, 0.0, 0, 0.5},
        {{3.0, 2.0, 1.0}, false, 4, 2.5, 0, 0.5},
        {{3.0, 2.0, 1.0}, false, 4, 1.5, 1, 0.5},
        {{3.0, 2.0, 1.0}, false, 4, 3.5, -1, 0},
        {{5.0, 7.0}, true, 8, 6.0, 0, 0.5},
        {{2.0}, true, 8, 2.0, 0, 0},
        {{6.0, 6.5, 7.5, 0.5, 1.0}, true, 8, 0.25, 2, 0.75},
        {{1.0, 0.5, 7.5, 7.0}, false, 8, 7.75, 1, 0.75},
    };
    for (const Case& c : cases) {
        CCrossPointArray a;
        Fill(a, c.ts, c.ascending);
        int index = 99;
        double fraction = 0;
        a.FindPosition(c.t, c.n, index, fraction);
        EXPECT_EQ(index, c.index) << c.t;
        if (c.index >= 0) {
            EXPECT_NEAR(fraction, c.fraction, 1e-12) << c.t;
        }
        // The linear scan is compared only for arrays with at least one gap, so the
        // single-position case goes through FindPosition alone.
        if (c.ts.size() > 1) {
            int slowIndex = 99;
            double slowFraction = 0;
            a.FindPositionSlow(c.t, c.n, slowIndex, slowFraction);
            EXPECT_EQ(slowIndex, c.index) << c.t;
            if (c.index >= 0) {
                EXPECT_NEAR(slowFraction, c.fraction, 1e-12) << c.t;
            }
        }
    }
    // An empty array reports index -1 and leaves the caller's fraction as it was, hence the odd
    // starting value of 0.3.
    CCrossPointArray empty;
    int index = 5;
    double fraction = 0.3;
    empty.FindPosition(1, 4, index, fraction);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(fraction, 0.3);
}

TEST(CrossPointArray, BinarySearchAgreesWithTheLinearScan)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 200; ++round) {
        const int n = 3 + int(rng() % 20);
        const int count = 2 + int(rng() % 30);
        const bool ascending = round % 2 == 0;
        // Distinct parameters covering at most one turn, from a random start.
        std::vector<double> ts;
        double t = unit(rng) * n;
        // Each move is 0.2 to 1 times this step, so the positions stay distinct and cover less
        // than 0.9 of a turn. With n = 10 and count = 9 the step is 1, and the eight gaps span at
        // most 8 of the 10.
        const double step = (n * 0.9) / count;
        for (int i = 0; i < count; ++i) {
            ts.push_back(t);
            t += (ascending ? 1 : -1) * step * (0.2 + 0.8 * unit(rng));
            t = t >= n ? t - n : t < 0 ? t + n : t;
        }
        CCrossPointArray a;
        Fill(a, ts, ascending);
        for (int q = 0; q < 50; ++q) {
            const double probe = unit(rng) * n;
            int i1 = 99, i2 = 99;
            double f1 = -1, f2 = -1;
            a.FindPositionBSearch(probe, n, i1, f1);
            a.FindPositionSlow(probe, n, i2, f2);
            ASSERT_EQ(i1, i2) << round << " " << probe;
            if (i1 >= 0) {
                ASSERT_NEAR(f1, f2, 1e-9);
            }
        }
    }
}

TEST(CrossPointArray, CalculatedPositionsWrapAndClampTheirIndex)
{
    CCrossPointArray a;
    Fill(a, {3.5, 0.5}, true);
    // From 3.5 up to 0.5 with n = 4 is a gap of 1.0, so half of it lands on 4.0, which wraps to
    // 0.0. At the last index there is no next position and the fraction has no effect; index -3 is
    // clamped and gives the first position, 3.5.
    EXPECT_DOUBLE_EQ(a.GetCalculatedPosition(4, 0, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(a.GetCalculatedPosition(4, 0, 0.25), 3.75);
    EXPECT_DOUBLE_EQ(a.GetCalculatedPosition(4, 1, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(a.GetCalculatedPosition(4, -3, 0.5), 3.5);
    Fill(a, {0.5, 3.5}, false);
    EXPECT_DOUBLE_EQ(a.GetCalculatedPosition(4, 0, 0.5), 0.0);
    EXPECT_TRUE(CCrossPointArray::IsInTRange(3.5, 0.5, 0.2, 4, true));
    EXPECT_FALSE(CCrossPointArray::IsInTRange(3.5, 0.5, 0.2, 4, false));
    EXPECT_FALSE(CCrossPointArray::IsInTRange(0.5, 3.5, 3.8, 4, true));
}

TEST(CrossPointArray, ArcLengthsAndProportions)
{
    CCrossPointArray a;
    const double lengths[] = {10, 20, 40};
    a.SetupSectionLengths(3, lengths);
    // Whole and part sections add up: half of 10, the whole of 20 and a quarter of 40 make 35.
    // When the start is greater than the end the range runs through the wrap, so 2.5 to 0.5 is 20
    // + 5 = 25.
    EXPECT_DOUBLE_EQ(a.GetAreaUnderSpeedGraph(0.5, 2.25), 35);
    EXPECT_DOUBLE_EQ(a.GetAreaUnderSpeedGraph(2.5, 0.5), 25);
    EXPECT_DOUBLE_EQ(a.GetAreaUnderSpeedGraph(1.25, 1.75), 10);
    EXPECT_DOUBLE_EQ(a.GetAreaUnderSpeedGraph(2.5, 2.25), 60); // all the way round but a quarter of section 2

    Fill(a, {0.5, 2.25}, true);
    for (const double p : {0.0, 0.3, 0.5, 1.0}) {
        const double g = a.GetTForProportion(0, p);
        EXPECT_NEAR(a.GetAreaUnderSpeedGraph(0.5, g) / 35, p, 0.0002) << p;
    }
    Fill(a, {2.25, 0.5}, false);
    // The proportion is counted from the first position in the array's own direction. Going 0.2 of
    // the way down from 2.25 therefore leaves 0.8 of the 35 between 0.5 and the result.
    const double g = a.GetTForProportion(0, 0.2);
    EXPECT_NEAR(a.GetAreaUnderSpeedGraph(0.5, g) / 35, 0.8, 0.0002);

    // CleanUp drops the section lengths but keeps the two positions, and without lengths the
    // distance comes out as 0.
    a.CleanUp();
    EXPECT_EQ(a.sectionLengthCount, 0);
    EXPECT_EQ(a.GetAreaUnderSpeedGraph(0.5, 2.25), 0);
    EXPECT_EQ(a.positions.GetCount(), 2);
    a.SetupSectionLengths(0, lengths);
    EXPECT_EQ(a.sectionLengthCount, 0);
}

} // namespace
} // namespace BaseMathFns
