// Selecting, stepping through and looking up the recognised objects of a design.
#include "StEdCommon/Object/ObjectEditing.h"
#include "StEdCommon/Object/RecognisedObjects.h"
#include "StEdCommon/tests/StEdTestObjects.h"

#include <gtest/gtest.h>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// Reads the flags directly, not through IsObjectSelected, so the check doesn't lean on the
// functions being tested. The indices come out in ascending order.
std::vector<size_t> SelectedObjects(const CZudizoRuzodeDesign& d)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < d.canObjects.size(); ++i)
        if (d.canObjects[i].selected)
            out.push_back(i);
    return out;
}

// The design has 600 stitches but the last object ends at 520, which leaves stitches at the end
// that belong to no object.
CZudizoRuzodeDesign FiveObjects()
{
    return DesignWithObjects(600, {{0, 99}, {100, 180}, {181, 300}, {301, 399}, {400, 520}});
}

TEST(RecognisedObjects, SteppingMovesASingleSelectionAndStopsAtTheEnds)
{
    struct Case {
        std::vector<size_t> selected;
        bool next;
        bool moved;
        std::vector<size_t> after;
    };
    // Stepping back starts from the first selected object and stepping on from the last: {2, 3}
    // becomes {1} or {4}. A step past either end is refused and keeps the whole selection, as {0,
    // 4} shows.
    const Case cases[] = {
        {{2, 3}, false, true, {1}}, {{2, 3}, true, true, {4}}, {{0}, false, false, {0}},
        {{4}, true, false, {4}},    {{}, true, false, {}},     {{0, 4}, false, false, {0, 4}},
    };
    for (const Case& c : cases) {
        auto d = FiveObjects();
        for (size_t i : c.selected)
            SelectObject(d, int64_t(i), true);
        // Object 2 gets a point path beforehand, to check that moving the selection leaves such
        // paths alone.
        d.canObjects[2].selectedPointPath = "outline.1";
        EXPECT_EQ(c.next ? SelectNextObject(d) : SelectPreviousObject(d), c.moved);
        EXPECT_EQ(SelectedObjects(d), c.after);
        EXPECT_EQ(d.canObjects[2].selectedPointPath, "outline.1");
    }
    // Without sub-design nothing is stepped or selected.
    auto d = FiveObjects();
    SelectObject(d, 2, true);
    // The selected flag of object 2 is still set after this, so the false answer below comes from
    // the missing sub-design, not from the flag.
    d.subDesign.reset();
    EXPECT_FALSE(SelectNextObject(d));
    EXPECT_FALSE(IsObjectSelected(d, 2));
    SelectObject(d, 3, true);
    // The flag is read directly because IsObjectSelected would answer false here even if the flag
    // had been set.
    EXPECT_FALSE(d.canObjects[3].selected);
}

TEST(RecognisedObjects, IndicesOutsideTheListAreNeverSelected)
{
    auto d = FiveObjects();
    // These are one before the list, one past its end, and a value that would turn into 0 if it
    // were cut to 32 bits and so select the first object.
    for (int64_t index : {int64_t(-1), int64_t(5), int64_t(1) << 32}) {
        SelectObject(d, index, true);
        EXPECT_FALSE(IsObjectSelected(d, index)) << index;
    }
    EXPECT_TRUE(SelectedObjects(d).empty());
    EXPECT_FALSE(AreObjectsSelected(d));
    SelectObject(d, 1, true);
    EXPECT_TRUE(IsObjectSelected(d, 1));
    EXPECT_TRUE(IsExactlyOneObjectSelected(d));
    SelectObject(d, 4, true);
    EXPECT_FALSE(IsExactlyOneObjectSelected(d));
    ClearSelectedObjects(d);
    EXPECT_FALSE(AreObjectsSelected(d));
}

TEST(RecognisedObjects, ObjectOfAStitchEndsBeforeItsEndStitch)
{
    const auto d = FiveObjects();
    // The end stitch is exclusive: object 1 spans 100 to 180, so stitch 179 gives 1 and stitch 180
    // gives -1. The last value would become stitch 0, and so object 0, if it were cut to 32 bits.
    const std::pair<int64_t, int32_t> cases[] = {{0, 0},   {99, -1},  {100, 1},  {179, 1}, {180, -1},
                                                 {400, 4}, {520, -1}, {599, -1}, {-1, -1}, {int64_t(1) << 32, -1}};
    for (const auto& [stitch, object] : cases)
        EXPECT_EQ(CanObjectIndexOfStitch(d, stitch), object) << stitch;
}

TEST(RecognisedObjects, SelectedTypesAreEffectiveAndListedOnce)
{
    // Objects 0, 1, 3 and 5 are fills, 2 is a speciality fill and 4 is a line. The line stays
    // unselected at first.
    auto d = DesignWithObjects(100, {{0, 9}, {10, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59}},
                               {Fill(SquarePoints(0, 0, 50)), Fill(SquarePoints(0, 0, 50)),
                                Speciality(SquarePoints(0, 0, 50), 1), Fill(SquarePoints(0, 0, 50)),
                                Line({{0, 0}, {10, 0}}), Fill(SquarePoints(100, 100, 40))});
    for (int i : {0, 1, 2, 3, 5})
        SelectObject(d, i, true);
    // The list starts with an unrelated entry to show that the call replaces old contents and
    // doesn't append to them.
    std::vector<ObjectTypes> types{ObjectTypes::Group};
    GetSelectedObjectTypes(d, types);
    EXPECT_EQ(types, (std::vector<ObjectTypes>{ObjectTypes::FillStitch, ObjectTypes::SpecialityFill1}));
    EXPECT_TRUE(CanSelectedObjectsBeAligned(d));

    // The last selected of the type, as a private copy.
    const auto copy = GetSelectedObjectOfType(d, ObjectTypes::FillStitch);
    ASSERT_TRUE(copy);
    // Object 5 is the last selected fill. The pointers must differ, since a caller that edits the
    // copy would otherwise change the design's own object.
    EXPECT_NE(copy, d.canObjects[5].object);
    EXPECT_EQ(static_cast<ShapeListObjects::SFillStitch&>(*copy).tileBitmapPoint,
              static_cast<ShapeListObjects::SFillStitch&>(*d.canObjects[5].object).tileBitmapPoint);
    EXPECT_FALSE(GetSelectedObjectOfType(d, ObjectTypes::RunningStitch));
    ClearSelectedObjects(d);
    SelectObject(d, 0, true);
    // One line beside a fill is enough to rule alignment out, while the fills with a speciality
    // fill were accepted above.
    SelectObject(d, 4, true);
    EXPECT_FALSE(CanSelectedObjectsBeAligned(d));
}

TEST(RecognisedObjects, NearestPointMarksTheLaterObjectOnATie)
{
    // Both lines have a point 3 units from the click at (50, 0).
    auto d = DesignWithObjects(100, {{0, 9}, {10, 19}, {20, 29}},
                               {Line({{0, 0}, {47, 0}}), Line({{53, 0}, {90, 0}}), Line({{51, 0}, {60, 0}})});
    SelectObject(d, 0, true);
    SelectObject(d, 1, true);
    d.canObjects[2].selectedPointPath = "outline.0";
    // Objects 0 and 1 offer (47, 0) and (53, 0), both 3 units away, and the later one wins. Object
    // 2 has a point only 1 unit away but isn't selected, so it is passed over and loses its old
    // path.
    const auto copy = GetNearestSelectedObjectToPoint(d, {50, 0}, 2.0f);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, d.canObjects[1].object);
    EXPECT_EQ(d.canObjects[1].selectedPointPath, "outline.0");
    EXPECT_TRUE(d.canObjects[0].selectedPointPath.empty());
    EXPECT_TRUE(d.canObjects[2].selectedPointPath.empty());
    // The edited object is the first with a path.
    const auto edited = GetObjectBeingEdited(d);
    ASSERT_TRUE(edited);
    EXPECT_EQ(*edited->GetFirstPoint(nullptr), (PointI{53, 0}));

    // Nothing selected, or objects without points or without object: none.
    ClearSelectedObjects(d);
    EXPECT_FALSE(GetNearestSelectedObjectToPoint(d, {50, 0}, 1.0f));
    // The first object has a shape without points and the second will have no shape at all. Both
    // are selected, so it is the lack of points that leaves no result.
    auto empty = DesignWithObjects(10, {{0, 4}, {5, 9}}, {std::make_shared<ShapeListObjects::SRunningStitch>()});
    empty.canObjects[1].object.reset();
    SelectObject(empty, 0, true);
    SelectObject(empty, 1, true);
    EXPECT_FALSE(GetNearestSelectedObjectToPoint(empty, {0, 0}, 0.0f));
    EXPECT_FALSE(GetObjectBeingEdited(empty));
}

TEST(RecognisedObjects, DrawnLineVotesForTheNearestMultiWaveFill)
{
    auto d = DesignWithObjects(
        100, {{0, 9}, {10, 19}, {20, 29}},
        {Vadad(SquarePoints(0, 0, 100)), Fill(SquarePoints(0, 0, 100)), Vadad(SquarePoints(1000, 0, 100))});
    EXPECT_FALSE(AreVadadAderObjectsSelected(d));
    // Three points lie by the first square and two by the one at x 1000, so the vote goes 3 to 2
    // to object 0. The plain fill on the same square as object 0 is no candidate.
    const std::vector<PointI> line{{10, 10}, {20, 20}, {30, 30}, {990, 10}, {980, 20}};
    // With nothing selected there is no result, and no object may be given a point path either.
    EXPECT_FALSE(GetNearestSelectedVadadAderObjectToLine(d, line));
    for (const auto& o : d.canObjects)
        EXPECT_TRUE(o.selectedPointPath.empty());

    for (int i : {0, 1, 2})
        SelectObject(d, i, true);
    EXPECT_TRUE(AreVadadAderObjectsSelected(d));
    const auto chosen = GetNearestSelectedVadadAderObjectToLine(d, line);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->ObjectName(), ObjectTypes::VadadAderFill);
    EXPECT_EQ(d.canObjects[0].selectedPointPath, "vadadader.0");
    EXPECT_TRUE(d.canObjects[2].selectedPointPath.empty());

    // The nearest outline point to a point, by its index in the outline.
    EXPECT_TRUE(GetNearestSelectedVadadAderObjectToPoint(d, {1098, 97}));
    // Choosing another object also clears the path left by the earlier choice, so only one object
    // counts as being edited.
    EXPECT_TRUE(d.canObjects[0].selectedPointPath.empty());
    EXPECT_EQ(d.canObjects[2].selectedPointPath, "vadadader.2");
}

TEST(RecognisedObjects, GuideLinesAreFoundOnlyWhereAFillHasThem)
{
    auto d = DesignWithObjects(100, {{0, 9}, {10, 19}}, {Vadad(SquarePoints(0, 0, 100)), Line({{0, 0}, {10, 0}})});
    SelectObject(d, 0, true);
    SelectObject(d, 1, true);
    EXPECT_FALSE(AreVadadAderObjectsWithLinesSelected(d));
    // The line is inserted through the object pointer, so the selected objects are made private
    // first; a design sharing them would otherwise change too.
    CloneSelectedObjects(d);
    ASSERT_TRUE(InsertVadadAderObjectLine(d.canObjects[0].object, {{10, 10}, {50, 60}, {90, 90}}, Corners(3)));
    EXPECT_TRUE(AreVadadAderObjectsWithLinesSelected(d));
    // The fill keeps its guide line but is no longer selected, and the line object still selected
    // has none.
    SelectObject(d, 0, false);
    EXPECT_FALSE(AreVadadAderObjectsWithLinesSelected(d));
}

TEST(RecognisedObjects, ShowingOnlyTheSelectionSpansFirstToLastSelected)
{
    auto d = DesignWithObjects(600, {{0, 99}, {100, 180}, {181, 300}, {301, 350}, {351, 399}, {400, 520}});
    d.drawRange = {5, 590};
    d.colourVisibility = {false};
    ShowOnlySelectedObjects(d);
    // With nothing selected the draw range is kept, not emptied.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{5, 590}));
    SelectObject(d, 1, true);
    SelectObject(d, 5, true);
    ShowOnlySelectedObjects(d);
    // The range runs from the start of object 1 to the end of object 5, so the unselected objects
    // between them are drawn as well.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{100, 520}));
    EXPECT_EQ(d.colourVisibility, std::deque<bool>{false});
    // A stale record never draws past the stitches.
    d.canObjects[5].endStitch = 5000;
    ShowOnlySelectedObjects(d);
    // The end is cut from 5000 to 599, the last index of 600 stitches.
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{100, 599}));
}

TEST(RecognisedObjects, PrivateCopiesLeaveSharedObjectsAlone)
{
    auto d = DesignWithObjects(100, {{0, 9}, {10, 19}});
    // These pointers keep the original objects alive, so comparing addresses later can't be fooled
    // by a new object placed at a freed address.
    const auto shared0 = d.canObjects[0].object, shared1 = d.canObjects[1].object;
    auto clone = d.Clone();
    SelectObject(d, 1, true);
    CloneSelectedObjects(d);
    EXPECT_EQ(d.canObjects[0].object, shared0);
    EXPECT_NE(d.canObjects[1].object, shared1);
    // Cloning a design shares its objects, and making one private in the source swaps only the
    // source's pointer.
    EXPECT_EQ(clone->canObjects[1].object, shared1);
}

} // namespace
} // namespace QorSoftware::StEdTests
