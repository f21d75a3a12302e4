/*
 * Pins down when a MutationCheckedVector calls its hook and what CCurve builds on that. The first
 * tests drive lists of ints whose hooks log into local variables: the hook runs before the
 * contents change, non-const element access counts as a change, and a list without a hook refuses
 * to change. The later tests put a cached box into a curve's bounds and check whether it is gone
 * after points or states change, after copies and moves, after a growing vector relocates the
 * curve, and after reading or scaling.
 */
#include "Brushwise/Draw/MutationCheckedVector.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using IntList = MutationCheckedVector<int>;

// Records each hook call with the list it was given and the contents at that moment.
struct HookLog {
    std::vector<const IntList*> lists;
    // Full copies of the contents, because the list is altered as soon as the hook returns.
    std::vector<std::vector<int>> before;

    // The returned hook holds this, so the log has to outlive the list and stay at its address.
    // Assigning an empty log later clears the vectors in place and leaves the hook valid.
    IntList::Hook Hook()
    {
        return [this](IntList* list) {
            lists.push_back(list);
            before.push_back(list->Items());
        };
    }
};

// The tests look at whether a box is present and never compare its numbers, so the four values
// carry no meaning.
const RectF kCachedBox{1, 2, 3, 4};

} // namespace

TEST(MutationCheckedVector, EveryChangeCallsTheHookOnceWithTheListBeforeChanging)
{
    const std::vector<int> other{7, 8};
    struct Case {
        const char* name;
        std::function<void(IntList&)> change;
        // Expected contents when the list held 1, 2, 3 beforehand.
        std::vector<int> after;
    };
    // The last five rows write through a returned reference or pointer. The list cannot see that
    // write, so the hook has to run when the access is handed out: for l[1] = 9 the log must hold
    // 1, 2, 3 while the list ends as 1, 9, 3.
    const std::vector<Case> cases = {
        {"push_back", [](IntList& l) { l.push_back(9); }, {1, 2, 3, 9}},
        {"emplace_back", [](IntList& l) { l.emplace_back(9); }, {1, 2, 3, 9}},
        {"pop_back", [](IntList& l) { l.pop_back(); }, {1, 2}},
        {"assign range", [&](IntList& l) { l.assign(other.begin(), other.end()); }, {7, 8}},
        {"assign count", [](IntList& l) { l.assign(2, 5); }, {5, 5}},
        {"assign vector", [&](IntList& l) { l = other; }, {7, 8}},
        {"resize", [](IntList& l) { l.resize(5); }, {1, 2, 3, 0, 0}},
        {"resize with value", [](IntList& l) { l.resize(4, 6); }, {1, 2, 3, 6}},
        {"clear", [](IntList& l) { l.clear(); }, {}},
        {"insert", [](IntList& l) { l.insert(l.cbegin() + 1, 9); }, {1, 9, 2, 3}},
        {"erase", [](IntList& l) { l.erase(l.cbegin()); }, {2, 3}},
        {"element access", [](IntList& l) { l[1] = 9; }, {1, 9, 3}},
        {"at", [](IntList& l) { l.at(2) = 9; }, {1, 2, 9}},
        {"front", [](IntList& l) { l.front() = 9; }, {9, 2, 3}},
        {"back", [](IntList& l) { l.back() = 9; }, {1, 2, 9}},
        {"data", [](IntList& l) { l.data()[0] = 9; }, {9, 2, 3}},
    };
    for (const Case& c : cases) {
        // Declared before the list so that it is destroyed after it, since the list's hook points
        // into the log.
        HookLog log;
        IntList list(log.Hook());
        std::vector<int> start{1, 2, 3};
        list.reserve(8);
        list = start; // fills the list through the hook; the log restarts below
        // Without this the fill above would count as a second call and the size check of 1 would
        // fail.
        log = {};
        c.change(list);
        // An assertion rather than an expectation, because the next checks index element 0.
        ASSERT_EQ(log.lists.size(), 1u) << c.name;
        EXPECT_EQ(log.lists[0], &list) << c.name;
        EXPECT_EQ(log.before[0], start) << c.name;
        EXPECT_EQ(list, c.after) << c.name;
    }
}

TEST(MutationCheckedVector, MovingFromAnotherListRunsBothHooksSourceFirstAndEmptiesIt)
{
    std::vector<std::string> calls;
    IntList target([&](IntList*) { calls.push_back("target"); });
    IntList source([&](IntList*) { calls.push_back("source"); });
    source = std::vector<int>{4, 5};
    // Filling the source has already logged one "source", which would spoil the order check.
    calls.clear();

    // A move changes two lists, so both hooks must run. The source comes first because it is about
    // to lose its elements.
    target = std::move(source);
    EXPECT_EQ(calls, (std::vector<std::string>{"source", "target"}));
    EXPECT_EQ(target, (std::vector<int>{4, 5}));
    EXPECT_TRUE(source.empty());
}

TEST(MutationCheckedVector, ReadingAndReservingNeverCallTheHook)
{
    int calls = 0;
    IntList list([&](IntList*) { ++calls; });
    list = std::vector<int>{1, 2, 3};
    // The assignment above ran the hook, so counting starts again here.
    calls = 0;

    list.reserve(100);
    // The reads go through a const reference, because the same accessors on the non-const list
    // count as changes and would raise calls.
    const IntList& view = list;
    int sum = 0;
    for (int v : view)
        sum += v;
    sum += view[0] + view.at(1) + view.front() + view.back() + *view.data();
    const std::vector<int>& items = view;
    // The loop gives 1 + 2 + 3 = 6, then come view[0], at(1), front, back and the first value
    // behind data(), 14 in total.
    EXPECT_EQ(sum, 6 + 1 + 2 + 1 + 3 + 1);
    EXPECT_EQ(items.size(), view.size());
    EXPECT_FALSE(view.empty());
    EXPECT_GE(view.capacity(), 100u);
    EXPECT_TRUE(view == items);
    EXPECT_EQ(calls, 0);
}

TEST(MutationCheckedVector, AChangeWithoutAHookIsABadCallAndLeavesTheList)
{
    // The missing hook is called before the contents are touched, so the exception leaves the list
    // as it was.
    IntList list;
    EXPECT_THROW(list.push_back(1), std::bad_function_call);
    EXPECT_THROW(list.resize(3), std::bad_function_call);
    EXPECT_TRUE(list.empty());
    const IntList& view = list;
    EXPECT_EQ(view.size(), 0u); // reads still work
}

TEST(CurveChangeHook, AnyChangeOfPointsOrStatesDropsTheCachedBoxAndReadsKeepIt)
{
    struct Case {
        const char* name;
        std::function<void(CCurve<StatesBezierPoint>&)> change;
    };
    // In the in-place row nothing but the range-for touches the list, so fetching its non-const
    // iterators has to drop the box.
    const std::vector<Case> cases = {
        {"point appended", [](auto& c) { c.points.push_back({5, 5}); }},
        {"point written", [](auto& c) { c.points[0].x = 7; }},
        {"points mapped in place", [](auto& c) { for (PointF& p : c.points) p.y += 1; }},
        {"points cleared", [](auto& c) { c.points.clear(); }},
        {"state appended", [](auto& c) { c.states.push_back(SmoothAnchor); }},
        {"state written", [](auto& c) { c.states[1] = SymmetricAnchor; }},
        {"states resized", [](auto& c) { c.states.resize(1); }},
    };
    for (const Case& c : cases) {
        CCurve<StatesBezierPoint> curve;
        curve.points = std::vector<PointF>{{0, 0}, {1, 1}, {2, 0}};
        curve.states = std::vector<StatesBezierPoint>{ControlPoint, CornerAnchor, ControlPoint};
        // Set last, because filling points and states runs their hooks and would drop the box
        // again.
        curve.bounds = kCachedBox;

        const CCurve<StatesBezierPoint>& view = curve;
        // Const reads: 2 + 0 here and 0 + 1 + 2 in the loop make 5.
        float seen = view.points[2].x + view.points.back().y;
        for (const PointF& p : view.points)
            seen += p.x;
        EXPECT_EQ(seen, 5.0f);
        EXPECT_EQ(view.states[1], CornerAnchor);
        curve.points.reserve(64);
        // If the box were already gone here, the check after the change would pass without proving
        // anything.
        ASSERT_TRUE(curve.bounds.has_value()) << c.name << ": reads dropped the box";

        c.change(curve);
        EXPECT_FALSE(curve.bounds.has_value()) << c.name;
    }
}

TEST(CurveChangeHook, CopiesKeepTheBoxAndEveryCurveHooksOnlyItself)
{
    CCurve<StatesCornerNonCorner> source;
    source.points = std::vector<PointF>{{1, 1}, {2, 2}};
    source.states = std::vector<StatesCornerNonCorner>{Corner, NonCorner};
    source.bounds = kCachedBox;

    CCurve<StatesCornerNonCorner> copy(source);
    ASSERT_TRUE(copy.bounds.has_value());
    EXPECT_EQ(copy.points, source.points);
    EXPECT_EQ(copy.states, source.states);
    // Writing to the copy has to drop the copy's own box. A hook copied along with the list would
    // still point at the source and drop that box instead.
    copy.points[0] = {9, 9};
    EXPECT_FALSE(copy.bounds.has_value());
    EXPECT_TRUE(source.bounds.has_value()) << "the copy's change reached the source";

    CCurve<StatesCornerNonCorner> assigned;
    assigned = source;
    source.states[0] = NonCorner;
    EXPECT_FALSE(source.bounds.has_value());
    EXPECT_TRUE(assigned.bounds.has_value()) << "the source's change reached the assigned copy";

    // Put back because the write to states[0] dropped it. The move below then starts from a source
    // that has a box.
    source.bounds = kCachedBox;
    CCurve<StatesCornerNonCorner> moved(std::move(source));
    // Emptying the source runs its hook, so the box it hands over is already dropped.
    EXPECT_FALSE(moved.bounds.has_value());
    EXPECT_FALSE(source.bounds.has_value());
    moved.bounds = kCachedBox;
    EXPECT_EQ(moved.points, (std::vector<PointF>{{1, 1}, {2, 2}}));
    EXPECT_TRUE(source.points.empty());
    EXPECT_TRUE(source.states.empty());
    // Both curves now hold a box again, so the next change shows which curve its hook acts on.
    source.bounds = kCachedBox;
    moved.points.push_back({3, 3});
    EXPECT_FALSE(moved.bounds.has_value());
    EXPECT_TRUE(source.bounds.has_value()) << "the moved curve's change reached its source";
    source.points.push_back({4, 4}); // the source keeps a working hook of its own
    EXPECT_FALSE(source.bounds.has_value());
}

// A hook bound to a curve's old place would write freed memory after the list of
// curves grows; the sanitizers catch that.
TEST(CurveChangeHook, CurvesKeepTheirHooksWhenTheirListReallocates)
{
    // Growing from 1 to 101 curves makes the vector reallocate, which leaves curve 0 at a new
    // address.
    std::vector<CCurve<StatesBezierPoint>> curves(1);
    curves[0].points = std::vector<PointF>{{1, 1}};
    for (int i = 0; i < 100; ++i)
        curves.emplace_back();
    // The boxes are set after the growth, so the result does not depend on whether relocating a
    // curve keeps its box.
    curves[0].bounds = kCachedBox;
    curves[50].bounds = kCachedBox;
    curves[0].points.push_back({2, 2});
    EXPECT_FALSE(curves[0].bounds.has_value());
    EXPECT_TRUE(curves[50].bounds.has_value());
    EXPECT_EQ(curves[0].points, (std::vector<PointF>{{1, 1}, {2, 2}}));
}

TEST(CurveChangeHook, ReadingACurveRecordAndScalingThePathDropTheBox)
{
    CQorCurvePath path;
    const std::vector<PointF> points{{0, 0}, {10, 0}, {10, 10}};
    // A 1 becomes Corner and a 0 NonCorner, as the states read back below show.
    const int corners[] = {1, 0, 1};
    path.AddCurve(points.data(), corners, points.size());

    Archivers::MemoryStreamRW out;
    WriteChunk(path.curves[0], out, true);
    const std::vector<std::uint8_t> bytes = out.Bytes();
    CCurve<StatesCornerNonCorner> read;
    // The curve is still empty at this point; the box has to fall when ReadChunk fills in the
    // points and states.
    read.bounds = kCachedBox;
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    ReadChunk(read, in, true, bytes.size());
    EXPECT_FALSE(read.bounds.has_value());
    EXPECT_EQ(read.points, points);
    EXPECT_EQ(read.states, (std::vector<StatesCornerNonCorner>{Corner, NonCorner, Corner}));

    CRoot root;
    auto child = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    child->AddCurve(points.data(), corners, points.size());
    // Set after AddCurve, so that the scaling is what has to drop it.
    child->curves[0].bounds = kCachedBox;
    root.ChildAdd(child);
    ASSERT_TRUE(Scale(root, false, 2, 2));
    EXPECT_FALSE(child->curves[0].bounds.has_value());
    // as_const picks the read access. Scaling by 2 in both directions takes (10, 0) to (20, 0).
    EXPECT_EQ(std::as_const(*child).curves[0].points[1], (PointF{20, 0}));
}
