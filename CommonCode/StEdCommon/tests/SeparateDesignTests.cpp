// Cutting a design along a curve, and cutting the earlier stitches under an object away.
#include "Maths/PolygonMeasures.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/ModifyDesign/SeparateDesign.h"
#include "StEdCommon/Object/ObjectEditing.h"
#include "StEdCommon/Object/RecognisedObjects.h"
#include "StEdCommon/tests/StEdTestObjects.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// Writes the points as a Python list literal. Python accepts a comma after the last element, so
// points (1,2) and (3,4) become [(1,2),(3,4),] and no points give [].
std::string CutPythonPoints(const std::vector<PointI>& points)
{
    std::string out = "[";
    for (const PointI& p : points)
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
    return out + "]";
}

// No point lies inside the polygon by more than the tolerance (cut stitches sit on it).
void ExpectNoPointInside(const std::vector<PointI>& polygon, const std::vector<PointI>& points, double tolerance)
{
    // Without Shapely this returns with nothing checked, so a pass proves something only where it
    // is installed. The tests that call it also compare coordinates in C++, which needs no Python.
    if (!QorTest::Python::HaveShapely())
        return;
    // The negative buffer shrinks the polygon by the tolerance: a square from 0 to 100 with
    // tolerance 2 becomes 2 to 98. Shapely's contains leaves out points on the boundary, so a
    // point counts only when strictly inside the smaller shape. The script prints up to five such
    // points and exits with 1, which fails the check and puts them in its message.
    const std::string script = "from shapely.geometry import Polygon, Point\n"
                               "inner = Polygon(" +
                               CutPythonPoints(polygon) + ").buffer(-" + std::to_string(tolerance) +
                               ")\n"
                               "bad = [p for p in " +
                               CutPythonPoints(points) +
                               " if inner.contains(Point(p))]\n"
                               "print(bad[:5])\nraise SystemExit(1 if bad else 0)\n";
    const auto result = QorTest::Python::RunText(script);
    EXPECT_TRUE(result.ok()) << result.output;
}

// Goes through the interface's visitor, so it works on any design class; answering Continue for
// each stitch carries the walk to the end.
std::vector<PointI> StitchPoints(const Qh4::IEmbSubDesign& d)
{
    std::vector<PointI> out;
    d.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        out.push_back(s.pt);
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    return out;
}

TEST(SeparateDesign, CurvesThatCloseNoShapeChangeNothing)
{
    // In turn: no points, three points that go out and come back, and a square whose last point is
    // not its first, so it stays open.
    const auto source = DesignBuilder().Colour(1).Run(50, 0, 0).Take();
    std::vector<std::vector<PointI>> curves{
        {}, {{0, 0}, {10, 0}, {0, 0}}, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}};
    // The fourth curve has 100000 points in 100 rows of 1000. It runs from (0, 0) to (999, 99), so
    // it too ends away from its start.
    std::vector<PointI> many;
    for (int i = 0; i < 100000; ++i)
        many.push_back({i % 1000, i / 1000});
    curves.push_back(many);
    for (const auto& curve : curves) {
        CEmbSubDesign inside, outside;
        // One stitch goes in beforehand because a refused curve must leave the outputs as they
        // were, neither cleared nor added to.
        inside.AddStitch(CEmbStitch({1, 1}, EmbStitchType::Stitch, false, true));
        const auto corners = Corners(curve.size());
        EXPECT_FALSE(
            SeparateDesignWithPoints(curve.data(), int(curve.size()), corners.data(), *source, inside, outside))
            << curve.size();
        EXPECT_EQ(inside.GetStitchCount(), 1u);
        EXPECT_EQ(outside.GetStitchCount(), 0u);
    }
    // A null point array is refused even though the count says 4.
    CEmbSubDesign inside, outside;
    EXPECT_FALSE(SeparateDesignWithPoints(nullptr, 4, nullptr, *source, inside, outside));
}

TEST(SeparateDesign, SquareLassoSplitsTheSampleIntoInsideAndOutside)
{
    OpenParams params;
    const auto opened = OpenZudizoRuzodeDesignFromFile(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), params);
    ASSERT_FALSE(opened.failed);
    // This refers into opened, which therefore has to live until the end of the test.
    const Qh4::IEmbSubDesign& source = *opened.designs.at(0).design;
    const auto bounds = Qh4::GetBounds(source, Qh4::EGetBounds::Stitches);
    const int cx = (bounds.left + bounds.right) / 2, cy = (bounds.top + bounds.bottom) / 2;
    // A quarter of the width on each side of the centre makes the lasso half as wide as the
    // design, and its height is taken from the width too. With stitches from x 0 to 400, cx is 200
    // and the lasso spans 100 to 300.
    const int half = (bounds.right - bounds.left) / 4;
    // The fifth point repeats the first and so closes the curve; a four-point square without the
    // repeat is refused in the test above.
    const std::vector<PointI> lasso{{cx - half, cy - half},
                                    {cx + half, cy - half},
                                    {cx + half, cy + half},
                                    {cx - half, cy + half},
                                    {cx - half, cy - half}};
    CEmbSubDesign inside, outside;
    ASSERT_TRUE(SeparateDesignWithPoints(lasso.data(), int(lasso.size()), Corners(lasso.size()).data(), source, inside,
                                         outside));
    const size_t n = source.GetStitchCount();
    ASSERT_GT(inside.GetStitchCount(), 0u);
    ASSERT_GT(outside.GetStitchCount(), 0u);
    // The splitter adds stitches where it cuts, never more than a few per crossing.
    const size_t parts = inside.GetStitchCount() + outside.GetStitchCount();
    // For a source of 1000 stitches, the two parts together may hold from 950 to 1500.
    EXPECT_GE(parts, n * 95 / 100);
    EXPECT_LE(parts, n * 3 / 2);
    // Cut stitches land on the lasso, so 2 units of slack are left inside each edge. This loop
    // runs with or without Python.
    for (const PointI& p : StitchPoints(outside))
        EXPECT_FALSE(p.x > cx - half + 2 && p.x < cx + half - 2 && p.y > cy - half + 2 && p.y < cy + half - 2)
            << p.x << "," << p.y;
    ExpectNoPointInside(lasso, StitchPoints(outside), 2);
}

// Earlier stitching under a satin column sewn last: a run across the whole area, then a
// block wholly under the column.
CZudizoRuzodeDesign DesignUnderColumn()
{
    // Stitch 0 is the first colour change, 1 to 310 are the ten rows, 311 is the second colour
    // change with its stitches at 312 to 321, and 322 is the third with 323 to 342, making 343.
    // Tests below compute the column's start from this layout, so a stitch added here shifts it.
    DesignBuilder b;
    b.Colour(1);
    // Even rows run from x 0 to 300 and odd rows back again, 20 apart from y 0 to 180. Rows 3, 4
    // and 5, at y 60, 80 and 100, meet the area of the column.
    for (int row = 0; row < 10; ++row)
        b.Run(31, row % 2 ? 300 : 0, row * 20, row % 2 ? -10 : 10);
    b.Colour(2, {100, 80});
    b.Run(10, 100, 80, 10);
    b.Colour(3, {50, 60});
    b.Run(20, 50, 60, 10);
    auto d = b.Design();
    return d;
}

TEST(SeparateDesign, StitchesUnderAColumnGoAndAWhollyCoveredBlockWithThem)
{
    auto d = DesignUnderColumn();
    // The column covers x 50 to 250, y 60 to 100; it starts at its colour change.
    const auto column = Column(50, 60, 21, 40);
    // One colour change, 310 row stitches and the 11 of the second block come first, so the column
    // starts at 322.
    const int start = 1 + 310 + 11;
    d.canObjects.push_back({0, 0, Line({{0, 0}, {1, 0}}), Thread(1), false, ""});
    d.canObjects.push_back({start, start + 20, column, Thread(3), true, ""});
    const size_t before = d.subDesign->GetStitchCount();
    // The draw range and the visibility list go in with the design because removing stitches and a
    // whole block changes all three; the checks below hold them in step.
    ASSERT_TRUE(RemoveUnderlyingStitches(*d.subDesign, d.canObjects[1], d.drawRange, d.colourVisibility));
    EXPECT_LT(d.subDesign->GetStitchCount(), before);
    // Block 2 is gone with its visibility entry.
    ASSERT_EQ(d.subDesign->GetColourCount(), 2u);
    // Serial 1003 belongs to Thread(3), so the column's block has moved from index 2 to index 1.
    EXPECT_EQ(d.subDesign->GetColour(1).serialNumber, "1003");
    EXPECT_EQ(d.colourVisibility.size(), 2u);
    EXPECT_TRUE(SelectedIndices(d).empty());
    EXPECT_EQ(d.drawRange.second, d.subDesign->GetStitchCount() - 1);
    // No kept earlier stitch lies under the column; the column's stitches are unchanged.
    std::vector<PointI> earlier;
    // The flag stays set once the column's block is reached, so nothing sewn from there on is
    // collected.
    bool columnReached = false;
    StEdAlgorithms::WalkPositions(*d.subDesign, [&](const CEmbStitch& s, uint32_t, uint32_t block) {
        columnReached = columnReached || block == 1;
        if (!columnReached)
            earlier.push_back(s.pt);
        return true;
    });
    ASSERT_FALSE(earlier.empty());
    const std::vector<PointI> outline{{50, 60}, {250, 60}, {250, 100}, {50, 100}, {50, 60}};
    for (const PointI& p : earlier)
        EXPECT_FALSE(p.x > 52 && p.x < 248 && p.y > 62 && p.y < 98) << p.x << "," << p.y;
    ExpectNoPointInside(outline, earlier, 2);
    const auto last = Positions(d);
    // The top run ends at 50 + 19 * 10 = 240. This stitch lies on the outline itself and must
    // still be there, since only stitches before the column may be cut.
    EXPECT_EQ(last.back(), (PointI{240, 60}));
}

TEST(SeparateDesign, NothingCutKeepsTheUsersSelection)
{
    struct Case {
        SharedObject object;
        int start;
    };
    // Each case gives the removal a reason to do nothing. It must then return false and leave both
    // the stitches and the selection as they were.
    const Case cases[] = {
        {Column(50, 60, 21, 40), 0},                                 // the design's first object: nothing marked
        {Fill(SquarePoints(-3000000, -3000000, 6000000)), 200},      // a cut line too long to follow
        {std::make_shared<ShapeListObjects::SRunningStitch>(), 200}, // no outline
        {Line({{0, 0}, {100, 100}}), 200},                           // an outline of two points
        {nullptr, 200},
    };
    for (const Case& c : cases) {
        auto d = DesignUnderColumn();
        // The marks lie on both sides of start 200: 3, 4, 5 and 150 before it, and 200 on the
        // object's first stitch.
        for (int i : {3, 4, 5, 150, 200})
            Sub(d).stitches[size_t(i)].selected = true;
        const auto stitches = Positions(d);
        CZudizoRuzodeDesign::canObject object{c.start, c.start + 10, c.object, Thread(1), true, ""};
        EXPECT_FALSE(RemoveUnderlyingStitches(*d.subDesign, object, d.drawRange, d.colourVisibility));
        EXPECT_EQ(SelectedIndices(d), (std::vector<uint32_t>{3, 4, 5, 150, 200}));
        EXPECT_EQ(Positions(d), stitches);
    }
}

TEST(SeparateDesign, RemovalUnderTheSelectedObjectShiftsLaterObjectsAndRecognisesEarlierOnes)
{
    auto d = DesignUnderColumn();
    const int start = 1 + 310 + 11;
    const int total = int(d.subDesign->GetStitchCount());
    d.canObjects.push_back({0, 0, Line({{0, 0}, {1, 0}}), Thread(1), false, ""});
    d.canObjects.push_back({1, 310, Line({{0, 0}, {1, 0}}), Thread(1), true, ""});
    d.canObjects.push_back({start, start + 20, Column(50, 60, 21, 40), Thread(3), true, ""});
    // start + 20 and total - 1 are both 342, so this object shares its only stitch with the end of
    // the column.
    d.canObjects.push_back({start + 20, total - 1, Line({{0, 0}, {1, 0}}), Thread(3), false, ""});
    // The first selected object is the run, which has nothing before it to cut.
    RemoveStitchesUnderSelectedObject(d);
    EXPECT_EQ(int(d.subDesign->GetStitchCount()), total);
    // With the run deselected, the column is the first selected object and the second call acts on
    // it.
    d.canObjects[1].selected = false;
    const auto column = d.canObjects[2].object;
    RemoveStitchesUnderSelectedObject(d);
    const int removed = total - int(d.subDesign->GetStitchCount());
    EXPECT_GT(removed, 0);
    ASSERT_GE(d.canObjects.size(), 3u);
    // Found from the end of the list, because recognition may change how many objects come before
    // the column, while one object still follows it.
    const auto& moved = d.canObjects[d.canObjects.size() - 2];
    EXPECT_EQ(moved.object, column);
    EXPECT_EQ(moved.startStitch, start - removed);
    EXPECT_EQ(d.canObjects.back().endStitch, total - 1 - removed);
    // The objects before it come from the stitches before it.
    for (size_t i = 0; i + 2 < d.canObjects.size(); ++i) {
        EXPECT_LE(d.canObjects[i].endStitch, moved.startStitch);
        EXPECT_FALSE(d.canObjects[i].selected);
    }
}

} // namespace
} // namespace QorSoftware::StEdTests

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

TEST(SeparateDesign, ABlockOfThirtyUnderTheFifthObjectGoesWithItsColourChange)
{
    // Objects 0 to 4 before the column: two runs far from it, the colour change of a
    // block of 29 stitches wholly under it, that block, the column's colour change.
    DesignBuilder b;
    b.Colour(1, {0, 500}).Run(40, 0, 500, 10);
    // These stitches run from x 60 to 200 at y 70 and their colour change is at (100, 80), all
    // within the column's x 50 to 250 and y 60 to 100.
    b.Colour(2, {100, 80}).Run(29, 60, 70, 5);
    b.Colour(3, {50, 60});
    b.Run(21, 50, 60, 10);
    b.Colour(4, {0, 600}).Run(10, 0, 600, 10);
    auto d = b.Design();
    const int total = int(d.subDesign->GetStitchCount());
    // The one-stitch ranges at 0, 41, 71 and 93 are the colour changes; range 5, from 72 to 92,
    // holds the column's 21 stitches.
    const std::vector<std::pair<int, int>> ranges{{0, 0}, {1, 40}, {41, 41}, {42, 70}, {71, 71}, {72, 92}, {93, 93}, {94, 103}};
    std::vector<SharedObject> objects(ranges.size());
    // Each range gets an object of its own, so comparing pointers later tells a kept object from a
    // newly recognised one.
    for (size_t i = 0; i < ranges.size(); ++i)
        objects[i] = Line({{int(i), 0}, {int(i) + 1, 0}});
    objects[5] = Column(50, 60, 21, 40);
    for (size_t i = 0; i < ranges.size(); ++i)
        d.canObjects.push_back({ranges[i].first, ranges[i].second, objects[i], Thread(1), i == 5, ""});
    // 1 + 40 + 1 + 29 + 1 + 21 + 1 + 10 stitches; the ranges above are valid only for this total.
    ASSERT_EQ(total, 104);
    RemoveStitchesUnderSelectedObject(d);
    // Stitches 41 to 70 go: the colour change and its 29 stitches.
    EXPECT_EQ(int(d.subDesign->GetStitchCount()), total - 30);
    EXPECT_EQ(d.subDesign->GetColourCount(), 3u);
    EXPECT_EQ(d.colourVisibility.size(), 3u);
    // The column and the objects after it move back by 30.
    ASSERT_GE(d.canObjects.size(), 3u);
    // The column, the last colour change and the last run are the final three objects.
    const size_t column = d.canObjects.size() - 3;
    EXPECT_EQ(d.canObjects[column].object, objects[5]);
    EXPECT_EQ(ObjectRanges(d).back(), (std::pair<int32_t, int32_t>{94 - 30, 103 - 30}));
    EXPECT_EQ(d.canObjects[column].startStitch, 72 - 30);
    EXPECT_EQ(d.canObjects[column].endStitch, 92 - 30);
    // The objects before it are recognised again from the 42 stitches left before it.
    for (size_t i = 0; i < column; ++i) {
        EXPECT_NE(d.canObjects[i].object, objects[i]);
        EXPECT_LE(d.canObjects[i].endStitch, 41);
    }
    // The column's colour change moves from 71 to 41, directly before the column's new start at
    // 42, so it has to be the last object recognised.
    EXPECT_EQ(d.canObjects[column - 1].object->ObjectName(), ObjectTypes::ColourStitch);
}

} // namespace
} // namespace QorSoftware::StEdTests
