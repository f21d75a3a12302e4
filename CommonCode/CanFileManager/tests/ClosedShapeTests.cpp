/*
 * Checks how a closed shape validates its holes, keeps its start and end index, reports its points
 * and accepts edits, and how rotation handles turn an angle into points and back. Shape gives its
 * base class a pointer to its own record, so the tests can prepare data directly in the record and
 * read there what the base class methods changed. Points come out through EnumPointData callbacks
 * and edits go in through SetPointAreaTypeCommon; both use dotted paths such as "hole.3" or
 * "outline.1". Tests that look at the dirty flag clear it first, so that only the call under test
 * can raise it.
 */
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/MyObjectWithHoles.h"

#include "PointTypeNames.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace PointTypeNames;

namespace {


// Smallest concrete shape: the overrides the tests have no use for refuse, return nothing or do
// nothing. The base class holds a pointer into this object, so a Shape has to stay where it was
// constructed.
class Shape : public MyObjectWithHolesT<ObjectTypes(28), 0> {
public:
    MyObjShapeWithHoles record;
    // The record is constructed after the base class, so it is handed over in the constructor
    // body, when it is ready for use.
    Shape() { SetShapeRecord(&record); }
    void WithoutRecord() { SetShapeRecord(nullptr); }
    // types[i] belongs to pts[i], so both lists need the same length.
    void Outline(std::vector<PointI> pts, std::vector<ECurvePointType> types)
    {
        MyObjPtsWithCorners o;
        o.points = std::move(pts);
        o.types = std::move(types);
        record.SetOutline(o);
    }

    void EnumPointData(const EnumCallback& cb, const char* group, const EnumPointParameters& p) override
    {
        // The closing true switches on the startEndIndex group. With false the group is not
        // reported even when asked for by name, as EnumerationPaths checks at its end.
        EnumPointDataAreaTypeCommon(cb, group, p, CurveClosing::Closed, ECornerizeLastPoints::No, true);
    }
    using MyObjectWithHoles::EnumPointData;
    bool InsertPoint(const StrPointIx&, const PointI&, const CurvePointType&, EInsertPointMode, bool) override
    {
        return false;
    }
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{7, "outline"}, {8, "hole"}}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<Shape>(); }
    void CopyProperties(const MyObject*) override {}
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override { return nullptr; }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple) const override { return {}; }
    void Serialize(QorSoftware::CBaseArchiver&, SchemaTriple) override {}
    void WriteKeyValue(IKeyValueTreeWriter&) const override {}
    void CreateStitches(ICreateStitchesContext&) const override {}
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

// Corners in order round the square, without repeating the first: Square(10, 10, 20) gives
// (10,10), (30,10), (30,30), (10,30).
std::vector<PointI> Square(int x0, int y0, int size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// One type for each corner of a Square. AddHole takes raw pointers and a count, so this list must
// not be shorter than the 4 passed with it.
const std::vector<ECurvePointType> kCorners4 = {K, K, K, K};

} // namespace

TEST(ClosedShape, HolesAreVerifiedAgainstTheOutline)
{
    Shape s;
    s.Outline(Square(0, 0, 100), kCorners4);
    // Spans x 0 to 50 and shares the outline's left edge, which the rectangle check allows; the
    // next one starts a single unit outside, at x -1.
    const auto touching = Square(0, 10, 50);
    const auto outside = Square(-1, 10, 50);
    const auto L1 = MyObjectWithHoles::VerifyLevel::BoundingRectangle;
    s.SetDirty(false);
    EXPECT_TRUE(s.AddHole(touching.data(), kCorners4.data(), 4, L1));
    EXPECT_TRUE(s.IsDirty());
    EXPECT_FALSE(s.AddHole(outside.data(), kCorners4.data(), 4, L1));
    EXPECT_EQ(s.record.holes.size(), 1u);
    // The hole just refused is accepted once verification is off, so the refusal came from the
    // level and not from the data.
    EXPECT_TRUE(s.AddHole(outside.data(), kCorners4.data(), 4, MyObjectWithHoles::VerifyLevel::None));
    EXPECT_EQ(s.record.holes.size(), 2u);

    // The geometric check: a hole inside, then one crossing the first.
    Shape g;
    g.Outline(Square(0, 0, 100), kCorners4);
    // inner covers 10 to 30 on both axes and crossing 20 to 40, so they overlap between 20 and 30;
    // far starts at 60 and is clear of both.
    const auto inner = Square(10, 10, 20), crossing = Square(20, 20, 20), far = Square(60, 60, 20);
    const auto L2 = MyObjectWithHoles::VerifyLevel::Geometric;
    EXPECT_TRUE(g.AddHole(inner.data(), kCorners4.data(), 4, L2));
    EXPECT_FALSE(g.AddHole(crossing.data(), kCorners4.data(), 4, L2));
    EXPECT_TRUE(g.AddHole(far.data(), kCorners4.data(), 4, L2));
    EXPECT_FALSE(g.AddHole(outside.data(), kCorners4.data(), 4, L2));

    g.SetDirty(false);
    // Only two holes were accepted, so index 5 does not exist: nothing is removed and the shape
    // stays clean.
    g.RemoveHole(5);
    EXPECT_FALSE(g.IsDirty());
    g.RemoveHoles();
    EXPECT_TRUE(g.IsDirty());
    EXPECT_TRUE(g.record.holes.empty());
}

TEST(ClosedShape, StartAndEndIndices)
{
    Shape noOutline;
    noOutline.record.startIndex = 7;
    noOutline.SetDirty(false);
    // With no outline to index, the start reads 0 in spite of the 7 stored above, and the call
    // does not count as a change.
    noOutline.SetStartIndex(0, ESetIndexFailure::Refuse);
    EXPECT_EQ(noOutline.GetStartIndex(), 0);
    EXPECT_FALSE(noOutline.IsDirty());

    Shape b;
    // Only indices 1, 4 and 7 are not handles, which is why First below lands on 1 and Last on 7
    // instead of on the ends 0 and 8.
    b.Outline({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}, {H, BC, H, H, BC, H, H, BC, H});
    b.SetStartIndex(2, ESetIndexFailure::Refuse); // a handle
    EXPECT_EQ(b.GetStartIndex(), 0);
    b.SetStartIndex(2, ESetIndexFailure::Accept);
    EXPECT_EQ(b.GetStartIndex(), 2);
    // Nine points end at index 8. Accept lets a handle through but not an index past the outline,
    // so the earlier 2 stays.
    b.SetStartIndex(9, ESetIndexFailure::Accept);
    EXPECT_EQ(b.GetStartIndex(), 2);
    b.SetEndIndex(MyObjectWithHoles::EFirstOrLastPoint::Last);
    EXPECT_EQ(b.GetEndIndex(), 7);
    b.SetStartIndex(MyObjectWithHoles::EFirstOrLastPoint::First);
    EXPECT_EQ(b.GetStartIndex(), 1);

    Shape p;
    p.Outline({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}, {K, C, C, C, C, C, C, C, K});
    p.SetEndIndex(MyObjectWithHoles::EFirstOrLastPoint::Last);
    EXPECT_EQ(p.GetEndIndex(), 8);
    std::string path = "unchanged";
    EXPECT_EQ(*p.GetLastPoint(&path), (PointI{8, 8}));
    EXPECT_EQ(path, "outline.8");
    // An index beyond the outline, as a file may hold it, reads the first point and is kept.
    p.record.startIndex = 9;
    p.record.endIndex = -3;
    path = "unchanged";
    EXPECT_EQ(*p.GetFirstPoint(&path), (PointI{0, 0}));
    EXPECT_EQ(path, "outline.0");
    EXPECT_EQ(*p.GetLastPoint(nullptr), (PointI{0, 0}));
    EXPECT_EQ(p.GetStartIndex(), 9);
    EXPECT_EQ(p.GetEndIndex(), -3);
    // (5,5) is itself a point; (90,70) lies far beyond the diagonal, so its last point, index 8,
    // is the closest.
    EXPECT_EQ(p.FindNearestPointOnOutline({5, 5}), 5u);
    EXPECT_EQ(p.FindNearestPointOnOutline({90, 70}), 8u);
    EXPECT_EQ(p.GetCount(), 9u);
}

TEST(ClosedShape, EnumerationPaths)
{
    Shape s;
    s.Outline(Square(0, 0, 100), kCorners4);
    // The holes go straight into the record, past the checks of AddHole; they start at x 10, 30,
    // 50 and 70.
    for (int i = 0; i < 4; ++i)
        s.record.holes.push_back([&] {
            MyObjPtsWithCorners h;
            h.points = Square(10 + 20 * i, 10, 5);
            h.types = kCorners4;
            return h;
        }());
    s.record.startIndex = 0;
    s.record.endIndex = 2;
    // Collects "group/flags" for each call. Returning false lets the enumeration go on, so the
    // list shows everything the path selects, in order.
    auto names = [&](const char* path) {
        std::vector<std::string> out;
        static_cast<MyObject&>(s).EnumPointData(
            [&](const std::string& g, EnumData& d, const MyObject*) {
                out.push_back(g + "/" + std::to_string(d.flags));
                return false;
            },
            path, EnumPointParameters(1.0f));
        return out;
    };
    EXPECT_EQ(names(nullptr), (std::vector<std::string>{"outline/1", "hole.0/1", "hole.1/1", "hole.2/1", "hole.3/1",
                                                        "startEndIndex/2"}));
    // A doubled dot reads like a single one. An index that is no number or lies past the last hole
    // selects nothing, while "hole" alone selects all four.
    EXPECT_EQ(names("hole..3"), (std::vector<std::string>{"hole.3/1"}));
    EXPECT_TRUE(names("hole.x").empty());
    EXPECT_TRUE(names("hole.9").empty());
    EXPECT_EQ(names("hole").size(), 4u);
    EXPECT_EQ(names("startEndIndex"), (std::vector<std::string>{"startEndIndex/2"}));

    // The markers sit beside the start and end, a handle distance away.
    std::vector<PointI> markers;
    static_cast<MyObject&>(s).EnumPointData(
        [&](const std::string&, EnumData& d, const MyObject*) {
            markers.assign(d.points, d.points + d.count);
            return false;
        },
        "startEndIndex", EnumPointParameters(1.0f));
    ASSERT_EQ(markers.size(), 2u);
    // 12 along the diagonal is 12 / 1.414 = 8.49 on each axis, stored as 8. The start marker goes
    // into the square and the end marker away from it, so the two stay apart when start and end
    // share a point.
    EXPECT_EQ(markers[0], (PointI{8, 8}));    // (0,0) + 12 along (1,1)
    EXPECT_EQ(markers[1], (PointI{108, 108})); // (100,100) - 12 along (-1,-1)

    // An end index beyond the outline places its marker at the first point.
    s.record.endIndex = 40;
    (void)s.EnumPointDataAreaTypeCommon(
        [&](const std::string&, EnumData& d, const MyObject*) {
            markers.assign(d.points, d.points + d.count);
            return false;
        },
        "startEndIndex", EnumPointParameters(1.0f), CurveClosing::Closed, ECornerizeLastPoints::No, true);
    ASSERT_EQ(markers.size(), 2u);
    // (0,0) - 12 along (1,1): the same corner as the start marker, but on the outer side.
    EXPECT_EQ(markers[1], (PointI{-8, -8}));

    Shape withoutStartEnd;
    withoutStartEnd.Outline(Square(0, 0, 10), kCorners4);
    std::vector<std::string> seen;
    withoutStartEnd.EnumPointDataAreaTypeCommon(
        [&](const std::string& g, EnumData&, const MyObject*) {
            seen.push_back(g);
            return false;
        },
        "startEndIndex", {}, CurveClosing::Closed, ECornerizeLastPoints::No, false);
    EXPECT_TRUE(seen.empty());
}

TEST(ClosedShape, SettingPointsAndMarkers)
{
    Shape s;
    s.Outline({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}},
              {K, C, C, C, C, C, K});
    // There are no holes yet, so this copies the outline; hole 0 then has the same seven points at
    // the same indices.
    s.record.holes.push_back(s.record.holes.empty() ? *s.record.outline : s.record.holes[0]);
    // Squared distance to (50,0) is 1 + 9 = 10 and to (60,0) 81 + 9 = 90, so the nearest outline
    // point is index 5.
    const PointI near5{51, 3};
    CurvePointType keep;
    EXPECT_FALSE(s.SetPointAreaTypeCommon("startEndIndex.1", &near5, keep, false, ECornerizeLastPoints::No));
    EXPECT_EQ(s.GetEndIndex(), 0);
    // Marker 1 stands for the end index: dropping it picks the nearest outline point and moves no
    // point. Repeating the drop returns false because the index is already 5, and there is no
    // marker 2.
    EXPECT_TRUE(s.SetPointAreaTypeCommon("startEndIndex.1", &near5, keep, true, ECornerizeLastPoints::No));
    EXPECT_EQ(s.GetEndIndex(), 5);
    EXPECT_FALSE(s.SetPointAreaTypeCommon("startEndIndex.1", &near5, keep, true, ECornerizeLastPoints::No));
    EXPECT_FALSE(s.SetPointAreaTypeCommon("startEndIndex.2", &near5, keep, true, ECornerizeLastPoints::No));

    const PointI to{5, 5};
    EXPECT_TRUE(s.SetPointAreaTypeCommon("outline.1", &to, keep, true, ECornerizeLastPoints::No));
    EXPECT_EQ(s.record.outline->points[1], to);
    // Hole 0, point 2. The hole.1 path below fails because the shape has one hole.
    EXPECT_TRUE(s.SetPointAreaTypeCommon("hole..0.2", &to, keep, true, ECornerizeLastPoints::No));
    EXPECT_EQ(s.record.holes[0].points[2], to);
    EXPECT_FALSE(s.SetPointAreaTypeCommon("hole.1.2", &to, keep, true, ECornerizeLastPoints::No));
    EXPECT_FALSE(s.SetPointAreaTypeCommon("other.1", &to, keep, true, ECornerizeLastPoints::No));
}

TEST(RotationHandles, AnglesAsHandlePoints)
{
    Shape s;
    // The handler reads and writes this variable through the two lambdas, so it must outlive the
    // handler.
    int angle = 90;
    const float radii[2] = {30, 0};
    auto h = MakeRotationNodeHandler(
        s, "rotationHandles", radii, [&](IAdvancedEditHandlesBase::EWhichAngle) { return angle; },
        [&](int a, IAdvancedEditHandlesBase::EWhichAngle) { angle = a; }, 1, {100, 100});
    auto& r = static_cast<RotationNodeHandler&>(*h);
    // Point 0 is the centre and point 1 lies at centre + 30 * (cos, sin) of the angle: 90 degrees
    // gives (100,130) and 0 degrees (130,100).
    EXPECT_EQ(r.GetPoints(), (std::vector<PointI>{{100, 100}, {100, 130}}));
    angle = 0;
    EXPECT_EQ(r.GetPoints()[1], (PointI{130, 100}));

    // The offset from the centre is (0,-50), which is -90 degrees. Only the direction counts; the
    // distance of 50 does not change the radius of 30.
    const PointI up{100, 50};
    s.SetDirty(false);
    EXPECT_TRUE(h->SetPoint("rotationHandles.1", &up));
    EXPECT_EQ(angle, -90);
    EXPECT_TRUE(s.IsDirty());
    // The centre accepts the call but leaves the angle alone. Index 2, a path without an index and
    // a null point are refused.
    EXPECT_TRUE(h->SetPoint("rotationHandles.0", &up));
    EXPECT_EQ(angle, -90);
    EXPECT_FALSE(h->SetPoint("rotationHandles.2", &up));
    EXPECT_FALSE(h->SetPoint("rotationHandles", &up));
    EXPECT_FALSE(h->SetPoint("rotationHandles.1", nullptr));

    int calls = 0;
    EXPECT_EQ(h->EnumPointData([&](const std::string&, EnumData&, const MyObject*) { return ++calls, false; },
                               "other"),
              0);
    EXPECT_EQ(calls, 0);
    // A callback that returns true makes the result 1; a group that doesn't match gives 0 without
    // a call.
    EXPECT_EQ(h->EnumPointData(
                  [&](const std::string& g, EnumData& d, const MyObject* o) {
                      ++calls;
                      EXPECT_EQ(g, "rotationHandles");
                      EXPECT_EQ(d.flags, EnumData::kFlagAuxiliary);
                      EXPECT_EQ(o, &s);
                      return true;
                  },
                  nullptr),
              1);
    EXPECT_EQ(calls, 1);
}
