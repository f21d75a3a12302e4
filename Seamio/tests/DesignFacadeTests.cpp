// The facades of a design iteration: calls passed on to the design the iterator
// stands on at that moment, defaults without one, the kind facades handed out by
// kind, properties and static windows in user space, facade arguments resolved
// to the designs they present, and facades called from two threads.
#include <memory>
#include <thread>

#include "DesignIterationTestSupport.h"
#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"

using namespace iterationtest;
using designtest::TestComposite;

namespace {
using Iterator = std::unique_ptr<SDE_IfcDesignIterator>;

// Walks a small tree with an iterator and checks that the iterator's facade passes each call to
// the design the walk stands on at that moment. Root holds the normal design a with 4 stitches,
// the composite inner with one child, and b with 6 stitches; the flat walk visits those three and
// not the child of inner. The facade is fetched once in SetUp, before any First, and its pointer
// stays the same while the walk moves. The tests therefore position the iterator first, call the
// facade and then look at a, inner or b directly.
class DesignFacades : public IterationTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any design is made.
        IterationTest::SetUp();
        a = Normal(mutex, {4}, {{100, 0}});
        inner = new TestComposite(mutex);
        inner->AddChildDesign(Normal(mutex, {2}));
        b = Normal(mutex, {6});
        root.AddChildDesign(a);
        root.AddChildDesign(inner);
        root.AddChildDesign(b);
        it.reset(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
        facade = it->GetDesignIfc();
    }
    void TearDown() override
    {
        // Ends the walk while the tree is still alive and before the base fixture is taken down.
        // From here on the facade pointer must not be used.
        it.reset();
        IterationTest::TearDown();
    }
    // Runs the walk past its end.
    void runOut()
    {
        // Tests for the end before each Next, so the iterator stops just past b and has no current
        // design.
        for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD);) it->Next(SD_DIRECTION_FORWARD);
    }
    // The cast is unchecked: it holds only for the facade that the iterator itself hands out. It
    // gives access to the Contains that takes just an id.
    SDE_DI_DesignFacade* designFacade() { return static_cast<SDE_DI_DesignFacade*>(facade); }

    TestComposite root {mutex};
    SDE_NormalDesign* a = nullptr;
    TestComposite* inner = nullptr;
    SDE_NormalDesign* b = nullptr;
    Iterator it;
    ifcSDDesign* facade = nullptr;
};
} // namespace

// The same pointer answers for a, and after two steps for b, and a change made through it lands in
// b itself. Clone gives a separate design with an id of its own, which the caller has to delete.
TEST_F(DesignFacades, OneFacadeAnswersForWhicheverDesignIsCurrent)
{
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(facade->GetNodeId(), a->GetNodeId());
    EXPECT_EQ(facade->GetProperties().NumberOfStitches, 4u);
    it->Next(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->GetDesignIfc(), facade);
    EXPECT_EQ(facade->GetNodeId(), b->GetNodeId());
    EXPECT_EQ(facade->Translate(5, 7), 0);
    EXPECT_EQ(b->GetPosition(), Coordinate_T<int>(5, 7));
    EXPECT_EQ(facade->Contains(b->GetNodeId(), SD_ITERATOR_MODE_FLAT), 1);
    EXPECT_EQ(designFacade()->Contains(b->GetNodeId()), 1);
    std::unique_ptr<ifcSDDesign> clone(facade->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetNodeId(), b->GetNodeId());
    EXPECT_EQ(clone->GetProperties().NumberOfStitches, 6u);
}

// With the walk past its end, the calls that change something answer with an error status, 13 for
// CopyTo and 1 for the others, while requests give zero, null or an empty record.
TEST_F(DesignFacades, WithoutACurrentDesignEveryCallGivesItsDefault)
{
    runOut();
    const Rect_T<int> w = facade->GetStaticWindow();
    // The default window is inside out: its lower corner is the largest int and its upper corner
    // the smallest, so it cannot be taken for a real area. The smallest int is written as a
    // difference because 2147483648 does not fit an int.
    EXPECT_EQ(w.x1, 2147483647);
    EXPECT_EQ(w.y1, 2147483647);
    EXPECT_EQ(w.x2, -2147483647 - 1);
    EXPECT_EQ(w.y2, -2147483647 - 1);
    EXPECT_EQ(facade->GetPosition(), Coordinate_T<int>(0, 0));
    EXPECT_EQ(facade->GetNodeId(), 0);
    EXPECT_EQ(facade->CopyTo(b), 13);
    for (unsigned char status : {facade->CheckScale(2, 2), facade->CheckScaleToSize(10, 10), facade->ResetSetUp(),
             facade->Rotate(10), facade->Scale(2, 2), facade->ScaleToSize(5, 5), facade->Translate(1, 1)})
        EXPECT_EQ(status, 1);
    std::list<SD_DESIGN_OPTIONS> options;
    EXPECT_EQ(facade->GetUserOptionsContainer(options), 1);
    EXPECT_EQ(facade->Clone(), nullptr);
    EXPECT_EQ(facade->CreateMemento(), nullptr);
    EXPECT_EQ(facade->GetCompositeDesignIfc(), nullptr);
    EXPECT_EQ(facade->GetNormalDesignIfc(), nullptr);
    EXPECT_EQ(facade->GetResizeScale(), 0.0f);
    EXPECT_EQ(facade->GetProperties().NumberOfStitches, 0u);
    EXPECT_EQ(facade->GetProperties().flags, 0u);
    std::vector<unsigned short> note {1, 2};
    // Leaves the caller's text as it was. A real design would have replaced it, so callers should
    // not expect an empty note here.
    facade->GetStringNote(note);
    EXPECT_EQ(note, (std::vector<unsigned short> {1, 2}));
    // The walk left b last, so this shows that the Translate above did not reach the design
    // visited before the end.
    EXPECT_EQ(b->GetPosition(), Coordinate_T<int>(0, 0));
}

// The iterator has one facade per kind, separate from the interface of the design itself, and
// gives it out only while the current design is of that kind.
TEST_F(DesignFacades, KindFacadesAreTheIteratorsOwnAndHandedOutByKind)
{
    it->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(facade->GetCompositeDesignIfc(), nullptr);
    ifcSDNormalDesign* normal = facade->GetNormalDesignIfc();
    ASSERT_NE(normal, nullptr);
    EXPECT_NE(normal, a->GetNormalDesignIfc());
    EXPECT_EQ(normal->GetCharacterDesignIfc(), nullptr);
    EXPECT_EQ(normal->GetAppliqueDesignIfc(), nullptr);
    EXPECT_EQ(facade->GetBastingDesignIfc(), nullptr);
    EXPECT_EQ(facade->GetPatternDesignIfc(), nullptr);
    it->Next(SD_DIRECTION_FORWARD);
    ifcSDCompositeDesign* composite = facade->GetCompositeDesignIfc();
    ASSERT_NE(composite, nullptr);
    EXPECT_NE(composite, inner->GetCompositeDesignIfc());
    EXPECT_EQ(facade->GetNormalDesignIfc(), nullptr);
    // The normal facade is still held while a composite is current, and then answers null.
    EXPECT_EQ(normal->GetCharacterDesignIfc(), nullptr);
    EXPECT_EQ(composite->GetNumChildren(), 1u);
    it->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(facade->GetNormalDesignIfc(), normal);
    // kept while the walk stands on a normal design, it answers with defaults
    EXPECT_EQ(composite->SetShapeGap(3), 1);
    EXPECT_EQ(composite->GetNumChildren(), 0u);
    EXPECT_EQ(composite->GetTextDesignIfc(), nullptr);
    // This call does not depend on the kind: it goes to whatever design is current, so the
    // composite facade finds b although b is a normal design.
    EXPECT_EQ(static_cast<SDE_DI_CompositeDesignFacade*>(composite)->Contains(b->GetNodeId(), SD_ITERATOR_MODE_FLAT), 1);
}

// Detaching hands the child to the caller, who has to delete it; deleting destroys it at once.
// DeleteChildDesign answers 1 on success, whereas calls such as Translate answer 0.
TEST_F(DesignFacades, CompositeFacadeDetachesAndDeletesChildrenOfTheCurrentComposite)
{
    it->First(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    ifcSDCompositeDesign* composite = facade->GetCompositeDesignIfc();
    inner->AddChildDesign(Normal(mutex, {1}));
    std::list<unsigned short> ids;
    composite->GetChildNodes(ids);
    ASSERT_EQ(ids.size(), 2u);
    std::unique_ptr<ifcSDDesign> detached(composite->DetachChildDesign(ids.front()));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->GetNodeId(), ids.front());
    EXPECT_EQ(composite->DeleteChildDesign(ids.back()), 1);
    EXPECT_EQ(composite->GetNumChildren(), 0u);
}

// Follows a through the identity and then through a user space that doubles x only, so y values
// have to stay the same while x values double.
TEST_F(DesignFacades, PropertiesAndStaticWindowInUserSpace)
{
    AffineTransform twice;
    twice.Scale(2.0f, 1.0f);
    it->First(SD_DIRECTION_FORWARD);
    // Comes before the snapshot below, so that own holds a valid window and its flag for
    // comparison.
    a->CalculateStaticWindow();
    const SD_DESIGN_PROPERTIES own = a->GetProperties();
    // identity: the design's own, window and flag included
    SD_DESIGN_PROPERTIES p = facade->GetProperties();
    EXPECT_EQ(p.StaticWindow.x1, own.StaticWindow.x1);
    EXPECT_EQ(p.StaticWindow.x2, own.StaticWindow.x2);
    EXPECT_EQ(p.flags, own.flags);
    EXPECT_EQ(p.TheoreticalThreadLength, own.TheoreticalThreadLength);

    it->SetUserSpace(twice);
    p = facade->GetProperties();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.boundary.corner[i].x, 2 * own.boundary.corner[i].x);
        EXPECT_EQ(p.boundary.corner[i].y, own.boundary.corner[i].y);
    }
    EXPECT_EQ(p.BoundaryWindow.x1, 2 * own.BoundaryWindow.x1);
    EXPECT_EQ(p.BoundaryWindow.x2, 2 * own.BoundaryWindow.x2);
    EXPECT_EQ(p.TheoreticalThreadLength, 2 * own.TheoreticalThreadLength);
    EXPECT_EQ(StartPositionOf(p).x, 2 * StartPositionOf(own).x);
    EXPECT_EQ(EndPositionOf(p).x, 2 * EndPositionOf(own).x);
    // The size is not converted: it stays that of the design in its own space.
    EXPECT_EQ(SizeOf(p), SizeOf(own));
    // The window computed for the design itself does not hold in the new space, so it reads as
    // zero with its flag cleared until the facade calculates one.
    EXPECT_EQ(p.StaticWindow.x1, 0);
    EXPECT_EQ(p.StaticWindow.x2, 0);
    EXPECT_EQ(p.flags & kStaticWindowValid, 0u);

    facade->CalculateStaticWindow();
    Rect_T<int> covered;
    a->GetCoveredArea(twice, covered);
    p = facade->GetProperties();
    EXPECT_EQ(p.StaticWindow.x1, covered.x1);
    EXPECT_EQ(p.StaticWindow.x2, covered.x2);
    EXPECT_EQ(p.flags & kStaticWindowValid, kStaticWindowValid);
    // a move that does not mark the window dirty leaves the old one
    facade->SetPosition(Coordinate_T<int>(50, 0));
    EXPECT_EQ(facade->GetProperties().StaticWindow.x1, covered.x1);
    facade->Translate(1, 0);
    EXPECT_EQ(facade->GetProperties().flags & kStaticWindowValid, 0u);
    // Makes the window valid again before the step. Without this the last check would pass merely
    // because Translate had already cleared the flag, and would not show that a window is tied to
    // the design it was calculated for.
    facade->CalculateStaticWindow();
    it->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(facade->GetProperties().flags & kStaticWindowValid, 0u);
}

// Where a design is expected as an argument, a facade stands for the design it currently presents.
// If it presents none, the call is refused.
TEST_F(DesignFacades, FacadeArgumentsAreTheDesignsTheyPresent)
{
    std::unique_ptr<SDE_NormalDesign> loose(Normal(mutex, {3}));
    loose->Translate(30, 40);
    Iterator single(loose->CreateChildDesignIterator(SD_ITERATOR_MODE_SINGLE));
    single->First(SD_DIRECTION_FORWARD);
    it->First(SD_DIRECTION_FORWARD);
    // copied into the design the target facade presents
    EXPECT_EQ(single->GetDesignIfc()->CopyTo(facade), 0);
    EXPECT_EQ(a->GetPosition(), Coordinate_T<int>(30, 40));
    // a facade presenting nothing is no target
    single->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(facade->CopyTo(single->GetDesignIfc()), 13);

    it->Next(SD_DIRECTION_FORWARD);
    ifcSDCompositeDesign* composite = facade->GetCompositeDesignIfc();
    single->First(SD_DIRECTION_FORWARD);
    EXPECT_EQ(composite->AddChildDesign(single->GetDesignIfc()), 1);
    // Inner owns the design after the successful add, so the unique_ptr has to give it up or it
    // would be deleted twice.
    SDE_NormalDesign* added = loose.release();
    EXPECT_EQ(added->getItsParentDesign(), inner);
    single->Next(SD_DIRECTION_FORWARD);
    // The add calls answer 0 for a refusal and 1 for success, the other way round from CopyTo
    // above.
    EXPECT_EQ(composite->AddChildDesign(single->GetDesignIfc()), 0);

    // a free composite presented by a facade merges into the current one
    auto* source = new TestComposite(mutex);
    source->AddChildDesign(Normal(mutex, {2}));
    // Counted after loose was added, so it is 2 here and 3 after the merge, as source brings one
    // child.
    const unsigned int before = inner->GetNumChildren();
    {
        Iterator over(source->CreateChildDesignIterator(SD_ITERATOR_MODE_SINGLE));
        over->First(SD_DIRECTION_FORWARD);
        ifcSDCompositeDesign* sourceFacade = over->GetDesignIfc()->GetCompositeDesignIfc();
        ASSERT_NE(sourceFacade, nullptr);
        EXPECT_EQ(composite->Concatenate(sourceFacade, nullptr), 1);
    }
    EXPECT_EQ(inner->GetNumChildren(), before + 1);
    // the current composite presented twice is refused as itself
    EXPECT_EQ(composite->Concatenate(composite, nullptr), 0);
}

// Each thread has an iterator of its own, and with it its own position and facade; only the
// designs are shared. Sharing one iterator would let First and Next of one thread move the other's
// walk.
TEST_F(DesignFacades, TwoThreadsCallFacadesOfOneModel)
{
    Iterator second(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
    auto work = [](SDE_IfcDesignIterator* walker) {
        for (int round = 0; round < 200; ++round) {
            ifcSDDesign* f = walker->GetDesignIfc();
            for (walker->First(SD_DIRECTION_FORWARD); !walker->IsDone(SD_DIRECTION_FORWARD); walker->Next(SD_DIRECTION_FORWARD)) {
                // Paired with the move back below, so each visit adds up to zero however the
                // threads interleave. A lost update would leave a or b away from (0, 0) at the
                // end.
                f->Translate(1, 0);
                f->GetProperties();
                f->Translate(-1, 0);
            }
        }
    };
    std::thread one(work, it.get());
    std::thread two(work, second.get());
    // Both threads must have ended before the positions are read and before second goes out of
    // scope, and a thread object destroyed without a join would end the program.
    one.join();
    two.join();
    EXPECT_EQ(a->GetPosition(), Coordinate_T<int>(0, 0));
    EXPECT_EQ(b->GetPosition(), Coordinate_T<int>(0, 0));
}
