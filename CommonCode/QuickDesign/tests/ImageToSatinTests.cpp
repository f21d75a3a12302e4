// The quick satin area's border source and the border-to-satin call.
#include "QuickDesign/ImageToStitches/ImageToSatin.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/StrPointIx.h"
#include "QuickDesign/tests/OutlineShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using QorSoftware::CImageToSatin_ODS;
using QorSoftware::CImageToStitches_MultiSatinArea;

namespace {

// The x of a point equals its index, which lets IndexesOf tell from a sample which point was
// taken.
std::vector<PointI> TenPointsInARow()
{
    std::vector<PointI> points;
    for (int32_t i = 0; i < 10; ++i)
        points.push_back({i, 2 * i});
    return points;
}

// Works only for samples from TenPointsInARow; other points do not carry their index in x.
std::vector<size_t> IndexesOf(const std::vector<PointI>& samples)
{
    std::vector<size_t> out;
    for (const PointI& p : samples)
        out.push_back(size_t(p.x));
    return out;
}

} // namespace

TEST(ImageToSatinBorder, SamplesEveryStepWithBothEnds)
{
    const std::vector<PointI> points = TenPointsInARow();
    const CImageToSatin_ODS source(points.data(), int32_t(points.size()));
    struct Case {
        size_t step;
        std::vector<size_t> indexes;
    };
    // The expected indexes are those of equal parts no longer than the step, rounded down. Step 2
    // cuts the 9 intervals into five parts of 1.8, so 1.8, 3.6, 5.4 and 7.2 give 1, 3, 5 and 7.
    // The largest step leaves one part, just the two ends, and must not overflow.
    const Case cases[] = {
        {4, {0, 3, 6, 9}},
        {2, {0, 1, 3, 5, 7, 9}},
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, // read as 1
        {size_t(-1), {0, 9}},
    };
    for (const Case& c : cases) {
        std::vector<PointI> out = {{-7, -7}};
        source.GetOutlinePixels(0, c.step, out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), (PointI{-7, -7})) << "appended after what was there";
        // The marker goes before the conversion, since its x of -7 is not an index.
        out.erase(out.begin());
        EXPECT_EQ(IndexesOf(out), c.indexes) << "step " << c.step;
    }
    EXPECT_EQ(source.GetNumberOfInnerOutlines(), 0u);
}

TEST(ImageToSatinBorder, RepeatsOtherOutlinesAndEmptyBordersAddNothing)
{
    // The last point repeats the first, as in a closed border, and must appear only once in the
    // output.
    std::vector<PointI> closed = {{0, 0}, {5, 0}, {5, 5}, {0, 0}};
    std::vector<PointI> out;
    CImageToSatin_ODS(closed.data(), 4).GetOutlinePixels(0, 1, out);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {5, 0}, {5, 5}}));

    out = {{1, 1}};
    // The source has only outline 0, so asking for outline 1 leaves the list as it was.
    CImageToSatin_ODS(closed.data(), 4).GetOutlinePixels(1, 1, out);
    EXPECT_EQ(out, (std::vector<PointI>{{1, 1}}));

    // A negative count has to be treated as empty before it is turned into an unsigned size.
    for (int32_t count : {0, -5}) {
        out.clear();
        CImageToSatin_ODS(closed.data(), count).GetOutlinePixels(0, 3, out);
        EXPECT_TRUE(out.empty()) << count;
    }
    out.clear();
    CImageToSatin_ODS(nullptr, 4).GetOutlinePixels(0, 1, out);
    EXPECT_TRUE(out.empty());
    CImageToSatin_ODS(closed.data(), 1).GetOutlinePixels(0, 1, out);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}}));
    // Points are ordered by x, then by y. Equal points compare false both ways, as an ordered
    // container needs to recognise a repeat.
    EXPECT_TRUE(CImageToSatin_ODS::Less()({0, 9}, {1, 0}));
    EXPECT_TRUE(CImageToSatin_ODS::Less()({1, 0}, {1, 1}));
    EXPECT_FALSE(CImageToSatin_ODS::Less()({1, 1}, {1, 1}));
}

TEST(ImageToSatinBorder, ATracedBorderBecomesSatinStartingAndEndingAtTheStart)
{
    // A 40 x 20 mm border, in 0.1 mm, round a U whose arms are 10 mm wide.
    const OutlineShapes::Outline border = OutlineShapes::Densify(
        {{0, 0}, {100, 0}, {100, 150}, {300, 150}, {300, 0}, {400, 0}, {400, 200}, {0, 200}});
    // The eight corners have no index 50, so this is one of the points Densify made. Taking it
    // from the border makes an exact match at both ends possible.
    const PointI start = border[50];
    ShapeListObjects::CShapeList list;
    CImageToStitches_MultiSatinArea::BorderToSatin(list, start, border.data(), int32_t(border.size()),
                                                   QorSoftware::Maths::ReduceControlPointsPrecision::Medium);
    ASSERT_GE(list.size(), 1u);
    size_t satins = 0;
    // The list may hold other objects besides satin areas, so they are counted by type and only
    // one is required.
    for (const auto& entry : list.entries())
        satins += dynamic_cast<const ShapeListObjects::SSatinArea*>(entry->object.get()) != nullptr;
    EXPECT_GT(satins, 0u);
    const PointI* first = list.entries().front()->object->GetFirstPoint(nullptr);
    const PointI* last = list.entries().back()->object->GetLastPoint(nullptr);
    // Either pointer may be null, so both are checked before they are read.
    ASSERT_TRUE(first && last);
    // The first object must begin and the last one end at the start point, however many objects
    // lie between them.
    EXPECT_EQ(*first, start);
    EXPECT_EQ(*last, start);
}

TEST(PointPathSteps, EachStepAddsItsIndex)
{
    using ShapeListObjects::StrPointIx;
    const StrPointIx outline("outline");
    const int64_t three = 3, one = 1, zero = 0, minus = -4, twelve = 12, four = 4;
    // Division runs from left to right, so the first index is appended before the second. The
    // result of a step is itself a path and can take another one.
    EXPECT_EQ((outline / three / one).str(), "outline.3.1");
    EXPECT_EQ((outline / zero).str(), "outline.0");
    EXPECT_EQ((outline / twelve).str(), "outline.12");
    // A path that already ends in an index is extended, not renumbered.
    EXPECT_EQ((StrPointIx("hole.1") / four).str(), "hole.1.4");
    EXPECT_EQ((outline / minus).str(), "outline.-4");
    EXPECT_EQ(outline.str(), "outline"); // the path itself is unchanged
}
