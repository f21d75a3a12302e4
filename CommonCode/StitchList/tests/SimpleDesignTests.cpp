/*
 * Exercises the in-memory design: its stitch and colour lists, the readers that walk it in both
 * directions, and its behaviour when empty or out of range. A last test covers joining notes and
 * settings into one text. The designs are filled through the same calls that production code uses,
 * so the tests also fix how those calls keep the two lists in step.
 */
#include "StitchList/NotesAndSettings.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware;

namespace {
// Puts y at minus x, so one number fixes both coordinates and a mix-up of the axes shows.
CAbsStitch At(int x, uint8_t command = 0)
{
    CAbsStitch s;
    s.position = PointI{x, -x};
    s.command = command;
    return s;
}
} // namespace

TEST(SimpleDesign, NewDesignIsEmptyWithInvertedRectangle)
{
    const CSimpleDesign d;
    EXPECT_EQ(d.GetStitchCount(), 0u);
    EXPECT_EQ(d.GetColourCount(), 0u);
    EXPECT_EQ(d.GetDesignNotes(), L"");
    EXPECT_EQ(d.GetDesignRectangle(), (RectI{536870911, 536870911, -1073741824, -1073741824}));
    EXPECT_THROW(d.GetColour(0), CSimpleDesign::BadAccess);
}

TEST(SimpleDesign, DefaultColourRecord)
{
    const ColourData c;
    EXPECT_EQ(c.colourCount, 1u);
    EXPECT_EQ(c.materialType, 8u);
    EXPECT_EQ(c.weightIndex, 5u);
    EXPECT_EQ(c.lengths[0], 1u);
    EXPECT_EQ(c.lengths[1], 0u);
    EXPECT_EQ(c.colours[0], 0u);
    EXPECT_EQ(c.manufacturer[0], 0);
}

TEST(SimpleDesign, ColourStitchesKeepColourListInStep)
{
    CSimpleDesign d;
    ColourData red;
    red.colours[0] = 0xFF;
    d.AddColourStitch(red, PointI{1, 2}, true);
    d.AddStitch(At(5));
    d.AddColourStitch(ColourData(), PointI{3, 4}, false);
    ASSERT_EQ(d.GetStitchCount(), 3u);
    auto reader = d.GetStitchReader();
    const CAbsStitch first = reader->GetCurrentItem();
    EXPECT_EQ(first.command, 2);
    EXPECT_EQ(first.markFlag, 1);
    EXPECT_EQ(first.visible, 1);
    EXPECT_EQ(d.GetColour(0).colours[0], 0xFFu);
    // From (1, 2), (5, -5) and (3, 4): the smallest x and y come first, then the largest.
    EXPECT_EQ(d.GetDesignRectangle(), (RectI{1, -5, 5, 4}));

    // The last stitch is a colour change, so its record goes with it and one of the two remains.
    d.PopLastStitch();
    EXPECT_EQ(d.GetColourCount(), 1u);
    d.PopLastStitch(); // a normal stitch leaves the colours alone
    EXPECT_EQ(d.GetColourCount(), 1u);
    d.PopLastStitch();
    EXPECT_EQ(d.GetColourCount(), 0u);
    try {
        d.PopLastStitch();
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot pop - stitches = {}");
    }

    d.AddColourStitch(red, PointI{}, false);
    d.SetColour(5, ColourData()); // out of range: ignored
    EXPECT_EQ(d.GetColour(0).colours[0], 0xFFu);
    EXPECT_THROW(d.GetColour(3), std::out_of_range);
}

TEST(SimpleDesign, ReadersForwardReverseAndConst)
{
    CSimpleDesign d;
    for (int x = 0; x < 3; ++x)
        d.AddStitch(At(x));
    std::vector<int> xs;
    for (auto r = d.GetReverseStitchReader(); !r->IsDone(); r->Next())
        xs.push_back(r->GetCurrentItem().position.x);
    EXPECT_EQ(xs, (std::vector<int>{2, 1, 0}));

    // A reader writes through to the design, so a second reader sees the new command.
    auto r = d.GetStitchReader();
    r->SetCurrentItem(At(9, 4));
    EXPECT_EQ(d.GetStitchReader()->GetCurrentItem().command, 4);
    while (!r->IsDone())
        r->Next();
    r->Next();
    EXPECT_TRUE(r->IsDone());
    EXPECT_THROW(r->GetCurrentItem(), IteratorOutOfBounds);
    EXPECT_THROW(r->SetCurrentItem(At(0)), IteratorOutOfBounds);

    const CSimpleDesign& cd = d;
    // The reader stands on a valid stitch here; it refuses because it came from a const design.
    EXPECT_THROW(cd.GetStitchReader()->SetCurrentItem(At(0)), IteratorOutOfBounds);
    EXPECT_TRUE(CSimpleDesign().GetStitchReader()->IsDone());

    auto copy = d.Clone();
    d.AddStitch(At(7));
    EXPECT_EQ(copy->GetStitchCount(), 3u);
}

TEST(NotesAndSettings, CombineKeepsOneMarker)
{
    EXPECT_EQ(CombineNotesAndSettings(L"A", L"B"), L"ASettings:B");
    EXPECT_EQ(CombineNotesAndSettings(L"", L""), L"Settings:");
    // A marker already inside either text has its colon turned into a semicolon, so the one put
    // between them is the sole "Settings:".
    EXPECT_EQ(CombineNotesAndSettings(L"x Settings: y", L"Settings:z"), L"x Settings; ySettings:Settings;z");
}
