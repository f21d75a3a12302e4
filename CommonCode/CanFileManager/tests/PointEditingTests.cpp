/*
 * Tests for the functions that insert, delete and replace points, addressed by text paths such as
 * "outline.3" or "hole.0.1". The first group works on a single line of points, where program curve
 * lines change point by point and Bézier lines in triples of handle, node, handle. The second
 * group works on closed shapes with holes and on columns, where the functions also tell a path
 * meant for another part from an edit they refuse. Both groups build their input with Line and
 * Bezier, whose coordinates reveal a point's original index.
 */
#include "CanFileManager/PointEditing.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;

namespace {

// Short names let a type list show its pattern at a glance: {H, S, H} is one Bézier triple.
constexpr auto C = ECurvePointType::CurvePoint;
constexpr auto K = ECurvePointType::CornerPoint;
constexpr auto H = ECurvePointType::BezierHandle;
constexpr auto S = ECurvePointType::BezierSmooth;
constexpr auto X = ECurvePointType::BezierCorner;

// Point i lies at (10 * i, i % 2), so points are distinct and a shifted one can be recognised:
// (40, 0) was point 4.
MyObjPtsWithCorners Line(std::vector<ECurvePointType> types)
{
    MyObjPtsWithCorners s;
    s.types = std::move(types);
    for (size_t i = 0; i < s.types.size(); ++i)
        s.points.push_back({int32_t(10 * i), int32_t(i % 2)});
    return s;
}

// Gives 3 * triples points, with the nodes at indices 1, 4, 7 and so on.
MyObjPtsWithCorners Bezier(size_t triples)
{
    std::vector<ECurvePointType> t;
    for (size_t i = 0; i < triples; ++i)
        t.insert(t.end(), {H, S, H});
    return Line(t);
}

// The number is cast without a range check, which lets a test ask for a type that does not exist.
// A default CurvePointType stands for no requested type.
CurvePointType Requested(int32_t type)
{
    CurvePointType t;
    t.overrideType = ECurvePointType(type);
    return t;
}

} // namespace

TEST(PointEditing, PathRestIndices)
{
    // Leading dots are skipped and reading stops at the first character that is not a digit, so
    // ".3.1" gives 3. Text with no digit at that place gives no index, and a number too large is
    // held at INT32_MAX.
    const std::vector<std::pair<std::string, QorSoftware::optional<int32_t>>> cases = {
        {".3", 3}, {"..7", 7}, {"7x", 7}, {".3.1", 3}, {"x7", {}}, {".-1", {}}, {"", {}}, {".99999999999", INT32_MAX}};
    for (const auto& [rest, index] : cases)
        EXPECT_EQ(PointIndexFromRest(rest), index) << rest;
}

TEST(PointEditing, DeletesSinglePointsFromProgramCurveLines)
{
    auto s = Line({K, C, K});
    // The pair holds the fewest points a line may keep, 2 for a program curve line and 6 for a
    // Bézier line. The last argument says whether the end points must stay.
    auto r = DeletePoint_Impl(".1", &s, {2, 6}, false);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.deleted, std::vector<uint32_t>{1});
    EXPECT_EQ(s.points.size(), 2u);
    // Two points are left now, so the same call would go below the minimum.
    EXPECT_FALSE(DeletePoint_Impl(".1", &s, {2, 6}, false).done);

    // The end points are refused only when they are to be kept.
    for (const char* rest : {".0", ".3"}) {
        // The refused call leaves the line whole, so the second call still sees four points and
        // ".3" is still its end.
        auto four = Line({K, C, C, K});
        EXPECT_FALSE(DeletePoint_Impl(rest, &four, {2, 6}, true).done) << rest;
        EXPECT_TRUE(DeletePoint_Impl(rest, &four, {2, 6}, false).done) << rest;
    }
    auto four = Line({K, C, C, K});
    EXPECT_FALSE(DeletePoint_Impl("x7", &four, {2, 6}, false).done);
    // Index 4 is one past the last of four points.
    EXPECT_FALSE(DeletePoint_Impl(".4", &four, {2, 6}, false).done);
    EXPECT_FALSE(DeletePoint_Impl(".1", nullptr, {2, 6}, false).done);
    EXPECT_EQ(four.points.size(), 4u);
}

TEST(PointEditing, DeletesWholeTriplesFromBezierLines)
{
    auto nine = Bezier(3);
    // Point 6 starts the third triple. Index 4 lies in the second one, 4 / 3 = 1, so points 3 to 5
    // go and point 6 moves down to index 3.
    const PointI kept = nine.points[6];
    auto r = DeletePoint_Impl(".4", &nine, {2, 6}, false);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.deleted, (std::vector<uint32_t>{3, 4, 5}));
    ASSERT_EQ(nine.points.size(), 6u);
    EXPECT_EQ(nine.points[3], kept);
    EXPECT_EQ(nine.types.size(), 6u);

    auto six = Bezier(2);
    // Six points are the Bézier minimum, and removing a triple would leave three.
    EXPECT_FALSE(DeletePoint_Impl(".4", &six, {2, 6}, false).done);
    EXPECT_EQ(six.points.size(), 6u);

    // The first and last triple stay when the ends are kept.
    auto twelve = Bezier(4);
    // Point 1 is in the first of four triples and point 10 in the last, 10 / 3 = 3. Point 7 is in
    // the third, so it may go.
    EXPECT_FALSE(DeletePoint_Impl(".1", &twelve, {2, 6}, true).done);
    EXPECT_FALSE(DeletePoint_Impl(".10", &twelve, {2, 6}, true).done);
    EXPECT_TRUE(DeletePoint_Impl(".7", &twelve, {2, 6}, true).done);
}

TEST(PointEditing, PlainInsertion)
{
    auto s = Line({K, C, K});
    // A type number outside the known ones is refused before anything is added.
    EXPECT_EQ(InsertPoint_Impl(".-1", &s, {5, 5}, Requested(7), EInsertPointMode::Plain, false),
              EInsertPointResult::Refused);
    // An index of -1 means the end of the line, and so does a path without a readable index, as
    // "x7" below.
    EXPECT_EQ(InsertPoint_Impl(".-1", &s, {5, 5}, Requested(1), EInsertPointMode::Plain, false),
              EInsertPointResult::Inserted);
    EXPECT_EQ(s.points.back(), (PointI{5, 5}));
    EXPECT_EQ(s.types.back(), K);
    EXPECT_EQ(InsertPoint_Impl("x7", &s, {6, 6}, Requested(0), EInsertPointMode::Plain, false),
              EInsertPointResult::Inserted);
    EXPECT_EQ(s.points.back(), (PointI{6, 6}));
    // The line has five points here, so index 9 is past the end and is refused, not moved to the
    // end.
    EXPECT_EQ(InsertPoint_Impl(".9", &s, {6, 6}, Requested(0), EInsertPointMode::Plain, false),
              EInsertPointResult::Refused);
    EXPECT_EQ(InsertPoint_Impl(".0", &s, {6, 6}, CurvePointType{}, EInsertPointMode::Plain, false),
              EInsertPointResult::Refused);
    // A mode outside the enum is refused as well. The count below shows that just the two accepted
    // insertions, 3 + 2 = 5, changed the line.
    EXPECT_EQ(InsertPoint_Impl(".0", &s, {6, 6}, Requested(0), EInsertPointMode(5), false),
              EInsertPointResult::Refused);
    EXPECT_EQ(s.points.size(), 5u);

    // Without a type a point inside a Bézier line would break its triples.
    auto b = Bezier(2);
    EXPECT_EQ(InsertPoint_Impl(".2", &b, {1, 1}, CurvePointType{}, EInsertPointMode::Plain, false),
              EInsertPointResult::Refused);
    EXPECT_EQ(b.points.size(), 6u);
}

TEST(PointEditing, CheckedInsertionAddsWholeTriples)
{
    auto b = Bezier(2);
    // Index 4 falls inside the second triple, where a new triple would split the old one. Index 0
    // is refused too, although a triple starts there.
    EXPECT_EQ(InsertPoint_Impl(".4", &b, {1, 1}, Requested(4), EInsertPointMode::Checked, false),
              EInsertPointResult::Refused);
    EXPECT_EQ(InsertPoint_Impl(".0", &b, {1, 1}, Requested(4), EInsertPointMode::Checked, false),
              EInsertPointResult::Refused);
    EXPECT_EQ(b.points.size(), 6u);

    // Index 3 is the boundary between the two triples, so 6 + 3 = 9 points result. The new handles
    // start on the node itself at (15, 40).
    ASSERT_EQ(InsertPoint_Impl(".3", &b, {15, 40}, Requested(3), EInsertPointMode::Checked, false),
              EInsertPointResult::Inserted);
    ASSERT_EQ(b.points.size(), 9u);
    EXPECT_EQ(b.types[3], H);
    EXPECT_EQ(b.types[4], X); // the requested corner node, handles on it
    EXPECT_EQ(b.types[5], H);
    EXPECT_EQ(b.points[3], (PointI{15, 40}));
    EXPECT_EQ(b.points[5], (PointI{15, 40}));

    // A conversion that refuses (a program curve type asked of a Bézier node) takes
    // its triple out again.
    const auto before = b.points;
    EXPECT_EQ(InsertPoint_Impl(".6", &b, {1, 1}, Requested(1), EInsertPointMode::Checked, false),
              EInsertPointResult::Refused);
    // Comparing the whole vector, not just its size, also catches the removal of a wrong triple.
    EXPECT_EQ(b.points, before);
    EXPECT_EQ(b.types.size(), before.size());

    // On a program curve line a checked insertion is a plain one.
    auto p = Line({K, K});
    EXPECT_EQ(InsertPoint_Impl(".1", &p, {3, 3}, Requested(0), EInsertPointMode::Checked, false),
              EInsertPointResult::Inserted);
    EXPECT_EQ(p.points[1], (PointI{3, 3}));
}

TEST(PointEditing, FirstAndLastPointOfTheStitchingPath)
{
    // A line of one point has no first or last point to offer.
    EXPECT_FALSE(MakeFirstLastPointIndexPath(Line({K}), EFirstLastIndexType::First, "outline"));
    // Two triples have their nodes at 1 and 4. The paths name those nodes and not the outer
    // handles at 0 and 5.
    const auto b = Line({H, S, H, H, S, H});
    const auto first = MakeFirstLastPointIndexPath(b, EFirstLastIndexType::First, "outline");
    const auto last = MakeFirstLastPointIndexPath(b, EFirstLastIndexType::Last, "outline");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->path.str(), "outline.1");
    EXPECT_EQ(last->path.str(), "outline.4");
    // The returned pointer refers into the line itself, so it is good only while the line lives
    // and its points are not reallocated.
    EXPECT_EQ(last->point, &b.points[4]);
    EXPECT_FALSE(MakeFirstLastPointIndexPath(b, EFirstLastIndexType(2), "outline"));
    // Two handles without a node give no result.
    EXPECT_FALSE(MakeFirstLastPointIndexPath(Line({H, H}), EFirstLastIndexType::First, "outline"));

    std::string path;
    // On a program curve line the last point itself is meant, here index 2.
    const auto p = Line({K, C, K});
    EXPECT_EQ(GetFirstLastPointIndexPath(&p, &path, EFirstLastIndexType::Last, "outline"), &p.points[2]);
    EXPECT_EQ(path, "outline.2");
    EXPECT_EQ(GetFirstLastPointIndexPath(nullptr, &path, EFirstLastIndexType::Last, "outline"), nullptr);
}

TEST(PointEditing, WholeGroupChanges)
{
    auto s = Line({K, C, K});
    const PointI pts[2] = {{1, 2}, {3, 4}};
    const int32_t types[2] = {1, 0};
    // A whole group is named by the bare path, so one with an index is refused. A single line also
    // takes Replace but not Add, and neither refusal touches the points.
    EXPECT_FALSE(ModifyPointGroup_LineType(&s, "outline.0", pts, types, 2, EModifyPointGroupOperation::Replace));
    EXPECT_FALSE(ModifyPointGroup_LineType(&s, "outline", pts, types, 2, EModifyPointGroupOperation::Add));
    EXPECT_EQ(s.points.size(), 3u);
    EXPECT_TRUE(ModifyPointGroup_LineType(&s, "outline", pts, types, 2, EModifyPointGroupOperation::Replace));
    EXPECT_EQ(s.points, (std::vector<PointI>{{1, 2}, {3, 4}}));
    EXPECT_EQ(s.types, (std::vector<ECurvePointType>{K, C}));

    EXPECT_FALSE(DeleteOutlineImpl(&s, "outline.1"));
    EXPECT_TRUE(DeleteOutlineImpl(&s, "outline"));
    EXPECT_TRUE(s.points.empty() && s.types.empty());
    // The outline is already empty, so a second deletion reports false.
    EXPECT_FALSE(DeleteOutlineImpl(&s, "outline"));
    EXPECT_FALSE(DeleteOutlineImpl(nullptr, "outline"));
}

namespace {

// With bezier set, the point count is divided by 3, so it should be a multiple of 3: 9 gives three
// triples. Holes consist of corner points in either case.
MyObjShapeWithHoles Shape(size_t outlinePoints, std::vector<size_t> holes, bool bezier = false)
{
    MyObjShapeWithHoles s;
    s.SetOutline(bezier ? Bezier(outlinePoints / 3) : Line(std::vector<ECurvePointType>(outlinePoints, K)));
    for (size_t n : holes)
        s.holes.push_back(Line(std::vector<ECurvePointType>(n, K)));
    return s;
}

// NotMine means the path does not match the given prefix or name, so another function may handle
// it. Refused means the path matched but the edit cannot be made.
constexpr auto kDone = EPointHelperResult::Done;
constexpr auto kRefused = EPointHelperResult::Refused;
constexpr auto kNotMine = EPointHelperResult::NotMine;

} // namespace

TEST(ClosedShapeEditing, LastIndexOfAPath)
{
    EXPECT_EQ(ExtractLastIndex("hole.2"), 2);
    EXPECT_EQ(ExtractLastIndex("hole.1.15"), 15);
    EXPECT_FALSE(ExtractLastIndex("hole."));
    EXPECT_FALSE(ExtractLastIndex(""));
    // Unlike PointIndexFromRest, which holds a large number at INT32_MAX, this one throws when the
    // number does not fit.
    EXPECT_THROW(ExtractLastIndex("hole.99999999999"), std::out_of_range);
}

TEST(ClosedShapeEditing, DeletingFromHolesAndOutlines)
{
    auto s = Shape(6, {4, 3});
    // The first number picks the hole and the second the point in it. Hole 0 goes from four points
    // to three, the minimum passed here.
    EXPECT_EQ(DeletePoint_Hole("hole.0.1", "hole.", &s, {3, 9}, true), kDone);
    EXPECT_EQ(s.holes[0].points.size(), 3u);
    // Three points are the least a hole keeps; its ends are strict.
    EXPECT_EQ(DeletePoint_Hole("hole.1.1", "hole.", &s, {3, 9}, true), kRefused);
    auto t = Shape(6, {5});
    EXPECT_EQ(DeletePoint_Hole("hole.0.0", "hole.", &t, {3, 9}, true), kRefused);
    EXPECT_EQ(DeletePoint_Hole("hole.0.4", "hole.", &t, {3, 9}, true), kRefused);
    // The prefix matches, so a hole that does not exist is a refusal. The path below has another
    // prefix and is not this function's to answer.
    EXPECT_EQ(DeletePoint_Hole("hole.5.0", "hole.", &t, {3, 9}, true), kRefused);
    EXPECT_EQ(DeletePoint_Hole("outline.1", "hole.", &t, {3, 9}, true), kNotMine);

    // outline.3, outline..3 and outline.3x name the same point; the ends may go.
    for (const char* path : {"outline.3", "outline..3", "outline.3x", "outline.0", "outline.5"}) {
        auto o = Shape(6, {});
        EXPECT_EQ(DeletePoint_Outline(path, "outline.", &o, {2, 6}, false), kDone) << path;
        EXPECT_EQ(o.outline->points.size(), 5u);
    }
    auto o = Shape(6, {});
    // Without the dot the text does not match the prefix. With the dot but no index it does match,
    // and the deletion is refused.
    EXPECT_EQ(DeletePoint_Outline("outline", "outline.", &o, {2, 6}, false), kNotMine);
    EXPECT_EQ(DeletePoint_Outline("outline.", "outline.", &o, {2, 6}, false), kRefused);
    auto two = Shape(2, {});
    EXPECT_EQ(DeletePoint_Outline("outline.1", "outline.", &two, {2, 6}, false), kRefused);
    auto bez = Shape(6, {}, true);
    EXPECT_EQ(DeletePoint_Outline("outline.4", "outline.", &bez, {2, 6}, false), kRefused);
}

TEST(ClosedShapeEditing, StartAndEndFollowTheEdits)
{
    auto s = Shape(6, {});
    // Deleting point 2 moves a start of 4 down to 3. The end was on the deleted point and keeps
    // the number 2, which now names the point that followed.
    s.startIndex = 4;
    s.endIndex = 2;
    ASSERT_EQ(DeletePoint_Outline("outline.2", "outline.", &s, {2, 6}, false), kDone);
    EXPECT_EQ(s.startIndex, 3);
    EXPECT_EQ(s.endIndex, 2);

    auto last = Shape(6, {});
    // When the deleted point was the last one, nothing follows it, so the end steps back from 5 to
    // 4.
    last.endIndex = 5;
    ASSERT_EQ(DeletePoint_Outline("outline.5", "outline.", &last, {2, 6}, false), kDone);
    EXPECT_EQ(last.endIndex, 4);

    // A Bézier outline keeps them on nodes.
    auto bez = Shape(9, {}, true);
    // Deleting the triple of points 3 to 5 moves the start from node 7 to 7 - 3 = 4. The end at
    // node 1 lies before it and stays.
    bez.startIndex = 7;
    bez.endIndex = 1;
    ASSERT_EQ(DeletePoint_Outline("outline.4", "outline.", &bez, {2, 6}, false), kDone);
    EXPECT_EQ(bez.startIndex, 4);
    EXPECT_EQ(bez.endIndex, 1);

    auto ins = Shape(5, {});
    // Inserting at 2 pushes the start from 2 to 3, so it stays on its point, while the end at 1 is
    // untouched. The next insertion appends and moves neither.
    ins.startIndex = 2;
    ins.endIndex = 1;
    ASSERT_EQ(InsertPoint_Outline("outline.2", "outline.", &ins, {1, 1}, Requested(1), EInsertPointMode::Plain, true),
              kDone);
    EXPECT_EQ(ins.startIndex, 3);
    EXPECT_EQ(ins.endIndex, 1);
    ASSERT_EQ(InsertPoint_Outline("outline.", "outline.", &ins, {1, 1}, Requested(1), EInsertPointMode::Plain, true),
              kDone);
    EXPECT_EQ(ins.startIndex, 3);
    EXPECT_EQ(ins.outline->points.size(), 7u);
    EXPECT_EQ(InsertPoint_Outline("hole.1", "outline.", &ins, {1, 1}, Requested(1), EInsertPointMode::Plain, true),
              kNotMine);

    // A shape without an outline gets one.
    MyObjShapeWithHoles empty;
    EXPECT_EQ(InsertPoint_Outline("outline.", "outline.", &empty, {4, 4}, Requested(1), EInsertPointMode::Plain, true),
              kDone);
    ASSERT_TRUE(empty.outline);
    EXPECT_EQ(empty.outline->points.size(), 1u);
}

TEST(ClosedShapeEditing, WholeGroups)
{
    auto s = Shape(4, {3});
    const PointI pts[3] = {{1, 1}, {2, 2}, {3, 3}};
    const int32_t corner[3] = {1, 1, 1};
    // In these type numbers 2 is a handle and 4 a node, so the three points form one Bézier
    // triple.
    const int32_t bezier[3] = {2, 4, 2};
    const auto Yes = EIsQorBezierCurveAllowed::Yes;
    const auto No = EIsQorBezierCurveAllowed::No;
    const auto Replace = EModifyPointGroupOperation::Replace;
    const auto Add = EModifyPointGroupOperation::Add;
    EXPECT_EQ(ModifyPointGroup_NoSub("outline.0", "outline", &s, pts, corner, 3, Replace, Yes), kNotMine);
    EXPECT_EQ(ModifyPointGroup_Hole("outline.0", "hole", &s, pts, corner, 3, Replace, Yes), kNotMine);
    // The path matches, but Bézier types are refused when the caller does not allow them.
    EXPECT_EQ(ModifyPointGroup_NoSub("outline", "outline", &s, pts, bezier, 3, Replace, No), kRefused);
    EXPECT_EQ(ModifyPointGroup_NoSub("outline", "outline", &s, pts, corner, 3, Replace, Yes), kDone);
    EXPECT_EQ(s.outline->points.size(), 3u);
    MyObjShapeWithHoles bare;
    // Replace needs an outline to exist. Add with no points creates an empty one.
    EXPECT_EQ(ModifyPointGroup_NoSub("outline", "outline", &bare, pts, corner, 3, Replace, Yes), kRefused);
    EXPECT_EQ(ModifyPointGroup_NoSub("outline", "outline", &bare, pts, corner, 0, Add, Yes), kDone);
    ASSERT_TRUE(bare.outline);
    EXPECT_TRUE(bare.outline->points.empty());

    EXPECT_EQ(ModifyPointGroup_Hole("hole.1", "hole", &s, pts, corner, 3, Replace, Yes), kRefused);
    EXPECT_EQ(ModifyPointGroup_Hole("hole.0", "hole", &s, pts, corner, 3, Replace, Yes), kDone);
    EXPECT_EQ(s.holes[0].points[0], (PointI{1, 1}));
    // Adding uses the bare path, as the new hole has no index yet. Unlike for an outline, adding
    // no points is refused.
    EXPECT_EQ(ModifyPointGroup_Hole("hole", "hole", &s, pts, corner, 3, Add, Yes), kDone);
    EXPECT_EQ(s.holes.size(), 2u);
    EXPECT_EQ(ModifyPointGroup_Hole("hole", "hole", &s, pts, corner, 0, Add, Yes), kRefused);
}

TEST(ClosedShapeEditing, ColumnRungs)
{
    // A rung is two neighbouring points, one for each side. Point 3 belongs to rung 3 / 2 = 1, so
    // points 2 and 3 go and point 4 at (40, 0) moves to index 2.
    auto corner6 = Line(std::vector<ECurvePointType>(6, K));
    EXPECT_EQ(DeletePoint_Column("column.3", "column.", &corner6, {4, 12}, false), kDone);
    EXPECT_EQ(corner6.points.size(), 4u);
    EXPECT_EQ(corner6.points[2], (PointI{40, 0}));
    EXPECT_EQ(DeletePoint_Column("column.1", "column.", &corner6, {4, 12}, false), kRefused);
    auto corner8 = Line(std::vector<ECurvePointType>(8, K));
    // With the ends kept, points 1 and 7 are refused because they belong to the first and last of
    // four rungs.
    EXPECT_EQ(DeletePoint_Column("column.1", "column.", &corner8, {4, 12}, true), kRefused);
    EXPECT_EQ(DeletePoint_Column("column.7", "column.", &corner8, {4, 12}, true), kRefused);
    EXPECT_EQ(DeletePoint_Column("column.", "column.", &corner8, {4, 12}, false), kRefused);
    EXPECT_EQ(corner8.points.size(), 8u);

    // In Bézier form a rung is two triples, so six points. Point 8 is in rung 8 / 6 = 1, points 6
    // to 11 go and point 12 moves to 6. The twelve left are the minimum, so the next deletion is
    // refused.
    auto bez18 = Bezier(6);
    const PointI kept = bez18.points[12];
    EXPECT_EQ(DeletePoint_Column("column.8", "column.", &bez18, {4, 12}, false), kDone);
    ASSERT_EQ(bez18.points.size(), 12u);
    EXPECT_EQ(bez18.points[6], kept);
    EXPECT_EQ(DeletePoint_Column("column.8", "column.", &bez18, {4, 12}, false), kRefused);
    EXPECT_EQ(DeletePoint_Column("outline.1", "column.", &bez18, {4, 12}, false), kNotMine);
    EXPECT_EQ(DeletePoint_Column("column.1", "column.", nullptr, {4, 12}, false), kRefused);
}
