/*
 * Checks which entry a click at a point and view scale selects, first through stitches and then
 * through outlines. The helpers build lists of objects with given stitches, make the entries
 * visible and send a click in Replace mode; the tests then compare the returned flag with the
 * selection mask. Tolerances are given in view pixels and divided by the scale, so the same click
 * reaches further in a small view. The later tests call the outline hit test and the segment
 * distance directly, and try scales, coordinates and stitch counts at the extremes.
 */
#include "VodApp/VodListClickSelection.h"

#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"
#include "Qh4/Emb/AppliqueData.h"
#include "VodTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VodTest;
using namespace QorSoftware::VodApp;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;
using Mode = Selection::SelectModeType;

namespace {

// An object whose outline lies far from the click tests and whose stitches are given.
std::unique_ptr<MyObject> ClickStitched(const std::vector<PointI>& stitches)
{
    auto object = std::make_unique<GroupsObject>();
    const auto buffer = object->GetStitchBuffer();
    // The stitches are added through the buffer pointer that the object hands out, and they stay
    // with the object after the local pointer is gone.
    for (const PointI& p : stitches)
        buffer->Add(CEmbStitch(p, EmbStitchType::Stitch, false, true));
    return object;
}

// Takes over the objects and passes each one on to the list by release(). The list is made fully
// visible after the last push, since the range has to cover entries that are already there and
// hidden entries are not tested for hits.
CVodList ClickList(std::vector<std::unique_ptr<MyObject>> objects)
{
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    for (auto& o : objects)
        list.push_back(o.release());
    list.SetAllVisible(true);
    return list;
}

// Each inner vector becomes the stitches of one object, and its position is the entry index that
// the selection masks refer to.
CVodList ClickListOf(const std::vector<std::vector<PointI>>& stitchesPerObject)
{
    std::vector<std::unique_ptr<MyObject>> objects;
    for (const auto& s : stitchesPerObject)
        objects.push_back(ClickStitched(s));
    return ClickList(std::move(objects));
}

bool ClickAt(CVodList& list, float x, float y, float scale, bool stitches = true,
             ETrySelectingGroupMode group = SelectWholeGroup)
{
    return TrySelectingObjectByClickWithEvent(x, y, list, scale, Mode::Replace, stitches, group);
}

} // namespace

TEST(ClickSelection, StitchBoxIsFiveViewPixelsButAtLeastThreeUnits)
{
    struct Case {
        float scale;
        float clickY;
        bool hit;
    };
    // The reach is 5 / scale, but at least 3. Scale 4 gives 1.25, raised to 3, so a click at 3
    // hits and one at 4 misses. Scale 0.4 gives 12.5, where 13 still hits and 14 does not.
    const Case cases[] = {
        {1, 5, true},  {1, 6, false},  {1, -5, true}, {4, 3, true},       {4, 4, false},
        {0.4f, 13, true}, {0.4f, 14, false}, {1, 5.4f, true}, {1, 5.5f, false}, // the click is rounded first
    };
    for (const Case& c : cases) {
        CVodList list = ClickListOf({{{-100, 0}, {100, 0}}});
        EXPECT_EQ(ClickAt(list, 0, c.clickY, c.scale), c.hit) << c.scale << " at " << c.clickY;
        EXPECT_EQ(SelectionMask(list), c.hit ? "s" : ".");
    }
}

TEST(ClickSelection, StitchesAreTestedCellByCell)
{
    struct Case {
        const char* name;
        std::vector<std::vector<PointI>> objects;
        float x, y;
        std::string selected;
    };
    // At scale 1 the box around the click reaches 5 units each way. The line from (0, 10) to (10,
    // 0) runs through its corner (5, 5), while the one from (0, 11) to (11, 0) passes at (5.5,
    // 5.5). In the rows across the whole range, the difference of the two ends does not fit into
    // 32 bits, so the arithmetic has to be wider than the coordinates.
    const std::vector<Case> cases = {
        {"through the box corner", {{{0, 10}, {10, 0}}}, 0, 0, "s"},
        {"just past the corner", {{{0, 11}, {11, 0}}}, 0, 0, "."},
        {"a steep stitch walks along y", {{{6, -40}, {5, 40}}}, 0, 0, "s"},
        {"the later of two overlapping objects", {{{-50, 0}, {50, 0}}, {{-50, 4}, {50, 4}}}, 0, 0, ".s"},
        {"one stitch hit at itself", {{{10, 0}}}, 15, 0, "s"},
        {"one stitch hit one unit to its right", {{{10, 0}}}, 16, 0, "s"},
        {"one stitch missed beyond that", {{{10, 0}}}, 17, 0, "."},
        {"no stitches", {{}}, 0, 0, "."},
        {"a repeated point is no segment", {{{20, 0}, {20, 0}}}, 16, 0, "."},
        {"a stitch across the whole 32-bit range", {{{INT32_MIN, 0}, {INT32_MAX, 0}}}, 0, 0, "s"},
        {"one beside it", {{{INT32_MIN, 100}, {INT32_MAX, 100}}}, 0, 0, "."},
        {"a diagonal across the range", {{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}}, 0, 0, "s"},
    };
    for (const Case& c : cases) {
        CVodList list = ClickListOf(c.objects);
        // The click must return true exactly when the expected mask has an "s" in it, so the table
        // needs no separate column for the result.
        EXPECT_EQ(ClickAt(list, c.x, c.y, 1), c.selected.find('s') != std::string::npos) << c.name;
        EXPECT_EQ(SelectionMask(list), c.selected) << c.name;
    }
}

TEST(ClickSelection, AppliquePlacementIsHitThroughItsShape)
{
    auto object = ClickStitched({{0, 0}, {10, 0}});
    {
        // The inner block drops the local buffer pointer before the object is moved into the list.
        const auto buffer = object->GetStitchBuffer();
        CEmbStitch record({100, 100}, EmbStitchType::Applique, false, true);
        auto piece = std::make_unique<QorSoftware::Qh4::AppliqueData>();
        piece->shapes = {{{{100, 100}, true}, {{200, 100}, true}, {{200, 200}, true}, {{100, 200}, true}}};
        record.stitchData = std::move(piece);
        buffer->Add(record);
    }
    std::vector<std::unique_ptr<MyObject>> objects;
    objects.push_back(std::move(object));
    CVodList list = ClickList(std::move(objects));
    // The point is 50 units away from each side of the square, far beyond the tolerance, so only a
    // test of the shape's inside can hit it.
    EXPECT_TRUE(ClickAt(list, 150, 150, 1));
    EXPECT_EQ(SelectionMask(list), "s");
    // Clears the selection by hand. The next click is about 3.7 units away from a line between
    // (10, 0) and (100, 100), within the reach of 5, so it would hit if the applique record
    // counted as the end of a stitch.
    list.items[0].flags = 0;
    // The record is no stitch: the segment from (10, 0) ends there.
    EXPECT_FALSE(ClickAt(list, 60, 50, 1));
    EXPECT_TRUE(ClickAt(list, 201, 150, 0.5f)); // tolerance 3 / scale reaches it
}

TEST(ClickSelection, GroupModeWidensToTheWholeGroupEvenHidden)
{
    struct Case {
        ETrySelectingGroupMode mode;
        std::vector<std::string> groups;
        std::string selected;
    };
    // Entry 1 is the one clicked in each case. Group names are compared as a whole, so "AB" is not
    // part of "A", and an entry without a name selects just itself, although entry 2 has no name
    // either.
    const std::vector<Case> cases = {
        {SelectWholeGroup, {"A", "A", "B", "A"}, "ss.s"},
        {SelectClickedOnly, {"A", "A", "B", "A"}, ".s.."},
        {SelectWholeGroup, {"A", "", "", "A"}, ".s.."},
        {SelectWholeGroup, {"A", "AB", "A", "A"}, ".s.."},
    };
    for (const Case& c : cases) {
        // The objects lie 100 units apart in y, so a click at (5, 0) can hit entry 1 only; other
        // selected entries come from the group.
        CVodList list = ClickListOf({{{0, 100}, {10, 100}}, {{0, 0}, {10, 0}}, {{0, 200}, {9, 200}}, {{0, 300}, {9, 300}}});
        for (size_t i = 0; i < 4; ++i)
            list.items[i].groupName = c.groups[i];
        // The range 0 to 2 hides entry 3. The first case expects it to be selected all the same,
        // because hiding stops an entry from being clicked but not from following its group.
        Filters hideLast = list.GetFilters();
        hideLast.firstIndex = 0;
        hideLast.lastIndex = 2;
        list.SetFilters(hideLast);
        NotifyLog log;
        log.Install(list);
        EXPECT_TRUE(ClickAt(list, 5, 0, 1, true, c.mode));
        EXPECT_EQ(SelectionMask(list), c.selected) << c.groups[1];
        // One notice is expected for the whole click, even when three entries become selected.
        EXPECT_EQ(log.changes, (std::vector<uint32_t>{SelectionChanged}));
    }
}

TEST(ClickSelection, HiddenEntriesAreNotTested)
{
    // Both objects have the same stitch, and the later entry would win if both were visible. With
    // the range ending at 0, the click has to fall through to the first.
    CVodList list = ClickListOf({{{0, 0}, {10, 0}}, {{0, 0}, {10, 0}}});
    Filters f = list.GetFilters();
    f.firstIndex = 0;
    f.lastIndex = 0;
    list.SetFilters(f);
    EXPECT_TRUE(ClickAt(list, 5, 0, 1));
    EXPECT_EQ(SelectionMask(list), "s.");
}

TEST(ClickSelection, OutlinesAreHitWithinEightViewPixelsAndJustBeyondTheirEnds)
{
    // The reach is 8 / scale: 8 units at scale 1 and 4 at scale 2. The click at (25, 25) is 25
    // away from the sides and misses, so the inside of a closed outline is no hit. The one at (-6,
    // -3) is beside the corner and still hits.
    struct Case {
        float x, y, scale;
        bool hit;
    };
    // The square's outline; its stitches far away.
    const Case cases[] = {
        {25, -7, 1, true}, {25, -8.5f, 1, false}, {25, -3.4f, 2, true}, {25, -4.6f, 2, false},
        {57, 25, 1, true}, {25, 25, 1, false},    {-6, -3, 1, true},
    };
    for (const Case& c : cases) {
        GroupSpec outline{"outline", {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, {}, EnumData::Type::ClosedOutline};
        // One type per point, four of each, set here because the aggregate above leaves the types
        // empty.
        outline.types.assign(4, ECurvePointType::CornerPoint);
        std::vector<std::unique_ptr<MyObject>> objects;
        objects.push_back(std::make_unique<GroupsObject>(std::vector<GroupSpec>{outline}));
        CVodList list = ClickList(std::move(objects));
        EXPECT_EQ(ClickAt(list, c.x, c.y, c.scale, false), c.hit) << c.x << "," << c.y << " at " << c.scale;
    }
}

TEST(ClickSelection, TheOutlineTestNamesItsHitAndGoesOnWhenTheActionDeclines)
{
    GroupSpec outline{"outline", {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, {}, EnumData::Type::ClosedOutline};
    outline.types.assign(4, ECurvePointType::CornerPoint);
    GroupSpec nullPoints{"outline", {{0, 0}, {50, 0}}, {}, EnumData::Type::OpenLine};
    // This second group carries the same name but has no points to test, so the search must step
    // over it and still reach the real outline.
    nullPoints.nullPoints = true;
    std::vector<std::unique_ptr<MyObject>> objects;
    objects.push_back(std::make_unique<GroupsObject>(std::vector<GroupSpec>{outline, nullPoints}));
    objects.push_back(std::make_unique<GroupsObject>(std::vector<GroupSpec>{outline}));
    CVodList list = ClickList(std::move(objects));
    std::vector<ActionOnSelectingObjectData> seen;
    // The action decides whether a hit counts. It declines entry 1, so the search goes on down the
    // list, and accepts entry 0, which ends the search with true.
    const bool hit = TestHitUsingOutline(list, 1, 25, 2,
                                         [&](const ActionOnSelectingObjectData& d) {
                                             seen.push_back(d);
                                             return d.index == 0;
                                         },
                                         "outline\0");
    EXPECT_TRUE(hit);
    // At least two calls are needed, one per object. Only the first and the last are pinned down;
    // how many come between is left open.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().index, 1); // from the top
    EXPECT_EQ(seen.front().entry, &list.items[1]);
    EXPECT_EQ(seen.front().nameListEntry, "outline");
    EXPECT_EQ(seen.front().groupName, "outline");
    EXPECT_EQ(seen.back().index, 0);
    EXPECT_EQ(seen.back().groupIndex, 0); // the outline, before the group without points
    // The outline test reports hits to its action and selects nothing by itself.
    EXPECT_EQ(SelectionMask(list), "..");
    EXPECT_FALSE(TestHitUsingOutline(list, 1, 25, 2, [](const ActionOnSelectingObjectData&) { return true; }, ""));
}

TEST(ClickSelection, UnusableViewScalesAndClicksHitNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The click lies right on the stitch, so a usable scale would hit. Besides zero, negative, NaN
    // and infinite values, there are finite ones for which a tolerance such as 5 / 1e-30 is far
    // outside the 32-bit coordinates.
    for (float scale : {0.0f, -1.0f, nan, inf, 1e30f, 1e-30f}) {
        CVodList list = ClickListOf({{{-100, 0}, {100, 0}}});
        NotifyLog log;
        log.Install(list);
        EXPECT_FALSE(ClickAt(list, 0, 0, scale)) << scale;
        EXPECT_FALSE(TestHitUsingOutline(list, scale, 0, 0, [](const ActionOnSelectingObjectData&) { return true; },
                                         kClickSelectionOutlineNames));
        EXPECT_TRUE(log.changes.empty());
    }
    // 1e30 is finite but cannot be rounded into a 32-bit coordinate, so it has to be refused like
    // NaN and infinity, in x as well as in y.
    for (float at : {nan, inf, 1e30f}) {
        CVodList list = ClickListOf({{{-100, 0}, {100, 0}}});
        EXPECT_FALSE(ClickAt(list, at, 0, 1)) << at;
        EXPECT_FALSE(ClickAt(list, 0, at, 1)) << at;
    }
}

TEST(ClickSelection, TenMillionStitchesAreWalkedWithoutHanging)
{
    std::vector<PointI> many;
    many.reserve(10'000'000);
    // Successive stitches jump between the two ends of the x range, so walking one segment unit by
    // unit would take about 2^32 steps. The y values run from 1000 to 1999, which puts the first
    // click below outside and the second among them.
    for (int32_t i = 0; i < 10'000'000; ++i)
        many.push_back({(i % 2) ? INT32_MAX : INT32_MIN, 1000 + (i % 1000)});
    CVodList list = ClickListOf({many});
    EXPECT_FALSE(ClickAt(list, 0, 0, 1));
    EXPECT_TRUE(ClickAt(list, 0, 1500, 1));
}

TEST(ClickSelection, OutlineSegmentsAreLengthenedUnlessTooShort)
{
    struct Case {
        QorSoftware::CommonTypes::PointF from, to;
        PointI click;
        double distance;
    };
    // The last argument, 3, is how far each end is lengthened: the segment from 0 to 10 reaches
    // from -3 to 13, so x = 12 counts and x = 14 does not. A click whose foot misses the segment
    // gives 1e20. A length of 0.002 is still lengthened, and the click at (1, 1) is then 1 away.
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 2}, 2},
        {{0, 0}, {10, 0}, {12, 2}, 2},     // beyond the end, within the lengthening
        {{0, 0}, {10, 0}, {-2, -1}, 1},
        {{0, 0}, {10, 0}, {14, 0}, 1e20},  // beyond the lengthened end
        {{0, 0}, {0.0005f, 0}, {1, 1}, 1e20}, // shorter than 0.001: used as it is, a point
        {{0, 0}, {0.002f, 0}, {1, 1}, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(OutlineSegmentDistance(c.from, c.to, c.click, 3), c.distance)
            << c.to.x << " click " << c.click.x << "," << c.click.y;
}
