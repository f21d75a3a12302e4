// Static windows and covered areas: the leaf contract (moved with translations,
// mirrors and scalings, measured again after turns and new set-ups), the
// composite's unions of its children's windows and areas, and the composite's
// properties summary in its own frame.
#include <gtest/gtest.h>

#include <memory>

#include "DesignTestSupport.h"
#include "Seamio/DesignElements/SDE_DesignProperties.h"

using namespace designtest;

static bool operator==(Rect_T<int> const& a, Rect_T<int> const& b)
{
    return a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2;
}
static std::ostream& operator<<(std::ostream& out, Rect_T<int> const& r)
{
    return out << "(" << r.x1 << ".." << r.x2 << ", " << r.y1 << ".." << r.y2 << ")";
}

namespace {
// Built as X1, Y1, X2, Y2.
Rect_T<int> rect(int x1, int y1, int x2, int y2) { return Rect_T<int>(x1, y1, x2, y2); }
const Rect_T<int> kNone;

LeafDesign* stitched(RCPtr<SharedMutex> const& mutex, Rect_T<int> const& window, unsigned int stitches = 10)
{
    auto* design = new LeafDesign(mutex);
    design->setStitches(window, stitches);
    return design;
}

class StaticWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        root.reset();
        EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u);
    }
    std::unique_ptr<TestComposite> root = std::make_unique<TestComposite>();
    RCPtr<SharedMutex> mutex = root->GetSharedMutex();
};
} // namespace

TEST_F(StaticWindow, LeafWindowIsCalculatedOnDemandAndAnnouncedToAll)
{
    Log log;
    LeafDesign design;
    design.setStitches(rect(0, 0, 10, 20));
    InternalObserver internal{log, "internal"};
    PublicObserver observer{log, "public"};
    design.AttachInternalObserver(&internal);
    design.Attach(&observer);
    EXPECT_EQ(design.GetStaticWindow(), kNone);
    EXPECT_TRUE(design.IsStaticWindowDirty());
    design.CalculateStaticWindow();
    EXPECT_EQ(design.GetStaticWindow(), rect(0, 0, 10, 20));
    EXPECT_FALSE(design.IsStaticWindowDirty());
    EXPECT_EQ(log, (Log{{"internal", "changed", kStaticWindowCalculated, design.GetNodeId()},
                        {"public", "changed", kStaticWindowCalculated, design.GetNodeId()}}));
    log.clear();
    design.CalculateStaticWindow();
    EXPECT_EQ(log, Log{});
    design.Detach(&observer);
    design.DetachInternalObserver(&internal);
}

TEST_F(StaticWindow, MovesCarryTheStoredWindowAndTurnsInvalidateIt)
{
    struct Case {
        const char* what;
        void (*change)(LeafDesign&);
        Rect_T<int> expected;
    } cases[] = {
        {"translate", [](LeafDesign& d) { d.Translate(100, 0); }, rect(100, 0, 110, 20)},
        {"mirror", [](LeafDesign& d) { d.MirrorWidth(); }, rect(-10, 0, 0, 20)},
        {"scale", [](LeafDesign& d) { d.Scale(2.0f, 1.0f); }, rect(0, 0, 20, 20)},
        {"rotate", [](LeafDesign& d) { d.Rotate(90); }, kNone},
        {"resize", [](LeafDesign& d) { d.SetResizeScale(0.5f, 0.5f); }, kNone},
    };
    for (Case c : cases) {
        LeafDesign design;
        design.setStitches(rect(0, 0, 10, 20));
        design.CalculateStaticWindow();
        c.change(design);
        EXPECT_TRUE(design.IsStaticWindowDirty()) << c.what;
        EXPECT_EQ(design.GetStaticWindow(), c.expected) << c.what;
        design.CalculateStaticWindow();
        EXPECT_EQ(design.GetStaticWindow(), design.placedWindow()) << c.what;
        EXPECT_FALSE(design.IsStaticWindowDirty()) << c.what;
    }
}

// A new set-up, a reset or a restored snapshot leaves the stored window behind:
// it is measured again, never moved by what was pending and called valid.
TEST_F(StaticWindow, ChangedSetUpRecomputesTheWindowInsteadOfMovingTheOldOne)
{
    struct Case {
        const char* what;
        void (*change)(LeafDesign&, ifcSDDesignMemento const*);
    } cases[] = {
        {"set-up", [](LeafDesign& d, ifcSDDesignMemento const*) {
             SD_DESIGN_SETTING s;
             s.Position = Coordinate_T<int>(500, 0);
             AffineTransform t;
             t.Rotate(90);
             d.SetSetUp(s, t);
         }},
        {"reset", [](LeafDesign& d, ifcSDDesignMemento const*) { d.ResetSetUp(); }},
        {"memento", [](LeafDesign& d, ifcSDDesignMemento const* m) { d.SetMemento(m); }},
    };
    for (Case c : cases) {
        LeafDesign design;
        design.setStitches(rect(0, 0, 10, 20));
        std::unique_ptr<ifcSDDesignMemento> original(design.CreateMemento());
        design.Translate(40, 0);
        design.CalculateStaticWindow();
        design.Translate(1, 0); // pending
        c.change(design, original.get());
        EXPECT_EQ(design.GetStaticWindow(), kNone) << c.what;
        design.CalculateStaticWindow();
        EXPECT_EQ(design.GetStaticWindow(), design.placedWindow()) << c.what;
    }
}

TEST_F(StaticWindow, CompositeUnitesItsChildrensWindows)
{
    root->AddChildDesign(stitched(mutex, rect(0, 0, 10, 10)));
    root->AddChildDesign(stitched(mutex, rect(20, -5, 30, 5)));
    Log log;
    PublicObserver observer{log, "root"};
    root->Attach(&observer);
    root->CalculateStaticWindow();
    EXPECT_EQ(root->GetStaticWindow(), rect(0, -5, 30, 10));
    EXPECT_FALSE(root->IsStaticWindowDirty());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), (Event{"root", "changed", kStaticWindowCalculated, root->GetNodeId()}));
    root->Detach(&observer);
    // an empty composite keeps what it had
    TestComposite empty;
    empty.CalculateStaticWindow();
    EXPECT_EQ(empty.GetStaticWindow(), kNone);
    EXPECT_TRUE(empty.IsStaticWindowDirty());
}

// A child with nothing to measure (never calculated, no stitches) has an
// all-zero window: it must not pull the union to the origin.
TEST_F(StaticWindow, ChildWithoutAWindowTakesNoPartInTheUnion)
{
    root->AddChildDesign(new LeafDesign(mutex));
    root->AddChildDesign(stitched(mutex, rect(100, 200, 110, 220)));
    root->AddChildDesign(new TestComposite(mutex));
    root->CalculateStaticWindow();
    EXPECT_EQ(root->GetStaticWindow(), rect(100, 200, 110, 220));

    // nothing but empty children: the window stays invalid
    TestComposite hollow;
    hollow.AddChildDesign(new LeafDesign(hollow.GetSharedMutex()));
    hollow.CalculateStaticWindow();
    EXPECT_EQ(hollow.GetStaticWindow(), kNone);
    unsigned int flags = 1;
    hollow.getItsSDE_DesignProperties()->GetFlags(flags);
    EXPECT_EQ(flags & kStaticWindowValid, 0u);
}

TEST_F(StaticWindow, LastDirtyChildCompletesTheCompositeAndItsParent)
{
    auto* inner = new TestComposite(mutex);
    LeafDesign* a = stitched(mutex, rect(0, 0, 10, 10));
    LeafDesign* b = stitched(mutex, rect(50, 50, 60, 60));
    inner->AddChildDesign(a);
    inner->AddChildDesign(b);
    root->AddChildDesign(inner);
    root->AddChildDesign(stitched(mutex, rect(-100, 0, -90, 5)));
    root->CalculateStaticWindow();
    EXPECT_EQ(root->GetStaticWindow(), rect(-100, 0, 60, 60));

    Log log;
    PublicObserver observer{log, "inner"};
    inner->Attach(&observer);
    a->Translate(0, -30);
    b->Rotate(90); // its window can only be measured again
    log.clear();
    a->CalculateStaticWindow(); // b still dirty: nothing at the composite
    EXPECT_EQ(inner->GetStaticWindow(), kNone);
    EXPECT_TRUE(inner->IsStaticWindowDirty());
    EXPECT_EQ(log.size(), 1u); // only the change climbing from a
    b->CalculateStaticWindow();
    EXPECT_EQ(inner->GetStaticWindow(), rect(-60, -30, 10, 60));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), (Event{"inner", "changed", kStaticWindowCalculated, inner->GetNodeId()}));
    // and the parent, whose other child is clean, unites again
    EXPECT_EQ(root->GetStaticWindow(), rect(-100, -30, 10, 60));
    inner->Detach(&observer);
}

TEST_F(StaticWindow, CoveredAreaIsTheUnionOfWhatTheChildrenCover)
{
    Rect_T<int> area = rect(1, 2, 3, 4);
    root->GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area, rect(1, 2, 3, 4)); // no children: untouched
    LeafDesign* one = stitched(mutex, rect(100, 100, 200, 200));
    root->AddChildDesign(one);
    root->GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area, rect(100, 100, 200, 200));
    // a child that covers nothing takes no part
    root->AddChildDesign(new LeafDesign(mutex));
    AffineTransform shift;
    shift.Translate(10.0f, 0.0f);
    root->GetCoveredArea(shift, area);
    EXPECT_EQ(area, rect(110, 100, 210, 200));
    // nothing covered at all: untouched
    TestComposite hollow;
    hollow.AddChildDesign(new LeafDesign(hollow.GetSharedMutex()));
    area = rect(1, 2, 3, 4);
    hollow.GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area, rect(1, 2, 3, 4));
}

TEST_F(StaticWindow, MergingLeavesOutTheWindowOfARecordWithoutStitches)
{
    SD_DESIGN_PROPERTIES none = SDE_DesignProperties().GetProperties();
    SD_DESIGN_PROPERTIES some = none;
    some.NumberOfStitches = 5;
    some.StaticWindow = rect(100, 100, 110, 120);
    some.flags = kStaticWindowValid;
    SDE_DesignProperties merged;
    merged.SetProperties(none);
    merged.MergeProperties(some);
    EXPECT_EQ(merged.GetProperties().StaticWindow, rect(100, 100, 110, 120));
    EXPECT_EQ(merged.GetProperties().flags, kStaticWindowValid);
    merged.MergeProperties(none);
    EXPECT_EQ(merged.GetProperties().StaticWindow, rect(100, 100, 110, 120));
    EXPECT_EQ(merged.GetProperties().flags, kStaticWindowValid);
    // a record with stitches but a stale window still spoils the validity
    SD_DESIGN_PROPERTIES stale = some;
    stale.flags = 0;
    merged.MergeProperties(stale);
    EXPECT_EQ(merged.GetProperties().flags, 0u);
}

TEST_F(StaticWindow, CompositeSummaryCountsItsChildrenInItsOwnFrame)
{
    SD_DESIGN_PROPERTIES empty = root->GetProperties();
    EXPECT_EQ(empty.NumberOfStitches, 0u);
    EXPECT_EQ(empty.MaxTreeDepth, 1);
    EXPECT_EQ(empty.BoundaryWindow, kNone);
    EXPECT_EQ(SizeOf(empty), Coordinate_T<int>(0, 0));

    root->SetAutoPosition(0);
    LeafDesign* leaf = stitched(mutex, rect(0, 0, 100, 50), 100);
    leaf->computed.NumberOfNormals = 1;
    auto* inner = new TestComposite(mutex);
    inner->AddChildDesign(leaf);
    EXPECT_EQ(inner->GetProperties().NumberOfNormals, 1u);
    EXPECT_EQ(inner->GetProperties().MaxTreeDepth, 1);
    root->AddChildDesign(inner);
    auto* basting = stitched(mutex, rect(-10, -10, 0, 0), 40);
    basting->computed.NumberOfNormals = 1;
    EndPositionOf(basting->computed) = Coordinate_T<int>(-7, -7);
    root->addBasting(basting);
    root->SetPropertiesDirty(kChildDesignsAdded, 0, kNotifyAll);
    SD_DESIGN_PROPERTIES p = root->GetProperties();
    EXPECT_EQ(p.NumberOfComposites, 1u);
    EXPECT_EQ(p.NumberOfNormals, 2u);
    EXPECT_EQ(p.MaxTreeDepth, 2);
    EXPECT_EQ(p.NumberOfStitches, 140u);
    EXPECT_EQ(p.NumberOfStitchesInBasting, 40u);
    EXPECT_EQ(EndPositionOf(p), Coordinate_T<int>(-7, -7));

    // a turned composite measures its size along its own axes
    TestComposite turned;
    turned.SetAutoPosition(0);
    turned.Rotate(90);
    LeafDesign* child = stitched(turned.GetSharedMutex(), rect(0, 0, 100, 50));
    child->Rotate(90); // as the composite turned it
    turned.AddChildDesign(child);
    SD_DESIGN_PROPERTIES q = turned.GetProperties();
    EXPECT_EQ(SizeOf(q), Coordinate_T<int>(100, 50));
    EXPECT_EQ(q.BoundaryWindow.x2 - q.BoundaryWindow.x1, 50);
    EXPECT_EQ(q.BoundaryWindow.y2 - q.BoundaryWindow.y1, 100);
}

TEST_F(StaticWindow, CompositeSummaryStartsAtTheFirstChildAndBastingAloneKeepsTheOrigin)
{
    root->SetAutoPosition(0);
    // basting designs without children: their windows united with the zero window
    LeafDesign* basting = stitched(mutex, rect(100, 100, 200, 150), 40);
    basting->computed.BoundaryWindow = rect(100, 100, 200, 150);
    EndPositionOf(basting->computed) = Coordinate_T<int>(-1, -2);
    root->addBasting(basting);
    root->SetPropertiesDirty(kChildDesignsAdded, 0, kNotifyAll);
    SD_DESIGN_PROPERTIES p = root->GetProperties();
    EXPECT_EQ(p.BoundaryWindow, rect(0, 0, 200, 150));
    EXPECT_EQ(SizeOf(p), Coordinate_T<int>(200, 150));
    EXPECT_EQ(p.NumberOfStitchesInBasting, 40u);

    // with children the start is the first child's, the end the last basting design's
    LeafDesign* first = stitched(mutex, rect(0, 0, 10, 10), 5);
    StartPositionOf(first->computed) = Coordinate_T<int>(3, 4);
    LeafDesign* second = stitched(mutex, rect(0, 0, 10, 10), 5);
    StartPositionOf(second->computed) = Coordinate_T<int>(30, 40);
    EndPositionOf(second->computed) = Coordinate_T<int>(31, 41);
    root->InsertNewDesigns({first, second});
    p = root->GetProperties();
    EXPECT_EQ(StartPositionOf(p), Coordinate_T<int>(3, 4));
    EXPECT_EQ(EndPositionOf(p), Coordinate_T<int>(-1, -2));
    EXPECT_EQ(p.NumberOfStitches, 50u);
    root->DeleteBasting();
    EXPECT_EQ(EndPositionOf(root->GetProperties()), Coordinate_T<int>(31, 41));
}
