/*
 * Checks how the properties of two pattern pieces are merged, with extents, end points, steps and
 * feeds worked out by hand. Geometry and Dynamics fill in the records, MergeProperties joins the
 * second piece to the first, and ExpectRepeatRule checks the values for repeating the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Seamio/Containers/SDS_PatternProperties.h"

namespace {
// The needle extent equals the full extent, and the Y range runs from 0 to endY on whichever side
// that lies.
SD_GEOMETRIC_PROPERTIES Geometry(int minX, int maxX, int endX, int endY, int start, int count)
{
    SD_GEOMETRIC_PROPERTIES g;
    g.minX = g.minNeedleX = minX;
    g.maxX = g.maxNeedleX = maxX;
    g.maxY = endY > 0 ? endY : 0;
    g.minY = endY < 0 ? endY : 0;
    g.endX = endX;
    g.endY = endY;
    g.startPosition = start;
    g.stitchCount = count;
    return g;
}

SD_DYNAMIC_PROPERTIES Dynamics(int maxStepX, int maxFeedChange, int firstFeed, int lastFeed)
{
    SD_DYNAMIC_PROPERTIES d;
    d.maxStepX = maxStepX;
    d.maxFeedChange = maxFeedChange;
    d.firstFeed = firstFeed;
    d.lastFeed = lastFeed;
    return d;
}

// If the pattern ends at the X where it began, the repeat adds no sideways step and the feed jumps
// straight from last to first. Otherwise a step of |endX| leads back, and the last and first feeds
// count separately.
void ExpectRepeatRule(const SDS_PatternProperties& p)
{
    SD_GEOMETRIC_PROPERTIES g = p.GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = p.GetDynamicProperties();
    if (g.endX == 0) {
        EXPECT_EQ(d.maxStepXRepeated, d.maxStepX);
        EXPECT_EQ(d.maxFeedChangeRepeated, std::max(std::abs(d.lastFeed - d.firstFeed), d.maxFeedChange));
    } else {
        EXPECT_EQ(d.maxStepXRepeated, std::max(std::abs(g.endX), d.maxStepX));
        EXPECT_EQ(d.maxFeedChangeRepeated,
            std::max({std::abs(d.lastFeed), std::abs(d.firstFeed), d.maxFeedChange}));
    }
}
} // namespace

TEST(PatternProperties, MergingAPieceThatStartsWhereTheNeedleStands)
{
    SDS_PatternProperties p;
    p.SetGeometricProperties(Geometry(0, 2000, 2000, 3000, 1000, 10));
    p.SetDynamicProperties(Dynamics(500, 200, 300, 400));
    // Starts at 1000 + 2000: no connecting step.
    p.MergeProperties(Geometry(-500, 1500, 1500, 1000, 3000, 5), Dynamics(800, 100, -600, 250));
    SD_GEOMETRIC_PROPERTIES g = p.GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = p.GetDynamicProperties();
    EXPECT_EQ(g.stitchCount, 15);
    EXPECT_EQ(g.minX, 0);
    // The second piece is shifted by the first one's end: 2000 + 1500 = 3500. Its left edge lands
    // at 2000 - 500 = 1500, so the minimum stays 0.
    EXPECT_EQ(g.maxX, 3500);
    EXPECT_EQ(g.maxNeedleX, 3500);
    EXPECT_EQ(g.endX, 3500);
    EXPECT_EQ(g.endY, 4000);
    EXPECT_EQ(g.maxY, 4000);
    EXPECT_EQ(g.startPosition, 1000);
    EXPECT_EQ(d.maxFeedChange, 1000); // |400 - (-600)| at the join
    EXPECT_EQ(d.maxStepX, 800);
    EXPECT_EQ(d.firstFeed, 300);
    EXPECT_EQ(d.lastFeed, 250);
    ExpectRepeatRule(p);
}

TEST(PatternProperties, MergingAPieceThatStartsElsewhereAddsAConnectingStep)
{
    SDS_PatternProperties p;
    p.SetGeometricProperties(Geometry(0, 1000, 1000, 0, 0, 4));
    p.SetDynamicProperties(Dynamics(300, 100, 0, 700));
    p.MergeProperties(Geometry(0, 0, -4000, 0, 5000, 2), Dynamics(100, 50, -900, 0));
    SD_GEOMETRIC_PROPERTIES g = p.GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = p.GetDynamicProperties();
    // 4 + 2 stitches and one connecting step.
    EXPECT_EQ(g.stitchCount, 7);
    EXPECT_EQ(d.maxStepX, 4000); // the jump from 1000 to 5000
    // The connecting step separates the feeds 700 and -900, so the larger size counts and not
    // their difference of 1600.
    EXPECT_EQ(d.maxFeedChange, 900);
    // 1000, plus the connecting 4000, minus 4000.
    EXPECT_EQ(g.endX, 1000);
    ExpectRepeatRule(p);
}

TEST(PatternProperties, SideMotionShiftsOnlyTheExtentWithSideMotion)
{
    SDS_PatternProperties p;
    SD_GEOMETRIC_PROPERTIES first = Geometry(0, 100, 100, 0, 0, 1);
    first.endZ = 600;
    p.SetGeometricProperties(first);
    SD_GEOMETRIC_PROPERTIES second = Geometry(-50, 50, 0, 0, 100, 1);
    second.hasSideMotion = 1;
    p.MergeProperties(second, SD_DYNAMIC_PROPERTIES {});
    SD_GEOMETRIC_PROPERTIES g = p.GetGeometricProperties();
    // 100 + 50 + the first piece's endZ of 600. The needle extent below leaves out the 600 and
    // gives 150.
    EXPECT_EQ(g.maxX, 750);
    EXPECT_EQ(g.minX, 0);
    EXPECT_EQ(g.maxNeedleX, 150);
    EXPECT_EQ(g.minNeedleX, 0);
    EXPECT_EQ(g.hasSideMotion, 1);
    EXPECT_EQ(g.endZ, 600);

    SDS_PatternProperties zero;
    // Merging nothing into nothing must not add a connecting step or a stitch.
    zero.MergeProperties(SD_GEOMETRIC_PROPERTIES {}, SD_DYNAMIC_PROPERTIES {});
    EXPECT_EQ(zero.GetGeometricProperties(), SD_GEOMETRIC_PROPERTIES {});
    EXPECT_EQ(zero.GetDynamicProperties(), SD_DYNAMIC_PROPERTIES {});
}
