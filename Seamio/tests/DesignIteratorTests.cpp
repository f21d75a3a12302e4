// Design iterators: flat, deep and single walks in both directions with their
// running stitch counts, basting designs indexed before the children, copies
// between iterators, clones, and walks that outlive their root or a composite
// deleted under them.
#include <memory>

#include "DesignIterationTestSupport.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"

using namespace iterationtest;
using designtest::TestComposite;

namespace {
using Iterator = std::unique_ptr<SDE_IfcDesignIterator>;

// Drives the real design iterators over small trees and compares the order, indexes and stitch
// counts they give. A test builds a tree from Normal designs and TestComposite nodes, asks its
// root for an iterator of one mode, and either steps it by hand or passes it to walk, which
// collects node ids and, on request, indexes and running counts. First has to come before the
// first read, and IsDone ends a walk. Iterators belong to the test through unique_ptr, while
// children are handed to their composite as raw pointers and not deleted here.
class DesignIterators : public IterationTest {
protected:
    // The node ids of the designs a walk yields, and the indexes it reads.
    static std::vector<unsigned short> walk(SDE_IfcDesignIterator& it, SD_DIRECTION d, std::vector<int>* indexes = nullptr,
        std::vector<int>* counts = nullptr)
    {
        std::vector<unsigned short> ids;
        // First puts the iterator back at the start for the given direction, so one iterator can
        // be walked several times, forward and then backward.
        for (it.First(d); !it.IsDone(d); it.Next(d)) {
            // A null current design is stored as 0 instead of being dereferenced, so a wrong walk
            // shows up as a failed comparison and not as a crash.
            ids.push_back(it.GetCurrentDesign() ? it.GetCurrentDesign()->GetNodeId() : 0);
            if (indexes) indexes->push_back(it.GetCurrentDesignIndex());
            // Read before Next, so each entry excludes the stitches of the design just yielded
            // when walking forward.
            if (counts) counts->push_back(it.GetStitchesBeforeCurrent());
        }
        return ids;
    }
};
} // namespace

TEST_F(DesignIterators, LeafDesignGivesOneSingleWalkWhateverTheMode)
{
    std::unique_ptr<SDE_NormalDesign> design(Normal(mutex, {3}));
    for (SD_ITERATOR_MODE mode : {SD_ITERATOR_MODE_FLAT, SD_ITERATOR_MODE_DEEP, SD_ITERATOR_MODE_SINGLE}) {
        Iterator it(design->CreateChildDesignIterator(mode));
        ASSERT_NE(dynamic_cast<SDE_DesignIteratorSingle*>(it.get()), nullptr);
        it->First(SD_DIRECTION_FORWARD);
        EXPECT_EQ(it->GetCurrentDesign(), design.get());
        EXPECT_EQ(it->GetCurrentDesignIndex(), 1);
        // With a single design the first Next already runs off the end: it returns 0, the index
        // drops to 0 and the current design is null. First then makes the same iterator usable
        // again.
        EXPECT_EQ(it->Next(SD_DIRECTION_FORWARD), 0);
        EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
        EXPECT_EQ(it->GetCurrentDesignIndex(), 0);
        EXPECT_EQ(it->GetCurrentDesign(), nullptr);
        it->First(SD_DIRECTION_FORWARD);
        EXPECT_EQ(it->GetCurrentDesign(), design.get());
    }
}

TEST_F(DesignIterators, CompositeMakesTheKindOfTheModeAndNoneForOthers)
{
    TestComposite root(mutex);
    // The temporary Iterator deletes its object at the end of the statement, so the cast result is
    // only compared with null and must not be kept.
    EXPECT_NE(dynamic_cast<SDE_DesignIteratorFlat*>(Iterator(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT)).get()), nullptr);
    EXPECT_NE(dynamic_cast<SDE_DesignIteratorDeep*>(Iterator(root.CreateChildDesignIterator(SD_ITERATOR_MODE_DEEP)).get()), nullptr);
    EXPECT_NE(dynamic_cast<SDE_DesignIteratorSingle*>(Iterator(root.CreateChildDesignIterator(SD_ITERATOR_MODE_SINGLE)).get()), nullptr);
    EXPECT_EQ(root.CreateChildDesignIterator(static_cast<SD_ITERATOR_MODE>(5)), nullptr);
}

TEST_F(DesignIterators, FlatWalkIndexesBastingBeforeChildren)
{
    TestComposite root(mutex);
    SDE_NormalDesign* a = Normal(mutex, {1});
    SDE_NormalDesign* b = Normal(mutex, {1});
    SDE_NormalDesign* basting = Normal(mutex, {1});
    root.AddChildDesign(a);
    root.AddChildDesign(b);
    // Added last but expected at index 1, which moves a to 2 and b to 3. The order of the calls
    // therefore does not decide the place of a basting design.
    root.addBasting(basting);
    Iterator it(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
    std::vector<int> indexes;
    EXPECT_EQ(walk(*it, SD_DIRECTION_FORWARD, &indexes),
        (std::vector<unsigned short> {basting->GetNodeId(), a->GetNodeId(), b->GetNodeId()}));
    EXPECT_EQ(indexes, (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(walk(*it, SD_DIRECTION_BACKWARD),
        (std::vector<unsigned short> {b->GetNodeId(), a->GetNodeId(), basting->GetNodeId()}));
}

TEST_F(DesignIterators, DeepWalkDescendsIntoCompositesInBothDirections)
{
    TestComposite root(mutex);
    SDE_NormalDesign* n1 = Normal(mutex, {1});
    auto* inner = new TestComposite(mutex);
    SDE_NormalDesign* n2 = Normal(mutex, {1});
    SDE_NormalDesign* n3 = Normal(mutex, {1});
    SDE_NormalDesign* n4 = Normal(mutex, {1});
    inner->AddChildDesign(n2);
    inner->AddChildDesign(n3);
    root.AddChildDesign(n1);
    root.AddChildDesign(inner);
    root.AddChildDesign(n4);
    Iterator it(root.CreateChildDesignIterator(SD_ITERATOR_MODE_DEEP));
    std::vector<int> indexes;
    const std::vector<unsigned short> forward {n1->GetNodeId(), n2->GetNodeId(), n3->GetNodeId(), n4->GetNodeId()};
    EXPECT_EQ(walk(*it, SD_DIRECTION_FORWARD, &indexes), forward);
    // The index counts places directly under root, not designs yielded. Both n2 and n3 report 2,
    // the place of inner, and n4 reports 3 although it is the fourth design of the walk.
    EXPECT_EQ(indexes, (std::vector<int> {1, 2, 2, 3}));
    EXPECT_EQ(walk(*it, SD_DIRECTION_BACKWARD), std::vector<unsigned short>(forward.rbegin(), forward.rend()));
}

TEST_F(DesignIterators, EmptyCompositeIsYieldedOnceInADeepWalk)
{
    TestComposite root(mutex);
    SDE_NormalDesign* a = Normal(mutex, {1});
    auto* empty = new TestComposite(mutex);
    root.AddChildDesign(a);
    root.AddChildDesign(empty);
    Iterator it(root.CreateChildDesignIterator(SD_ITERATOR_MODE_DEEP));
    // A composite with children is replaced in the walk by those children, as the test above
    // shows. An empty one has nothing to descend into, so its own id appears instead.
    EXPECT_EQ(walk(*it, SD_DIRECTION_FORWARD), (std::vector<unsigned short> {a->GetNodeId(), empty->GetNodeId()}));
}

TEST_F(DesignIterators, RunningStitchCountInBothDirections)
{
    struct Case {
        SD_ITERATOR_MODE mode;
        SD_DIRECTION direction;
        int autoIndex;
        std::vector<int> counts;
    };
    // The three designs hold 10, 5 + 15 = 20 and 30 stitches. Forward, each step adds the design
    // being left: 0, 10, 10 + 20 = 30. Backward, the walk starts at 0 on the last design and each
    // step subtracts the design being entered: -20, then -20 - 10 = -30. Counts are thus relative
    // to where the walk began, and negative going backward.
    const Case cases[] = {
        {SD_ITERATOR_MODE_FLAT, SD_DIRECTION_FORWARD, 1, {0, 10, 30}},
        {SD_ITERATOR_MODE_FLAT, SD_DIRECTION_BACKWARD, 1, {0, -20, -30}},
        {SD_ITERATOR_MODE_FLAT, SD_DIRECTION_FORWARD, 0, {0, 0, 0}},
        {SD_ITERATOR_MODE_DEEP, SD_DIRECTION_FORWARD, 1, {0, 10, 30}},
        {SD_ITERATOR_MODE_DEEP, SD_DIRECTION_BACKWARD, 1, {0, -20, -30}},
    };
    TestComposite root(mutex);
    root.AddChildDesign(Normal(mutex, {10}));
    root.AddChildDesign(Normal(mutex, {5, 15}));
    root.AddChildDesign(Normal(mutex, {30}));
    for (Case const& c : cases) {
        Iterator it(root.CreateChildDesignIterator(c.mode));
        // Set before the walk begins. With 0 the iterator still moves through all three designs
        // but its count stays at 0.
        it->SetAutoStitchIndex(c.autoIndex);
        std::vector<int> counts;
        walk(*it, c.direction, nullptr, &counts);
        EXPECT_EQ(counts, c.counts) << "mode " << c.mode << " direction " << c.direction;
    }
}

TEST_F(DesignIterators, GoToCopiesOnlyBetweenFlatOrSingleIteratorsOfOneRoot)
{
    TestComposite root(mutex), other(mutex);
    // Both roots get the same contents, so the refusal of the foreign iterator below can only come
    // from its different root.
    for (TestComposite* r : {&root, &other}) {
        r->AddChildDesign(Normal(mutex, {4}));
        r->AddChildDesign(Normal(mutex, {6}));
    }
    Iterator deep(root.CreateChildDesignIterator(SD_ITERATOR_MODE_DEEP));
    Iterator deep2(root.CreateChildDesignIterator(SD_ITERATOR_MODE_DEEP));
    Iterator flat(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
    Iterator flat2(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
    Iterator foreign(other.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
    Iterator single(root.CreateChildDesignIterator(SD_ITERATOR_MODE_SINGLE));
    deep->First(SD_DIRECTION_FORWARD);
    deep2->First(SD_DIRECTION_FORWARD);
    deep2->Next(SD_DIRECTION_FORWARD);
    // Two deep iterators give 13, while the other refusals in this test give 1. In the test deep2
    // stands at index 2 and deep stays at 1, so a refused copy leaves the position alone.
    EXPECT_EQ(deep->GoTo(deep2.get()), 13);
    EXPECT_EQ(deep->GetCurrentDesignIndex(), 1);
    EXPECT_EQ(flat->GoTo(deep.get()), 1);
    EXPECT_EQ(deep->GoTo(flat.get()), 1);
    // Sharing a root is not enough: a single iterator turns down a flat one too.
    EXPECT_EQ(single->GoTo(flat.get()), 1);
    flat2->First(SD_DIRECTION_FORWARD);
    flat2->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(flat->GoTo(foreign.get()), 1);
    // Success is 0 here, the reverse of what Next uses. First was not called on flat, so its index
    // 2 and its count of 4, the stitches of the first design, both come from flat2.
    EXPECT_EQ(flat->GoTo(flat2.get()), 0);
    EXPECT_EQ(flat->GetCurrentDesignIndex(), 2);
    EXPECT_EQ(flat->GetStitchesBeforeCurrent(), 4);
    EXPECT_EQ(flat->GoTo(nullptr), 1);
}

TEST_F(DesignIterators, DeletedRootLeavesTheWalkDoneAndReported)
{
    TestComposite root(mutex);
    root.AddChildDesign(Normal(mutex, {1}));
    Iterator deep(root.CreateChildDesignIterator(SD_ITERATOR_MODE_DEEP));
    Iterator flat(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT));
    std::unique_ptr<SDE_NormalDesign> leaf(Normal(mutex, {1}));
    Iterator single(leaf->CreateChildDesignIterator(SD_ITERATOR_MODE_SINGLE));
    for (SDE_IfcDesignIterator* it : {deep.get(), flat.get(), single.get()}) {
        it->First(SD_DIRECTION_FORWARD);
        // A null root puts the iterator in the state it has after its root is deleted, while the
        // real objects stay alive. First is called beforehand so that each walk is under way when
        // the root goes.
        it->SetIteratorRoot(nullptr);
    }
    EXPECT_EQ(deep->Next(SD_DIRECTION_FORWARD), 0);
    // The text, unit and number must all match a logged entry exactly, so changing any of them in
    // the iterator's report breaks this check. Each expectation follows the call that should cause
    // it.
    EXPECT_TRUE(reported("SDE_DesignIteratorDeep", 170, "Root == NULL (deleted)"));
    EXPECT_EQ(deep->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_TRUE(reported("SDE_DesignIteratorDeep", 153, "Root == NULL (deleted)"));
    EXPECT_EQ(deep->GetCurrentDesign(), nullptr);
    EXPECT_TRUE(reported("SDE_DesignIteratorDeep", 104, "Root == NULL (deleted)"));
    deep->First(SD_DIRECTION_FORWARD);
    EXPECT_TRUE(reported("SDE_DesignIteratorDeep", 84, "Root == NULL (deleted)"));
    // For the flat iterator only the results are checked, not whether it logs a report.
    EXPECT_EQ(flat->IsDone(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(flat->GetCurrentDesign(), nullptr);
    EXPECT_EQ(single->GetCurrentDesign(), nullptr);
    EXPECT_TRUE(reported("SDE_DesignIteratorSingle", 70, "Root == NULL (deleted)"));
}

TEST_F(DesignIterators, CloneInsideANestedCompositeWalksOnItsOwn)
{
    TestComposite root(mutex);
    auto* inner = new TestComposite(mutex);
    SDE_NormalDesign* a = Normal(mutex, {1});
    SDE_NormalDesign* b = Normal(mutex, {1});
    SDE_NormalDesign* c = Normal(mutex, {1});
    inner->AddChildDesign(a);
    inner->AddChildDesign(b);
    root.AddChildDesign(inner);
    root.AddChildDesign(c);
    Iterator it(root.CreateChildDesignIterator(SD_ITERATOR_MODE_DEEP));
    it->First(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    // The clone must be taken while the walk is inside inner, since only then does it have a
    // position in the nested composite to copy as well as one in root.
    ASSERT_EQ(it->GetCurrentDesign(), b);
    Iterator copy(it->Clone());
    EXPECT_EQ(copy->GetCurrentDesign(), b);
    // The running count comes along with the position: a has one stitch and lies before b.
    EXPECT_EQ(copy->GetStitchesBeforeCurrent(), 1);
    // Moving the copy takes it out of inner and on to c. The original must stay on b, which fails
    // if the two share their nested walk.
    copy->Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(copy->GetCurrentDesign(), c);
    EXPECT_EQ(it->GetCurrentDesign(), b);
    EXPECT_NE(copy->GetDesignIfc(), it->GetDesignIfc());
}

TEST_F(DesignIterators, CompositeDeletedUnderADeepWalkIsLeftBehind)
{
    TestComposite root(mutex);
    SDE_NormalDesign* a = Normal(mutex, {1});
    auto* inner = new TestComposite(mutex);
    inner->AddChildDesign(Normal(mutex, {1}));
    inner->AddChildDesign(Normal(mutex, {1}));
    SDE_NormalDesign* c = Normal(mutex, {1});
    root.AddChildDesign(a);
    root.AddChildDesign(inner);
    root.AddChildDesign(c);
    Iterator it(root.CreateChildDesignIterator(SD_ITERATOR_MODE_DEEP));
    it->First(SD_DIRECTION_FORWARD);
    it->Next(SD_DIRECTION_FORWARD);
    ASSERT_NE(it->GetCurrentDesign(), a);
    // the composite goes while the walk stands inside it
    EXPECT_EQ(root.DeleteChildDesign(inner->GetNodeId()), 1);
    // No Next is called after the deletion. Inner was the second child, and once it is removed c
    // takes that place, so the walk reads c at once and does not touch the deleted designs. As c
    // is also the last child, the following Next ends the walk.
    EXPECT_EQ(it->GetCurrentDesign(), c);
    EXPECT_EQ(it->Next(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(it->IsDone(SD_DIRECTION_FORWARD), 1);
}

TEST_F(DesignIterators, FlatWalkOverALeafYieldsItOnce)
{
    std::unique_ptr<SDE_NormalDesign> leaf(Normal(mutex, {2}));
    // Built directly, because a leaf asked for a flat iterator creates a single one.
    SDE_DesignIteratorFlat it(leaf.get(), mutex);
    EXPECT_EQ(walk(it, SD_DIRECTION_FORWARD), (std::vector<unsigned short> {leaf->GetNodeId()}));
    // a leaf is itself at every index, also past the walk's end
    EXPECT_EQ(it.IsDone(SD_DIRECTION_FORWARD), 1);
    // This differs from the single iterator, which gives null once it is done. A loop over a flat
    // iterator must therefore stop on IsDone, as waiting for a null design would not end on a
    // leaf.
    EXPECT_EQ(it.GetCurrentDesign(), leaf.get());
}
