/*
 * Exercises how the selection of a CVodList is stepped, counted, extended and cleared by index,
 * area, likeness and group. Many tests share one path: MakeList builds entries from a string,
 * SetMarks and SetGroups bring them into a known state, the call under test runs, and
 * SelectionMask turns the flags back into a string to compare. Return values are checked beside
 * the mask, since for many of the calls they tell whether the selection changed, and NotifyLog
 * shows which forms announce it. The last tests use the selection to mark and move objects, and
 * check the reset of the tracker.
 */
#include "VodApp/VodListSelection.h"

#include "VodApp/Utility/TrackerPartManager.h"
#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware::VodApp;
using namespace QorSoftware::VodApp::Selection;
using namespace VodTest;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::RectF;

namespace {

// 's' selected, 'h' hidden, 'b' both, anything else neither.
void SetMarks(CVodList& list, const std::string& marks)
{
    // Marks past the end of the list are ignored, and entries past the end of the string keep
    // their state.
    for (size_t i = 0; i < marks.size() && i < list.items.size(); ++i) {
        uint32_t& f = list.items[i].flags;
        // Both bits are cleared first, so a second call on the same list replaces the earlier
        // marks instead of adding to them. Other flags stay.
        f &= ~(SelectedBit | HiddenBit);
        if (marks[i] == 's' || marks[i] == 'b')
            f |= SelectedBit;
        if (marks[i] == 'h' || marks[i] == 'b')
            f |= HiddenBit;
    }
}

void SetGroups(CVodList& list, const std::vector<std::string>& names)
{
    // There must be no more names than entries, as the index is not checked. An empty name leaves
    // the entry outside of any group.
    for (size_t i = 0; i < names.size(); ++i)
        list.items[i].groupName = names[i];
}

// Four corners in order round the box, without repeating the first one at the end; the polygon
// calls close the outline themselves.
std::vector<PointF> Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

} // namespace

// Both directions start from the last selected entry: with ".s.s." that is 3, so Next gives 4 and
// Previous gives 2. Hidden entries are stepped over, and when no visible neighbour is left the
// selection stays, unless wrap continues from the other end. With nothing selected the first
// visible entry is taken in either direction. The cast direction 7 behaves like Next. The call
// returns true even when nothing moves or the list is empty.
TEST(VodListSelection, AdvanceSelectionStepsToOneVisibleNeighbour)
{
    struct Case {
        const char* marks;
        EAdvanceSelection direction;
        bool wrap;
        const char* after;
    };
    using A = EAdvanceSelection;
    const Case cases[] = {
        {"....s", A::Next, false, "....s"},
        {"h...s", A::Next, true, ".s..."},
        {"...sh", A::Next, false, "...s."}, // the hidden last entry never sends it to the front
        {"...sh", A::Next, true, "s...."},
        {"s....", A::Previous, false, "s...."},
        {"hs...", A::Previous, false, ".s..."},
        {"s...h", A::Previous, true, "...s."},
        {".....", A::Next, false, "s...."},
        {"h....", A::Previous, false, ".s..."},
        {".s.s.", A::Next, false, "....s"},
        {".s.s.", A::Previous, false, "..s.."},
        {"..s..", EAdvanceSelection(7), false, "...s."},
        {"hhhhh", A::Next, true, "....."},
        {"hhbhh", A::Next, true, "..s.."},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("RRRRR");
        SetMarks(list, c.marks);
        EXPECT_TRUE(AdvanceSelection(list, c.direction, c.wrap));
        EXPECT_EQ(SelectionMask(list), c.after) << c.marks << " " << int(c.direction) << " " << c.wrap;
    }
    CVodList empty = MakeList("");
    EXPECT_TRUE(AdvanceSelection(empty, A::Next, true));
}

TEST(VodListSelection, SelectByIndexChangesOneEntryAndTheCommandFormNotifies)
{
    CVodList list = MakeList("RRRR");
    NotifyLog log;
    log.Install(list);
    SetMarks(list, "s.s.");
    EXPECT_TRUE(SelectOneByIndex(list, 1, SelectModeType::Replace));
    EXPECT_EQ(SelectionMask(list), ".s..");
    EXPECT_EQ(log.changes, std::vector<uint32_t>{SelectionChanged});
    // Entry 1 is already the whole selection, so repeating the call returns false and must not
    // notify again.
    EXPECT_FALSE(SelectOneByIndex(list, 1, SelectModeType::Replace));
    EXPECT_EQ(log.changes.size(), 1u);

    // The object form changes the flags and reports whether they changed, but leaves notifying to
    // its caller. Adding a selected entry or an index past the end changes nothing and gives
    // false.
    EXPECT_TRUE(SelectOneObjectByIndex(list, 3, SelectModeType::Add));
    EXPECT_FALSE(SelectOneObjectByIndex(list, 3, SelectModeType::Add));
    EXPECT_TRUE(SelectOneObjectByIndex(list, 1, SelectModeType::Remove));
    EXPECT_FALSE(SelectOneObjectByIndex(list, 9, SelectModeType::Add));
    EXPECT_EQ(SelectionMask(list), "...s");
    // Past the end only what Replace clears changes.
    EXPECT_TRUE(SelectOneObjectByIndex(list, 9, SelectModeType::Replace));
    EXPECT_EQ(SelectionMask(list), "....");
    // The selection is empty by now, so Replace has nothing left to clear and even the largest
    // index gives false.
    EXPECT_FALSE(SelectOneByIndex(list, 0xFFFFFFFFu, SelectModeType::Replace));
    EXPECT_EQ(log.changes.size(), 1u); // the object form never notifies
}

TEST(VodListSelection, SelectionCountStopsAtTheLimit)
{
    CVodList list = MakeList("RRRRRR");
    // Five entries are selected, and the one that is hidden as well counts too.
    SetMarks(list, "sssbs.");
    EXPECT_EQ(GetSelectionCount(list, 2), 2u);
    // A limit of 0 still gives 1, the same as a limit of 1, so the result tells whether anything
    // is selected but cannot be taken as never above the limit.
    EXPECT_EQ(GetSelectionCount(list, 0), 1u);
    EXPECT_EQ(GetSelectionCount(list, 1), 1u);
    EXPECT_EQ(GetSelectionCount(list, 100), 5u);
}

// The box from 90 to 160 encloses only entry 1, which lies from 100 to 150; entry 3 follows
// through the group. Remove therefore turns "ssss." into "s.s..", dropping both members and
// leaving the ungrouped entry 2 alone. A mode outside the named ones changes nothing and must not
// notify.
TEST(VodListSelection, PolygonSelectsEnclosedEntriesAndTheirGroups)
{
    struct Case {
        SelectModeType mode;
        const char* before;
        const char* after;
    };
    // Entry i lies from (100 i, 0) to (100 i + 50, 0); entries 1 and 3 form a group.
    const Case cases[] = {
        {SelectModeType::Replace, "s....", ".s.s."},
        {SelectModeType::Add, "s....", "ss.s."},
        {SelectModeType::Remove, "ssss.", "s.s.."},
        {SelectModeType(5), "s....", "s...."},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("RRRRR");
        SetGroups(list, {"", "g", "", "g", ""});
        NotifyLog log;
        log.Install(list);
        SetMarks(list, c.before);
        const std::vector<PointF> around1 = Box(90, -10, 160, 10);
        const bool changed = SelectUsingPolygon(list, around1.data(), 4, c.mode);
        EXPECT_EQ(SelectionMask(list), c.after) << int(c.mode);
        EXPECT_EQ(changed, std::string(c.before) != c.after);
        EXPECT_EQ(log.changes.size(), changed ? 1u : 0u);
    }
}

TEST(VodListSelection, PolygonResultListsOnlyChangesSortedAndSkipsHiddenEntries)
{
    CVodList list = MakeList("RRRR");
    SetGroups(list, {"g", "", "", "g"});
    SetMarks(list, ".hs.");
    // Wide enough for all four entries, the last of which ends at 350, so whatever is missing from
    // the result was left out because of its state and not its position.
    const std::vector<PointF> all = Box(-10, -10, 400, 10);
    const AreaSelectionResult r = SelectUsingPolygon(MakeViewC(list), all.data(), 4, SelectModeType::Replace);
    ASSERT_EQ(r.size(), 2u); // entry 2 is selected already, entry 1 hidden and unselected
    EXPECT_EQ(std::get<0>(r[0]), 0u);
    // Each element holds the index, the object and the new selection state, in rising order of
    // index. The pointer is the one the list entry holds, so it is of use only while that entry
    // keeps its object.
    EXPECT_EQ(std::get<0>(r[1]), 3u);
    EXPECT_EQ(std::get<1>(r[1]), list.items[3].object.get());
    EXPECT_TRUE(std::get<2>(r[0]));
}

TEST(VodListSelection, BezierHandlesOutsideThePolygonDoNotMatter)
{
    using T = ECurvePointType;
    // The points on the curve are at x 10 and 40; the others are handles. With handleX at -500 the
    // first handle lies far outside the box from 5 to 60, yet the entry must still be selected.
    const auto outline = [](int32_t handleX) {
        GroupSpec g;
        g.name = "outline";
        g.kind = EnumData::Type::OpenLine;
        g.points = {{handleX, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}};
        g.types = {T::BezierHandle, T::BezierSmooth, T::BezierHandle, T::BezierHandle, T::BezierCorner, T::BezierHandle};
        return g;
    };
    // This point at (900, 900) is outside the box too, but its group is flagged auxiliary and so
    // does not take part in the test.
    GroupSpec aux;
    aux.name = "startEndIndex";
    aux.points = {{900, 900}};
    aux.flags = EnumData::kFlagAuxiliary;
    // An empty group that is not auxiliary makes its entry fail, even though the points of the
    // other group are all inside.
    GroupSpec empty;
    empty.name = "outline";
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    list.push_back(new GroupsObject({outline(-500), aux}));
    list.push_back(new GroupsObject({outline(15), empty}));  // a geometry group without points
    list.push_back(new GroupsObject({aux}));                  // nothing flagged: inside
    const std::vector<PointF> around = Box(5, -5, 60, 5);
    EXPECT_TRUE(SelectUsingPolygon(list, around.data(), 4, SelectModeType::Replace));
    EXPECT_EQ(SelectionMask(list), "s.s");
}

TEST(VodListSelection, BrokenPolygonsSelectNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first three have too few points to enclose anything. In the others one corner is not a
    // number or lies beyond the 32-bit integer range, 3e9 being above 2147483647. With an ordinary
    // corner such as (400, -10) they would enclose all three entries, so an empty mask shows that
    // the whole polygon is rejected.
    const std::vector<std::vector<PointF>> polygons = {
        {},
        {{50, 0}},
        {{0, 0}, {500, 0}},
        {{-10, -10}, {nan, -10}, {400, 10}, {-10, 10}},
        {{-10, -10}, {1e30f, -10}, {400, 10}, {-10, 10}},
        {{-10, -10}, {-1e30f, -10}, {400, 10}, {-10, 10}},
        {{-10, -10}, {3e9f, -10}, {400, 10}, {-10, 10}},
    };
    for (size_t k = 0; k < polygons.size(); ++k) {
        CVodList list = MakeList("RRR");
        SetMarks(list, "...");
        SelectUsingPolygon(list, polygons[k].data(), uint32_t(polygons[k].size()), SelectModeType::Replace);
        EXPECT_EQ(SelectionMask(list), "...") << k;
    }
    // A polygon of 100,000 points works like its box.
    std::vector<QorPlatform::Graphics::PointD> big;
    // A circle about (25, 0) with radius 40 spans -15 to 65, which encloses entry 0 from 0 to 50
    // and ends before entry 1 at 100.
    for (int i = 0; i < 100000; ++i) {
        const double a = 2 * M_PI * i / 100000;
        big.push_back({25 + 40 * std::cos(a), 40 * std::sin(a)});
    }
    CVodList list = MakeList("RRR");
    EXPECT_TRUE(SelectUsingPolygon(list, big.data(), uint32_t(big.size()), SelectModeType::Replace));
    EXPECT_EQ(SelectionMask(list), "s..");
}

TEST(VodListSelection, RectangleAndCurveSelectLikeTheirPolygon)
{
    struct Case {
        RectF rect;
        const char* after;
    };
    // The rectangle is given as left, top, width and height. The second case starts at (160, 10)
    // and goes back by 70 and 20, which is the same area as the first, from (90, -10) to (160,
    // 10).
    const Case cases[] = {
        {{90, -10, 70, 20}, ".s."},
        {{160, 10, -70, -20}, ".s."}, // negative size is normalised
        {{100, 0, 0, 0}, "..."},      // zero size encloses no line
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("RRR");
        SelectUsingRect(list, c.rect, SelectModeType::Replace);
        EXPECT_EQ(SelectionMask(list), c.after) << c.rect.left;
    }

    const std::vector<PointF> box = Box(90, -10, 160, 10);
    // Unlike the polygon form, the curve gets its first point again as the fifth, which closes it.
    const std::vector<PointF> closed = {box[0], box[1], box[2], box[3], box[0]};
    const int32_t corners[] = {1, 1, 1, 1, 1};
    const int32_t odd[] = {7, -3, 1, 99, 1};
    CVodList list = MakeList("RRR");
    EXPECT_TRUE(SelectUsingQorCurve(list, closed.data(), corners, 5, SelectModeType::Replace));
    EXPECT_EQ(SelectionMask(list), ".s.");
    // Clearing the marks first matters: Replace would otherwise have something to deselect, and
    // false could not be expected for the curves of no point and one point.
    SetMarks(list, "...");
    EXPECT_FALSE(SelectUsingQorCurve(list, closed.data(), corners, 0, SelectModeType::Replace));
    EXPECT_FALSE(SelectUsingQorCurve(list, closed.data(), corners, 1, SelectModeType::Replace));
    SelectUsingQorCurve(list, closed.data(), odd, 5, SelectModeType::Replace); // any answer, no fault
}

TEST(VodListSelection, SelectSimilarNeedsOneReference)
{
    CVodList list = MakeList("CRFRR");
    // Two selected entries are refused as a reference even though they are of the same kind.
    SetMarks(list, ".s.s.");
    EXPECT_FALSE(SelectSimilarInVisible(list, EDryRun::Perform));
    EXPECT_EQ(SelectionMask(list), ".s.s.");

    SetMarks(list, ".s...");
    EXPECT_TRUE(SelectSimilarInVisible(list, EDryRun::TestOnly));
    EXPECT_EQ(SelectionMask(list), ".s...");
    Filters f = list.GetFilters();
    f.lastIndex = 3; // entry 4 is filtered out
    list.SetFilters(f);
    EXPECT_TRUE(SelectSimilarInVisible(list, EDryRun::Perform));
    EXPECT_EQ(SelectionMask(list), ".s.s.");
    // Every visible entry of that kind is selected by now, so even the trial run reports that
    // there is nothing to do.
    EXPECT_FALSE(SelectSimilarInVisible(list, EDryRun::TestOnly));
    EXPECT_FALSE(SelectSimilarInVisible(list, EDryRun::Perform, static_cast<const VodListObj*>(nullptr)));

    // Within the group: visibility does not count, the group name does.
    CVodList grouped = MakeList("RRFRR");
    // Entry 0 is the reference. Entries 1 and 4 share its kind and group, entry 2 has another
    // kind, and entry 3 has the right kind but no group. Taking entry 3 as the reference
    // afterwards fails, since it has no group to search.
    SetGroups(grouped, {"g", "g", "g", "", "g"});
    SetMarks(grouped, "s....");
    EXPECT_TRUE(SelectSimilarInGroup(grouped, EDryRun::Perform));
    EXPECT_EQ(SelectionMask(grouped), "ss..s");
    SetMarks(grouped, "...s.");
    EXPECT_FALSE(SelectSimilarInGroup(grouped, EDryRun::Perform));
    EXPECT_NE(KindNameOf(grouped.items[0]), KindNameOf(grouped.items[2]));
    // An entry without an object must give an empty name instead of failing.
    EXPECT_EQ(KindNameOf(VodListObj{}), "");
}

// Appliqué areas are a kind of their own, as the film strip names them.
TEST(VodListSelection, SimilarAreasByTheirFilmstripNames)
{
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    for (int i = 0; i < 3; ++i)
        list.push_back(SquareAreaWithHoles(100 * i, 50, 0, true).release());
    dynamic_cast<SArea&>(*list.items[1].object).appliqueMethod = SArea::PlaceCutAfter;
    list.SetAllVisible(true);
    const std::string plain = KindNameOf(list.items[0]), applique = KindNameOf(list.items[1]);
    // Strings are compared byte by byte, so the accented letter in this literal must have the same
    // encoding as the name returned.
    EXPECT_EQ(applique, plain + " Appliqué");
    EXPECT_EQ(plain.find('&'), std::string::npos);
    // Nothing is selected here, because the reference is passed in. It is selected along with
    // entry 0, while the appliqué area between them is skipped.
    EXPECT_TRUE(SelectSimilarInVisible(list, EDryRun::Perform, &list.items[2]));
    EXPECT_EQ(SelectionMask(list), "s.s");
}

TEST(VodListSelection, AllVisibleAndNone)
{
    CVodList list = MakeList("RRRR");
    // Entry 0 is selected but hidden, so selecting all visible entries has to deselect it as well
    // as add 1 and 3.
    SetMarks(list, "b.h.");
    EXPECT_TRUE(SelectAllVisible(list));
    EXPECT_EQ(SelectionMask(list), ".s.s");
    EXPECT_FALSE(SelectAllVisible(list));
    EXPECT_TRUE(DeselectAll(list));
    EXPECT_FALSE(DeselectAll(list));
    CVodList empty = MakeList("");
    EXPECT_FALSE(SelectAllVisible(empty));
}

// Toggle selects the whole group unless every member is selected already, in which case it clears
// them: ".s.." becomes ".ssb", and ".ssb" becomes "...h". Invert flips each member by itself, so
// ".s.h" becomes "..sb". Hidden members are changed like the others.
TEST(VodListSelection, SelectGroupModes)
{
    struct Case {
        SelectGroupMode mode;
        const char* before;
        const char* after;
    };
    using M = SelectGroupMode;
    // Entries 1 and 2 form group g; entry 3 is hidden and in g too.
    const Case cases[] = {
        {M::Exclusive, "s...", ".ssb"},   {M::Toggle, ".s..", ".ssb"}, {M::Toggle, ".ssb", "...h"},
        {M::Toggle, "....", ".ssb"},      {M::Invert, ".s.h", "..sb"}, {SelectGroupMode(3), ".s..", ".s.."},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("RRRR");
        SetGroups(list, {"", "g", "g", "g"});
        SetMarks(list, c.before);
        const bool changed = SelectGroup(list, "g", c.mode);
        // SelectionMask shows only the selected bit, so 'b' is reduced to 's' and 'h' to '.'
        // before comparing. The lambda below does the same with the state before the call.
        std::string expected = c.after;
        for (char& ch : expected)
            ch = (ch == 's' || ch == 'b') ? 's' : '.';
        EXPECT_EQ(SelectionMask(list), expected) << int(c.mode) << c.before;
        EXPECT_EQ(changed, SelectionMask(list) != [&] {
            std::string b = c.before;
            for (char& ch : b)
                ch = (ch == 's' || ch == 'b') ? 's' : '.';
            return b;
        }());
    }
    CVodList list = MakeList("RR");
    EXPECT_FALSE(SelectGroup(list, "", SelectGroupMode::Exclusive));
}

// Each group that is touched must be selected in full and no loose entry may be selected with it:
// "ss.s" fails because of entry 3, "sss." because group b is only half selected. An empty
// selection gives false as well.
TEST(VodListSelection, OnlyWholeGroupsSelected)
{
    struct Case {
        std::vector<std::string> groups;
        const char* marks;
        bool whole;
    };
    const Case cases[] = {
        {{"a", "a", "", ""}, "....", false},
        {{"a", "a", "", ""}, "s...", false},
        {{"a", "a", "", ""}, ".s..", false},
        {{"a", "a", "", ""}, "ss..", true},
        {{"a", "a", "", ""}, "ss.s", false},
        {{"a", "a", "b", "b"}, "ssss", true},
        {{"a", "a", "b", "b"}, "sss.", false},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("RRRR");
        SetGroups(list, c.groups);
        SetMarks(list, c.marks);
        EXPECT_EQ(SelectionIsOnlyWholeGroups(list), c.whole) << c.marks;
    }
}

TEST(VodListSelection, DirtyAfterSelectedsAndTransformOfTheSelection)
{
    CVodList list = MakeList("RRRR");
    for (const VodListObj& e : list.items)
        e.object->SetDirty(false);
    // Entry 2 comes after the selected entry 0 but is selected itself, so it is not marked; only
    // the unselected entries 1 and 3 become dirty.
    SetMarks(list, "s.s.");
    SetDirtyObjectsAfterSelecteds(list);
    EXPECT_FALSE(list.items[0].object->IsDirty());
    EXPECT_TRUE(list.items[1].object->IsDirty());
    EXPECT_FALSE(list.items[2].object->IsDirty());
    EXPECT_TRUE(list.items[3].object->IsDirty());

    const MyObject* unselected = list.items[1].object.get();
    QorSoftware::Maths::AffineTransform shift;
    // Moves x by 7: entry 2 starts at 200, so its first point must end up at 207. The unselected
    // entry 1 must keep the very same object.
    shift.m4 = 7;
    list.SetCheckpointer(NoCheckpointer);
    EXPECT_TRUE(TransformSelectedPoints(list, shift, true));
    EXPECT_EQ(list.items[1].object.get(), unselected);
    std::string path;
    EXPECT_EQ(list.items[2].object->GetFirstPoint(&path)->x, 207);
}

// The tracker's reset values, all of them.
TEST(VodListSelection, TrackerResetValues)
{
    using QorSoftware::VodApp::Trackers::TrackerPartManager;
    TrackerPartManager m;
    // Values unlike the reset ones are set first, so that a field skipped by reset would show up
    // below.
    m.rect = {1, 2, 3, 4};
    m.needsSetup = false;
    m.viewScale = 3;
    m.cornerOffset = {1, 1};
    m.rotateOrigin = {2, 2};
    m.ops.translateX = 4;
    m.ops.skewX = 0.5f;
    m.ops.skewY = 0.25f;
    m.ops.angle = 1;
    m.reset();
    EXPECT_TRUE(m.parts.empty());
    // Asks for the storage to be given back too; clearing a vector alone leaves its capacity as it
    // is.
    EXPECT_EQ(m.parts.capacity(), 0u);
    EXPECT_EQ(m.rect.x, 0);
    EXPECT_EQ(m.rect.height, 0);
    EXPECT_TRUE(m.needsSetup);
    EXPECT_EQ(m.viewScale, -1);
    EXPECT_EQ(m.cornerOffset, (PointF{}));
    EXPECT_EQ(m.rotateOrigin, (PointF{}));
    EXPECT_FALSE(m.originMoved);
    EXPECT_EQ(m.ops.translateX, 0);
    EXPECT_EQ(m.ops.translateY, 0);
    EXPECT_EQ(m.ops.skewX, 0);
    EXPECT_EQ(m.ops.skewY, 0);
    EXPECT_EQ(m.ops.angle, 0);
}
