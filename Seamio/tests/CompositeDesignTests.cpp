// The composite design tree: owned children and basting designs, adding,
// inserting, detaching, deleting and duplicating, look-ups and counts, copies,
// and snapshots. Basting designs are walked and numbered before the children.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "DesignTestSupport.h"
#include "Seamio/DesignElements/SDE_CompositeDesignMemento.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"

using namespace designtest;

namespace {
// Keeps the file argument and the message of each call and drops the line argument, so an expected
// text does not depend on where the logging call stands. It does not install itself: a test points
// gErrorLog at it and puts the old log back before the object goes.
class RecordingErrorLog : public ifcErrorLog {
public:
    int Log(const char* file, int, const char* message) override
    {
        messages.push_back(std::string(file) + ": " + message);
        return 1;
    }
    std::vector<std::string> messages;
};

// Each test starts from a lone root. What a test allocates must end up under a composite or in a
// smart pointer, because TearDown counts the ids and registered nodes still out and a single
// leaked design fails the test.
class CompositeDesign : public ::testing::Test {
protected:
    // The fixture's member initialiser has already built the root here, so one id is out. A higher
    // count would mean something outside this test still holds ids, and the tree counts would then
    // prove nothing.
    void SetUp() override { ASSERT_EQ(SDE_UniqueIDGenerator::IdsOut(), 1u); } // the root's
    void TearDown() override
    {
        // The root has to go before the counts are read. Left to the fixture's own destruction it
        // would still be alive here and hold its id.
        root.reset();
        // every design of the tree went, and gave its id back
        EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 0u);
        EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u);
    }
    // Hands out a bare pointer that nobody owns yet. The caller must give it to a composite, or
    // the counts in TearDown stay above zero. The ids in blocks are what the leaf reports as its
    // colour blocks.
    LeafDesign* leaf(std::list<unsigned short> blocks = {})
    {
        auto* design = new LeafDesign();
        design->blocks = std::move(blocks);
        return design;
    }

    std::unique_ptr<TestComposite> root = std::make_unique<TestComposite>();
};
} // namespace

TEST_F(CompositeDesign, EmptyCompositeCountsOnlyItself)
{
    EXPECT_EQ(root->GetNumChildren(), 0u);
    EXPECT_EQ(root->GetNumberOfDesigns(), 0u);
    EXPECT_EQ(root->GetNumDesigns(), 0u);
    // The tree count includes the composite itself, so an empty one gives 1 where the three counts
    // above give 0.
    EXPECT_EQ(root->GetNumInTree(), 1u);
    // Places are counted from 1, so 1 is the first place a design could have; with nothing there
    // the answer is null.
    EXPECT_EQ(root->GetDesignAt(1), nullptr);
    EXPECT_EQ(root->GetColourBlockAt(0), nullptr);
    EXPECT_EQ(root->GetCompositeDesignIfc(), static_cast<ifcSDCompositeDesign*>(root.get()));
    EXPECT_EQ(root->GetTextDesignIfc(), nullptr);
}

TEST_F(CompositeDesign, AddedChildBelongsToTheCompositeAndThePublicObserversHear)
{
    // The log is declared before the observers because they keep a reference to it.
    Log log;
    PublicObserver observer{log, "public"};
    InternalObserver internal{log, "internal"};
    root->Attach(&observer);
    root->AttachInternalObserver(&internal);
    LeafDesign* child = leaf();
    EXPECT_EQ(root->AddChildDesign(child), 1);
    EXPECT_EQ(child->getItsParentDesign(), root.get());
    EXPECT_EQ(child->GetOwningDesign(), root->GetCompositeDesignIfc());
    // Only the public observer hears of a single add. The internal one is attached too, so an
    // event of its own would break this exact comparison.
    EXPECT_EQ(log, (Log{{"public", "changed", kChildDesignsAdded, root->GetNodeId()}}));

    log.clear();
    // Adding a child that is already in the list is refused with 0 and tells nobody.
    EXPECT_EQ(root->AddChildDesign(child), 0);
    EXPECT_TRUE(log.empty());
    // Inserting the same child again leaves the count at 1, yet a notification still goes out,
    // here to the internal observers first and then to the public ones. A listener cannot take
    // this event as proof that the list grew.
    root->InsertNewDesigns({child});
    EXPECT_EQ(root->GetNumChildren(), 1u);
    EXPECT_EQ(log, (Log{{"internal", "changed", kChildDesignsAdded, root->GetNodeId()},
                        {"public", "changed", kChildDesignsAdded, root->GetNodeId()}}));
    // Both observers are locals and the root lives on until TearDown, so they must be detached
    // before they go out of scope.
    root->Detach(&observer);
    root->DetachInternalObserver(&internal);
}

// Without these refusals an ancestor made a cycle (endless recursion in the
// counts and look-ups, then a double delete) and a design got two owners.
TEST_F(CompositeDesign, AncestorsOwnedDesignsAndForeignObjectsAreRefused)
{
    auto* middle = new TestComposite();
    auto* inner = new TestComposite();
    ASSERT_EQ(root->AddChildDesign(middle), 1);
    ASSERT_EQ(middle->AddChildDesign(inner), 1);
    LeafDesign* owned = leaf();
    ASSERT_EQ(middle->AddChildDesign(owned), 1);
    // These locals are destroyed when the test body ends, before TearDown counts, so their ids do
    // not disturb it.
    TestComposite other;
    LeafDesign victim;
    // The foreign object carries the id of victim, a real design, so a check that looked up the id
    // alone would find a design and let the object in.
    ForeignDesignForTests foreign(victim.GetNodeId());

    // Seen from inner these are null, itself, its parent, its grandparent, a design its parent
    // already owns, and an object that is not one of the library's designs.
    ifcSDDesign* const refused[] = {nullptr, inner, middle, root.get(), owned, &foreign};
    for (ifcSDDesign* design : refused) EXPECT_EQ(inner->AddChildDesign(design), 0);
    EXPECT_EQ(other.AddChildDesign(owned), 0);
    // The list form gives no result to check, so its refusals are proved by the count of 0 that
    // follows.
    inner->InsertNewDesigns({refused[0], refused[1], refused[2], refused[3], refused[4], refused[5]});
    EXPECT_EQ(inner->GetNumChildren(), 0u);
    EXPECT_EQ(owned->getItsParentDesign(), middle);
    // Four are the root, middle, inner and owned: the refused calls neither added nor lost a
    // design.
    EXPECT_EQ(root->GetNumInTree(), 4u);
    EXPECT_EQ(root->Contains(owned->GetNodeId(), SD_ITERATOR_MODE_DEEP), 1);

    // once detached it may go elsewhere
    ifcSDDesign* detached = middle->DetachChildDesign(owned->GetNodeId());
    EXPECT_EQ(detached, static_cast<ifcSDDesign*>(owned));
    // The detached leaf has no owner until other accepts it. From then on other deletes it at the
    // end of the test body, so the test must not.
    EXPECT_EQ(other.AddChildDesign(detached), 1);
}

TEST_F(CompositeDesign, DetachingHandsTheChildOverAfterTellingWhileItIsStillListed)
{
    LeafDesign* child = leaf();
    root->AddChildDesign(child);
    const unsigned short id = child->GetNodeId();

    // Counts only those removal events during which the composite still finds the child. If the
    // child were unlinked before the observers were told, heard would stay at 0.
    struct StillListed : ifcSDDesignObserver {
        TestComposite* composite = nullptr;
        unsigned short id = 0;
        int heard = 0;
        void NotifyDelete() override {}
        void NotifyPropertyStatusChanged(unsigned int flags, unsigned short) override
        {
            if (flags == kChildDesignRemoved && composite->Contains(id)) ++heard;
        }
    } observer;
    observer.composite = root.get();
    observer.id = id;
    root->Attach(&observer);
    // Detaching passes ownership to the caller. The smart pointer deletes the child at the end of
    // the test, since the root no longer will.
    std::unique_ptr<ifcSDDesign> detached(root->DetachChildDesign(id));
    root->Detach(&observer);
    EXPECT_EQ(observer.heard, 1);
    ASSERT_EQ(detached.get(), static_cast<ifcSDDesign*>(child));
    EXPECT_EQ(child->getItsParentDesign(), nullptr);
    EXPECT_EQ(root->GetNumChildren(), 0u);
    // The child is still alive, but it is no child of the root any more, so its id gives null just
    // as the id 0 does.
    EXPECT_EQ(root->DetachChildDesign(id), nullptr);
    EXPECT_EQ(root->DetachChildDesign(0), nullptr);
}

TEST_F(CompositeDesign, BastingDesignsLeaveOnlyThroughTheBastingOperations)
{
    LeafDesign* basting = leaf();
    root->addBasting(basting);
    // A basting design is counted by GetNumChildren, yet detaching or deleting by child id does
    // not reach it. Both calls fail and leave it in place with its parent unchanged.
    EXPECT_EQ(root->DetachChildDesign(basting->GetNodeId()), nullptr);
    EXPECT_EQ(root->DeleteChildDesign(basting->GetNodeId()), 0);
    EXPECT_EQ(root->GetNumChildren(), 1u);
    EXPECT_EQ(basting->getItsParentDesign(), root.get());
}

TEST_F(CompositeDesign, DeletingBastingTellsTheInternalObserversOfEachAndThePublicOnesOnce)
{
    LeafDesign* first = leaf();
    LeafDesign* second = leaf();
    LeafDesign* third = leaf();
    for (LeafDesign* b : {first, second, third}) root->addBasting(b);
    // The ids are read now because the calls below delete the designs; asking a design for its id
    // after that would read freed memory.
    const unsigned short firstId = first->GetNodeId(), secondId = second->GetNodeId(), thirdId = third->GetNodeId();
    Log log;
    InternalObserver internal{log, "internal"};
    PublicObserver observer{log, "public"};
    root->AttachInternalObserver(&internal);
    root->Attach(&observer);
    // The index counts from 0, so three basting designs have the places 0 to 2 and 3 names none.
    // Nothing is deleted and nobody is told.
    root->DeleteBasting(3); // none there
    EXPECT_TRUE(log.empty());
    root->DeleteBasting(1);
    // The two kinds of observer get different ids for the same event: the internal one the id of
    // the deleted design, the public one the id of the composite.
    EXPECT_EQ(log, (Log{{"internal", "changed", kChildDesignRemoved, secondId},
                        {"public", "changed", kChildDesignRemoved, root->GetNodeId()}}));
    EXPECT_EQ(root->GetNumInTree(), 3u);
    // GetDesignAt counts from 1, so with second gone, third moves up from place 3 to place 2.
    EXPECT_EQ(root->GetDesignAt(2), third);
    log.clear();
    // Without an index every remaining basting design goes. Each gives one internal event, in list
    // order, and a single public event closes the call.
    root->DeleteBasting();
    EXPECT_EQ(log, (Log{{"internal", "changed", kChildDesignRemoved, firstId},
                        {"internal", "changed", kChildDesignRemoved, thirdId},
                        {"public", "changed", kChildDesignRemoved, root->GetNodeId()}}));
    EXPECT_EQ(root->GetNumChildren(), 0u);
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(firstId), nullptr);
    root->Detach(&observer);
    root->DetachInternalObserver(&internal);
}

TEST_F(CompositeDesign, DeletingChildrenUnregistersThem)
{
    LeafDesign* a = leaf();
    LeafDesign* b = leaf();
    root->InsertNewDesigns({a, b});
    const unsigned short ida = a->GetNodeId();
    const unsigned short idb = b->GetNodeId();
    EXPECT_EQ(root->DeleteChildDesign(ida), 1);
    // The registry must drop the id together with the design, or a later look-up would return a
    // pointer to a deleted object.
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(ida), nullptr);
    EXPECT_EQ(root->DeleteChildDesign(ida), 0);
    std::list<unsigned short> ids{ida, idb};
    // One of the two ids is already gone. The result is still 1 because idb was deleted; the
    // repeat finds neither and gives 0.
    EXPECT_EQ(root->DeleteChildDesigns(ids), 1);
    EXPECT_EQ(root->DeleteChildDesigns(ids), 0);
    EXPECT_EQ(root->GetNumChildren(), 0u);
}

TEST_F(CompositeDesign, DuplicateAppendsACopyWithANewIdAndReportsUnknownIds)
{
    RecordingErrorLog errors;
    ifcErrorLog* saved = gErrorLog;
    // The log is swapped by hand to catch the two messages expected below. The saved pointer goes
    // back before errors leaves scope, so gErrorLog is not left pointing at a dead local.
    gErrorLog = &errors;
    LeafDesign* child = leaf({5});
    LeafDesign* last = leaf();
    root->InsertNewDesigns({child, last});
    const unsigned short copyId = root->Duplicate(child->GetNodeId());
    EXPECT_NE(copyId, 0);
    EXPECT_NE(copyId, child->GetNodeId());
    // The copy goes to the end of the list, at place 3 behind last, and not beside the child it
    // was made from.
    EXPECT_EQ(root->GetDesignAt(3)->GetNodeId(), copyId);

    // This form returns a copy that belongs to no composite. The count therefore stays at 3, and
    // the caller has to delete the copy to give its id back.
    std::unique_ptr<ifcSDDesign> loose(root->DuplicateChildDesign(last->GetNodeId()));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(SDE_Design::FromInterface(loose.get())->getItsParentDesign(), nullptr);
    EXPECT_EQ(root->GetNumChildren(), 3u);

    // An id that is not among the children gives 0 or null. Each of the two calls logs one
    // message, which is why the same text is expected twice.
    EXPECT_EQ(root->Duplicate(0), 0);
    EXPECT_EQ(root->DuplicateChildDesign(0), nullptr);
    gErrorLog = saved;
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"SDE_CompositeDesign: duplicate: node ID error",
                                                          "SDE_CompositeDesign: duplicate: node ID error"}));
}

TEST_F(CompositeDesign, BastingDesignsAreNumberedBeforeTheChildren)
{
    LeafDesign* bastings[] = {leaf(), leaf()};
    LeafDesign* children[] = {leaf(), leaf(), leaf()};
    for (LeafDesign* b : bastings) root->addBasting(b);
    for (LeafDesign* c : children) root->AddChildDesign(c);
    // Two basting designs take the places 1 and 2 and the three children take 3 to 5. The places 0
    // and 6 lie just outside and give null.
    EXPECT_EQ(root->GetDesignAt(0), nullptr);
    EXPECT_EQ(root->GetDesignAt(1), bastings[0]);
    EXPECT_EQ(root->GetDesignAt(2), bastings[1]);
    EXPECT_EQ(root->GetDesignAt(3), children[0]);
    EXPECT_EQ(root->GetDesignAt(5), children[2]);
    EXPECT_EQ(root->GetDesignAt(6), nullptr);
    // Five counts the two basting designs along with the three children; the tree count adds the
    // root and gives 6.
    EXPECT_EQ(root->GetNumChildren(), 5u);
    EXPECT_EQ(root->GetNumInTree(), 6u);
}

TEST_F(CompositeDesign, LookUpsByModeMatchLeavesDeepAndBlocksInSingleMode)
{
    auto* nested = new TestComposite();
    // 901 and 902 are colour block ids carried by the nested leaf and belong to no design here.
    // That lets the table tell a block match from a design match.
    LeafDesign* inside = leaf({901, 902});
    LeafDesign* direct = leaf();
    nested->AddChildDesign(inside);
    root->InsertNewDesigns({nested, direct});

    // Flat finds direct children of either kind but not what lies below them. Deep finds leaves at
    // every depth but not the nested composite itself. Single finds colour block ids, so 902 gives
    // 1 there and 0 in deep mode. A mode value outside these, such as 7, finds nothing.
    struct Case {
        unsigned short id;
        SD_ITERATOR_MODE mode;
        int contains;
    } const cases[] = {
        {nested->GetNodeId(), SD_ITERATOR_MODE_FLAT, 1},  {inside->GetNodeId(), SD_ITERATOR_MODE_FLAT, 0},
        {nested->GetNodeId(), SD_ITERATOR_MODE_DEEP, 0},  {inside->GetNodeId(), SD_ITERATOR_MODE_DEEP, 1},
        {direct->GetNodeId(), SD_ITERATOR_MODE_DEEP, 1},  {902, SD_ITERATOR_MODE_SINGLE, 1},
        {902, SD_ITERATOR_MODE_DEEP, 0},                  {inside->GetNodeId(), static_cast<SD_ITERATOR_MODE>(7), 0},
    };
    for (Case const& c : cases) EXPECT_EQ(root->Contains(c.id, c.mode), c.contains) << c.id << " mode " << c.mode;
    // Without a mode the nested composite is found, so the default cannot be deep.
    EXPECT_EQ(root->Contains(nested->GetNodeId()), 1);

    EXPECT_EQ(root->GetChildDesign(inside->GetNodeId(), SD_ITERATOR_MODE_DEEP), inside);
    EXPECT_EQ(root->GetChildDesign(nested->GetNodeId(), SD_ITERATOR_MODE_DEEP), nullptr);
    EXPECT_EQ(root->GetChildDesign(nested->GetNodeId(), SD_ITERATOR_MODE_FLAT), nested);
    EXPECT_EQ(root->GetChildDesign(inside->GetNodeId(), SD_ITERATOR_MODE_FLAT), nullptr);
    EXPECT_EQ(root->GetNumDesigns(), 2u);
}

TEST_F(CompositeDesign, TreeCountFollowsChangesAnywhereBelow)
{
    auto* nested = new TestComposite();
    root->AddChildDesign(nested);
    // The count is asked before each change on purpose. If the root kept the 2 from this call, it
    // would still say 2 after the leaf was added to nested, where 3 is expected.
    EXPECT_EQ(root->GetNumInTree(), 2u);
    LeafDesign* added = leaf();
    nested->AddChildDesign(added);
    EXPECT_EQ(root->GetNumInTree(), 3u);
    nested->DeleteChildDesign(added->GetNodeId());
    EXPECT_EQ(root->GetNumInTree(), 2u);
}

TEST_F(CompositeDesign, CloneCopiesTheChildrenWithNewIdsAndNoBasting)
{
    // The source holds a basting design, a leaf and a composite with one leaf, so the copy has to
    // go down two levels and leave one thing out.
    auto* nested = new TestComposite();
    nested->AddChildDesign(leaf({1}));
    root->addBasting(leaf());
    root->InsertNewDesigns({leaf(), nested});
    std::unique_ptr<ifcSDDesign> copy(root->Clone());
    SDE_Design* design = SDE_Design::FromInterface(copy.get());
    ASSERT_NE(design, nullptr);
    SDE_IfcCompositeDesign* composite = design->GetSDE_IfcCompositeDesign();
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->GetNumChildren(), 2u);
    // Four are the copy, its leaf, its nested composite and the leaf in that. The source counts 5
    // because of the basting design.
    EXPECT_EQ(composite->GetNumInTree(), 4u);
    EXPECT_FALSE(design->HasBasting());
    // Places count from 1, and without basting designs the places 1 and 2 are the two copied
    // children. Each must name the copy as its parent and not the source.
    for (unsigned int i = 1; i <= 2; ++i) {
        SDE_Design* child = design->GetDesignAt(i);
        EXPECT_EQ(child->getItsParentDesign(), design);
        EXPECT_EQ(root->Contains(child->GetNodeId(), SD_ITERATOR_MODE_DEEP), 0);
    }
}

TEST_F(CompositeDesign, SnapshotRestoresTheChildrenItKnowsAndTheCompositeItself)
{
    LeafDesign* children[] = {leaf(), leaf(), leaf()};
    for (LeafDesign* c : children) root->AddChildDesign(c);
    SD_DESIGN_SETTING s;
    s.Position = Coordinate_T<int>(100, 200);
    root->SetSetUp(s, AffineTransform());
    // The angles 10, 20 and 30 all differ, so a setting restored to the wrong child would show.
    for (int i = 0; i < 3; ++i) {
        SD_DESIGN_SETTING own;
        own.Angle = 10 * (i + 1);
        children[i]->SetSetUp(own, AffineTransform());
    }
    ifcSDDesignMemento* memento = root->CreateMemento();
    ASSERT_NE(memento, nullptr);
    ifcSDCompositeDesignMemento* composite = memento->getCompositeDesignMementoIfc();
    ASSERT_NE(composite, nullptr);
    // Snapshots are indexed from 0, unlike GetDesignAt, so 0 to 2 are valid and 3 gives null.
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(composite->getMementoAt(i)->getDesignNodeId(), children[i]->GetNodeId());
    EXPECT_EQ(composite->getMementoAt(3), nullptr);

    // Added after the snapshot was taken, so the snapshot knows nothing of this child.
    LeafDesign* fourth = leaf();
    root->AddChildDesign(fourth);
    // Everything goes back to default settings first. The angles and the position checked below
    // can then only come from the snapshot.
    for (LeafDesign* c : {children[0], children[1], children[2], fourth}) c->SetSetUp(SD_DESIGN_SETTING(), AffineTransform());
    root->SetSetUp(SD_DESIGN_SETTING(), AffineTransform());
    Log log;
    InternalObserver internal{log, "internal"};
    root->AttachInternalObserver(&internal);
    // The result 0 does not mean that nothing happened: the three known children and the
    // composite's own position are restored all the same, and the internal observers hear one
    // event for the whole call.
    EXPECT_EQ(root->SetMemento(memento), 0); // the fourth child had no snapshot
    root->DetachInternalObserver(&internal);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(children[i]->GetAngle(), 10 * (i + 1));
    EXPECT_EQ(root->GetPosition(), Coordinate_T<int>(100, 200));
    EXPECT_EQ(log, (Log{{"internal", "changed", kEverythingChanged, root->GetNodeId()}}));

    // another design's snapshot changes nothing
    TestComposite other;
    EXPECT_EQ(other.SetMemento(memento), 0);
    // The test owns the snapshot and has to free it, with the child snapshots it holds, once the
    // last SetMemento is done with it.
    SDE_CompositeDesignMemento::DeleteTree(memento);
}

namespace {
// A tree of two levels: root with a basting design, a leaf and a nested
// composite that holds two leaves.
struct Tree {
    // Only a reference. The constructor hands the designs to this composite, so the struct deletes
    // nothing, and its pointers are good only while the composite keeps them.
    TestComposite& root;
    LeafDesign* basting = new LeafDesign();
    LeafDesign* first = new LeafDesign();
    TestComposite* nested = new TestComposite();
    LeafDesign* inner1 = new LeafDesign();
    LeafDesign* inner2 = new LeafDesign();

    explicit Tree(TestComposite& r) : root(r)
    {
        // The blocks are numbered in walk order: 1 in the basting design, 2 and 3 in first, 4 in
        // inner1, 5 and 6 in inner2. A walk in the right order therefore reads 1 to 6.
        basting->blocks = {1};
        first->blocks = {2, 3};
        inner1->blocks = {4};
        inner2->blocks = {5, 6};
        root.addBasting(basting);
        nested->InsertNewDesigns({inner1, inner2});
        root.InsertNewDesigns({first, nested});
    }
};

// A design without a composite interface counts as a leaf. The cast is there because
// GetCompositeDesignIfc is called through a pointer to non-const.
bool isLeaf(ifcSDDesign const* design) { return const_cast<ifcSDDesign*>(design)->GetCompositeDesignIfc() == nullptr; }
} // namespace

TEST_F(CompositeDesign, EmptyCompositeIsEmptyListsNothingAndSnapshotsWithoutChildren)
{
    EXPECT_TRUE(root->IsEmpty());
    std::list<unsigned short> nodes;
    root->GetChildNodes(nodes);
    EXPECT_TRUE(nodes.empty());
    std::unique_ptr<ifcSDDesignMemento> memento(root->CreateMemento());
    ASSERT_NE(memento, nullptr);
    EXPECT_EQ(memento->getCompositeDesignMementoIfc()->getMementoAt(0), nullptr);
    // Starts at 5 so that the 0 below proves the call wrote it. Asked about its own id, the
    // composite answers 1 but leaves found at 0.
    int found = 5;
    EXPECT_EQ(root->IsCompositeDesign(root->GetNodeId(), found), 1);
    EXPECT_EQ(found, 0);
}

TEST_F(CompositeDesign, NodeListsGoBastingFirstAndDeepListsOnlyLeaves)
{
    Tree t(*root);
    const unsigned short b = t.basting->GetNodeId(), f = t.first->GetNodeId(), n = t.nested->GetNodeId();
    const unsigned short i1 = t.inner1->GetNodeId(), i2 = t.inner2->GetNodeId();

    std::list<unsigned short> nodes;
    root->GetChildNodes(nodes);
    EXPECT_EQ(nodes, (std::list<unsigned short>{b, f, n}));
    // Room for three with a limit of 2: the last entry keeps its 0 if the copy stops at the limit.
    unsigned short buffer[3] = {0, 0, 0};
    root->GetChildNodes(buffer, 2);
    EXPECT_EQ(buffer[0], b);
    EXPECT_EQ(buffer[1], f);
    EXPECT_EQ(buffer[2], 0);
    nodes.clear();
    root->GetChildNodesIf(nodes, isLeaf);
    EXPECT_EQ(nodes, (std::list<unsigned short>{b, f}));
    // A null predicate selects nothing and leaves the two ids already in the list alone.
    root->GetChildNodesIf(nodes, nullptr);
    EXPECT_EQ(nodes.size(), 2u);

    struct Case {
        SD_ITERATOR_MODE mode;
        std::vector<unsigned short> ids;
    } const cases[] = {{SD_ITERATOR_MODE_FLAT, {b, f, n}}, {SD_ITERATOR_MODE_DEEP, {b, f, i1, i2}}, {SD_ITERATOR_MODE_SINGLE, {}}};
    for (Case const& c : cases) {
        std::vector<unsigned short> ids;
        root->GetDesigns(c.mode, ids);
        EXPECT_EQ(ids, c.ids) << c.mode;
    }

    std::vector<unsigned short> blocks;
    root->GetColourBlocks(blocks);
    EXPECT_EQ(blocks, (std::vector<unsigned short>{1, 2, 3, 4, 5, 6}));
    std::list<unsigned short> blockList;
    root->GetColourBlocks(blockList);
    EXPECT_EQ(blockList.size(), 6u);
}

TEST_F(CompositeDesign, KindAndColourBlockQueriesSearchTheSubtree)
{
    Tree t(*root);
    int found = 0;
    EXPECT_EQ(root->IsCompositeDesign(t.nested->GetNodeId(), found), 1);
    EXPECT_EQ(found, 1);
    // The result says whether the design is a composite, and found says whether the id was met at
    // all. A nested leaf gives 0 with found at 1.
    EXPECT_EQ(root->IsCompositeDesign(t.inner2->GetNodeId(), found), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(root->IsCompositeDesign(t.basting->GetNodeId(), found), 0); // basting not searched
    EXPECT_EQ(found, 0);

    std::list<unsigned short> ids;
    EXPECT_EQ(root->GetNodeIdColourBlocks(root->GetNodeId(), ids, found), 0u);
    EXPECT_TRUE(ids.empty());
    // The result 1 is no block count, since inner2 has two blocks and both are added to the list.
    EXPECT_EQ(root->GetNodeIdColourBlocks(t.inner2->GetNodeId(), ids, found), 1u);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(ids, (std::list<unsigned short>{5, 6}));
    ids.clear();
    // Here basting designs are searched, unlike in IsCompositeDesign above.
    EXPECT_EQ(root->GetNodeIdColourBlocks(t.basting->GetNodeId(), ids, found), 1u);
    EXPECT_EQ(ids, (std::list<unsigned short>{1}));
    EXPECT_EQ(root->GetNodeIdColourBlocks(999, ids, found), 0u);
    EXPECT_EQ(found, 0);
}

TEST_F(CompositeDesign, EmptinessAndUserOptionsConcernTheChildrenOnly)
{
    Tree t(*root);
    EXPECT_FALSE(root->IsEmpty());
    t.first->blocks.clear();
    t.inner1->blocks.clear();
    t.inner2->blocks.clear();
    EXPECT_TRUE(root->IsEmpty()); // the basting design still has a block

    // The options record arrives with the normal design; here only the list's
    // identity is followed, it is never read.
    std::list<SD_DESIGN_OPTIONS>& options = *reinterpret_cast<std::list<SD_DESIGN_OPTIONS>*>(&t);
    EXPECT_EQ(root->SetUserOptionsContainer(options), 0);
    EXPECT_EQ(root->GetUserOptionsContainer(options), 0);
    EXPECT_EQ(root->SetUserOptions(*reinterpret_cast<SD_DESIGN_OPTIONS const*>(&t), 7), 0);
    for (LeafDesign* leaf : {t.first, t.inner1, t.inner2}) {
        ASSERT_EQ(leaf->optionCalls.size(), 3u);
        // Compares the address, so every leaf must be handed the caller's own list and not a copy
        // of it. The nested leaves are checked as well, so the call has to go down the tree.
        EXPECT_EQ(leaf->optionCalls[0], (std::pair<std::string, void const*>{"set all", &options}));
        EXPECT_EQ(leaf->optionCalls[1].first, "get");
        EXPECT_EQ(leaf->optionCalls[2].first, "set 7");
    }
    EXPECT_TRUE(t.basting->optionCalls.empty());
}

// Two threads build, search and tear down trees of the one model mutex at once:
// the shared id pool and registry hand out and take back ids without clashes.
TEST_F(CompositeDesign, TwoThreadsBuildTreesOfOneModelAtOnce)
{
    // Every design built by the threads shares the root's mutex. The lambda keeps its own counted
    // reference to it.
    RCPtr<SharedMutex> mutex = root->GetSharedMutex();
    auto work = [mutex](std::vector<unsigned short>& seen) {
        for (int round = 0; round < 200; ++round) {
            TestComposite tree(mutex);
            auto* nested = new TestComposite(mutex);
            auto* a = new LeafDesign(mutex);
            auto* b = new LeafDesign(mutex);
            nested->AddChildDesign(a);
            tree.InsertNewDesigns({nested, b});
            seen.push_back(a->GetNodeId());
            EXPECT_EQ(tree.Contains(a->GetNodeId(), SD_ITERATOR_MODE_DEEP), 1);
            // The registry must lead from the id back to this very leaf. If both threads were
            // given the same id, one of them would find the other's design.
            EXPECT_EQ(SDE_NodeDB::Instance()->getDesignFromNodeID(a->GetNodeId()), a);
            tree.Duplicate(b->GetNodeId());
            // Five are the tree, nested, a, b and the copy of b. Deleting nested also takes a, and
            // the rest go when the tree leaves scope at the end of the round.
            EXPECT_EQ(tree.GetNumInTree(), 5u);
            tree.DeleteChildDesign(nested->GetNodeId());
        }
    };
    std::vector<unsigned short> first, second;
    // std::thread copies its arguments unless they are wrapped, and work needs a reference. Each
    // thread fills its own vector, so the pushes need no lock.
    std::thread one(work, std::ref(first));
    std::thread two(work, std::ref(second));
    one.join();
    two.join();
    EXPECT_EQ(first.size(), 200u);
    // After both joins only the root's id may be out: 200 rounds on each thread must have returned
    // all of theirs.
    EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 1u);
}

namespace {
// A registered colour-block node. The composite only compares block pointers,
// so a token address stands for the block.
class BlockNode : public SDE_IfcNode {
public:
    // Registers the node under its own id, so that a look-up of this id leads to the object and
    // through it to block().
    BlockNode() { m_registration.Register(this); }
    unsigned short id() const { return m_registration.GetId(); }
    // The address is only ever compared and never read through. Each node has its own token, so no
    // two live nodes give the same block pointer.
    SDE_IfcColourBlock* block() const { return reinterpret_cast<SDE_IfcColourBlock*>(const_cast<char*>(&m_token)); }
    SDE_IfcColourBlock* GetNodeColourBlockIfc() const override { return block(); }
    SDE_Design* GetNodeDesignIfc() const override { return nullptr; }
    SDE_IfcEmbroideryShape* GetNodeEmbroideryShapeIfc() const override { return nullptr; }
    ifcSDEditSelection* GetNodeSelectionIfc() const override { return nullptr; }

private:
    char m_token = 0;
    SDE_NodeRegistration m_registration;
};

// The nodes are locals of the test and are destroyed before the leaf, which lives until TearDown,
// so the leaf only points at them and must not delete them. Its index counts from 0 and gives null
// outside the range.
class BlockLeaf : public LeafDesign {
public:
    std::vector<BlockNode const*> nodes;
    SDE_IfcColourBlock* GetColourBlockAt(int i) override
    {
        return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[i]->block() : nullptr;
    }
};
} // namespace

TEST_F(CompositeDesign, ChildColourBlockIsFoundInSingleModeAnywhereBelow)
{
    // The node elsewhere is registered but no leaf lists it, so its id is known to the registry
    // while its block is not in the tree.
    BlockNode first, second, third, elsewhere;
    auto* leaf = new BlockLeaf();
    leaf->nodes = {&first, &second};
    auto* nested = new TestComposite();
    auto* deep = new BlockLeaf();
    deep->nodes = {&third};
    nested->AddChildDesign(deep);
    root->AddChildDesign(leaf);
    root->AddChildDesign(nested);
    auto* basting = new BlockLeaf();
    BlockNode inBasting;
    basting->nodes = {&inBasting};
    root->addBasting(basting);

    EXPECT_EQ(root->GetChildColourBlock(second.id(), SD_ITERATOR_MODE_SINGLE), second.block());
    EXPECT_EQ(root->GetChildColourBlock(third.id(), SD_ITERATOR_MODE_SINGLE), third.block());
    EXPECT_EQ(root->GetChildColourBlock(inBasting.id(), SD_ITERATOR_MODE_SINGLE), inBasting.block());
    // only single mode searches; a block of another tree, a design's id and an unknown id give none
    EXPECT_EQ(root->GetChildColourBlock(first.id(), SD_ITERATOR_MODE_FLAT), nullptr);
    EXPECT_EQ(root->GetChildColourBlock(first.id(), SD_ITERATOR_MODE_DEEP), nullptr);
    EXPECT_EQ(root->GetChildColourBlock(elsewhere.id(), SD_ITERATOR_MODE_SINGLE), nullptr);
    // The leaf's id is registered and in the tree, but it names a design and not a colour block.
    EXPECT_EQ(root->GetChildColourBlock(leaf->GetNodeId(), SD_ITERATOR_MODE_SINGLE), nullptr);
    EXPECT_EQ(root->GetChildColourBlock(0, SD_ITERATOR_MODE_SINGLE), nullptr);
}

TEST_F(CompositeDesign, CopyKeepsOnlyTheChildrenItCouldNumberAndLeaksNoneWhenIdsRunOut)
{
    root->AddChildDesign(leaf());
    root->AddChildDesign(leaf());
    std::vector<std::unique_ptr<SDE_NodeRegistration>> taken;
    taken.reserve(SDE_UniqueIDGenerator::kMaxId);
    // Takes ids until only two are free. The root and its two leaves already hold three, and the
    // loop counts those in.
    while (SDE_UniqueIDGenerator::IdsOut() < SDE_UniqueIDGenerator::kMaxId - 2u)
        taken.push_back(std::make_unique<SDE_NodeRegistration>());
    std::unique_ptr<ifcSDDesign> copy(root->Clone()); // the copy and its first child have ids
    ASSERT_NE(copy, nullptr);
    // Of the two free ids the copy takes one and its first child the other. The second child
    // cannot be numbered and is left out, so 1 is expected where the source has 2.
    EXPECT_EQ(copy->GetCompositeDesignIfc()->GetNumChildren(), 1u);
    // The first copy must still be alive here, because it holds the last two ids.
    EXPECT_EQ(root->Clone(), nullptr); // no id left for a copy at all
    copy.reset();
    taken.clear();
}
