// The design element base: ids from the shared pool registered for the element's
// life, the set-up of a new element, copying, the colour-block index, and the
// model's one mutex.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DesignTestSupport.h"
#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"

using namespace designtest;

namespace {
// Every test starts and ends with no id out of the pool, so a leaked id fails the test that leaked
// it and not a later one. Designs are therefore local to the test bodies, deleted there or handed
// to a composite that releases them; as members of the fixture they would outlive TearDown and
// still be counted. The tests use LeafDesign, whose computed record supplies the properties and
// whose updates counter shows how often they were recomputed. The registry is asked by id to
// confirm which object is really behind it.
class DesignElement : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDE_UniqueIDGenerator::IdsOut(), 0u); }
    void TearDown() override { EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 0u); }
};
} // namespace

// A new design is its own base and has no parent or owner. Its scales are 1 rather than 0, and
// both its properties and its static window begin dirty, so the first request has to compute them.
TEST_F(DesignElement, NewElementHasItsOwnRegisteredIdAndANeutralSetUp)
{
    LeafDesign a;
    LeafDesign b;
    EXPECT_NE(a.GetNodeId(), 0);
    EXPECT_NE(a.GetNodeId(), b.GetNodeId());
    EXPECT_EQ(SDE_NodeDB::Instance()->getDesignFromNodeID(a.GetNodeId()), &a);
    EXPECT_EQ(a.GetBaseNodeId(), a.GetNodeId());
    EXPECT_EQ(a.GetBaseDesign(), &a);

    SD_DESIGN_SETTING s = a.GetSettings();
    EXPECT_EQ(s.Position, Coordinate_T<int>(0, 0));
    EXPECT_EQ(s.ScaleX, 1.0f);
    EXPECT_EQ(s.ScaleY, 1.0f);
    EXPECT_EQ(s.ResizeScale, 1.0f);
    EXPECT_EQ(s.Angle, 0);
    EXPECT_EQ(s.LengthMirrored, 0);
    EXPECT_EQ(s.WidthMirrored, 0);
    EXPECT_EQ(a.GetAngle(), 0);
    // Starts with an element in it to show that the getter replaces what the caller's vector held
    // instead of adding to it.
    std::vector<unsigned short> text{1};
    a.GetStringNote(text);
    EXPECT_TRUE(text.empty());
    a.GetStringProducedBy(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(a.getItsParentDesign(), nullptr);
    EXPECT_EQ(a.GetOwningDesign(), nullptr);
    EXPECT_TRUE(a.IsStaticWindowDirty());
    EXPECT_TRUE(a.ArePropertiesDirty());
    EXPECT_FALSE(a.IsBeingDestroyed());
}

TEST_F(DesignElement, DestroyedElementLeavesTheRegistryAndGivesItsIdBack)
{
    auto design = std::make_unique<LeafDesign>();
    // The id has to be read now, since it is needed for the lookup after the design is gone.
    const unsigned short id = design->GetNodeId();
    EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 1u);
    design.reset();
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(id), nullptr);
    EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 0u);
}

// The pool's last id is an ordinary id: a design holding it is alive and
// registered, and nothing about it reads as being destroyed; with every id out
// the factory makes no design.
TEST_F(DesignElement, LastIdOfThePoolIsAnOrdinaryIdAndAFullPoolMakesNoDesign)
{
    // Each registration holds one id without any design, which empties the pool cheaply.
    std::vector<std::unique_ptr<SDE_NodeRegistration>> taken;
    taken.reserve(SDE_UniqueIDGenerator::kMaxId);
    for (unsigned i = 0; i < SDE_UniqueIDGenerator::kMaxId; ++i) taken.push_back(std::make_unique<SDE_NodeRegistration>());
    // Searches by id rather than taking the last entry, so the test does not depend on the order
    // in which the pool hands out ids.
    auto last = std::find_if(taken.begin(), taken.end(), [](auto const& r) { return r->GetId() == 65535; });
    ASSERT_NE(last, taken.end());

    // The caller keeps no pointer to the refused design, so it cannot clean up after a null
    // answer. The unchanged count on the next line shows that no id was gained or lost.
    EXPECT_EQ(SDE_Factory::Complete(new LeafDesign()), nullptr);
    EXPECT_EQ(SDE_UniqueIDGenerator::IdsOut(), 65535u);

    // Leaves an empty pointer in the vector and makes 65535 the only free id, so the next design
    // is bound to get it.
    last->reset();
    LeafDesign* design = SDE_Factory::Complete(new LeafDesign());
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetNodeId(), 65535);
    EXPECT_FALSE(design->IsBeingDestroyed());
    EXPECT_EQ(SDE_NodeDB::Instance()->getDesignFromNodeID(65535), design);
    delete design;
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(65535), nullptr);
    taken.clear();
}

// Properties of the source are never requested here, so it is still dirty when copied and the copy
// must be dirty as well. The set-up and the texts carry over; the id does not.
TEST_F(DesignElement, CopyOfADirtySourceIsDirtyWithANewId)
{
    LeafDesign source;
    source.SetStringNote({'n', 'o'});
    source.SetStringProducedBy({'q'});
    SD_DESIGN_SETTING s;
    s.Position = Coordinate_T<int>(5, -6);
    s.Angle = 30;
    s.WidthMirrored = 1;
    source.SetSetUp(s, AffineTransform());

    LeafDesign copy(source);
    EXPECT_NE(copy.GetNodeId(), source.GetNodeId());
    EXPECT_EQ(SDE_NodeDB::Instance()->getDesignFromNodeID(copy.GetNodeId()), &copy);
    EXPECT_TRUE(copy.ArePropertiesDirty());
    EXPECT_EQ(copy.GetPosition(), Coordinate_T<int>(5, -6));
    EXPECT_EQ(copy.GetAngle(), 30);
    EXPECT_EQ(copy.GetSettings().WidthMirrored, 1);
    std::vector<unsigned short> text;
    copy.GetStringNote(text);
    EXPECT_EQ(text, (std::vector<unsigned short>{'n', 'o'}));
    copy.GetStringProducedBy(text);
    EXPECT_EQ(text, (std::vector<unsigned short>{'q'}));
}

// A clean source passes on its computed record, so the copy can answer without computing anything.
TEST_F(DesignElement, CopyOfACleanSourceTakesItsPropertiesAndStaticWindowState)
{
    LeafDesign source;
    source.computed.NumberOfStitches = 42;
    source.computed.StaticWindow = Rect_T<int>(1, 2, 3, 4);
    // This request is what computes the properties and makes the source clean. It has to come
    // after the lines that fill computed and before the copy is made.
    EXPECT_EQ(source.GetNumberOfStitches(), 42u);
    source.setStaticWindowState(false, false);

    LeafDesign copy(source);
    // Sets the counter to zero so that any recomputation in the copy shows. One would also replace
    // the 42 stitches by 7.
    copy.updates = 0;
    copy.computed.NumberOfStitches = 7; // not asked for: the copied record stands
    EXPECT_FALSE(copy.ArePropertiesDirty());
    EXPECT_EQ(copy.GetNumberOfStitches(), 42u);
    EXPECT_EQ(copy.updates, 0);
    EXPECT_EQ(copy.GetProperties().StaticWindow.x2, 3);
    EXPECT_FALSE(copy.IsStaticWindowDirty());
    EXPECT_FALSE(copy.recalculateStaticWindow());
}

// Two requests in a row cost one update; only marking the properties dirty leads to a second.
TEST_F(DesignElement, PropertiesAreRecomputedOnlyWhenDirty)
{
    LeafDesign design;
    design.computed.NumberOfStitches = 3;
    EXPECT_EQ(design.GetProperties().NumberOfStitches, 3u);
    EXPECT_EQ(design.GetProperties().NumberOfStitches, 3u);
    EXPECT_EQ(design.updates, 1);
    design.setPropertiesDirty(true);
    design.GetProperties();
    EXPECT_EQ(design.updates, 2);
}

// Unlike the copy constructor this writes into a design that already exists and has its own id.
// The answer 0 means success.
TEST_F(DesignElement, CopyToCopiesTheSetUpAndTextsIntoAnotherDesign)
{
    LeafDesign source;
    SD_DESIGN_SETTING s;
    s.Position = Coordinate_T<int>(9, 8);
    s.ScaleX = 2.0f;
    source.SetSetUp(s, AffineTransform());
    source.SetStringNote({'a'});
    source.SetStringProducedBy({'b', 'c'});

    LeafDesign target;
    EXPECT_EQ(source.CopyTo(&target), 0);
    EXPECT_EQ(target.GetPosition(), Coordinate_T<int>(9, 8));
    EXPECT_EQ(target.GetSettings().ScaleX, 2.0f);
    std::vector<unsigned short> text;
    target.GetStringNote(text);
    EXPECT_EQ(text, (std::vector<unsigned short>{'a'}));
    target.GetStringProducedBy(text);
    EXPECT_EQ(text, (std::vector<unsigned short>{'b', 'c'}));
}

// A target must be the very object registered under its id. The foreign design reports the id of
// victim but is a different object, so the copy is refused with 13, just as for a null target.
TEST_F(DesignElement, CopyToRefusesNoTargetAndAnObjectThatIsNotTheElementOfItsId)
{
    LeafDesign source;
    source.SetStringNote({'a'});
    EXPECT_EQ(source.CopyTo(nullptr), 13);

    LeafDesign victim;
    ForeignDesignForTests foreign(victim.GetNodeId());
    EXPECT_EQ(source.CopyTo(&foreign), 13);
    std::vector<unsigned short> text;
    foreign.GetStringNote(text);
    EXPECT_TRUE(text.empty());
    // The registered design has to stay untouched too: the refusal must not turn into a copy to
    // whoever owns the id.
    victim.GetStringNote(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(SDE_Design::FromInterface(&victim), &victim);
    EXPECT_EQ(SDE_Design::FromInterface(&foreign), nullptr);
}

// The tree is root, then middle, then before and leaf. Positions count from 1 and 0 means not
// found, so 103 is third among the leaf's own blocks.
TEST_F(DesignElement, ColourBlockIndexCountsWithinTheChildOfTheTopNode)
{
    TestComposite root;
    // The children are created with new and handed over; destroying root at the end of the test
    // has to release them all, or the id count in TearDown would not reach zero.
    auto* middle = new TestComposite();
    auto* before = new LeafDesign();
    auto* leaf = new LeafDesign();
    before->blocks = {200};
    leaf->blocks = {101, 102, 103};
    middle->InsertNewDesigns({before, leaf});
    root.AddChildDesign(middle);

    EXPECT_EQ(root.GetColourBlockIndex(101, root.GetNodeId()), 0); // no parent
    EXPECT_EQ(leaf->GetColourBlockIndex(103, middle->GetNodeId()), 3);
    EXPECT_EQ(leaf->GetColourBlockIndex(101, middle->GetNodeId()), 1);
    EXPECT_EQ(leaf->GetColourBlockIndex(999, middle->GetNodeId()), 0);
    // above the direct parent the index is counted by the child of the top node
    EXPECT_EQ(leaf->GetColourBlockIndex(101, root.GetNodeId()), 2);
}

TEST_F(DesignElement, LeafListsItselfAsItsOnlyDesignInEveryMode)
{
    LeafDesign design;
    for (SD_ITERATOR_MODE mode : {SD_ITERATOR_MODE_FLAT, SD_ITERATOR_MODE_DEEP, SD_ITERATOR_MODE_SINGLE}) {
        // The 7 already in the list must survive, because GetDesigns appends. A composite can thus
        // collect the ids of several children in one vector.
        std::vector<unsigned short> ids{7};
        design.GetDesigns(mode, ids);
        EXPECT_EQ(ids, (std::vector<unsigned short>{7, design.GetNodeId()}));
    }
}

TEST_F(DesignElement, FactoriesShareOneMutexWithTheirElements)
{
    SDE_Factory first;
    // Keeps a reference of its own, so the mutex stays alive and the comparison after the second
    // factory cannot match a new object at the same address.
    RCPtr<SharedMutex> mutex = SDE_Factory::m_theSharedMutex;
    ASSERT_NE(mutex.get(), nullptr);
    EXPECT_EQ(mutex->getPriority(), 101);
    SDE_Factory second;
    EXPECT_EQ(SDE_Factory::m_theSharedMutex, mutex);
    LeafDesign a(SDE_Factory::m_theSharedMutex);
    LeafDesign b(SDE_Factory::m_theSharedMutex);
    EXPECT_EQ(a.GetSharedMutex(), b.GetSharedMutex());
    // A copy takes over the mutex of its source, so both stay under the same lock.
    EXPECT_EQ(LeafDesign(a).GetSharedMutex(), mutex);
}
