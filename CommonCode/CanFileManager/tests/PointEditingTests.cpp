#include "CanFileManager/PointEditing.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;

namespace {

constexpr auto C = ECurvePointType::CurvePoint;
constexpr auto K = ECurvePointType::CornerPoint;
constexpr auto H = ECurvePointType::BezierHandle;
constexpr auto S = ECurvePointType::BezierSmooth;
constexpr auto X = ECurvePointType::BezierCorner;

MyObjPtsWithCorners Line(std::vector<ECurvePointType> types)
{
    MyObjPtsWithCorners s;
    s.types = std::move(types);
    for (size_t i = 0; i < s.types.size(); ++i)
        s.points.push_back({int32_t(10 * i), int32_t(i % 2)});
    return s;
}

MyObjPtsWithCorners Bezier(size_t triples)
{
    std::vector<ECurvePointType> t;
    for (size_t i = 0; i < triples; ++i)
        t.insert(t.end(), {H, S, H});
    return Line(t);
}

CurvePointType Requested(int32_t type)
{
    CurvePointType t;
    t.overrideType = ECurvePointType(type);
    return t;
}

} // namespace

TEST(PointEditing, PathRestIndices)
{
    const std::vector<std::pair<std::string, QorSoftware::optional<int32_t>>> cases = {
        {".3", 3}, {"..7", 7}, {"7x", 7}, {".3.1", 3}, {"x7", {}}, {".-1", {}}, {"", {}}, {".99999999999", INT32_MAX}};
    for (const auto& [rest, index] : cases)
        EXPECT_EQ(PointIndexFromRest(rest), index) << rest;
}

TEST(PointEditing, DeletesSinglePointsFromProgramCurveLines)
{
    auto s = Line({K, C, K});
    auto r = DeletePoint_Impl(".1", &s, {2, 6}, false);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.deleted, std::vector<uint32_t>{1});
    EXPECT_EQ(s.points.size(), 2u);
    EXPECT_FALSE(DeletePoint_Impl(".1", &s, {2, 6}, false).done);

    // The end points are refused only when they are to be kept.
    for (const char* rest : {".0", ".3"}) {
        auto four = Line({K, C, C, K});
        EXPECT_FALSE(DeletePoint_Impl(rest, &four, {2, 6}, true).done) << rest;
        EXPECT_TRUE(DeletePoint_Impl(rest, &four, {2, 6}, false).done) << rest;
    }
    auto four = Line({K, C, C, K});
    EXPECT_FALSE(DeletePoint_Impl("x7", &four, {2, 6}, false).done);
    EXPECT_FALSE(DeletePoint_Impl(".4", &four, {2, 6}, false).done);
    EXPECT_FALSE(DeletePoint_Impl(".1", nullptr, {2, 6}, false).done);
    EXPECT_EQ(four.points.size(), 4u);
}

TEST(PointEditing, DeletesWholeTriplesFromBezierLines)
{
    auto nine = Bezier(3);
    const PointI kept = nine.points[6];
    auto r = DeletePoint_Impl(".4", &nine, {2, 6}, false);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.deleted, (std::vector<uint32_t>{3, 4, 5}));
    ASSERT_EQ(nine.points.size(), 6u);
    EXPECT_EQ(nine.points[3], kept);
    EXPECT_EQ(nine.types.size(), 6u);

    auto six = Bezier(2);
    EXPECT_FALSE(DeletePoint_Impl(".4", &six, {2, 6}, false).done);
    EXPECT_EQ(six.points.size(), 6u);

    // The first and last triple stay when the ends are kept.
    auto twelve = Bezier(4);
    EXPECT_FALSE(DeletePoint_Impl(".1", &twelve, {2, 6}, true).done);
    EXPECT_FALSE(DeletePoint_Impl(".10", &twelve, {2, 6}, true).done);
    EXPECT_TRUE(DeletePoint_Impl(".7", &twelve, {2, 6}, true).done);
}

TEST(PointEditing, PlainInsertion)
{
    auto s = Line({K, C, K});
    EXPECT_EQ(InsertPoint_Impl(".-1", &s, {5, 5}, Requested(7), EInsertPointMode::Plain, false),
              EInsertPointResult::Refused);
    EXPECT_EQ(InsertPoint_Impl(".-1", &s, {5, 5}, Requested(1), EInsertPointMode::Plain, false),
              EInsertPointResult::Inserted);
    EXPECT_EQ(s.points.back(), (PointI{5, 5}));
    EXPECT_EQ(s.types.back(), K);
    EXPECT_EQ(InsertPoint_Impl("x7", &s, {6, 6}, Requested(0), EInsertPointMode::Plain, false),
              EInsertPointResult::Inserted);
    EXPECT_EQ(s.points.back(), (PointI{6, 6}));
    EXPECT_EQ(InsertPoint_Impl(".9", &s, {6, 6}, Requested(0), EInsertPointMode::Plain, false),
              EInsertPointResult::Refused);
    EXPECT_EQ(InsertPoint_Impl(".0", &s, {6, 6}, CurvePointType{}, EInsertPointMode::Plain, false),
              EInsertPointResult::Refused);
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
    EXPECT_EQ(InsertPoint_Impl(".4", &b, {1, 1}, Requested(4), EInsertPointMode::Checked, false),
              EInsertPointResult::Refused);
    EXPECT_EQ(InsertPoint_Impl(".0", &b, {1, 1}, Requested(4), EInsertPointMode::Checked, false),
              EInsertPointResult::Refused);
    EXPECT_EQ(b.points.size(), 6u);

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
    EXPECT_FALSE(MakeFirstLastPointIndexPath(Line({K}), EFirstLastIndexType::First, "outline"));
    const auto b = Line({H, S, H, H, S, H});
    const auto first = MakeFirstLastPointIndexPath(b, EFirstLastIndexType::First, "outline");
    const auto last = MakeFirstLastPointIndexPath(b, EFirstLastIndexType::Last, "outline");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->path.str(), "outline.1");
    EXPECT_EQ(last->path.str(), "outline.4");
    EXPECT_EQ(last->point, &b.points[4]);
    EXPECT_FALSE(MakeFirstLastPointIndexPath(b, EFirstLastIndexType(2), "outline"));
    EXPECT_FALSE(MakeFirstLastPointIndexPath(Line({H, H}), EFirstLastIndexType::First, "outline"));

    std::string path;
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
    EXPECT_FALSE(ModifyPointGroup_LineType(&s, "outline.0", pts, types, 2, EModifyPointGroupOperation::Replace));
    EXPECT_FALSE(ModifyPointGroup_LineType(&s, "outline", pts, types, 2, EModifyPointGroupOperation::Add));
    EXPECT_EQ(s.points.size(), 3u);
    EXPECT_TRUE(ModifyPointGroup_LineType(&s, "outline", pts, types, 2, EModifyPointGroupOperation::Replace));
    EXPECT_EQ(s.points, (std::vector<PointI>{{1, 2}, {3, 4}}));
    EXPECT_EQ(s.types, (std::vector<ECurvePointType>{K, C}));

    EXPECT_FALSE(DeleteOutlineImpl(&s, "outline.1"));
    EXPECT_TRUE(DeleteOutlineImpl(&s, "outline"));
    EXPECT_TRUE(s.points.empty() && s.types.empty());
    EXPECT_FALSE(DeleteOutlineImpl(&s, "outline"));
    EXPECT_FALSE(DeleteOutlineImpl(nullptr, "outline"));
}
