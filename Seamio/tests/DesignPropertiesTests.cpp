// The summary record of a design: a zero start, merging and moving the outline.
#include <gtest/gtest.h>

#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/Services/AffineTransform.h"

namespace {
// Checks how a design's summary record starts, merges and turns. Each test fills records through
// this helper, which copies a fresh wrapper's zero record and lays one rectangle into both windows
// and the outline corners, so a test then sets just the fields it cares about. SetProperties or
// MergeProperties takes the record in, ApplyTransform moves it, and the outcome is read back
// through GetProperties. The expected values differ field by field, because a merge adds some
// fields, unites or maximises others and keeps one side of the rest.
SD_DESIGN_PROPERTIES record(Rect_T<int> window, unsigned int flags = 0)
{
    // Copied by value, because the wrapper is a temporary that is gone after this statement.
    SD_DESIGN_PROPERTIES p = SDE_DesignProperties().GetProperties();
    p.flags = flags;
    p.BoundaryWindow = window;
    p.StaticWindow = window;
    // The corners run round the rectangle from (x1, y1) to (x1, y2), (x2, y2) and (x2, y1). The
    // merge test expects the united outline in the same order.
    p.boundary.corner[0] = Coordinate_T<int>(window.x1, window.y1);
    p.boundary.corner[1] = Coordinate_T<int>(window.x1, window.y2);
    p.boundary.corner[2] = Coordinate_T<int>(window.x2, window.y2);
    p.boundary.corner[3] = Coordinate_T<int>(window.x2, window.y1);
    return p;
}
} // namespace

TEST(DesignProperties, StartsAtZero)
{
    SDE_DesignProperties properties;
    SD_DESIGN_PROPERTIES const& p = properties.GetProperties();
    const unsigned int counters[] = {p.flags, p.NumberOfStitches, p.NumberOfStitchesInBasting, p.NumberOfColourBlocks,
                                     p.NumberOfComposites, p.NumberOfNormals, p.NumberOfTexts, p.NumberOfPatterns,
                                     p.NumberOfPatternsButtonHole, p.NumberOfPatternsSequence, p.TheoreticalThreadLength};
    for (unsigned int c : counters) EXPECT_EQ(c, 0u);
    EXPECT_EQ(p.MaxTreeDepth, 0);
    for (auto const& c : p.boundary.corner) EXPECT_EQ(c, Coordinate_T<int>(0, 0));
    for (Rect_T<int> const& w : {p.BoundaryWindow, p.StaticWindow})
        EXPECT_TRUE(w.x1 == 0 && w.x2 == 0 && w.y1 == 0 && w.y2 == 0);
    EXPECT_EQ(SizeOf(p), Coordinate_T<int>(0, 0));
    EXPECT_EQ(StartPositionOf(p), Coordinate_T<int>(0, 0));
    EXPECT_EQ(EndPositionOf(p), Coordinate_T<int>(0, 0));
}

TEST(DesignProperties, MergedFlagsKeepOnlyAValidStaticWindowBothHad)
{
    // Bit 0 survives when both sides have it, and the other bits are dropped: 0x7 with 0x5 gives 1
    // although bit 2 is shared as well, and 0x6 with 0x6 gives 0.
    struct Case {
        unsigned int mine, other, merged;
    } const cases[] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0x7, 0x5, 1}, {0x6, 0x6, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 1}};
    for (Case const& c : cases) {
        SDE_DesignProperties properties;
        properties.SetFlags(c.mine);
        properties.MergeProperties(record(Rect_T<int>(), c.other));
        // A value that no case expects, so a GetFlags that wrote nothing would fail here.
        unsigned int flags = 99;
        properties.GetFlags(flags);
        EXPECT_EQ(flags, c.merged) << c.mine << " with " << c.other;
    }
}

TEST(DesignProperties, MergeUnitesWindowsSumsCountsAndTakesTheOtherEnd)
{
    SDE_DesignProperties properties;
    SD_DESIGN_PROPERTIES mine = record(Rect_T<int>(0, 0, 10, 20));
    mine.NumberOfStitches = 10;
    mine.NumberOfColourBlocks = 2;
    // The largest 32-bit value: adding the other record's 2 gives 1, so the sum is neither clamped
    // nor refused.
    mine.TheoreticalThreadLength = 0xFFFFFFFF;
    mine.MaxTreeDepth = 3;
    SizeOf(mine) = Coordinate_T<int>(10, 20);
    StartPositionOf(mine) = Coordinate_T<int>(1, 2);
    EndPositionOf(mine) = Coordinate_T<int>(3, 4);
    properties.SetProperties(mine);

    // Overlaps the first window without containing it, so both sides decide edges of the union: x1
    // = -5 and y2 = 30 come from here, y1 = 0 and x2 = 10 from the first.
    SD_DESIGN_PROPERTIES other = record(Rect_T<int>(-5, 5, 8, 30));
    other.NumberOfStitches = 20;
    other.NumberOfStitchesInBasting = 4;
    other.NumberOfColourBlocks = 3;
    other.TheoreticalThreadLength = 2;
    other.MaxTreeDepth = 1;
    // The size is merged as the larger value per axis, not taken from the united window: (10, 20)
    // with (13, 5) gives (13, 20), while the window becomes 15 by 30.
    SizeOf(other) = Coordinate_T<int>(13, 5);
    StartPositionOf(other) = Coordinate_T<int>(7, 7);
    EndPositionOf(other) = Coordinate_T<int>(9, 9);
    properties.MergeProperties(other);

    SD_DESIGN_PROPERTIES const& p = properties.GetProperties();
    EXPECT_EQ(p.NumberOfStitches, 30u);
    EXPECT_EQ(p.NumberOfStitchesInBasting, 4u);
    EXPECT_EQ(p.NumberOfColourBlocks, 5u);
    EXPECT_EQ(p.TheoreticalThreadLength, 1u); // wraps
    EXPECT_EQ(p.MaxTreeDepth, 3);
    for (Rect_T<int> const& w : {p.BoundaryWindow, p.StaticWindow}) {
        EXPECT_EQ(w.x1, -5);
        EXPECT_EQ(w.y1, 0);
        EXPECT_EQ(w.x2, 10);
        EXPECT_EQ(w.y2, 30);
    }
    EXPECT_EQ(p.boundary.corner[0], Coordinate_T<int>(-5, 0));
    EXPECT_EQ(p.boundary.corner[1], Coordinate_T<int>(-5, 30));
    EXPECT_EQ(p.boundary.corner[2], Coordinate_T<int>(10, 30));
    EXPECT_EQ(p.boundary.corner[3], Coordinate_T<int>(10, 0));
    EXPECT_EQ(SizeOf(p), Coordinate_T<int>(13, 20));
    EXPECT_EQ(StartPositionOf(p), Coordinate_T<int>(1, 2));
    EXPECT_EQ(EndPositionOf(p), Coordinate_T<int>(9, 9));
}

TEST(DesignProperties, QuarterTurnSwapsTheOutlineWindowAndLeavesTheRest)
{
    SDE_DesignProperties properties;
    SD_DESIGN_PROPERTIES p = record(Rect_T<int>(0, 0, 10, 20));
    SizeOf(p) = Coordinate_T<int>(10, 20);
    // Differs from the outline on purpose, so a turn that touched the static window as well would
    // show.
    p.StaticWindow = Rect_T<int>(1, 2, 3, 4);
    properties.SetProperties(p);
    AffineTransform turn;
    turn.Rotate(90);
    properties.ApplyTransform(turn);

    SD_DESIGN_PROPERTIES const& r = properties.GetProperties();
    // Just the extents are compared, 10 by 20 becoming 20 by 10. Where the turned window lies is
    // left open.
    EXPECT_EQ(r.BoundaryWindow.x2 - r.BoundaryWindow.x1, 20);
    EXPECT_EQ(r.BoundaryWindow.y2 - r.BoundaryWindow.y1, 10);
    EXPECT_EQ(SizeOf(r), Coordinate_T<int>(10, 20));
    EXPECT_EQ(r.StaticWindow.x1, 1);
    EXPECT_EQ(r.StaticWindow.y1, 2);
    EXPECT_EQ(r.StaticWindow.x2, 3);
    EXPECT_EQ(r.StaticWindow.y2, 4);
}
