/*
 * Checks that assigning from a stitch reader replaces what the list held and sets its counter to
 * the number of stitches copied, and that the flag decides whether the reader is handed back or
 * released.
 */
#include "StitchList/AbsStitchList.h"

#include <gtest/gtest.h>

using namespace QorSoftware;

TEST(AbsStitchList, AssignCopiesEveryStitchAndCountsThem)
{
    CSimpleDesign d;
    ColourData c;
    d.AddColourStitch(c, {1, 2}, true);
    CAbsStitch s;
    s.position = {3, 4};
    s.command = 1;
    d.AddStitch(s);
    CAbsStitchList list;
    EXPECT_EQ(list.m_counter, CAbsStitchList::kCounterLimit);
    // This stitch must be gone after Assign: the size of 2 below counts the design's stitches
    // alone.
    list.push_back(CAbsStitch{});
    // Kept: the reader comes back and still works.
    IIterator<CAbsStitch>* reader = list.Assign(d.GetStitchReader().release(), false);
    ASSERT_NE(reader, nullptr);
    reader->First();
    EXPECT_FALSE(reader->IsDone());
    reader->Release();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.m_counter, 2u);
    EXPECT_EQ(list.front().command, 2);
    EXPECT_EQ(list.back().position, (PointI{3, 4}));
    // Released: null comes back; an empty design empties the list.
    CSimpleDesign empty;
    EXPECT_EQ(list.Assign(empty.GetStitchReader().release(), true), nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.m_counter, 0u);
}
