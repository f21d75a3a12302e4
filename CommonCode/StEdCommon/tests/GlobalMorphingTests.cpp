/*
 * Runs the eight global distortions (pinch, ripple, two skews, spherize, twirl, two waves) on
 * small built designs and compares the resulting stitch positions with fixed numbers. The effect
 * functions change the design in place and may also drop crowded stitches, so point counts are
 * part of what is checked. Where a purger or the density control is tested alone, it works through
 * a GlobalMorphingIterator made over the design, and the outcome is then read from the design
 * itself. Stitches of hidden blocks or beyond drawRange must come through unchanged, while
 * drawRange has to follow the stitches removed.
 */
#include "StEdCommon/Algorithms/GlobalMorphing.h"
#include "StEdCommon/Algorithms/StitchDensityControl.h"

#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

#include <climits>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using Params = CGlobalMorphing::MorphingParameters;
using Range = std::pair<uint32_t, uint32_t>;

// A colour change at (0, 0), then a 5 x 5 grid 50 apart over (0, 0) - (200, 200).
CZudizoRuzodeDesign MorphGrid()
{
    // Gives 26 stitch records: the colour change plus 25 grid stitches in rows from y = 0 down to
    // y = 200. The first grid stitch lies on the colour change, so both must be moved alike.
    DesignBuilder b;
    b.Colour(1, {0, 0});
    for (int y = 0; y <= 200; y += 50)
        for (int x = 0; x <= 200; x += 50)
            b.Stitch(x, y);
    return b.Design();
}

// Takes the 25 expected grid points in MorphGrid's row order and repeats the first one, which
// makes up the 26 positions to compare.
std::vector<PointI> MorphGridAfter(std::vector<PointI> grid)
{
    grid.insert(grid.begin(), grid.front()); // the colour change moves with the first point
    return grid;
}

// The eight types share 11 slots: types 1, 6 and 7 own two neighbouring slots, the others one.
// That shifts the slots of later types, e.g. type 2 is stored in slot 3 and type 7 in slots 9 and
// 10.
TEST(MorphingParameters, DefaultsRangesAndPositionsByType)
{
    Params p;
    // The second slots of types 1, 6 and 7 (indices 2, 8 and 10) start at 1, the rest at 0.
    EXPECT_EQ(std::vector<int32_t>(p.values, p.values + 11), (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1}));
    for (int32_t type = 0; type < 8; ++type)
        p.SetValues(type, 10 + type, 50 + type);
    // A second value given to a one-slot type is dropped: 50, 52, 53, 54 and 55 appear nowhere.
    EXPECT_EQ(std::vector<int32_t>(p.values, p.values + 11),
              (std::vector<int32_t>{10, 11, 51, 12, 13, 14, 15, 16, 56, 17, 57}));
    // Types just outside 0 to 7 must leave every slot as it was.
    const Params before = p;
    p.SetValues(-1, 99, 99);
    p.SetValues(8, 99, 99);
    EXPECT_EQ(std::vector<int32_t>(p.values, p.values + 11), std::vector<int32_t>(before.values, before.values + 11));
    struct Case {
        int32_t type, value, minimum, maximum, second;
    } cases[] = {{0, 10, 0, 100, -7}, {1, 11, -100, 100, 51}, {4, 14, 0, 100, -7}, {5, 15, -100, 100, -7},
                 {7, 17, -100, 100, 57}, {-1, -7, -7, -7, -7}, {8, -7, -7, -7, -7}};
    for (const auto& c : cases) {
        // The outputs start at -7 so that an output GetValues doesn't write can be recognised: the
        // second value for one-slot types, and all four for types -1 and 8.
        int32_t v = -7, lo = -7, hi = -7, s = -7;
        p.GetValues(c.type, v, lo, hi, s);
        EXPECT_EQ((std::vector<int32_t>{v, lo, hi, s}), (std::vector<int32_t>{c.value, c.minimum, c.maximum, c.second}))
            << c.type;
    }
}

// The result is (101 - value) times the larger of the two extents, divided by 100 in whole numbers
// and raised to at least 1. For (50, 30, 270) that is 51 * 270 / 100 = 137, with the remainder cut
// off.
TEST(GlobalMorphing, WavelengthFollowsTheSecondValueAndNeverFallsBelowOne)
{
    EXPECT_EQ(CGlobalMorphing::Wavelength(100, 200, 50), 2.0);
    EXPECT_EQ(CGlobalMorphing::Wavelength(1, 200, 50), 200.0);
    EXPECT_EQ(CGlobalMorphing::Wavelength(50, 30, 270), 137.0);
    // 1 * 5 / 100 gives 0, and a value above 101 gives a negative number; both end at 1, so a
    // caller can divide by the result.
    EXPECT_EQ(CGlobalMorphing::Wavelength(100, 5, 3), 1.0);
    EXPECT_EQ(CGlobalMorphing::Wavelength(100, 0, 0), 1.0);
    EXPECT_EQ(CGlobalMorphing::Wavelength(200, 200, 50), 1.0);
    // 101 - INT32_MIN doesn't fit in 32 bits, so the subtraction has to be done in 64 bits.
    EXPECT_EQ(CGlobalMorphing::Wavelength(INT32_MIN, 200, 50), double((int64_t(101) - INT32_MIN) * 200 / 100));
}

// Strength 0 is not a no-op for these two effects. Pinch pushes the corners out by 2 on both axes
// and the other border points out by 1 across their edge; spherize pulls them in by the same
// amounts. The nine inner points stay.
TEST(GlobalMorphing, StrengthZeroStillPinchesAndSpherizes)
{
    auto pinched = MorphGrid();
    StEdAlgorithms::MorphingPinch(pinched, 0);
    EXPECT_EQ(Positions(pinched),
              MorphGridAfter({{-2, -2}, {50, -1}, {100, -1}, {150, -1}, {202, -2}, {-1, 50}, {50, 50}, {100, 50}, {150, 50},
                         {201, 50}, {-1, 100}, {50, 100}, {100, 100}, {150, 100}, {201, 100}, {-1, 150}, {50, 150},
                         {100, 150}, {150, 150}, {201, 150}, {-2, 202}, {50, 201}, {100, 201}, {150, 201}, {202, 202}}));
    auto spherized = MorphGrid();
    StEdAlgorithms::MorphingSpherize(spherized, 0);
    EXPECT_EQ(Positions(spherized),
              MorphGridAfter({{2, 2}, {50, 1}, {100, 1}, {150, 1}, {198, 2}, {1, 50}, {50, 50}, {100, 50}, {150, 50},
                         {199, 50}, {1, 100}, {50, 100}, {100, 100}, {150, 100}, {199, 100}, {1, 150}, {50, 150},
                         {100, 150}, {150, 150}, {199, 150}, {2, 198}, {50, 199}, {100, 199}, {150, 199}, {198, 198}}));
    EXPECT_TRUE(spherized.canObjectsOutOfDate);
}

// The first stitches of each design also fix its bounds, on which the size of a shift and the
// centre of a turn depend.
TEST(GlobalMorphing, SkewShiftsEdgesAndTwirlTurnsByUpToTwoTurns)
{
    auto d = DesignBuilder().Colour(1, {0, 0}).Stitch(200, 0).Stitch(0, 100).Stitch(200, 100).Design();
    StEdAlgorithms::MorphingSkewHoriz(d, 30);
    // The design is 200 wide: at 30 the y = 0 row moves right by the whole width and the y = 100
    // row left by as much.
    EXPECT_EQ(Positions(d), (std::vector<PointI>{{200, 0}, {400, 0}, {-200, 100}, {0, 100}}));

    auto v = DesignBuilder().Colour(1, {0, 0}).Stitch(200, 0).Stitch(0, 100).Stitch(200, 100).Design();
    StEdAlgorithms::MorphingSkewVert(v, -30);
    // The vertical skew uses the height of 100 instead, and the negative value reverses the
    // direction: the left side goes to lower y, the right side to higher y.
    EXPECT_EQ(Positions(v), (std::vector<PointI>{{0, -100}, {200, 100}, {0, 0}, {200, 200}}));

    // The stitches at (0, 0) and (200, 200) put the centre at (100, 100); only the three points
    // inside are compared. Each keeps its distance to the centre apart from rounding: (100, 130)
    // lands at offset (-30, 4), about 30.3 away instead of 30.
    auto t = DesignBuilder().Colour(1, {0, 0}).Stitch(200, 200).Stitch(110, 100).Stitch(100, 130).Stitch(150, 150)
                 .Design();
    StEdAlgorithms::MorphingTwirl(t, 100);
    const auto p = Positions(t);
    EXPECT_EQ((std::vector<PointI>{p[2], p[3], p[4]}), (std::vector<PointI>{{98, 90}, {70, 104}, {64, 39}}));
}

// All points share one x, so the width is 0, and the single stitch has no height either. A
// position taken relative to such an extent would be a division by zero; both skews have to leave
// the points alone.
TEST(GlobalMorphing, SkewOfALineWithoutWidthLeavesItInPlace)
{
    for (auto skew : {StEdAlgorithms::MorphingSkewHoriz, StEdAlgorithms::MorphingSkewVert}) {
        auto d = DesignBuilder().Colour(1, {50, 0}).Stitch(50, 40).Stitch(50, 100).Design();
        skew(d, 30);
        EXPECT_EQ(Positions(d), (std::vector<PointI>{{50, 0}, {50, 40}, {50, 100}}));
        auto one = DesignBuilder().Colour(1, {7, 7}).Design();
        skew(one, -30);
        EXPECT_EQ(Positions(one), (std::vector<PointI>{{7, 7}}));
    }
}

// Bounds of 5 x 3 would give a wavelength of 0 without the lower limit of 1, and a single stitch
// has no extent at all. The loose bound of 250 only catches coordinates that come from an infinite
// or undefined number.
TEST(GlobalMorphing, TinyAndSingleStitchDesignsRippleAndWaveWithoutUndefinedValues)
{
    auto tiny = DesignBuilder().Colour(1, {0, 0}).Stitch(5, 0).Stitch(5, 3).Stitch(0, 3).Design();
    StEdAlgorithms::MorphingRipple(tiny, 100, 100);
    for (const auto& p : Positions(tiny))
        EXPECT_LE(std::abs(p.x) + std::abs(p.y), 250);
    auto one = DesignBuilder().Colour(1, {3, 4}).Design();
    StEdAlgorithms::MorphingWaveHoriz(one, 50, 50);
    StEdAlgorithms::MorphingWaveVert(one, 50, 50);
    StEdAlgorithms::MorphingRipple(one, 50, 50);
    EXPECT_EQ(Positions(one), (std::vector<PointI>{{3, 4}}));
}

// Of the five points from 100 to 112, three apart, the first three go, and 109 and 112 stay. The
// point (305, 5) is only about 7 from both neighbours, under the limit of 10, but the thread turns
// back there, so it is kept.
TEST(GlobalMorphing, PurgerKeepsTheLastPointOfAStraightCrowdedRunAndTurnsBack)
{
    auto d = DesignBuilder()
                 .Colour(1, {0, 0})
                 .Stitch(100, 0)
                 .Stitch(103, 0)
                 .Stitch(106, 0)
                 .Stitch(109, 0)
                 .Stitch(112, 0)
                 .Stitch(300, 0)
                 .Stitch(305, 5)
                 .Stitch(300, 10)
                 .Stitch(500, 0)
                 .Design();
    GlobalMorphingIterator adapter(d);
    // The return value is the number of stitches removed: 10 records become 7, and drawRange has
    // to end on index 6.
    EXPECT_EQ(CGlobalMorphing::NeedlePointPurger(adapter, 10), 3);
    EXPECT_EQ(Positions(d), (std::vector<PointI>{{0, 0}, {109, 0}, {112, 0}, {300, 0}, {305, 5}, {300, 10}, {500, 0}}));
    EXPECT_EQ(d.drawRange, (Range{0, 6}));
}

// The 40 stitches alternate between (21, 21) and (28, 28). Ten of them remain, which with the
// colour change and the far stitch makes 12 records out of 42.
TEST(GlobalMorphing, CrowdedCellsAreThinnedToTen)
{
    DesignBuilder b;
    b.Colour(1, {0, 0});
    for (int i = 0; i < 40; ++i) // turning back and forth inside one 1 mm cell: the purger keeps them
        b.Stitch(21 + (i % 2) * 7, 21 + (i % 2) * 7);
    b.Stitch(300, 300);
    auto d = b.Design();
    StEdAlgorithms::MorphingTwirl(d, 0);
    // The density is counted afresh on the finished design, so the limit is checked on the outcome
    // and not on the effect's own counting.
    GlobalMorphingIterator adapter(d);
    CStitchDensityControl density(&adapter);
    density.CalculateDensity();
    density.SetupDensityStats();
    EXPECT_EQ(density.GetMaxDensity(), 10u);
    EXPECT_EQ(Sub(d).stitches.size(), 12u);
}

// Blocks: 0 shown (crowded), 1 hidden (crowded), 2 shown, 3 outside the draw range (crowded).
CZudizoRuzodeDesign MorphFourBlocks()
{
    // The blocks start at indices 0, 31, 62 and 73, since each colour change takes an index of its
    // own; block 2 ends at 72.
    DesignBuilder b;
    b.Colour(1, {0, 0});
    for (int i = 0; i < 30; ++i)
        b.Stitch(40 + (i % 3) * 3, 40 + (i % 4));
    b.Colour(2, {100, 100});
    for (int i = 0; i < 30; ++i)
        b.Stitch(100 + (i % 3) * 3, 100 + (i % 4));
    b.Colour(3, {200, 0});
    b.Run(10, 200, 0, 30);
    b.Colour(4, {300, 300});
    for (int i = 0; i < 30; ++i)
        b.Stitch(300 + (i % 3) * 3, 300 + (i % 4));
    auto d = b.Design();
    d.colourVisibility = {true, false, true, true};
    d.drawRange = {0, 72}; // ends with block 2
    return d;
}

// Block 0 may shrink, so the later blocks are found by searching or by counting from the end, not
// by their original index.
TEST(GlobalMorphing, HiddenStitchesAndThoseBeyondTheRangeStayAfterEveryEffect)
{
    using Effect = std::function<void(CZudizoRuzodeDesign&)>;
    const Effect effects[] = {
        [](auto& d) { StEdAlgorithms::MorphingPinch(d, 50); },
        [](auto& d) { StEdAlgorithms::MorphingRipple(d, 20, 50); },
        [](auto& d) { StEdAlgorithms::MorphingSkewHoriz(d, 10); },
        [](auto& d) { StEdAlgorithms::MorphingSkewVert(d, 10); },
        [](auto& d) { StEdAlgorithms::MorphingSpherize(d, 50); },
        [](auto& d) { StEdAlgorithms::MorphingTwirl(d, 50); },
        [](auto& d) { StEdAlgorithms::MorphingWaveHoriz(d, 20, 50); },
        [](auto& d) { StEdAlgorithms::MorphingWaveVert(d, 20, 50); },
    };
    const auto original = MorphFourBlocks();
    const auto& o = Sub(original).stitches;
    // Copies of block 1 (31 to 61) and block 3 (73 to the end), 31 records each, taken before the
    // effect.
    const std::vector<CEmbStitch> hidden(o.begin() + 31, o.begin() + 62), last(o.begin() + 73, o.end());
    int n = 0;
    for (const auto& effect : effects) {
        auto d = MorphFourBlocks();
        effect(d);
        const auto& s = Sub(d).stitches;
        // The two protected blocks alone hold 62 records. Stopping here keeps the subtraction
        // below from wrapping round and the indices in range.
        ASSERT_GE(s.size(), 62u) << n;
        const size_t lastStart = s.size() - last.size();
        for (size_t i = 0; i < last.size(); ++i)
            EXPECT_EQ(s[lastStart + i].pt, last[i].pt) << n;
        EXPECT_LT(d.drawRange.second, lastStart) << n;
        // The hidden block follows block 0, which may have lost points.
        size_t hiddenStart = 0;
        // Index 0 is a colour change too, so the search accepts only a later one, which is the
        // start of the hidden block.
        while (hiddenStart < s.size() && !(s[hiddenStart].stitchType == EmbStitchType::ColourChange && hiddenStart > 0))
            ++hiddenStart;
        ASSERT_LT(hiddenStart + hidden.size(), s.size()) << n;
        for (size_t i = 0; i < hidden.size(); ++i)
            EXPECT_EQ(s[hiddenStart + i].pt, hidden[i].pt) << n;
        EXPECT_EQ(Sub(d).threads.size(), 4u);
        ++n;
    }
}

// Runs each effect with the ends of its range and of int32_t on degenerate designs. The one-value
// effects are held to a coordinate bound; for the two-value effects it is enough that the calls
// return.
TEST(GlobalMorphing, ExtremeValuesTypesAndDesignsChangeNothingUnsound)
{
    const int32_t values[] = {-100, 100, INT32_MIN, INT32_MAX};
    using Morph1 = void (*)(CZudizoRuzodeDesign&, int32_t);
    using Morph2 = void (*)(CZudizoRuzodeDesign&, int32_t, int32_t);
    const Morph1 one[] = {StEdAlgorithms::MorphingPinch, StEdAlgorithms::MorphingSkewHoriz,
                          StEdAlgorithms::MorphingSkewVert, StEdAlgorithms::MorphingSpherize,
                          StEdAlgorithms::MorphingTwirl};
    const Morph2 two[] = {StEdAlgorithms::MorphingRipple, StEdAlgorithms::MorphingWaveHoriz,
                          StEdAlgorithms::MorphingWaveVert};
    // Builds new designs for each use, because the effects change them in place. The order
    // matters: the hidden design must stay at index 4, where it is fetched again below.
    auto designs = [] {
        std::vector<CZudizoRuzodeDesign> out;
        out.push_back(DesignBuilder().Design());
        out.push_back(DesignBuilder().Colour(1, {5, 5}).Design());
        out.push_back(DesignBuilder().Colour(1, {5, 5}).Stitch(5, 5).Stitch(5, 5).Stitch(5, 5).Design());
        // Corners at plus and minus 2^29 make both extents 2^30, so products of an extent and a
        // value overflow 32 bits.
        out.push_back(DesignBuilder()
                          .Colour(1, {-(1 << 29), -(1 << 29)})
                          .Stitch(1 << 29, 1 << 29)
                          .Stitch(-(1 << 29), 1 << 29)
                          .Design());
        auto hidden = DesignBuilder().Colour(1, {0, 0}).Run(5, 0, 0).Design();
        hidden.colourVisibility.assign(1, false);
        out.push_back(std::move(hidden));
        out.push_back(CZudizoRuzodeDesign());
        return out;
    };
    for (int32_t v : values) {
        for (auto m : one)
            for (auto& d : designs()) {
                m(d, v);
                if (!d.subDesign)
                    continue;
                // Widened before std::abs, since the absolute value of INT32_MIN doesn't exist in
                // 32 bits.
                for (const auto& p : Positions(d))
                    EXPECT_LE(std::abs(int64_t(p.x)), int64_t(1) << 30);
            }
        for (auto m : two)
            for (int32_t second : values)
                for (auto& d : designs())
                    m(d, v, second);
    }
    // With its only block hidden, the design must keep all its positions even at full twirl.
    auto hidden = std::move(designs()[4]);
    StEdAlgorithms::MorphingTwirl(hidden, 100);
    EXPECT_EQ(Positions(hidden), Positions(designs()[4]));

    for (int32_t type : {-1, 8}) {
        auto d = DesignBuilder().Colour(1, {0, 0}).Stitch(100, 0).Stitch(103, 0).Stitch(200, 0).Design();
        Params p;
        CGlobalMorphing morphing(&p);
        morphing.SetEffectType(type);
        GlobalMorphingIterator adapter(d);
        morphing.ApplyEffect(adapter);
        // Only the purgers ran: the crowded point went.
        EXPECT_EQ(Positions(d), (std::vector<PointI>{{0, 0}, {103, 0}, {200, 0}})) << type;
    }
}

} // namespace
} // namespace QorSoftware::StEdTests
