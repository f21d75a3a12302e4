// What designs create through the installed iterator makers: the maker sees the
// root, the shared mutex and the mode, the created observers are attached, and
// stitch iterators are made over the right composite and positioned there.
#include <gtest/gtest.h>

#include <memory>

#include "DesignTestSupport.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"

using namespace designtest;

namespace {
// Checks how designs call the installed iterator makers, using makers that write their arguments
// to gMade and return either the address of a plain int or a FakeEmbroideryIterator. SetUp clears
// gMade and installs those makers; a test then calls a Create method on a composite or leaf and
// compares the returned pointer and the recorded root, mutex and mode. Observers travel the other
// way: a maker fills its observer reference, and the tests look at what the design then has
// attached. TearDown installs an empty set of makers, so nothing carries over to the next test.
struct Made {
    void const* root = nullptr;
    SharedMutex* mutex = nullptr;
    int mode = -1;
    int count = 0;
};
Made gMade;
// Handed out by the editSelection maker through its observer reference, so a test must set it
// before calling CreateEditSelection. It points at an object local to the test, which is why
// TearDown clears it.
InternalObserver* gSelectionObserver = nullptr;
// Stand-ins for what the makers would make: only compared, never used.
int gDesignIterator, gColourBlockIterator, gSelection;

// Keeps raw pointers for comparison only and takes no share in the mutex. The root is stored as
// void, so its address is that of the base class the maker received, and a check must cast to that
// same base first. Colour block iterators have no mode and are recorded with -1.
void record(void const* root, RCPtr<SharedMutex> const& mutex, int mode)
{
    gMade.root = root;
    gMade.mutex = mutex.get();
    gMade.mode = mode;
    ++gMade.count;
}

// Walks the root's designs by index; the stitch side is not needed here.
class FakeEmbroideryIterator : public ifcSDEmbroideryIterator, public ifcSDDesignObserver {
public:
    explicit FakeEmbroideryIterator(SDE_IfcIteratorRoot* root) : m_root(root) {}
    void NotifyDelete() override {}
    void NotifyPropertyStatusChanged(unsigned int, unsigned short) override {}

    SDE_IfcIteratorRoot* m_root;
    // Indexes start at 1. Both FirstDesign and NextDesign ignore the direction, so this fake can
    // only walk forward.
    unsigned int m_index = 1;
    // Every value passed to SetAutoJumpStitch, in call order, so that a test can check the
    // sequence and not just the last setting.
    std::vector<int> autoJump;

    void FirstDesign(SD_DIRECTION) override { m_index = 1; }
    int IsDoneDesign(SD_DIRECTION) override { return m_root->GetDesignAt(m_index) == nullptr; }
    ifcSDDesign* GetCurrentDesign() override { return m_root->GetDesignAt(m_index); }
    // Returns 1 even when it steps past the last design. The end shows only in IsDoneDesign, once
    // GetDesignAt gives null for the new index.
    int NextDesign(SD_DIRECTION) override { return ++m_index, 1; }
    void SetAutoJumpStitch(int on) override { autoJump.push_back(on); }

    void FirstColourBlock(SD_DIRECTION) override {}
    void FirstStitch(SD_DIRECTION) override {}
    ifcSDColourBlock* GetCurrentColourBlock() override { return nullptr; }
    unsigned short GetCurrentColourBlockInDesignIndex() override { return 0; }
    unsigned short GetCurrentDesignIndex() override { return 0; }
    void GetCurrentStitch(ifcSDStitchXy&) override {}
    void GetCurrentStitch(ifcSDStitchXy&, SD_STITCH_INFO&) override {}
    void GetCurrentStitch(SD_STITCH_UM&) override {}
    unsigned int GetCurrentStitchInColourBlockIndex() override { return 0; }
    unsigned int GetCurrentStitchInDesignIndex() override { return 0; }
    unsigned int GetCurrentStitchInEmbroideryIndex() override { return 0; }
    Coordinate_T<int> GetCurrentStitchPosition(int) override { return {}; }
    void GetJumpStitch(ifcSDStitchXy&) override {}
    void GetJumpStitch(ifcSDStitchXy&, SD_STITCH_INFO&) override {}
    void GetJumpStitch(SD_STITCH_UM&) override {}
    int GoToNodeId(unsigned short) override { return 0; }
    unsigned char GoToStitch(ifcSDEmbroideryIterator const*) override { return 0; }
    int GoToStitchInColourBlock(unsigned int) override { return 0; }
    int GoToStitchInDesign(unsigned int) override { return 0; }
    int GoToStitchInEmbroidery(unsigned int) override { return 0; }
    int IsCurrentColourBlockPartOfPattern() override { return 0; }
    // Blocks and stitches report done from the start, so a loop over either ends before it reads a
    // current block, which would be null.
    int IsDoneColourBlock(SD_DIRECTION) override { return 1; }
    int IsDoneStitch(SD_DIRECTION) override { return 1; }
    int NextColourBlock(SD_DIRECTION) override { return 0; }
    int NextStitch(SD_DIRECTION) override { return 0; }
    void SetAutoRefresh(int) override {}
    void SetAutoReset(int) override {}
    void SetAutoStitchIndex(int) override {}
    void SetThreadPortionCalculation(int) override {}
    void SetUserSpace(AffineTransform const&) override {}
};

class IteratorMakers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record is global, so a count or root left by an earlier test would otherwise still
        // be there.
        gMade = Made();
        SDE_IteratorMakers makers;
        makers.designIterator = [](SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex, SD_ITERATOR_MODE mode) {
            record(root, mutex, mode);
            return reinterpret_cast<SDE_IfcDesignIterator*>(&gDesignIterator);
        };
        makers.colourBlockIterator = [](SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex) {
            record(root, mutex, -1);
            return reinterpret_cast<SDE_IfcColourBlockIterator*>(&gColourBlockIterator);
        };
        makers.editSelection = [](SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex, SD_ITERATOR_MODE mode,
                                  SDE_IfcDesignObserver*& observer) {
            record(root, mutex, mode);
            observer = gSelectionObserver;
            return reinterpret_cast<ifcSDEditSelection*>(&gSelection);
        };
        // One new object serves as both the result and the observer. The caller owns it through
        // the returned pointer, while the design keeps only the observer pointer, so the fake has
        // to be detached before it is deleted if the design lives on.
        makers.embroideryIterator = [](SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> const& mutex, SD_ITERATOR_MODE mode,
                                       ifcSDDesignObserver*& observer) -> ifcSDEmbroideryIterator* {
            record(root->GetBaseDesign(), mutex, mode);
            auto* iterator = new FakeEmbroideryIterator(root);
            observer = iterator;
            return iterator;
        };
        SDE_InstallIteratorMakers(makers);
    }
    void TearDown() override
    {
        SDE_InstallIteratorMakers(SDE_IteratorMakers());
        gSelectionObserver = nullptr;
    }
};
} // namespace

TEST_F(IteratorMakers, DesignIteratorsAreMadeForTheThreeModesOnly)
{
    TestComposite root;
    for (SD_ITERATOR_MODE mode : {SD_ITERATOR_MODE_FLAT, SD_ITERATOR_MODE_DEEP, SD_ITERATOR_MODE_SINGLE}) {
        EXPECT_EQ(root.CreateChildDesignIterator(mode), reinterpret_cast<SDE_IfcDesignIterator*>(&gDesignIterator));
        // The inner cast picks the composite base that the maker was given. Going straight from
        // TestComposite to void could give another address if that base does not sit at the start
        // of the object.
        EXPECT_EQ(gMade.root, static_cast<void const*>(static_cast<SDE_CompositeDesign*>(&root)));
        EXPECT_EQ(gMade.mutex, root.GetSharedMutex().get());
        EXPECT_EQ(gMade.mode, mode);
    }
    EXPECT_EQ(root.CreateDesignIterator(SD_ITERATOR_MODE_DEEP), reinterpret_cast<SDE_IfcDesignIterator*>(&gDesignIterator));
    // Zeroing the count lets the next check tell a maker that was not called from one that was
    // called and returned null. Mode 3 must be turned down before it gets that far.
    gMade.count = 0;
    EXPECT_EQ(root.CreateChildDesignIterator(static_cast<SD_ITERATOR_MODE>(3)), nullptr);
    EXPECT_EQ(gMade.count, 0);
    EXPECT_EQ(root.CreateColourBlockIterator(), reinterpret_cast<SDE_IfcColourBlockIterator*>(&gColourBlockIterator));
}

TEST_F(IteratorMakers, SelectionAndEmbroideryIteratorObserveWhatMadeThem)
{
    Log log;
    InternalObserver selection{log, "selection"};
    gSelectionObserver = &selection;
    TestComposite root;
    EXPECT_EQ(root.CreateEditSelection(SD_ITERATOR_MODE_DEEP), reinterpret_cast<ifcSDEditSelection*>(&gSelection));
    EXPECT_EQ(gMade.mode, SD_ITERATOR_MODE_DEEP);
    std::unique_ptr<ifcSDEmbroideryIterator> iterator(root.CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    ASSERT_NE(iterator, nullptr);
    auto* fake = static_cast<FakeEmbroideryIterator*>(iterator.get());
    // The public observer list holds just the fake. The selection was attached as an internal
    // observer and does not show up here.
    EXPECT_EQ(std::distance(root.getItsIfcSDDesignObserver(), root.getItsIfcSDDesignObserverEnd()), 1);
    EXPECT_EQ(*root.getItsIfcSDDesignObserver(), static_cast<ifcSDDesignObserver*>(fake));
    // Sent while both observers are still attached, so the empty log checked below shows that the
    // selection was passed over, not that it had already gone.
    root.ColourBlockColourChange();
    root.DetachInternalObserver(&selection);
    // The iterator is declared after root and so is destroyed first. Without this call root would
    // hold a dangling observer during the rest of its life.
    root.Detach(fake);
    EXPECT_EQ(log, (Log{}));  // colour changes reach public observers only
    root.SetPropertiesDirty(1, 0, kNotifyAll);
    EXPECT_TRUE(log.empty()); // detached
}

TEST_F(IteratorMakers, WithoutMakersNothingIsCreated)
{
    // Replaces the makers from SetUp with an empty set. Each Create call must then return null
    // instead of calling a maker that is not there, on a leaf as well as on a composite.
    SDE_InstallIteratorMakers(SDE_IteratorMakers());
    TestComposite root;
    LeafDesign leaf;
    EXPECT_EQ(root.CreateChildDesignIterator(SD_ITERATOR_MODE_FLAT), nullptr);
    EXPECT_EQ(root.CreateColourBlockIterator(), nullptr);
    EXPECT_EQ(root.CreateEditSelection(SD_ITERATOR_MODE_FLAT), nullptr);
    EXPECT_EQ(root.CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT), nullptr);
    EXPECT_EQ(leaf.CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT), nullptr);
}

TEST_F(IteratorMakers, StitchIteratorsForAndSetAtFindTheirComposite)
{
    // The tree is root holding a and nested, with nested holding b and c, so a lookup from root
    // has to go one level down to find c.
    TestComposite root;
    auto* nested = new TestComposite();
    auto* a = new LeafDesign();
    auto* b = new LeafDesign();
    auto* c = new LeafDesign();
    nested->InsertNewDesigns({b, c});
    root.InsertNewDesigns({a, nested});

    // The downcast is valid because the installed maker creates nothing but fakes. A null result
    // stays null, so the ASSERT_NE after each call still works.
    auto made = [&](ifcSDEmbroideryIterator* it) { return std::unique_ptr<FakeEmbroideryIterator>(static_cast<FakeEmbroideryIterator*>(it)); };
    // Detach changes the list being walked, so the first entry is read afresh on each pass until
    // the list is empty.
    auto dropObservers = [](SDE_Design& d) {
        while (d.getItsIfcSDDesignObserver() != d.getItsIfcSDDesignObserverEnd()) d.Detach(*d.getItsIfcSDDesignObserver());
    };

    auto own = made(root.CreateEmbroideryIteratorFor(root.GetNodeId(), SD_ITERATOR_MODE_DEEP));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_root, static_cast<SDE_IfcIteratorRoot*>(&root));
    auto inner = made(root.CreateEmbroideryIteratorFor(nested->GetNodeId(), SD_ITERATOR_MODE_DEEP));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->m_root, static_cast<SDE_IfcIteratorRoot*>(nested));
    EXPECT_EQ(root.CreateEmbroideryIteratorFor(a->GetNodeId(), SD_ITERATOR_MODE_DEEP), nullptr); // not a composite
    EXPECT_EQ(root.CreateEmbroideryIteratorFor(999, SD_ITERATOR_MODE_DEEP), nullptr);

    // The id of root itself gives null here, although CreateEmbroideryIteratorFor accepted the
    // same id above.
    EXPECT_EQ(root.CreateEmbroideryIteratorSetAt(root.GetNodeId(), SD_ITERATOR_MODE_FLAT), nullptr);
    // The walk is made over the composite that directly holds the design: nested for c, and root
    // for a below. The fake looks up its current design by index, so the check on c passes only if
    // the call left the index on it.
    auto atC = made(root.CreateEmbroideryIteratorSetAt(c->GetNodeId(), SD_ITERATOR_MODE_FLAT));
    ASSERT_NE(atC, nullptr);
    EXPECT_EQ(atC->m_root, static_cast<SDE_IfcIteratorRoot*>(nested));
    EXPECT_EQ(atC->GetCurrentDesign(), static_cast<ifcSDDesign*>(c));
    EXPECT_EQ(atC->autoJump, (std::vector<int>{0, 1}));
    auto atA = made(root.CreateEmbroideryIteratorSetAt(a->GetNodeId(), SD_ITERATOR_MODE_FLAT));
    ASSERT_NE(atA, nullptr);
    EXPECT_EQ(atA->m_root, static_cast<SDE_IfcIteratorRoot*>(&root));
    EXPECT_EQ(atA->GetCurrentDesign(), static_cast<ifcSDDesign*>(a));
    EXPECT_EQ(root.CreateEmbroideryIteratorSetAt(999, SD_ITERATOR_MODE_FLAT), nullptr);
    // Four fakes were attached, own and atA to root, inner and atC to nested. They are destroyed
    // before root, so both lists must be emptied first.
    dropObservers(root);
    dropObservers(*nested);
}
