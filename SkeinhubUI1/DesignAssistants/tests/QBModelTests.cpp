/*
 * Exercises the quilt block model directly, with no page in between: stored settings and their
 * repair, the inner border shape or embroidery with its size, angle and place, the overlap test,
 * and the generated design with its counts. Sizes are set in millimetres while points are tenths
 * of a millimetre, so the default 200 mm block runs from 100 to 2100 and has its centre at 1100.
 * Tests add simple shapes to the shared border catalogue, select them by index and read back what
 * the model derives. Style is chosen before size, because entering a shape style fits the shape
 * anew.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "Databases/BorderDatabase.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"
#include "StitchCreation/QuiltBlock/QuiltBlockCreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using QorPlatform::Foundation::Value;
using QorSoftware::Databases::CBorderDatabase;
using QorSoftware::Databases::CBorderShape;
using PointI = QorSoftware::CommonTypes::PointI;

// Border shapes the tests add to the catalogue, removed again at the end.
class QBModelTest : public QuiltBlockTest::Fixture {
protected:
    // Remembers how many shapes the catalogue held before the test, which is also the index the
    // first added one will get.
    QBModelTest()
    {
        CBorderDatabase::Lock lock;
        m_firstAdded = unsigned(lock.get().GetCount());
    }
    // Removes from the end until the old count is reached. This relies on new shapes being
    // appended, and it leaves the indexes of the earlier shapes untouched for the next test.
    ~QBModelTest() override
    {
        CBorderDatabase::Lock lock;
        while (lock.get().GetCount() > m_firstAdded)
            lock.get().RemoveAt(lock.get().GetCount() - 1);
    }
    // A closed box of corners, (0, 0) to (w, h); the index it got.
    unsigned AddBox(int w, int h)
    {
        auto shape = std::make_shared<CBorderShape>();
        // The fifth point repeats the first to close the outline.
        shape->m_points = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
        // One flag for each point, the closing one included; 1 marks a corner.
        shape->m_corners.assign(shape->m_points.size(), 1);
        CBorderDatabase::Lock lock;
        lock.get().AddShape(shape);
        // Read under the same lock as the insertion, so the last index is still that of this
        // shape.
        return unsigned(lock.get().GetCount() - 1);
    }
    // A model of a 40 mm square block (quick to fill).
    std::shared_ptr<QBModel> SmallBlockModel()
    {
        auto model = QBModel::Make();
        model->quiltBlockShape()->setLengthA(40);
        return model;
    }

private:
    unsigned m_firstAdded = 0;
};

// A zigzag filling the rectangle, after one colour change.
std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> ZigzagDesign(QorSoftware::CommonTypes::RectI r)
{
    using QorSoftware::Qh4::CEmbStitch;
    auto d = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    d->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), {r.left, r.top});
    bool right = true;
    // Rows are 10 units, 1 mm, apart. The height should be a multiple of 10, otherwise the last
    // row stops short of the bottom and the bounds come out smaller than the rectangle.
    for (int y = r.top; y <= r.bottom; y += 10, right = !right)
        d->AddStitch(CEmbStitch({right ? r.right : r.left, y}, QorSoftware::Qh4::EmbStitchType::Stitch, false, true));
    return d;
}

TEST_F(QBModelTest, FreshUserDefaultsAreReadBackAfterARun)
{
    {
        auto model = QBModel::Make();
        EXPECT_EQ(model->style(), 1);
        EXPECT_TRUE(model->includeCutLine());
        EXPECT_EQ(model->cutLineMargin(), 12.0);
        EXPECT_EQ(model->cutLineStitchLength(), 3.0);
        EXPECT_EQ(model->innerOutlineMargin(), 5.0);
        EXPECT_FALSE(model->innerMirrorHorizontally());
        EXPECT_FALSE(model->innerMirrorVertically());
        EXPECT_EQ(model->fillType(), 1);
        EXPECT_EQ(model->innerShapeWidthMin(), 1.0);
    }
    // The model is gone by now, so these values come from the defaults and not from a living
    // object.
    auto& d = Defaults();
    EXPECT_EQ(d.IntegerForKey(QBModel::kStyleKey), 1);
    EXPECT_TRUE(d.BoolForKey(QBModel::kIncludeCutLineKey));
    EXPECT_DOUBLE_EQ(d.DoubleForKey(QBModel::kCutLineMarginKey), 12.0);
    EXPECT_DOUBLE_EQ(d.DoubleForKey(QBModel::kCutLineStitchLengthKey), 3.0);
    EXPECT_DOUBLE_EQ(d.DoubleForKey(QBModel::kInnerOutlineMarginKey), 5.0);
    EXPECT_EQ(d.IntegerForKey(QBModel::kFillTypeKey), 1);
    EXPECT_FALSE(d.BoolForKey(QBModel::kInnerMirrorHorizontallyKey));
}

TEST_F(QBModelTest, DamagedDefaultsReadAsRegisteredOrClamped)
{
    // Each row stores one bad value and names a reader that returns the property as a double. Two
    // kinds of repair are expected: cut line values go to the nearest limit (1e300 to 100, -4 to
    // 1), while a wrong type, an unknown fill type or a negative outline margin falls back to the
    // registered default. Angles wrap, -30 + 360 = 330, and one too large to convert becomes 0.
    const struct {
        const char* key;
        Value stored;
        double (*read)(const QBModel&);
        double want;
    } cases[] = {
        {QBModel::kFillTypeKey, Value(QorPlatform::Foundation::ValueDictionary{{"a", Value(1)}}),
         [](const QBModel& m) { return double(m.fillType()); }, 1},
        {QBModel::kFillTypeKey, Value(int64_t(99)), [](const QBModel& m) { return double(m.fillType()); }, 1},
        {QBModel::kStyleKey, Value("two"), [](const QBModel& m) { return double(m.style()); }, 1},
        {QBModel::kCutLineMarginKey, Value(1e300), [](const QBModel& m) { return m.cutLineMargin(); }, 100},
        {QBModel::kCutLineMarginKey, Value(-4.0), [](const QBModel& m) { return m.cutLineMargin(); }, 1},
        {QBModel::kCutLineStitchLengthKey, Value(0.0), [](const QBModel& m) { return m.cutLineStitchLength(); }, 0.3},
        {QBModel::kInnerOutlineMarginKey, Value(-1.0), [](const QBModel& m) { return m.innerOutlineMargin(); }, 5},
        {QBModel::kInnerAngleKey, Value(int64_t(-30)), [](const QBModel& m) { return double(m.innerAngle()); }, 330},
        {QBModel::kInnerAngleKey, Value(1e40), [](const QBModel& m) { return double(m.innerAngle()); }, 0},
    };
    for (const auto& c : cases) {
        // Stored before the model is made, so that the new model meets the damaged value.
        Defaults().SetObject(c.key, c.stored);
        auto model = QBModel::Make();
        EXPECT_EQ(c.read(*model), c.want) << c.key;
        // The model goes before its key is removed, so nothing it might still store can reach the
        // next row.
        model.reset();
        Defaults().RemoveValue(c.key);
    }
}

TEST_F(QBModelTest, InnerShapeStylesFitTwoThirdsOfTheBlockCentred)
{
    const unsigned box = AddBox(400, 200);
    auto model = QBModel::Make();
    model->setInnerShapeIndex(box);
    for (int style : {2, 3}) {
        // Passing through style 1 makes the next line a real change of style, so the shape is
        // fitted afresh on each pass.
        model->setStyle(1);
        model->setStyle(style);
        // the 200 mm square: limits 1.5 x 200 mm, the 2:1 box fitted into 133.3 mm
        EXPECT_EQ(model->innerShapeWidthMax(), 300.0);
        EXPECT_EQ(model->innerShapeHeightMax(), 300.0);
        EXPECT_NEAR(model->innerShapeWidth(), 133.3, 0.15);
        EXPECT_NEAR(model->innerShapeHeight(), 66.7, 0.1);
        // The centre of a block from 100 to 2100 is (100 + 2100) / 2 = 1100 on both axes.
        EXPECT_EQ(model->innerObjectInsertionPoint(), (PointI{1100, 1100}));
        EXPECT_EQ(model->innerAngle(), 0);
    }
}

TEST_F(QBModelTest, ProportionalSizeFollowsTheBorderShapesRatio)
{
    const unsigned box = AddBox(400, 200);
    auto model = QBModel::Make();
    model->setInnerShapeIndex(box);
    model->setStyle(2);
    // Either side can lead at the ratio of 2:1: a width of 100 gives a height of 50, and a height
    // of 20 gives a width of 40.
    model->setInnerShapeWidth(100);
    EXPECT_EQ(model->innerShapeHeight(), 50.0);
    model->setInnerShapeHeight(20);
    EXPECT_EQ(model->innerShapeWidth(), 40.0);

    // With the ratio released, the new width of 90 leaves the height at 20.
    model->setInnerShapeProportionalSize(false);
    model->setInnerShapeWidth(90);
    EXPECT_EQ(model->innerShapeHeight(), 20.0);
    // switching it on again restores the ratio from the larger side
    model->setInnerShapeProportionalSize(true);
    // The width of 90 is the larger side and stays, so the height becomes 90 / 2 = 45. Following
    // the height would have given 40 x 20.
    EXPECT_EQ(model->innerShapeHeight(), 45.0);
}

TEST_F(QBModelTest, WidthBeyondTheLimitIsIgnoredButSizeIsClamped)
{
    const unsigned box = AddBox(100, 100);
    auto model = QBModel::Make();
    model->setInnerShapeIndex(box);
    model->setStyle(3);
    // The sides have to be independent here, or the ratio would tie the clamped values together.
    model->setInnerShapeProportionalSize(false);
    const double before = model->innerShapeWidth();
    // The limits are 1 and 300 mm. The single setter drops a value beyond them and keeps the old
    // width, whereas setInnerShapeSize brings each side to its nearest limit.
    model->setInnerShapeWidth(301);
    EXPECT_EQ(model->innerShapeWidth(), before);
    model->setInnerShapeWidth(0.5);
    EXPECT_EQ(model->innerShapeWidth(), before);
    model->setInnerShapeSize({301, 0.5});
    EXPECT_EQ(model->innerShapeWidth(), 300.0);
    EXPECT_EQ(model->innerShapeHeight(), 1.0);
}

TEST_F(QBModelTest, IndexesOutsideTheCatalogueAndFlatShapesAreRefused)
{
    const unsigned good = AddBox(100, 100);
    // A shape without height or width has no extent that could be scaled to a wanted size.
    const unsigned flat = AddBox(100, 0);
    const unsigned thin = AddBox(0, 100);
    unsigned line = 0;
    {
        auto shape = std::make_shared<CBorderShape>();
        // The diagonal has both width and height, so its bounding box looks usable; it must be
        // refused because two points enclose no area.
        shape->m_points = {{0, 0}, {100, 100}};
        shape->m_corners.assign(2, 1);
        CBorderDatabase::Lock lock;
        lock.get().AddShape(shape);
        line = unsigned(lock.get().GetCount() - 1);
    }
    auto model = QBModel::Make();
    model->setStyle(2);
    model->setInnerShapeIndex(good);
    const auto points = model->innerShapePoints();
    ASSERT_EQ(points.size(), 1u);
    // The last index lies past the end of the catalogue. After every refusal the good shape must
    // still be selected with its points unchanged.
    for (unsigned bad : {flat, thin, line, good + 1000}) {
        model->setInnerShapeIndex(bad);
        EXPECT_EQ(model->innerShapeIndex(), good) << bad;
        EXPECT_EQ(model->innerShapePoints(), points) << bad;
    }
}

TEST_F(QBModelTest, BorderShapeIsStretchedToTheInnerSize)
{
    const unsigned box = AddBox(50, 100);
    auto model = QBModel::Make();
    model->setInnerShapeIndex(box);
    model->setStyle(2);
    model->setInnerShapeProportionalSize(false);
    // 20 mm is 200 units, so the 50 x 100 box is stretched by 4 across and by 2 down.
    model->setInnerShapeSize({20, 20});
    ASSERT_EQ(model->innerShapePoints().size(), 1u);
    const auto& contour = model->innerShapePoints()[0];
    const auto b = QorSoftware::Maths::GetBoundingRectangle(contour.data(), int(contour.size()));
    EXPECT_EQ(b.right - b.left, 200);
    EXPECT_EQ(b.bottom - b.top, 200);
    // A left edge at -100 with a width of 200 means the outline is centred on the origin. The
    // insertion point is not part of these points and has to be added by whoever needs the real
    // position.
    EXPECT_EQ(b.left, -100);
    EXPECT_EQ(model->innerShapeCorners()[0], std::vector<int>(contour.size(), 1));
}

TEST_F(QBModelTest, HandlesTurnWithTheInnerAngle)
{
    const unsigned box = AddBox(100, 50);
    auto model = QBModel::Make();
    model->setInnerShapeIndex(box);
    model->setStyle(2);
    model->setInnerShapeProportionalSize(false);
    model->setInnerShapeSize({40, 20});
    // Half of 40 x 20 mm is 200 x 100 units, which gives the four corners around the origin.
    EXPECT_EQ(model->innerShapeHandlePoints(), (std::vector<PointI>{{-200, -100}, {200, -100}, {200, 100}, {-200, 100}}));
    model->setInnerAngle(90);
    // A quarter turn takes (x, y) to (-y, x), so (-200, -100) becomes (100, -200). The order is
    // kept, so each index still means the same corner of the shape.
    EXPECT_EQ(model->innerShapeHandlePoints(), (std::vector<PointI>{{100, -200}, {100, 200}, {-100, 200}, {-100, -200}}));
}

// The same overlap, checked by a small even-odd and segment test of python3's own.
bool IndependentOverlap(const std::vector<PointI>& a, const std::vector<PointI>& b)
{
    std::ostringstream script;
    auto list = [&](const std::vector<PointI>& p) {
        script << "[";
        for (const auto& q : p)
            script << "(" << q.x << "," << q.y << "),";
        script << "]";
    };
    script << "a=";
    list(a);
    script << "\nb=";
    list(b);
    // The script goes to the shell inside single quotes and so must not contain any itself. Two
    // edges cross when the ends of each lie strictly on opposite sides of the other; mere touching
    // does not count. The index i-1 also joins the last point to the first.
    script << R"(
def o(p,q,r): return (q[0]-p[0])*(r[1]-p[1])-(q[1]-p[1])*(r[0]-p[0])
def cross(p1,p2,q1,q2):
    d1,d2,d3,d4=o(q1,q2,p1),o(q1,q2,p2),o(p1,p2,q1),o(p1,p2,q2)
    return ((d1>0)!=(d2>0)) and ((d3>0)!=(d4>0)) and 0 not in (d1,d2,d3,d4)
def edges(p): return [(p[i-1],p[i]) for i in range(len(p))]
print(1 if any(cross(e[0],e[1],f[0],f[1]) for e in edges(a) for f in edges(b)) else 0)
)";
    const auto r = QorTest::RunCommand("python3 -c '" + script.str() + "'");
    EXPECT_TRUE(r.ok()) << r.output;
    return r.output.find('1') != std::string::npos;
}

TEST_F(QBModelTest, OverlapTestAgreesWithAnIndependentCheck)
{
    if (!QorTest::HaveTool("python3"))
        GTEST_SKIP() << "python3 missing";
    const unsigned box = AddBox(100, 100);
    auto model = QBModel::Make();
    model->setInnerShapeIndex(box);
    model->setStyle(2);
    model->setInnerShapeProportionalSize(false);
    // The shape reaches 100 units to each side of its insertion point: at x 400 it covers 300 to
    // 500 and stays inside, at x 100 it covers 0 to 200 and crosses the edge.
    model->setInnerShapeSize({20, 20});
    // the block runs from 100 to 2100 on both axes
    const struct { PointI at; bool overlaps; } cases[] = {
        {{1100, 1100}, false}, {{400, 400}, false},  // wholly inside
        {{100, 1100}, true},   {{2100, 2100}, true}, // across the edge
        {{3000, 1600}, true},  {{-500, 1100}, true}, // wholly outside
    };
    const auto outline = model->quiltBlockShape()->shapePoints();
    for (const auto& c : cases) {
        model->setInnerObjectInsertionPoint(c.at);
        EXPECT_EQ(model->innerIntersectWithQuiltBlock(), c.overlaps) << c.at.x << "," << c.at.y;
        // Starting the outline at the block's centre makes a shape wholly outside count as
        // overlapping. At (3000, 1600) none of the shape's own edges meet the block, but the edges
        // from the centre out to it cross the right side at 2100. Shapes inside are unaffected,
        // since the square block is convex.
        std::vector<PointI> test{model->quiltBlockCenter()};
        for (const auto& q : model->innerShapePoints()[0])
            test.push_back({q.x + c.at.x, q.y + c.at.y});
        EXPECT_EQ(IndependentOverlap(test, outline), c.overlaps) << c.at.x << "," << c.at.y;
    }
}

TEST_F(QBModelTest, EachFillTypeKeepsItsOwnProperties)
{
    auto model = QBModel::Make();
    model->setFillType(2);
    auto lines = model->fillProperties();
    ASSERT_TRUE(lines);
    model->setFillType(9);
    auto motif = model->fillProperties();
    ASSERT_TRUE(motif);
    EXPECT_NE(lines, motif);
    auto edited = QorSoftware::QuiltBlock::GetDefaultFillProp(2);
    model->setFillType(2);
    // The properties are filed under the fill type set at that moment, which is why type 2 is
    // selected first. Switching to 9 and back must then find both sets as they were left.
    model->setFillProperties(edited);
    model->setFillType(9);
    EXPECT_EQ(model->fillProperties(), motif);
    model->setFillType(2);
    EXPECT_EQ(model->fillProperties(), edited);
}

TEST_F(QBModelTest, FinishedDesignCarriesTheTextAndSummedCounts)
{
    auto model = SmallBlockModel();
    model->setStyle(5);
    const auto designs = model->createQuiltBlock();
    ASSERT_GE(designs.size(), 2u); // the block's outline and the cut line
    // The model's totals must equal the sums over all returned parts, so that the preview
    // describes the same design that is handed out.
    uint64_t stitches = 0, colours = 0;
    for (const auto& d : designs) {
        EXPECT_EQ(d->GetDesignText(QorSoftware::Qh4::EmbTextType::Notes, {}), QBModel::kCreatedText);
        stitches += d->GetStitchCount();
        colours += d->GetColourCount();
    }
    ASSERT_TRUE(model->quiltBlockPreview());
    EXPECT_EQ(model->quiltBlockStitchCount(), stitches);
    EXPECT_EQ(model->quiltBlockColorCount(), colours);
    EXPECT_FALSE(model->quiltBlockGenerationFailed());
    // the 40 mm block with its cut line 12 mm outside
    const auto b = QorSoftware::Qh4::GetBounds(designs, QorSoftware::Qh4::EGetBounds::Stitches);
    // 40 mm is 400 units and the margin of 12 mm adds 120 on each side, 640 in all. The tolerance
    // of 10 units is 1 mm.
    EXPECT_NEAR(b.right - b.left, 400 + 2 * 120, 10);
    EXPECT_FALSE(model->quiltBlockDesignWidthStr().empty());
    EXPECT_NE(model->quiltBlockDesignWidthStr(), model->quiltBlockDesignWidthTooltip());
}

TEST_F(QBModelTest, OutlineOnlyStylesStillHandOnTheChosenBorderShape)
{
    const unsigned box = AddBox(100, 100);
    auto model = SmallBlockModel();
    model->setInnerShapeIndex(box);
    model->setStyle(2);
    model->setInnerShapeProportionalSize(false);
    model->setInnerShapeSize({10, 10});
    // Changing to style 4 after the size is set must leave the shape chosen under style 2 in
    // place.
    model->setStyle(4);
    ASSERT_FALSE(model->innerShapePoints().empty());
    const auto designs = model->createQuiltBlock();
    ASSERT_FALSE(designs.empty());

    // what the generator makes with and without that inner shape
    auto expect = [&](bool withShape) {
        auto g = QorSoftware::QuiltBlock::MakeQuiltBlockCreator(4, model->quiltBlockShape()->shapePoints());
        // Margin and stitch length are in tenths of a millimetre here, matching the model's
        // defaults of 12 mm and 3 mm.
        g->SetCutLine(true, 120, 30);
        if (withShape) {
            // The points are centred on the origin, so they are moved to the insertion point
            // first; the angle is handed over separately.
            auto moved = model->innerShapePoints()[0];
            for (auto& q : moved)
                q = {q.x + model->innerObjectInsertionPoint().x, q.y + model->innerObjectInsertionPoint().y};
            g->SetInnerShape(moved, model->innerShapeCorners()[0], int(model->innerAngle()));
        }
        QorSoftware::QuiltBlock::SubDesigns out;
        g->Create(model->fillType(), model->fillProperties(), out);
        size_t n = 0;
        for (const auto& d : out)
            n += d->GetStitchCount();
        return n;
    };
    size_t made = 0;
    for (const auto& d : designs)
        made += d->GetStitchCount();
    // Total stitch counts are compared, not single stitches.
    EXPECT_EQ(made, expect(true));
}

TEST_F(QBModelTest, FailedGenerationKeepsThePreviewAndReportsIt)
{
    auto model = SmallBlockModel();
    model->setStyle(4);
    // The preview is there before createQuiltBlock has been called, so there is a good result for
    // the failure to preserve.
    auto picture = model->quiltBlockPreview();
    ASSERT_TRUE(picture);
    const uint64_t stitches = model->quiltBlockStitchCount();
    const std::string width = model->quiltBlockDesignWidthStr();
    // no fill properties exist for fill type 0: the generator refuses
    model->setFillType(0);
    EXPECT_TRUE(model->createQuiltBlock().empty());
    EXPECT_TRUE(model->quiltBlockGenerationFailed());
    EXPECT_EQ(model->quiltBlockStitchCount(), stitches);
    EXPECT_EQ(model->quiltBlockDesignWidthStr(), width);
    // A valid fill type is enough to recover: the next successful run clears the failure flag.
    model->setFillType(4);
    EXPECT_FALSE(model->createQuiltBlock().empty());
    EXPECT_FALSE(model->quiltBlockGenerationFailed());
}

TEST_F(QBModelTest, FirstEmbroideryKeepsThePlacementASecondOneIsRecentred)
{
    auto model = QBModel::Make();
    // Set before any embroidery exists, as a placement stored by an earlier run would be.
    model->setInnerObjectInsertionPoint({700, 800});
    model->setInnerMirrorHorizontally(true);
    auto first = ZigzagDesign({1000, 1000, 1300, 1200});
    model->setInnerDesigns({first});
    // centred on the origin, the stored placement kept
    const auto b = QorSoftware::Qh4::GetBounds(*first, QorSoftware::Qh4::EGetBounds::Stitches);
    EXPECT_EQ(b.left + b.right, 0);
    EXPECT_EQ(b.top + b.bottom, 0);
    EXPECT_EQ(model->innerObjectInsertionPoint(), (PointI{700, 800}));
    EXPECT_TRUE(model->innerMirrorHorizontally());
    ASSERT_FALSE(model->innerShapePoints().empty());
    EXPECT_EQ(model->innerShapePoints().size(), model->innerShapeCorners().size());
    // Handles belong to border shapes; an embroidery has an outline but none of them.
    EXPECT_TRUE(model->innerShapeHandlePoints().empty());
    EXPECT_TRUE(model->innerDesignPreview());

    // a rotation waits half a second before the outline is made again
    const auto before = model->innerShapePoints();
    model->setInnerAngle(90);
    EXPECT_EQ(model->innerShapePoints(), before);
    harness.Advance(0.6);
    EXPECT_NE(model->innerShapePoints(), before);

    // With an embroidery already loaded, the new one starts from the block's centre, unturned and
    // unmirrored.
    model->setInnerDesigns({ZigzagDesign({0, 0, 100, 100})});
    EXPECT_EQ(model->innerObjectInsertionPoint(), (PointI{1100, 1100}));
    EXPECT_EQ(model->innerAngle(), 0);
    EXPECT_FALSE(model->innerMirrorHorizontally());
    const auto designs = model->createQuiltBlock();
    ASSERT_FALSE(designs.empty());
}

TEST_F(QBModelTest, InnerAngleNilBecomesZero)
{
    auto model = QBModel::Make();
    model->setInnerAngle(20);
    // An empty value leaves the margin at its default of 5, while for the angle it means 0.
    // Starting from 20 makes that change visible.
    model->SetValueForKey(Value(), "innerOutlineMargin");
    model->SetValueForKey(Value(), "innerAngle");
    EXPECT_EQ(model->innerOutlineMargin(), 5.0);
    // The angle is read only after the clock has moved on a little, so the zero may arrive on a
    // later turn of the event loop.
    harness.Advance(0.01);
    EXPECT_EQ(model->innerAngle(), 0);
}

TEST_F(QBModelTest, BlockChangeRecentresTheInnerElement)
{
    const unsigned box = AddBox(100, 100);
    auto model = QBModel::Make();
    model->setInnerShapeIndex(box);
    model->setStyle(2);
    // Moved off the centre and turned, so that the reset by the block change shows.
    model->setInnerObjectInsertionPoint({300, 300});
    model->setInnerAngle(30);
    // The change is made on the block's shape object and the model has to follow it. The block now
    // runs from 100 to 1100, which puts the centre at 600, and two thirds of 100 mm give the new
    // width of 66.7.
    model->quiltBlockShape()->setLengthA(100);
    EXPECT_EQ(model->innerObjectInsertionPoint(), (PointI{600, 600}));
    EXPECT_EQ(model->innerAngle(), 0);
    EXPECT_NEAR(model->innerShapeWidth(), 66.7, 0.05);
}

} // namespace
