// Children moved one layer along the child list, and one composite's children
// moved into another; a refused merge leaves both composites as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DesignTestSupport.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/DesignIteration/SDE_DesignIterationMakers.h"
#include "Seamio/Interfaces/ifcSDEditSelection.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"

using namespace designtest;

namespace {
// Takes over the global log for as long as it lives and puts the earlier one back when it goes, so
// a test only has to declare it. Only the message text is kept.
class RecordingErrorLog : public ifcErrorLog {
public:
    RecordingErrorLog() : m_saved(gErrorLog) { gErrorLog = this; }
    ~RecordingErrorLog() override { gErrorLog = m_saved; }
    int Log(const char*, int, const char* message) override
    {
        messages.emplace_back(message);
        return 1;
    }
    std::vector<std::string> messages;

private:
    ifcErrorLog* m_saved;
};

// Records the ids it is asked to select; nothing else is used.
class RecordingSelection : public ifcSDEditSelection {
public:
    // The ids are kept in call order, so a test can check which children were selected and in what
    // sequence.
    unsigned char SelectNodeId(unsigned short nodeId) override
    {
        selected.push_back(nodeId);
        return 0;
    }
    std::vector<unsigned short> selected;

    int Concatenate(ifcSDEditSelection*) override { return 0; }
    int Contains(unsigned short) const override { return 0; }
    int Contains(std::list<unsigned short>&) const override { return 0; }
    ifcSDEmbroideryIterator* CreateEmbroideryIterator(SD_ITERATOR_MODE) override { return nullptr; }
    unsigned char DeleteSelected() override { return 0; }
    void DeselectAll() override {}
    unsigned char DeselectNodeId(unsigned short) override { return 0; }
    unsigned char DeselectNodes(std::list<unsigned short>&) override { return 0; }
    ifcSDEditSelection* Duplicate() override { return nullptr; }
    unsigned char Duplicate(unsigned short, Coordinate_T<int> const&) override { return 0; }
    unsigned char Duplicate(unsigned short, Coordinate_T<int> const&, Rect_T<int> const&) override { return 0; }
    ifcSDDesign* GetDesignIfc() override { return nullptr; }
    SD_ITERATOR_MODE GetMode() override { return SD_ITERATOR_MODE_FLAT; }
    void GetNodeIdColourBlocks(unsigned short, std::list<unsigned short>&) override {}
    unsigned int GetNumSelected() override { return 0; }
    unsigned int GetRootNumberInTree() override { return 0; }
    void GetSelectedNodes(std::list<unsigned short>&) override {}
    void GetSelectedNodes(unsigned short*, unsigned int) override {}
    void GetThreadLength(std::list<int>&, int) override {}
    unsigned int GetTotalNumberNodes() override { return 0; }
    unsigned char Group() override { return 0; }
    int IsMoveLayerPossible(SDE_LAYER_DIRECTION) const override { return 0; }
    int IsSelectable(unsigned short) const override { return 0; }
    unsigned char MoveLayer(SDE_LAYER_DIRECTION) override { return 0; }
    unsigned char Resize(ifcSDResizeParameters const&, float) override { return 0; }
    void SelectAll() override {}
    unsigned char SelectFirst(SD_DIRECTION) override { return 0; }
    unsigned char SelectNodes(std::list<unsigned short>&) override { return 0; }
    void SetAutomaticAddingNewNodes(int) override {}
    void SetAutomaticAddingNewNodes(ColourBlockPredicate) override {}
    void SetAutomaticAddingNewNodes(DesignPredicate) override {}
    unsigned char Ungroup() override { return 0; }
};

// The root holds four leaves that the tests call A to D. The vector children only remembers the
// pointers for naming; the root owns the leaves, so the pointers are dead once it is reset.
class CompositeLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // the merge walks its source with a design iterator
        m_savedMakers = SDE_GetIteratorMakers();
        // Replaces the global iterator makers. The earlier ones are kept first, and TearDown puts
        // them back so that other tests see no change.
        SDE_InstallDesignIteration();
        for (int i = 0; i < 4; ++i) {
            auto* child = new LeafDesign(root->GetSharedMutex());
            // Gives every child a block because a merge treats a child without blocks differently:
            // it is not moved.
            child->blocks = {1};
            root->AddChildDesign(child);
            children.push_back(child);
        }
    }
    void TearDown() override
    {
        // The root must go before the count, since it and its children still hold ids.
        root.reset();
        EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 0u);
        SDE_InstallIteratorMakers(m_savedMakers);
    }
    // Maps A to index 0 up to D at 3; another letter would index outside the vector.
    unsigned short id(char name) { return children[static_cast<std::size_t>(name - 'A')]->GetNodeId(); }
    // A repeated letter stays repeated, so CC gives the same id twice.
    std::vector<unsigned short> ids(std::string const& names)
    {
        std::vector<unsigned short> out;
        for (char c : names) out.push_back(id(c));
        return out;
    }
    // The child order as the letters A to D of the children made in SetUp.
    std::string order()
    {
        std::string out;
        // Walks the child list alone, so basting designs do not appear. A child that SetUp did not
        // make adds no letter, so the string can be shorter than the list.
        for (auto it = root->getItsChildDesign(); it != root->getItsChildDesignEnd(); ++it)
            for (std::size_t i = 0; i < children.size(); ++i)
                if (*it == children[i]) out += static_cast<char>('A' + i);
        return out;
    }

    std::unique_ptr<TestComposite> root = std::make_unique<TestComposite>();
    std::vector<LeafDesign*> children;
    SDE_IteratorMakers m_savedMakers;
};
} // namespace

TEST_F(CompositeLayers, MovesGoOnePlaceAndRunsMoveAsABlock)
{
    // In each row the result 0 goes with a changed order and 13 with an unchanged one.
    struct Case {
        std::string chosen;
        SDE_LAYER_DIRECTION direction;
        std::string after;
        int result;
    };
    // In the first row B passes A to give BACD, then C passes A to give BCAD, so the pair keeps
    // its inner order. AC toward the end gives BADC, as C passes D and A passes B. AB toward the
    // beginning has no room and stays. CC moves C one place and not two. A direction outside the
    // two known ones moves nothing.
    const Case cases[] = {
        {"BC", SDE_LAYER_TOWARD_BEGINNING, "BCAD", 0},
        {"A", SDE_LAYER_TOWARD_BEGINNING, "ABCD", 13},
        {"CD", SDE_LAYER_TOWARD_END, "ABCD", 13},
        {"AC", SDE_LAYER_TOWARD_END, "BADC", 0},
        {"AB", SDE_LAYER_TOWARD_BEGINNING, "ABCD", 13},
        {"AD", SDE_LAYER_TOWARD_BEGINNING, "ABDC", 0}, // the leading A stays, D still moves
        {"CC", SDE_LAYER_TOWARD_END, "ABDC", 0},
        {"", SDE_LAYER_TOWARD_END, "ABCD", 13},
        {"BC", static_cast<SDE_LAYER_DIRECTION>(2), "ABCD", 13},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.chosen + " " + std::to_string(c.direction));
        // back to A, B, C, D
        root->clearItsChildDesign();
        // Clearing emptied the list without deleting the designs, so the same pointers can go back
        // in their first order.
        for (LeafDesign* child : children) root->addItsChildDesign(child);
        // The question must give the same answer as the move that follows it, and it must not
        // itself change the order.
        EXPECT_EQ(root->IsMoveChildsLayerPossible(ids(c.chosen), c.direction), c.result == 0);
        EXPECT_EQ(order(), "ABCD");
        EXPECT_EQ(root->MoveChildsLayer(ids(c.chosen), c.direction), c.result);
        EXPECT_EQ(order(), c.after);
    }
}

TEST_F(CompositeLayers, EverySwapTellsThePublicObserversOfBothChildren)
{
    Log log;
    PublicObserver observer {log, "public"};
    InternalObserver internal {log, "internal"};
    root->Attach(&observer);
    root->AttachInternalObserver(&internal);
    const unsigned short rootId = root->GetNodeId();
    // Reading the properties leaves them up to date. The later checks can then show that the
    // question keeps them so and that the move marks them dirty.
    root->GetProperties();
    EXPECT_TRUE(root->IsMoveChildsLayerPossible(ids("BC"), SDE_LAYER_TOWARD_BEGINNING));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(root->ArePropertiesDirty());

    // Moving B and C takes two swaps, and each swap gives one event for each of its two children,
    // which makes four. The attached internal observer hears none of them.
    EXPECT_EQ(root->MoveChildsLayer(ids("BC"), SDE_LAYER_TOWARD_BEGINNING), 0);
    // the composite tells its own observers with its own id
    EXPECT_EQ(log, (Log {{"public", "changed", kChildLayersMoved, rootId}, {"public", "changed", kChildLayersMoved, rootId},
                        {"public", "changed", kChildLayersMoved, rootId}, {"public", "changed", kChildLayersMoved, rootId}}));
    EXPECT_TRUE(root->ArePropertiesDirty());
    EXPECT_EQ(root->GetNumInTree(), 5u);
    root->Detach(&observer);
    root->DetachInternalObserver(&internal);
}

TEST_F(CompositeLayers, BastingDesignsNeverMoveAndAreNotChosen)
{
    auto* basting = new LeafDesign(root->GetSharedMutex());
    root->addBasting(basting);
    EXPECT_EQ(root->MoveChildsLayer({basting->GetNodeId()}, SDE_LAYER_TOWARD_END), 13);
    // A is the first child, but GetDesignAt would number the basting design before it. The move is
    // refused, so a child cannot change places with a basting design.
    EXPECT_EQ(root->MoveChildsLayer({id('A')}, SDE_LAYER_TOWARD_BEGINNING), 13);
    EXPECT_EQ(*root->getItsBasting(), basting);
    EXPECT_EQ(order(), "ABCD");
}

TEST_F(CompositeLayers, ConcatenationAppendsTheSourceChildrenInOrderAndDestroysTheSource)
{
    // Made with new because a merge that succeeds deletes its source; a local would be destroyed a
    // second time at the end of the test.
    auto* source = new TestComposite(root->GetSharedMutex());
    auto* e = new LeafDesign(root->GetSharedMutex());
    e->blocks = {2};
    auto* empty = new LeafDesign(root->GetSharedMutex());
    auto* f = new LeafDesign(root->GetSharedMutex());
    f->blocks = {3};
    source->InsertNewDesigns({e, empty, f});
    source->addBasting(new LeafDesign(root->GetSharedMutex()));
    // The id of empty has to be read now, because that leaf is deleted with the source.
    const unsigned short eId = e->GetNodeId(), fId = f->GetNodeId(), emptyId = empty->GetNodeId();
    Log log;
    PublicObserver observer {log, "public"};
    root->Attach(&observer);
    RecordingSelection selection;

    EXPECT_EQ(root->Concatenate(source, &selection), 1);
    // Four children were there and two arrive: e and f, in their old order and with their old ids.
    ASSERT_EQ(root->GetNumChildren(), 6u);
    EXPECT_EQ(root->GetDesignAt(5), e); // counted from 1
    EXPECT_EQ(root->GetDesignAt(6), f);
    EXPECT_EQ(e->GetNodeId(), eId);
    EXPECT_EQ(e->getItsParentDesign(), root.get());
    EXPECT_EQ(selection.selected, (std::vector<unsigned short> {eId, fId}));
    // the empty child and the basting design went with the source
    EXPECT_EQ(SDE_NodeDB::Instance()->getDesignFromNodeID(emptyId), nullptr);
    // Seven are the root, A to D, e and f. The source, its empty child and its basting design have
    // given back their three ids.
    EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 7u);
    // Reading the last entry of an empty log would be undefined, so the test stops here if nothing
    // was recorded.
    ASSERT_FALSE(log.empty());
    // The closing event carries the id 0, while AddChildDesign sends the id of the composite.
    EXPECT_EQ(log.back(), (Event {"public", "changed", kChildDesignsAdded, 0}));
    root->Detach(&observer);
}

TEST_F(CompositeLayers, RefusedConcatenationLeavesBothCompositesAsTheyWere)
{
    RecordingErrorLog errors;
    EXPECT_EQ(root->Concatenate(root.get(), nullptr), 0);
    EXPECT_EQ(root->Concatenate(nullptr, nullptr), 0);
    EXPECT_EQ(errors.messages, (std::vector<std::string> {"concatenate not possible, composites are same",
                                                          "concatenate not possible, composite == NULL"}));

    // a source another composite holds, or that holds this one, is not destroyed here
    auto* inner = new TestComposite(root->GetSharedMutex());
    root->AddChildDesign(inner);
    auto* innerChild = new LeafDesign(root->GetSharedMutex());
    innerChild->blocks = {1};
    inner->AddChildDesign(innerChild);
    TestComposite other(root->GetSharedMutex());
    // The root still lists inner, so destroying inner as a merged source would leave the root with
    // a dead pointer.
    EXPECT_EQ(other.Concatenate(inner, nullptr), 0);
    // The other way round, the source holds the target, and destroying the root would take inner
    // with it.
    EXPECT_EQ(inner->Concatenate(root.get(), nullptr), 0);
    EXPECT_EQ(inner->GetNumChildren(), 1u);
    EXPECT_EQ(root->GetNumChildren(), 5u);

    // a source that shares an entry with this one: nothing moves, nothing goes
    TestComposite source(root->GetSharedMutex());
    auto* kept = new LeafDesign(root->GetSharedMutex());
    kept->blocks = {1};
    source.AddChildDesign(kept);
    // the shared entry stands in both lists only through a broken tree; made by hand
    source.addItsChildDesign(children[0]);
    EXPECT_EQ(root->Concatenate(&source, nullptr), 0);
    // The entry must be out before source is destroyed, or both composites would delete the same
    // child.
    source.removeItsChildDesign(children[0]);
    EXPECT_EQ(source.GetNumChildren(), 1u);
    EXPECT_EQ(kept->getItsParentDesign(), &source);
    EXPECT_EQ(root->GetNumChildren(), 5u);
    EXPECT_EQ(order(), "ABCD");
}

TEST_F(CompositeLayers, ConcatenationWithoutADesignIteratorIsRefused)
{
    // Installs makers that were only default constructed, which leaves the merge without a design
    // iterator. TearDown brings back the makers saved in SetUp.
    SDE_InstallIteratorMakers(SDE_IteratorMakers());
    RecordingErrorLog errors;
    TestComposite source(root->GetSharedMutex());
    auto* kept = new LeafDesign(root->GetSharedMutex());
    kept->blocks = {1};
    source.AddChildDesign(kept);
    EXPECT_EQ(root->Concatenate(&source, nullptr), 0);
    EXPECT_EQ(errors.messages, (std::vector<std::string> {"concatenate not possible, iterator == NULL"}));
    // The refusal comes before anything moves: the child still names its old parent and the root
    // still has its four.
    EXPECT_EQ(kept->getItsParentDesign(), &source);
    EXPECT_EQ(root->GetNumChildren(), 4u);
}
