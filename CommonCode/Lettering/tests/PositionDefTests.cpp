/*
 * Tests a position on a closed contour, given by a contour index and a parameter t whose whole
 * part picks the section and whose fraction is the place on it. Section numbers wrap round at the
 * section count, but comparison takes t as it stands, so 0 and 4 differ even on a contour of four
 * sections.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/PositionDef.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BaseMathFns {
namespace {

TEST(PositionDef, SectionsAndParametersWrap)
{
    const struct {
        double t;
        int section;
        double pos;
    } cases[] = {{5.5, 1, 0.5}, {-0.25, 3, 0.75}, {-1, 2, 1}, {0, 0, 0}, {3.75, 3, 0.75}, {8, 0, 0}};
    // -0.25 rounds down to -1, which wraps to section 3 of 4 and leaves 0.75 as the place on it.
    for (const auto& c : cases) {
        const CPositionDef p(0, c.t);
        EXPECT_EQ(p.GetSection(4), c.section) << c.t;
        EXPECT_DOUBLE_EQ(p.GetSectionPos(), c.pos) << c.t;
    }
    EXPECT_EQ(CPositionDef(0, 2.5).GetSection(0), 0);
}

TEST(PositionDef, CorrectToRangeBySteps)
{
    const struct {
        double t, r;
    } cases[] = {{9.5, 1.5}, {-4.5, 3.5}, {4.0, 0.0}, {2.0, 2.0}};
    for (const auto& c : cases) {
        CPositionDef p(0, c.t);
        p.CorrectToRange(4);
        EXPECT_DOUBLE_EQ(p.t, c.r) << c.t;
    }
    // A range of 0, or an infinite t, gives steps that could never reach the range, so the value
    // must stay as it is.
    CPositionDef p(0, 7.5);
    p.CorrectToRange(0);
    EXPECT_EQ(p.t, 7.5);
    p.t = INFINITY;
    p.CorrectToRange(4);
    EXPECT_EQ(p.t, INFINITY);
}

TEST(PositionDef, AdjacencyAndComparison)
{
    // Sections 0 and 3 of 4 meet where the contour closes, so they count as adjacent.
    EXPECT_TRUE(CPositionDef(0, 0.5).IsOnAdjacentSection(CPositionDef(0, 3.5), 4));
    EXPECT_FALSE(CPositionDef(0, 0.5).IsOnAdjacentSection(CPositionDef(0, 2.5), 4));
    EXPECT_TRUE(CPositionDef(0, 1.5).IsOnAdjacentSection(CPositionDef(0, 1.1), 4));
    EXPECT_FALSE(CPositionDef(0, 1.5).IsOnAdjacentSection(CPositionDef(1, 1.5), 4));
    EXPECT_TRUE(CPositionDef(1, 1.2).IsOnSameSection(CPositionDef(1, 1.9)));
    EXPECT_FALSE(CPositionDef(1, 1.2).IsOnSameSection(CPositionDef(0, 1.9)));
    EXPECT_NE(CPositionDef(0, 1.0), CPositionDef(0, 0.99999999));
    EXPECT_NE(CPositionDef(0, 0.0), CPositionDef(0, 4.0));
    EXPECT_EQ(CPositionDef(2, 1.5), CPositionDef(2, 1.5));
}

TEST(PositionDef, MidPointRunsForwardThroughTheEnd)
{
    CPositionDef a(1, 3.5);
    a.inVector = {1, 2};
    // The end 0.5 lies behind 3.5 and is taken as 4.5; the middle is 4.0, which wraps to 0.
    const CPositionDef m = a.GetMidPoint(CPositionDef(1, 0.5), 4);
    EXPECT_DOUBLE_EQ(m.t, 0.0);
    EXPECT_EQ(m.contourIndex, 1);
    EXPECT_EQ(m.inVector.y, 2);
    EXPECT_DOUBLE_EQ(CPositionDef(0, 0.5).GetMidPoint(CPositionDef(0, 1.5), 4).t, 1.0);
}

} // namespace
} // namespace BaseMathFns
