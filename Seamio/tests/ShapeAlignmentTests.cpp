// Composites and their shape: the shape operations, laying the children along
// the line, and basting made from a shape into the basting list.
#include <gtest/gtest.h>

#include "ColourBlockTestSupport.h"
#include "ShapeTestSupport.h"
#include "Seamio/DesignElements/SDE_BastingDesign.h"
#include "Seamio/DesignElements/SDE_BastingDesignFactory.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/DesignElements/SDE_ThreadFactory.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/PatternModel/SDC_Thread.h"

using namespace colourblocktest;
using designtest::TestComposite;
using shapetest::Point;
using shapetest::PolylineShape;

namespace {

class ShapeAlignment : public ::testing::Test {
protected:
    ~ShapeAlignment() override { EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u); }

    // A composite without auto-positioning, a straight shape along x of the
    // length, and children: normal designs of one block of count moves of 10 µm.
    struct Tree {
        std::unique_ptr<TestComposite> root = std::make_unique<TestComposite>();
        PolylineShape* shape = nullptr;
        std::vector<SDE_NormalDesign*> children;
        Tree(int length, int count, int moves = 100)
        {
            root->SetAutoPosition(0);
            shape = new PolylineShape({Point(0, 0), Point(length, 0)});
            root->takeShape(shape);
            for (int i = 0; i < count; ++i) {
                auto* child = new SDE_NormalDesign(root->GetSharedMutex());
                ifcSDColourBlock* block = child->CreateColourBlock();
                block->AddStitchData(Chunk(Steps(moves, 10, 0)), SD_STITCH_DATA_DESIGN);
                child->AddColourBlock(block);
                child->Recentre();
                root->AddChildDesign(child);
                children.push_back(child);
            }
        }
        Window_T<float> window(int i)
        {
            Window_T<float> w;
            children[static_cast<std::size_t>(i)]->GetAlignWindow(w, SD_ALIGNMENT_SIDE_0);
            return w;
        }
    };

    SeamioTestLibrary library;
};

TEST_F(ShapeAlignment, WithoutChildrenTheShapeIsSufficientAndNothingIsTold)
{
    Tree tree(10000, 0);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    tree.root->Attach(&heard);
    tree.root->AlignToShape();
    EXPECT_EQ(tree.root->IsShapeSizeSufficient(), 1);
    EXPECT_TRUE(log.empty());
    tree.root->Detach(&heard);
}

TEST_F(ShapeAlignment, ChildrenAreLaidFromTheStartWithTheGap)
{
    Tree tree(10000, 3);
    tree.root->SetShapeAlignment(SD_ALIGNMENT_WIDTH_START);
    tree.root->SetShapeGap(500);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    tree.root->Attach(&heard);
    tree.root->AlignToShape();
    EXPECT_EQ(tree.root->IsShapeSizeSufficient(), 1);
    const float width = tree.window(0).Width;
    EXPECT_NEAR(width, 1000, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(tree.window(i).CentreX, width / 2 + i * (width + 500), 1.0) << i;
        EXPECT_NEAR(tree.window(i).CentreY, 0, 1.0) << i;
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().flags, kShapeOrPatternStatusChanged);
    tree.root->Detach(&heard);
}

TEST_F(ShapeAlignment, UnsupportedWidthAlignmentMovesNothing)
{
    Tree tree(10000, 2);
    const float before = tree.window(1).CentreX;
    tree.root->SetShapeAlignment(SD_ALIGNMENT_WIDTH_NONE);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    tree.root->Attach(&heard);
    tree.root->AlignToShape();
    EXPECT_EQ(tree.root->IsShapeSizeSufficient(), 0);
    EXPECT_EQ(tree.window(1).CentreX, before);
    EXPECT_TRUE(log.empty());
    tree.root->Detach(&heard);
}

TEST_F(ShapeAlignment, TooShortALineStillMovesTheChildren)
{
    Tree tree(1500, 3);
    tree.root->SetShapeAlignment(SD_ALIGNMENT_WIDTH_START);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    tree.root->Attach(&heard);
    tree.root->AlignToShape();
    EXPECT_EQ(tree.root->IsShapeSizeSufficient(), 0);
    EXPECT_NEAR(tree.window(2).CentreX, 1500, 1.0);
    EXPECT_FALSE(log.empty());
    tree.root->Detach(&heard);
}

TEST_F(ShapeAlignment, FixedAngleTurnsEveryChild)
{
    Tree tree(20000, 2);
    tree.shape->SetAlignmentFixAngle(true, 30);
    tree.root->AlignToShape();
    EXPECT_EQ(tree.window(0).Angle, 30);
    EXPECT_EQ(tree.window(1).Angle, 30);
}

TEST_F(ShapeAlignment, AutoPositionFollowsTheChildrenOnlyWhenOn)
{
    Tree off(20000, 2);
    off.root->SetPosition(Coordinate_T<int>(-7, -7));
    off.root->AlignToShape();
    EXPECT_EQ(off.root->GetPosition(), Coordinate_T<int>(-7, -7));
    Tree on(20000, 2);
    on.root->SetAutoPosition(1);
    on.root->AlignToShape();
    SD_DESIGN_PROPERTIES a = on.children[0]->GetProperties(), b = on.children[1]->GetProperties();
    EXPECT_NEAR(on.root->GetPosition().x, (std::min(a.BoundaryWindow.x1, b.BoundaryWindow.x1) +
                                              std::max(a.BoundaryWindow.x2, b.BoundaryWindow.x2)) / 2, 1);
}

TEST_F(ShapeAlignment, GapChangeKeepsTheFlagUntilTheNextAlignment)
{
    Tree tree(20000, 2);
    tree.root->AlignToShape();
    ASSERT_EQ(tree.root->IsShapeSizeSufficient(), 1);
    EXPECT_EQ(tree.root->SetShapeGap(100), 0);
    EXPECT_EQ(tree.root->IsShapeSizeSufficient(), 1);
    int gap = 0;
    EXPECT_EQ(tree.root->GetShapeGap(gap), 0);
    EXPECT_EQ(gap, 100);
    EXPECT_EQ(tree.root->SetShapeAlignment(SD_ALIGNMENT_WIDTH_END), 0);
    EXPECT_EQ(tree.root->IsShapeSizeSufficient(), 0);
}

TEST_F(ShapeAlignment, ShapesAreAssignedInAndOut)
{
    Tree tree(20000, 0);
    PolylineShape other({Point(5, 5), Point(9000, 5)});
    tree.root->AlignToShape();
    EXPECT_EQ(tree.root->SetShape(&other), 0);
    EXPECT_EQ(tree.root->IsShapeSizeSufficient(), 0);
    PolylineShape out;
    ifcSDEmbroideryShape* into = &out;
    EXPECT_EQ(tree.root->GetShape(into), 0);
    unsigned int length = 0;
    out.GetLineLength(length);
    EXPECT_EQ(length, 8995u);
    ifcSDEmbroideryShape* none = nullptr;
    EXPECT_EQ(tree.root->GetShape(none), 13);
    EXPECT_EQ(tree.root->SetShape(static_cast<ifcSDEmbroideryShape const*>(nullptr)), 13);
}

TEST_F(ShapeAlignment, CompositeWithoutShapeAnswers13)
{
    TestComposite root;
    int gap = 0;
    SD_ALIGNMENT_WIDTH width = SD_ALIGNMENT_WIDTH_START;
    PolylineShape shape;
    ifcSDEmbroideryShape* out = &shape;
    EXPECT_EQ(root.GetShapeGap(gap), 13);
    EXPECT_EQ(root.SetShapeGap(1), 13);
    EXPECT_EQ(root.GetShapeAlignment(width), 13);
    EXPECT_EQ(root.SetShapeAlignment(width), 13);
    EXPECT_EQ(root.SetShape(&shape), 13);
    EXPECT_EQ(root.GetShape(out), 13);
    root.AlignToShape();
    EXPECT_EQ(root.IsShapeSizeSufficient(), 0);
}

TEST_F(ShapeAlignment, NewCompositesTakeTheirShapeFromTheRegisteredFactory)
{
    shapetest::PolylineShapeFactory factory;
    TestComposite root;
    ASSERT_NE(root.getItsSDE_IfcEmbroideryShape(), nullptr);
    std::unique_ptr<ifcSDDesign> copy(root.Clone());
    auto* composite = static_cast<SDE_CompositeDesign*>(SDE_Design::FromInterface(copy.get()));
    ASSERT_NE(composite->getItsSDE_IfcEmbroideryShape(), nullptr);
    EXPECT_NE(composite->getItsSDE_IfcEmbroideryShape(), root.getItsSDE_IfcEmbroideryShape());
}

// Basting lists made from shapes.
class CompositeBasting : public ShapeAlignment {
protected:
    SDE_BastingDesignFactory bastingFactory;
    SDE_ThreadFactory threadFactory;
    TestComposite root;
    PolylineShape line {{Point(1000, 2000), Point(21000, 2000)}};

    SDE_BastingDesign* basting(std::size_t i)
    {
        auto it = root.getItsBasting();
        std::advance(it, i);
        return static_cast<SDE_BastingDesign*>(*it);
    }
    std::size_t count() { return static_cast<std::size_t>(root.getItsBastingEnd() - root.getItsBasting()); }
};

TEST_F(CompositeBasting, IndexBeyondTheListPadsItWithEmptyDesigns)
{
    PolylineShape twoPieces({Point(0, 0), Point(9000, 0, true, false), Point(0, 9000), Point(9000, 9000),
        Point(9000, 20000, true, false), Point(0, 20000), Point(0, 30000)});
    root.CreateBasting(&twoPieces, AffineTransform(), 2);
    ASSERT_EQ(count(), 3u);
    EXPECT_TRUE(basting(0)->IsEmpty());
    EXPECT_TRUE(basting(1)->IsEmpty());
    ASSERT_EQ(basting(2)->GetNumColourBlocks(), 1);
    EXPECT_TRUE(root.HasBasting());
    EXPECT_EQ(root.GetNumInTree(), 4u);
}

TEST_F(CompositeBasting, BastingDesignsLockTheirCompositesMutex)
{
    ASSERT_NE(root.GetSharedMutex().get(), SDE_Factory::m_theSharedMutex.get());
    root.CreateBasting(&line, AffineTransform(), 0);
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(basting(0)->GetSharedMutex().get(), root.GetSharedMutex().get());
    auto* block = dynamic_cast<SDE_ColourBlockBase*>(basting(0)->GetColourBlockAt(0));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetSharedMutex().get(), root.GetSharedMutex().get());
}

TEST_F(CompositeBasting, BlockIsRedAtTheShapesStartAndTellsBothKindsOfObserver)
{
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    designtest::InternalObserver inside(log, "internal");
    root.Attach(&heard);
    root.AttachInternalObserver(&inside);
    root.CreateBasting(&line, AffineTransform(), 0);
    root.Detach(&heard);
    root.DetachInternalObserver(&inside);
    ASSERT_EQ(count(), 1u);
    ASSERT_EQ(basting(0)->GetNumColourBlocks(), 1);
    SDE_ColourBlockDesign* block = basting(0)->getItsColourBlockAt(0);
    EXPECT_EQ(block->GetOffset(), Coordinate_T<int>(1000, 2000));
    RGB_T colour {};
    ASSERT_NE(block->GetThread(), nullptr);
    block->GetThread()->GetThreadColour(0)->GetColour(colour);
    EXPECT_EQ(colour.red, 255);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 0);
    EXPECT_GT(block->GetProperties().NumberOfStitches, 6u);
    // after what the basting design's own change told on its way up
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(designtest::Log(log.end() - 2, log.end()),
        (designtest::Log {{"internal", "changed", kChildDesignsAdded, block->GetNodeId()},
            {"public", "changed", kChildDesignsAdded, root.GetNodeId()}}));
    EXPECT_EQ(line.fragments, 0);
}

TEST_F(CompositeBasting, TurnOfTheTransformBecomesTheSetUpOnce)
{
    AffineTransform turn;
    turn.Rotate(90);
    turn.Translate(500.0f, 0.0f);
    root.CreateBasting(&line, turn, 0);
    AffineTransform first;
    basting(0)->GetTransform(first);
    EXPECT_FALSE(first.IsIdentity());
    root.CreateBasting(&line, turn, 0);
    AffineTransform second;
    basting(0)->GetTransform(second);
    float a[6], b[6];
    first.GetTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
    second.GetTransform(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_EQ(basting(0)->GetNumColourBlocks(), 2);
}

TEST_F(CompositeBasting, TranslationOnlyMovesTheStart)
{
    AffineTransform move;
    move.Translate(300.0f, -400.0f);
    root.CreateBasting(&line, move, 0);
    AffineTransform t;
    basting(0)->GetTransform(t);
    EXPECT_TRUE(t.IsIdentity());
    EXPECT_EQ(basting(0)->getItsColourBlockAt(0)->GetOffset(), Coordinate_T<int>(700, 2400));
}

TEST_F(CompositeBasting, NothingIsMadeWithoutAShapeOrBeyondItsSegments)
{
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    root.Attach(&heard);
    root.CreateBasting(nullptr, AffineTransform(), 0);
    PolylineShape empty;
    root.CreateBasting(&empty, AffineTransform(), 0);
    root.CreateBasting(&line, AffineTransform(), 1);
    root.CreateBasting(&line, AffineTransform(), 0xFFFFFFFFu);
    root.Detach(&heard);
    EXPECT_EQ(count(), 0u);
    EXPECT_FALSE(root.HasBasting());
    EXPECT_TRUE(log.empty());
}

TEST_F(CompositeBasting, RefusedShapeLeavesAnEmptyRedBlockAndTellsNobody)
{
    PolylineShape tooClose({Point(0, 0), Point(2000, 0)}, 100);
    designtest::Log log;
    designtest::PublicObserver heard(log, "public");
    root.Attach(&heard);
    root.CreateBasting(&tooClose, AffineTransform(), 0);
    root.Detach(&heard);
    ASSERT_EQ(count(), 1u);
    ASSERT_EQ(basting(0)->GetNumColourBlocks(), 1);
    EXPECT_NE(basting(0)->getItsColourBlockAt(0)->GetThread(), nullptr);
    EXPECT_EQ(basting(0)->getItsColourBlockAt(0)->getPresentStitchData(), nullptr);
    for (designtest::Event const& e : log) EXPECT_NE(e.flags, kChildDesignsAdded);
}

TEST_F(CompositeBasting, BastingCountsInTheCompositesSummary)
{
    root.CreateBasting(&line, AffineTransform(), 0);
    const unsigned int stitches = basting(0)->GetProperties().NumberOfStitches;
    SD_DESIGN_PROPERTIES p = root.GetProperties();
    EXPECT_EQ(p.NumberOfStitchesInBasting, stitches);
    root.DeleteBasting();
    EXPECT_FALSE(root.HasBasting());
}

} // namespace
