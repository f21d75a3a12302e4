// The edit selection: selecting in its three modes, following its parent's
// notices, its design facade moving the selected designs as one, its colour-block
// iterator, the editing operations on the tree and the thread length of selected
// blocks; the collection helper that places it, and the factory instance points
// of its resize handler.
#include <climits>
#include <memory>

#include "DesignIterationTestSupport.h"
#include "TempHome.h"
#include "DesignTestSupport.h"
#include "Seamio/DesignElements/SDE_CompositeDesignFactory.h"
#include "Seamio/DesignElements/SDE_DesignCollectionHelper.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/DesignIteration/SDE_ColourBlockIteratorSelection.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"
#include "Seamio/DesignIteration/SDE_Selection.h"
#include "Seamio/DesignIteration/SDE_SelectionDesignFacade.h"
#include "Seamio/Interfaces/ifcSDColourEffectFactory.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDResizeParameters.h"
#include "Seamio/Shapes/SDE_IfcResize.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Services/TraceFile.h"
#include "Seamio/Shapes/SDE_IfcResizeFactory.h"
#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"

using namespace iterationtest;
using designtest::Event;
using designtest::Log;
using designtest::PublicObserver;
using designtest::TestComposite;

namespace {
// Exercises an edit selection over a small design tree. Tests get a selection from the root
// composite, pick ids in flat, deep or single mode, and then act through the selection itself, its
// design facade, its iterators or the operations that regroup, copy and delete. Results are read
// from two sides, the selection's own id list and the root's children, since an operation has to
// keep both in step. Parent notices are mostly sent by hand through the observer interface, and
// refusals are recognised by the text they report. Factories count as registered while their
// objects live, so their scope decides what a test can do.
std::vector<float> values(AffineTransform const& t)
{
    std::vector<float> v(6);
    t.GetTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
    return v;
}
// The order x1, y1, x2, y2 is that of the rectangle's own constructor, and a vector lets the test
// compare all four edges at once.
std::vector<int> corners(Rect_T<int> const& r) { return {r.x1, r.y1, r.x2, r.y2}; }

using Selection = std::unique_ptr<SDE_Selection>;
using Ids = std::list<unsigned short>;

// The tests stand on this tree: root holds a (blocks of 5 and 7 stitches), b (3), c (4) and sub,
// and sub holds d (2). Flat mode therefore offers a, b, c and sub, deep mode a, b, c and d, and
// single mode the five colour blocks.
class EditSelection : public IterationTest {
protected:
    void SetUp() override
    {
        IterationTest::SetUp();
        a = Normal(mutex, {5, 7});
        b = Normal(mutex, {3});
        c = Normal(mutex, {4});
        sub = new TestComposite(mutex);
        d = Normal(mutex, {2});
        sub->AddChildDesign(d);
        // The order of adding is the order of the children, and so the stitch order that the
        // group, layer and SelectAll tests expect.
        for (SDE_Design* design : {static_cast<SDE_Design*>(a), static_cast<SDE_Design*>(b),
                 static_cast<SDE_Design*>(c), static_cast<SDE_Design*>(sub)})
            root->AddChildDesign(design);
    }
    // The caller owns the new selection. The downcast is unchecked and relies on the composite
    // creating an SDE_Selection.
    Selection select(SD_ITERATOR_MODE mode)
    {
        return Selection(static_cast<SDE_Selection*>(root->CreateEditSelection(mode)));
    }
    // Keeps the selection's own order, which is the order of selecting and not that of the tree,
    // so comparisons with it check the order too.
    static Ids selected(ifcSDEditSelection& s)
    {
        Ids ids;
        s.GetSelectedNodes(ids);
        return ids;
    }
    // A report of the selection with this text, whatever its line.
    bool said(std::string const& text, std::string const& unit = "SDE_Selection") const
    {
        // A line fits when it starts with the unit and a colon and ends in a colon and the text;
        // whatever stands between is not compared. The size test must come before the
        // subtractions, which would otherwise wrap below zero for a line shorter than the text.
        for (std::string const& l : errors.lines)
            if (l.rfind(unit + ":", 0) == 0 && l.size() > text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0 &&
                l[l.size() - text.size() - 1] == ':')
                return true;
        return false;
    }
    // Lists direct children only, in order. A design that moves into a group disappears from here
    // and the group's id shows up instead.
    std::vector<unsigned short> children() const
    {
        std::vector<unsigned short> ids;
        for (auto it = root->getItsChildDesign(); it != root->getItsChildDesignEnd(); ++it) ids.push_back((*it)->GetNodeId());
        return ids;
    }
    // The index counts from 0 here, as designs count their blocks, whereas the selection's
    // GetColourBlockAt counts from 1.
    unsigned short block(SDE_Design* design, int index) { return design->GetColourBlockAt(index)->GetNodeId(); }

    // Group needs a living composite factory, and resetting this one is how a test takes it away.
    // Being declared before root, it is destroyed after it.
    std::unique_ptr<SDE_CompositeDesignFactory> composites = std::make_unique<SDE_CompositeDesignFactory>();
    std::unique_ptr<TestComposite> root = std::make_unique<TestComposite>(mutex);
    // Borrowed pointers into the tree, filled by SetUp. A test that takes the tree down must read
    // the ids it needs beforehand.
    SDE_NormalDesign* a = nullptr;
    SDE_NormalDesign* b = nullptr;
    SDE_NormalDesign* c = nullptr;
    TestComposite* sub = nullptr;
    SDE_NormalDesign* d = nullptr;
};

// A handler that makes forwarding visible: it counts its living instances, remembers the selection
// it was given, and answers 7 for a factor above 1 and 0 otherwise, so both answers can be
// followed back to the caller.
class CountingResize : public SDE_IfcResize {
public:
    explicit CountingResize(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountingResize() override { --m_alive; }
    unsigned char Resize(ifcSDEditSelection* selection, ifcSDResizeParameters const&, float factor) override
    {
        seen = selection;
        return factor > 1.0f ? 7 : 0;
    }
    ifcSDEditSelection* seen = nullptr;

private:
    int& m_alive;
};

// Hands out handlers and keeps just a borrowed pointer to the latest one. The counter lives here
// and the handlers refer to it, so the factory must outlive them.
class ResizeFactory : public SDE_IfcResizeFactory {
public:
    SDE_IfcResize* Create() override { return last = new CountingResize(alive); }
    int alive = 0;
    CountingResize* last = nullptr;
};
} // namespace

// Collection helper and factory instance points.

TEST_F(EditSelection, CollectionHelperFramesNothingOneDesignOrTheCentreOfSeveral)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    SDE_DesignCollectionHelper helper(s.get());
    SD_DESIGN_SETTING setting;
    // Filled with other values first, so the reset to position (0, 0), angle 0, scale 1 and
    // identity for an empty selection is seen to be written.
    setting.Angle = 45;
    setting.ScaleX = 3.0f;
    AffineTransform transform;
    transform.Translate(9.0f, 9.0f);
    helper.GetNewSetUp(setting, transform);
    EXPECT_EQ(setting.Position, Coordinate_T<int>(0, 0));
    EXPECT_EQ(setting.Angle, 0);
    EXPECT_EQ(setting.ScaleX, 1.0f);
    EXPECT_TRUE(transform.IsIdentity());

    b->SetPosition(Coordinate_T<int>(70, -20));
    b->Rotate(30);
    ASSERT_EQ(s->SelectNodeId(b->GetNodeId()), 0);
    // With a single design selected, the helper takes over that design's own placement and
    // transform instead of a neutral frame.
    helper.GetNewSetUp(setting, transform);
    EXPECT_EQ(setting.Position, Coordinate_T<int>(70, -20));
    EXPECT_EQ(setting.Angle, 30);
    AffineTransform own;
    b->GetTransform(own);
    EXPECT_EQ(values(transform), values(own));

    ASSERT_EQ(s->SelectNodeId(c->GetNodeId()), 0);
    Rect_T<int> w = b->GetProperties().BoundaryWindow;
    Rect_T<int> v = c->GetProperties().BoundaryWindow;
    // The centre is the lower edge plus half the extent, rounded toward the lower edge. Edges -10
    // and 5 give -10 + 7 = -3, while halving their sum of -5 would give -2.
    const int x1 = std::min(w.x1, v.x1), x2 = std::max(w.x2, v.x2), y1 = std::min(w.y1, v.y1), y2 = std::max(w.y2, v.y2);
    Coordinate_T<int> position;
    helper.GetNewPosition(position);
    EXPECT_EQ(position, Coordinate_T<int>(x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2));
}

// The two calls treat a missing root differently: GetNewPosition still writes (0, 0), while
// GetNewSetUp reports and leaves the caller's setting and transform as they were.
TEST_F(EditSelection, CollectionHelperWithoutRootReportsAndLeavesItsOutputs)
{
    SDE_DesignCollectionHelper helper(nullptr);
    Coordinate_T<int> position(5, 5);
    helper.GetNewPosition(position);
    EXPECT_EQ(position, Coordinate_T<int>(0, 0));
    SD_DESIGN_SETTING setting;
    setting.Angle = 12;
    AffineTransform transform;
    transform.Translate(3.0f, 0.0f);
    const AffineTransform before = transform;
    helper.GetNewSetUp(setting, transform);
    EXPECT_EQ(setting.Angle, 12);
    EXPECT_EQ(values(transform), values(before));
    // Unlike said(), this check is given the number in the report as well.
    EXPECT_TRUE(reported("SDE_DesignCollectionHelper", 106, "iterator root NULL"));
}

TEST_F(EditSelection, FactoryInstancePointsHoldTheFirstLivingImplementation)
{
    EXPECT_EQ(SDE_IfcResizeFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDColourEffectFactory::Instance(), nullptr);
    {
        auto first = std::make_unique<ResizeFactory>();
        ResizeFactory second;
        // A factory built while the slot is taken does not displace the holder.
        EXPECT_EQ(SDE_IfcResizeFactory::Instance(), first.get());
        // a torn-down factory leaves the slot empty for the next start, never dangling
        first.reset();
        // The second factory is still alive here, yet it does not move up. The slot waits for the
        // next factory that is constructed, which is the third.
        EXPECT_EQ(SDE_IfcResizeFactory::Instance(), nullptr);
        ResizeFactory third;
        EXPECT_EQ(SDE_IfcResizeFactory::Instance(), &third);
    }
    EXPECT_EQ(SDE_IfcResizeFactory::Instance(), nullptr);
}

// A selection obtains its handler when it is created, so the factory must be registered before
// select() is called. Without a handler Resize answers 13, and otherwise it returns the handler's
// own answer unchanged.
TEST_F(EditSelection, ResizeGoesToTheRegisteredHandlerOr13WithoutOne)
{
    ifcSDResizeParameters parameters;
    {
        Selection s = select(SD_ITERATOR_MODE_FLAT);
        EXPECT_EQ(s->getItsSDE_IfcResize(), nullptr);
        EXPECT_EQ(s->Resize(parameters, 2.0f), 13);
    }
    ResizeFactory factory;
    {
        Selection s = select(SD_ITERATOR_MODE_FLAT);
        ASSERT_NE(factory.last, nullptr);
        EXPECT_EQ(factory.alive, 1);
        EXPECT_EQ(s->Resize(parameters, 2.0f), 7);
        // The handler is passed the selection itself through its public interface; the cast
        // compares the same base pointer.
        EXPECT_EQ(factory.last->seen, static_cast<ifcSDEditSelection*>(s.get()));
        EXPECT_EQ(s->Resize(parameters, 0.5f), 0);
    }
    EXPECT_EQ(factory.alive, 0); // the selection deleted its handler
}

// Selecting.

TEST_F(EditSelection, IsANodeOfTheRegistryObservingItsParent)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    const unsigned short id = s->GetBaseNodeId();
    ASSERT_NE(id, 0);
    // The registry lists the selection under its own id as a selection and not as a design, and
    // the entry goes with the object.
    SDE_IfcNode* node = SDE_NodeDB::Instance()->GetNode(id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetNodeSelectionIfc(), static_cast<ifcSDEditSelection*>(s.get()));
    EXPECT_EQ(node->GetNodeDesignIfc(), nullptr);
    // Both calls lead to the facade, once as the internal design type and once as the public
    // interface.
    EXPECT_EQ(s->GetBaseDesign(), static_cast<SDE_Design*>(s->getItsSDE_SelectionDesignFacade()));
    EXPECT_EQ(s->GetDesignIfc(), static_cast<ifcSDDesign*>(s->getItsSDE_SelectionDesignFacade()));
    s.reset();
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(id), nullptr);
}

TEST_F(EditSelection, SelectsEachSelectableIdOnce)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    EXPECT_EQ(s->SelectNodeId(b->GetNodeId()), 0);
    EXPECT_EQ(s->SelectNodeId(b->GetNodeId()), 1);
    EXPECT_EQ(s->SelectNodeId(d->GetNodeId()), 1); // not a child in flat mode
    EXPECT_EQ(selected(*s), (Ids{b->GetNodeId()}));
    // SelectNodes takes the whole list or nothing: d is not a direct child, so a and c are left
    // out too.
    Ids list{a->GetNodeId(), c->GetNodeId(), d->GetNodeId()};
    EXPECT_EQ(s->SelectNodes(list), 1);
    EXPECT_EQ(selected(*s), (Ids{b->GetNodeId()}));
    // An id that is already selected also refuses the whole list, so c stays out because of b.
    Ids again{c->GetNodeId(), b->GetNodeId()};
    EXPECT_EQ(s->SelectNodes(again), 1);
    Ids fine{c->GetNodeId(), a->GetNodeId(), sub->GetNodeId()};
    EXPECT_EQ(s->SelectNodes(fine), 0);
    EXPECT_EQ(selected(*s), (Ids{b->GetNodeId(), c->GetNodeId(), a->GetNodeId(), sub->GetNodeId()}));
    EXPECT_EQ(s->GetNumSelected(), 4u);
    // Counts down the tree: one each for a, b and c, plus whatever sub counts for its own tree.
    EXPECT_EQ(s->GetTotalNumberNodes(), 3u + sub->GetNumInTree());
    unsigned short buffer[2] = {0, 0};
    // The buffer form is told how many ids fit, here the first two of the four selected.
    s->GetSelectedNodes(buffer, 2);
    EXPECT_EQ(buffer[0], b->GetNodeId());
    EXPECT_EQ(buffer[1], c->GetNodeId());
}

// Removing a list is all or nothing as well, but its order need not match the selection's.
TEST_F(EditSelection, DeselectsInAnyOrderOrNothing)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Ids all{a->GetNodeId(), b->GetNodeId(), c->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(all), 0);
    // The unselected sub makes the call fail, and c, which could have been removed, remains
    // selected.
    Ids missing{c->GetNodeId(), sub->GetNodeId()};
    EXPECT_EQ(s->DeselectNodes(missing), 1);
    EXPECT_EQ(s->GetNumSelected(), 3u);
    Ids reversed{c->GetNodeId(), a->GetNodeId()};
    EXPECT_EQ(s->DeselectNodes(reversed), 0);
    EXPECT_EQ(selected(*s), (Ids{b->GetNodeId()}));
    EXPECT_EQ(s->DeselectNodeId(a->GetNodeId()), 1);
    EXPECT_EQ(s->DeselectNodeId(b->GetNodeId()), 0);
    EXPECT_EQ(s->GetNumSelected(), 0u);
}

// Flat mode lists sub itself, deep mode lists the d inside it instead, and single mode lists
// colour blocks of designs at either level.
TEST_F(EditSelection, SelectAllTakesTheWalkOfItsMode)
{
    Selection flat = select(SD_ITERATOR_MODE_FLAT);
    flat->SelectAll();
    EXPECT_EQ(selected(*flat), (Ids{a->GetNodeId(), b->GetNodeId(), c->GetNodeId(), sub->GetNodeId()}));
    Selection deep = select(SD_ITERATOR_MODE_DEEP);
    deep->SelectAll();
    EXPECT_EQ(selected(*deep), (Ids{a->GetNodeId(), b->GetNodeId(), c->GetNodeId(), d->GetNodeId()}));
    Selection blocks = select(SD_ITERATOR_MODE_SINGLE);
    blocks->SelectAll();
    EXPECT_EQ(selected(*blocks), (Ids{block(a, 0), block(a, 1), block(b, 0), block(c, 0), block(d, 0)}));
    // A selection of colour blocks offers no public design to move. Its base design still exists
    // and is what creates the colour-block iterator in later tests.
    EXPECT_EQ(blocks->GetDesignIfc(), nullptr);
}

TEST_F(EditSelection, SelectFirstListsTheFirstDesignOnce)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    EXPECT_EQ(s->SelectFirst(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(s->SelectFirst(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(selected(*s), (Ids{a->GetNodeId()}));
    // Backward means starting from the end, so the last child, sub, is picked and appended to the
    // list.
    EXPECT_EQ(s->SelectFirst(SD_DIRECTION_BACKWARD), 0);
    EXPECT_EQ(selected(*s), (Ids{a->GetNodeId(), sub->GetNodeId()}));
    // the facade moves a design once
    const Coordinate_T<int> before = a->GetPosition();
    // Had the refused second SelectFirst listed the design twice, the facade would have moved it
    // by 20 instead of 10.
    s->GetDesignIfc()->Translate(10, 0);
    EXPECT_EQ(a->GetPosition(), Coordinate_T<int>(before.x + 10, before.y));

    Selection blocks = select(SD_ITERATOR_MODE_SINGLE);
    EXPECT_EQ(blocks->SelectFirst(SD_DIRECTION_FORWARD), 1);
    EXPECT_TRUE(said("SelectFirst(), colour mode not supported"));
}

// Positions in a selection count from 1, so with one entry both 0 and 2 are outside. Such an index
// gives null and leaves no report, so callers have to test the pointer.
TEST_F(EditSelection, IndexesOutsideTheSelectionGiveNothingSilently)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ASSERT_EQ(s->SelectNodeId(c->GetNodeId()), 0);
    EXPECT_EQ(s->GetDesignAt(1), static_cast<SDE_Design*>(c));
    EXPECT_EQ(s->GetDesignAt(0), nullptr);
    EXPECT_EQ(s->GetDesignAt(2), nullptr);
    Selection blocks = select(SD_ITERATOR_MODE_SINGLE);
    ASSERT_EQ(blocks->SelectNodeId(block(a, 1)), 0);
    EXPECT_EQ(blocks->GetColourBlockAt(1), a->GetColourBlockAt(1));
    EXPECT_EQ(blocks->GetColourBlockAt(0), nullptr);
    EXPECT_EQ(blocks->GetColourBlockAt(2), nullptr);
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(EditSelection, EmbroideryIteratorsOfAModeThatFits)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    // Flat and deep can be combined freely. It is the step between designs and single colour
    // blocks that is refused, in both directions.
    std::unique_ptr<ifcSDEmbroideryIterator> deep(s->CreateEmbroideryIterator(SD_ITERATOR_MODE_DEEP));
    EXPECT_NE(deep, nullptr);
    EXPECT_EQ(s->CreateEmbroideryIterator(SD_ITERATOR_MODE_SINGLE), nullptr);
    EXPECT_TRUE(said("Mode for selection and iterator must match!"));
    Selection blocks = select(SD_ITERATOR_MODE_SINGLE);
    EXPECT_EQ(blocks->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT), nullptr);
    // A mode value of 3, forced in by a cast, still lets the selection be constructed, but it gets
    // no iterator.
    SDE_Selection odd(mutex, root.get(), static_cast<SD_ITERATOR_MODE>(3));
    EXPECT_EQ(odd.CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT), nullptr);
    EXPECT_TRUE(said("Not supported 3 for SelectAll()"));
    EXPECT_EQ(s->CreateChildDesignIterator(static_cast<SD_ITERATOR_MODE>(3)), nullptr);
}

TEST_F(EditSelection, WalksExactlyTheSelectedDesigns)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    // Selected c before a, against the order of the tree, so the walk below shows which of the two
    // orders it follows.
    ASSERT_EQ(s->SelectNodeId(c->GetNodeId()), 0);
    ASSERT_EQ(s->SelectNodeId(a->GetNodeId()), 0);
    std::unique_ptr<ifcSDEmbroideryIterator> it(s->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    std::vector<unsigned short> designs;
    unsigned int stitches = 0;
    // Design, block and stitch levels are each started again inside the level above, so the count
    // covers every stitch of both designs exactly once.
    for (it->FirstDesign(SD_DIRECTION_FORWARD); !it->IsDoneDesign(SD_DIRECTION_FORWARD); it->NextDesign(SD_DIRECTION_FORWARD)) {
        designs.push_back(it->GetCurrentDesign()->GetNodeId());
        for (it->FirstColourBlock(SD_DIRECTION_FORWARD); !it->IsDoneColourBlock(SD_DIRECTION_FORWARD);
             it->NextColourBlock(SD_DIRECTION_FORWARD))
            for (it->FirstStitch(SD_DIRECTION_FORWARD); !it->IsDoneStitch(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD))
                ++stitches;
    }
    EXPECT_EQ(designs, (std::vector<unsigned short>{c->GetNodeId(), a->GetNodeId()}));
    EXPECT_EQ(stitches, c->GetNumberOfStitches() + a->GetNumberOfStitches());
    EXPECT_EQ(s->GetNumberOfStitches(), stitches);
    // the selection going ends the walk
    s.reset();
    // The iterator is owned by the test and outlives the selection. It must then report the end
    // rather than reach for designs through an object that is gone.
    EXPECT_TRUE(it->IsDoneDesign(SD_DIRECTION_FORWARD));
}

// The parent's notices.

TEST_F(EditSelection, AutomaticAddingPutsNewNodesFirstAndTellsTheObservers)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Log log;
    PublicObserver observer(log, "o");
    s->Attach(&observer);
    ASSERT_EQ(s->SelectNodeId(a->GetNodeId()), 0);
    // Notices are sent by hand through the observer interface, so the tree stays as it is and just
    // the selection's reaction is tested.
    SDE_IfcDesignObserver& face = *s;
    face.NotifyPropertyStatusChanged(kChildDesignsAdded, c->GetNodeId());
    EXPECT_EQ(selected(*s), (Ids{a->GetNodeId()})); // off
    s->SetAutomaticAddingNewNodes(1);
    face.NotifyPropertyStatusChanged(kChildDesignsAdded, c->GetNodeId());
    // The repeated notice changes nothing: the id is listed once and the log below holds a single
    // event.
    face.NotifyPropertyStatusChanged(kChildDesignsAdded, c->GetNodeId());
    EXPECT_EQ(selected(*s), (Ids{c->GetNodeId(), a->GetNodeId()}));
    face.NotifyPropertyStatusChanged(kChildDesignsAdded, d->GetNodeId()); // not a child
    EXPECT_EQ(s->GetNumSelected(), 2u);
    // Observers get the notice with the selection's own id, not with the id of the design that was
    // added. The manual SelectNodeId at the start left no event.
    EXPECT_EQ(log, (Log{{"o", "changed", kChildDesignsAdded, s->GetBaseNodeId()}}));

    // The unary plus turns the lambda into a plain function pointer. It acts as a filter on
    // automatic adding: b is no composite and is passed over, while sub goes to the front.
    s->SetAutomaticAddingNewNodes(+[](ifcSDDesign* design) { return design->GetCompositeDesignIfc() != nullptr; });
    face.NotifyPropertyStatusChanged(kChildDesignsAdded, b->GetNodeId());
    face.NotifyPropertyStatusChanged(kChildDesignsAdded, sub->GetNodeId());
    EXPECT_EQ(selected(*s), (Ids{sub->GetNodeId(), c->GetNodeId(), a->GetNodeId()}));
    // The observer is declared after the selection and so destroyed first. Without detaching, the
    // selection would keep a pointer to a dead object.
    s->Detach(&observer);
}

TEST_F(EditSelection, DeletedNodesLeaveTheSelection)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Log log;
    PublicObserver observer(log, "o");
    s->Attach(&observer);
    ASSERT_EQ(s->SelectNodeId(b->GetNodeId()), 0);
    SDE_IfcDesignObserver& face = *s;
    // the parent's own changes only move the frame
    face.NotifyPropertyStatusChanged(kChildDesignRemoved, root->GetNodeId());
    EXPECT_EQ(s->GetNumSelected(), 1u);
    EXPECT_TRUE(log.empty());
    // The same flag with a child's id removes that child from the list and is passed on to the
    // observers under the selection's id.
    face.NotifyPropertyStatusChanged(kChildDesignRemoved, b->GetNodeId());
    EXPECT_EQ(s->GetNumSelected(), 0u);
    EXPECT_EQ(log, (Log{{"o", "changed", kChildDesignRemoved, s->GetBaseNodeId()}}));

    Selection blocks = select(SD_ITERATOR_MODE_SINGLE);
    Ids ids{block(a, 0), block(c, 0), block(a, 1)};
    ASSERT_EQ(blocks->SelectNodes(ids), 0);
    // In single mode the notice still names a design, so both blocks of a have to go, although the
    // block of c stands between them in the list.
    static_cast<SDE_IfcDesignObserver&>(*blocks).NotifyPropertyStatusChanged(kChildDesignRemoved, a->GetNodeId());
    EXPECT_EQ(selected(*blocks), (Ids{block(c, 0)}));
    s->Detach(&observer);
}

// The selection holds a pointer to its parent that has to be cleared when the parent goes.
// Afterwards queries answer with nothing, tree operations return 1, and no call may reach into the
// old tree.
TEST_F(EditSelection, OutlivesItsParent)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    // Read while the design can still be asked.
    const unsigned short id = b->GetNodeId();
    ASSERT_EQ(s->SelectNodeId(id), 0);
    // A selection made by Duplicate has the same tie to the parent and must be released from it in
    // the same way.
    std::unique_ptr<ifcSDEditSelection> copy(s->Duplicate());
    root.reset();
    EXPECT_EQ(s->getItsSDE_CompositeDesign(), nullptr);
    EXPECT_EQ(static_cast<SDE_Selection*>(copy.get())->getItsSDE_CompositeDesign(), nullptr);
    EXPECT_EQ(s->IsSelectable(id), 0);
    EXPECT_TRUE(said("parent design is deleted"));
    // Contains looks at the id list, which survives the parent, whereas GetDesignAt needs the tree
    // to turn an id into a design and gives null.
    EXPECT_EQ(s->Contains(id), 1);
    EXPECT_EQ(s->GetDesignAt(1), nullptr);
    EXPECT_EQ(s->GetRootNumberInTree(), 0u);
    EXPECT_EQ(s->Group(), 1);
    EXPECT_EQ(s->DeleteSelected(), 1);
    EXPECT_EQ(s->MoveLayer(SDE_LAYER_TOWARD_END), 1);
    // The facade remains valid and accepts the call, with no designs left to move.
    EXPECT_EQ(s->GetDesignIfc()->Translate(5, 5), 0);
    // neither selection touches the former parent as it goes
    copy.reset();
    s.reset();
}

// The design facade.

TEST_F(EditSelection, FacadeMovesTheSelectedDesignsAsOne)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    // Placed level with each other, left and right, so that the quarter turn further down has a
    // simple result to measure.
    a->SetPosition(Coordinate_T<int>(-100, 0));
    b->SetPosition(Coordinate_T<int>(100, 0));
    Ids ids{a->GetNodeId(), b->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    ifcSDDesign* frame = s->GetDesignIfc();
    const Coordinate_T<int> c0 = frame->GetPosition();
    // The unselected c is kept as a control: it must stay where it is through all the moves below.
    const Coordinate_T<int> pa = a->GetPosition(), pb = b->GetPosition(), pc = c->GetPosition();

    // Setting the frame's position shifts the selected designs by the difference between new and
    // old position, here 100 in x, and does not place them all at that point.
    frame->SetPosition(Coordinate_T<int>(c0.x + 100, c0.y));
    EXPECT_EQ(a->GetPosition(), Coordinate_T<int>(pa.x + 100, pa.y));
    EXPECT_EQ(b->GetPosition(), Coordinate_T<int>(pb.x + 100, pb.y));
    EXPECT_EQ(c->GetPosition(), pc);
    EXPECT_EQ(frame->GetPosition(), Coordinate_T<int>(c0.x + 100, c0.y));
    frame->Translate(-100, 0);
    EXPECT_EQ(a->GetPosition(), pa);
    EXPECT_EQ(frame->GetPosition(), c0);

    // a quarter turn takes the designs left and right of the frame to above and below it
    ASSERT_EQ(frame->Rotate(90), 0);
    const Coordinate_T<int> ra = a->GetPosition(), rb = b->GetPosition();
    // Turned positions are compared within one unit, since they are rounded to whole coordinates.
    EXPECT_NEAR(ra.x, c0.x, 1);
    EXPECT_NEAR(rb.x, c0.x, 1);
    EXPECT_NEAR(std::abs(ra.y - c0.y), std::abs(pa.x - c0.x), 1);
    EXPECT_NEAR(std::abs(rb.y - c0.y), std::abs(pb.x - c0.x), 1);
    // A negative product means that the offsets from the frame have opposite signs, whichever way
    // the turn goes.
    EXPECT_LT((ra.y - c0.y) * (rb.y - c0.y), 0); // one above, one below
    EXPECT_EQ(a->GetAngle(), 90);
    EXPECT_EQ(b->GetAngle(), 90);
    EXPECT_EQ(frame->Rotate(-90), 0);
    EXPECT_NEAR(a->GetPosition().x, pa.x, 1);

    // mirroring across the length flips y about the frame, across the width x
    const Coordinate_T<int> qa = a->GetPosition();
    // Reflection about the frame's centre gives 2 * centre - x, so a design at -100 with the
    // centre at 0 lands at 100. Mirror answers 1 here, where Rotate and Scale answer 0.
    EXPECT_EQ(frame->Mirror(0, 1), 1);
    EXPECT_EQ(a->GetPosition(), Coordinate_T<int>(2 * c0.x - qa.x, qa.y));
    // The design's position does not change, because it lies level with the frame's centre and a
    // flip of y leaves it there.
    EXPECT_EQ(frame->Mirror(0, 0), 1);
    EXPECT_EQ(a->GetPosition(), Coordinate_T<int>(2 * c0.x - qa.x, qa.y));

    const SD_DESIGN_SETTING before = a->GetSettings();
    // Neutral factors are accepted and leave the settings alone, while the next call multiplies
    // into the scale the design already has.
    EXPECT_EQ(frame->Scale(1.0f, 1.0f), 0);
    EXPECT_EQ(frame->Rotate(0), 0);
    EXPECT_EQ(a->GetSettings().ScaleX, before.ScaleX);
    EXPECT_EQ(frame->Scale(2.0f, 2.0f), 0);
    EXPECT_FLOAT_EQ(a->GetSettings().ScaleX, 2.0f * before.ScaleX);
    EXPECT_EQ(c->GetPosition(), pc);
}

TEST_F(EditSelection, FacadePropertiesMergeTheSelection)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ifcSDDesign* frame = s->GetDesignIfc();
    // With nothing selected the facade gives a zero record and not an inverted or leftover window.
    SD_DESIGN_PROPERTIES empty = frame->GetProperties();
    EXPECT_EQ(empty.NumberOfStitches, 0u);
    EXPECT_EQ(empty.NumberOfColourBlocks, 0u);
    EXPECT_EQ(corners(empty.BoundaryWindow), corners(Rect_T<int>()));
    // No design is there to object, so even a factor of 1000 passes. With designs selected, such a
    // factor is refused.
    EXPECT_EQ(frame->CheckScale(1000.0f, 1000.0f), 0);
    EXPECT_EQ(s->getItsSDE_SelectionDesignFacade()->IsEmpty(), true);

    Ids ids{sub->GetNodeId(), a->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    SD_DESIGN_PROPERTIES p = frame->GetProperties();
    EXPECT_EQ(p.NumberOfStitches, a->GetNumberOfStitches() + d->GetNumberOfStitches());
    // The two blocks of a and the one of d, which is reached through sub. The composite counted
    // next is sub itself.
    EXPECT_EQ(p.NumberOfColourBlocks, 3u);
    EXPECT_EQ(p.NumberOfComposites, 1u);
    // The outline corner stays at zero in the merged record, so the extent of a selection has to
    // be read from BoundaryWindow.
    EXPECT_EQ(p.boundary.corner[2], Coordinate_T<int>());
    EXPECT_FALSE(s->getItsSDE_SelectionDesignFacade()->IsEmpty());
    // Deep mode looks inside selected composites: d counts as contained although only sub was
    // selected.
    EXPECT_EQ(frame->Contains(d->GetNodeId(), SD_ITERATOR_MODE_DEEP), 1);
    EXPECT_EQ(frame->Contains(b->GetNodeId(), SD_ITERATOR_MODE_FLAT), 0);
    // This call answers for the facade's own id and gives null for a member's id. To start at a
    // member, the SetAt form is used, as below.
    EXPECT_EQ(frame->CreateEmbroideryIteratorFor(a->GetNodeId(), SD_ITERATOR_MODE_FLAT), nullptr);
    std::unique_ptr<ifcSDEmbroideryIterator> own(frame->CreateEmbroideryIteratorFor(frame->GetNodeId(), SD_ITERATOR_MODE_FLAT));
    EXPECT_NE(own, nullptr);
    std::unique_ptr<ifcSDEmbroideryIterator> at(frame->CreateEmbroideryIteratorSetAt(a->GetNodeId(), SD_ITERATOR_MODE_FLAT));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->GetCurrentDesign()->GetNodeId(), a->GetNodeId());

    // Must run before the windows are read, as it brings the static windows up to date. The
    // facade's window is then the union of those of a and d, with d standing for sub.
    frame->CalculateStaticWindow();
    Rect_T<int> wa = a->GetProperties().StaticWindow, wd = d->GetProperties().StaticWindow;
    EXPECT_EQ(corners(frame->GetProperties().StaticWindow),
        (std::vector<int>{std::min(wa.x1, wd.x1), std::min(wa.y1, wd.y1), std::max(wa.x2, wd.x2), std::max(wa.y2, wd.y2)}));
}

TEST_F(EditSelection, FacadeForwardsChecksAndAreasToTheSelectedDesigns)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ifcSDDesign* frame = s->GetDesignIfc();
    // With nothing selected the area is not written at all, so a caller has to start from a
    // sensible value.
    Rect_T<int> untouched(1, 2, 3, 4);
    frame->GetCoveredArea(AffineTransform(), untouched);
    EXPECT_EQ(corners(untouched), (std::vector<int>{1, 2, 3, 4}));
    Ids ids{a->GetNodeId(), c->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    EXPECT_EQ(frame->CheckScale(1.1f, 1.1f), 0);
    EXPECT_EQ(frame->CheckScale(1000.0f, 1.0f), 4);
    // The 4 is the answer of the design itself, which the facade passes on.
    EXPECT_EQ(frame->CheckScale(1000.0f, 1.0f), a->CheckScale(1000.0f, 1.0f));
    Rect_T<int> area, ra, rc;
    frame->GetCoveredArea(AffineTransform(), area);
    a->GetCoveredArea(AffineTransform(), ra);
    c->GetCoveredArea(AffineTransform(), rc);
    // The union is taken edge by edge, the smaller of the low edges and the larger of the high
    // ones.
    EXPECT_EQ(corners(area),
        (std::vector<int>{std::min(ra.x1, rc.x1), std::min(ra.y1, rc.y1), std::max(ra.x2, rc.x2), std::max(ra.y2, rc.y2)}));
    std::list<SD_DESIGN_OPTIONS> options;
    frame->GetUserOptionsContainer(options);
    std::list<SD_DESIGN_OPTIONS> wanted;
    a->GetUserOptionsContainer(wanted);
    c->GetUserOptionsContainer(wanted);
    EXPECT_EQ(options.size(), wanted.size());
    // The facade stands for designs that belong to the tree, so it offers neither a copy nor a
    // snapshot of itself. Both calls give null.
    EXPECT_EQ(frame->Clone(), nullptr);
    EXPECT_EQ(frame->CreateMemento(), nullptr);
}

TEST_F(EditSelection, AsksTheParentForBastingAndColourBlocksOfSelectedDesigns)
{
    Selection s = select(SD_ITERATOR_MODE_DEEP);
    EXPECT_FALSE(s->HasBasting());
    // Without basting there is no iterator at all, not an empty one, so callers have to check for
    // null.
    EXPECT_EQ(s->CreateBastingDesignIterator(SD_ITERATOR_MODE_FLAT), nullptr);
    // Starts with a stray entry to show that the list is emptied even when the id is not selected.
    std::list<unsigned short> blocks{99};
    s->GetNodeIdColourBlocks(a->GetNodeId(), blocks);
    EXPECT_TRUE(blocks.empty()); // not selected
    ASSERT_EQ(s->SelectNodeId(a->GetNodeId()), 0);
    s->GetNodeIdColourBlocks(a->GetNodeId(), blocks);
    EXPECT_EQ(blocks, (Ids{block(a, 0), block(a, 1)}));
    EXPECT_EQ(s->GetRootNumberInTree(), root->GetNumInTree());
    // Goes straight into the composite's basting list and not among its children, so the selection
    // can learn of it only by asking the parent.
    root->addBasting(Normal(mutex, {3}));
    EXPECT_TRUE(s->HasBasting());
    std::unique_ptr<SDE_IfcDesignIterator> basting(s->CreateBastingDesignIterator(SD_ITERATOR_MODE_FLAT));
    EXPECT_NE(basting, nullptr);
}

// The colour-block iterator over a selection.

TEST_F(EditSelection, ColourBlockIteratorWalksTheSelectedBlocks)
{
    Selection s = select(SD_ITERATOR_MODE_SINGLE);
    Ids ids{block(a, 0), block(a, 1)}; // 5 and 7 stitches
    ASSERT_EQ(s->SelectNodes(ids), 0);
    // Taken from the base design, because the public design interface is null in single mode.
    std::unique_ptr<SDE_IfcColourBlockIterator> it(s->GetBaseDesign()->CreateColourBlockIterator());
    it->First(SD_DIRECTION_FORWARD);
    // The index within the design counts from 1.
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 1);
    EXPECT_EQ(it->GetStitchesBeforeCurrent(), 0);
    EXPECT_EQ(it->GetCurrentColourBlock(), a->GetColourBlockAt(0));
    EXPECT_EQ(it->Next(SD_DIRECTION_FORWARD), 1);
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 2);
    // The first block's 5 stitches now lie behind the iterator.
    EXPECT_EQ(it->GetStitchesBeforeCurrent(), 5);
    EXPECT_EQ(it->Next(SD_DIRECTION_FORWARD), 0);
    EXPECT_TRUE(it->IsDone(SD_DIRECTION_FORWARD));
    it->First(SD_DIRECTION_BACKWARD);
    EXPECT_EQ(it->GetCurrentColourBlockInDesignIndex(), 2);
    // Going backward, the count starts from the far end, so nothing precedes the last block
    // although it has index 2.
    EXPECT_EQ(it->GetStitchesBeforeCurrent(), 0);

    std::unique_ptr<SDE_IfcColourBlockIterator> clone(it->Clone());
    EXPECT_EQ(clone->GetCurrentColourBlockInDesignIndex(), 2);
    // Jumping to another iterator's place is not supported here, and 13 is the answer even for the
    // iterator it was cloned from.
    EXPECT_EQ(clone->GoTo(it.get()), 13);
    s.reset();
    EXPECT_TRUE(it->IsDone(SD_DIRECTION_FORWARD));
    // The clone follows the selection on its own and ends with it as well.
    EXPECT_TRUE(clone->IsDone(SD_DIRECTION_BACKWARD));
    EXPECT_EQ(it->GetCurrentColourBlock(), nullptr);
}

TEST_F(EditSelection, ColourBlockIteratorOfAnEmptySelectionIsDone)
{
    Selection s = select(SD_ITERATOR_MODE_SINGLE);
    std::unique_ptr<SDE_IfcColourBlockIterator> it(s->GetBaseDesign()->CreateColourBlockIterator());
    for (SD_DIRECTION direction : {SD_DIRECTION_FORWARD, SD_DIRECTION_BACKWARD}) {
        it->First(direction);
        EXPECT_TRUE(it->IsDone(direction));
        EXPECT_EQ(it->GetCurrentColourBlock(), nullptr);
    }
    // An iterator without any selection can be constructed and started, and is done at once.
    SDE_ColourBlockIteratorSelection none(nullptr, mutex);
    none.First(SD_DIRECTION_FORWARD);
    EXPECT_TRUE(none.IsDone(SD_DIRECTION_FORWARD));
}

// Editing the tree.

TEST_F(EditSelection, GroupTakesTheSelectedDesignsInStitchOrder)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    // Selected in reverse on purpose: the group must still hold a before c, as they were sewn.
    Ids ids{c->GetNodeId(), a->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    ASSERT_EQ(s->Group(), 0);
    const std::vector<unsigned short> now = children();
    ASSERT_EQ(now.size(), 3u);
    // The grouped designs leave their places and the group goes to the end, so b and sub move up.
    EXPECT_EQ(now[0], b->GetNodeId());
    EXPECT_EQ(now[1], sub->GetNodeId());
    // The new group replaces its members in the selection, which is what lets Ungroup follow
    // directly.
    EXPECT_EQ(selected(*s), (Ids{now[2]}));
    auto* group = dynamic_cast<SDE_CompositeDesign*>(root->GetChildDesign(now[2], SD_ITERATOR_MODE_FLAT));
    ASSERT_NE(group, nullptr);
    std::vector<SDE_Design*> inside(group->getItsChildDesign(), group->getItsChildDesignEnd());
    EXPECT_EQ(inside, (std::vector<SDE_Design*>{a, c}));

    // and back: the children follow the parent's others, selected
    ASSERT_EQ(s->Ungroup(), 0);
    EXPECT_EQ(children(), (std::vector<unsigned short>{b->GetNodeId(), sub->GetNodeId(), a->GetNodeId(), c->GetNodeId()}));
    EXPECT_EQ(selected(*s), (Ids{a->GetNodeId(), c->GetNodeId()}));
}

TEST_F(EditSelection, GroupUnderAnOuterSilencerStillEnds)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Ids ids{a->GetNodeId(), b->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    {
        // Holds back the root's notices around the whole call, so grouping must reach its end
        // without relying on them. What remains is c, sub and the new group.
        SDE_DesignNotificationSilencer silencer(root.get());
        EXPECT_EQ(s->Group(), 0);
    }
    EXPECT_EQ(children().size(), 3u);
}

TEST_F(EditSelection, GroupRefusesWhatItCannotMoveBeforeAnythingMoves)
{
    Selection deep = select(SD_ITERATOR_MODE_DEEP);
    // The first id alone could be grouped. The check has to cover the whole list before a is
    // moved, or the tree would be left half changed.
    Ids ids{a->GetNodeId(), d->GetNodeId()}; // d lies inside sub
    ASSERT_EQ(deep->SelectNodes(ids), 0);
    const std::vector<unsigned short> before = children();
    EXPECT_EQ(deep->Group(), 1);
    EXPECT_EQ(children(), before);
    EXPECT_EQ(d->getItsParentDesign(), static_cast<SDE_CompositeDesign*>(sub));
    EXPECT_EQ(selected(*deep), ids);

    Selection empty = select(SD_ITERATOR_MODE_FLAT);
    EXPECT_EQ(empty->Group(), 1);
    EXPECT_TRUE(said("Group(): selection can not be empty"));
}

TEST_F(EditSelection, GroupWithoutCompositeFactoryIsRefused)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ASSERT_EQ(s->SelectNodeId(a->GetNodeId()), 0);
    // The fixture's tree already stands by now, so just the creation of the new group is affected.
    composites.reset();
    EXPECT_EQ(s->Group(), 1);
    EXPECT_TRUE(said("Group(): composite factory not obtained, type not supported"));
    EXPECT_EQ(children().size(), 4u);
}

// Two conditions are tested in turn, each with its own report: exactly one id has to be selected,
// and the design behind it has to be a composite.
TEST_F(EditSelection, UngroupNeedsOneSelectedComposite)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Ids two{a->GetNodeId(), b->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(two), 0);
    EXPECT_EQ(s->Ungroup(), 1);
    EXPECT_TRUE(said("Ungroup(): selection can only contain 1 nodeID"));
    s->DeselectAll();
    ASSERT_EQ(s->SelectNodeId(a->GetNodeId()), 0);
    EXPECT_EQ(s->Ungroup(), 1);
    EXPECT_TRUE(said("Ungroup(): group is not a composite"));
}

TEST_F(EditSelection, UngroupWhoseConcatenationIsRefusedPutsTheGroupBack)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ASSERT_EQ(s->SelectNodeId(sub->GetNodeId()), 0);
    // without design iterators the parent cannot take the group's children over
    SDE_IteratorMakers makers = SDE_GetIteratorMakers();
    makers.designIterator = nullptr;
    SDE_InstallIteratorMakers(makers);
    EXPECT_EQ(s->Ungroup(), 1);
    EXPECT_TRUE(said("Ungroup(): concatenation refused"));
    // After the refusal everything is as before: sub hangs under root, d is still inside it, and
    // sub is still selected. Losing any one of these links would orphan a design.
    EXPECT_EQ(sub->getItsParentDesign(), static_cast<SDE_CompositeDesign*>(root.get()));
    EXPECT_EQ(d->getItsParentDesign(), static_cast<SDE_CompositeDesign*>(sub));
    EXPECT_EQ(selected(*s), (Ids{sub->GetNodeId()}));
    EXPECT_EQ(children().size(), 4u);
}

TEST_F(EditSelection, ConcatenateAddsAnotherFlatSelection)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Selection other = select(SD_ITERATOR_MODE_FLAT);
    Selection deep = select(SD_ITERATOR_MODE_DEEP);
    // The result reads the other way round from the select calls: 0 means nothing was added and 1
    // means success.
    EXPECT_EQ(s->Concatenate(s.get()), 0);
    EXPECT_TRUE(said("Concatenate(): selections are same"));
    EXPECT_EQ(s->Concatenate(nullptr), 0);
    EXPECT_EQ(s->Concatenate(deep.get()), 0);
    EXPECT_TRUE(said("Concatenate(): other - mode must be FLAT"));
    EXPECT_EQ(deep->Concatenate(s.get()), 0);
    EXPECT_TRUE(said("Concatenate(): this - mode must be FLAT"));

    ASSERT_EQ(s->SelectNodeId(b->GetNodeId()), 0);
    // Contains b, which the first selection already has. Concatenate skips it and still adds c,
    // where SelectNodes would refuse the list.
    Ids ids{c->GetNodeId(), b->GetNodeId()};
    ASSERT_EQ(other->SelectNodes(ids), 0);
    EXPECT_EQ(s->Concatenate(other.get()), 1);
    EXPECT_EQ(selected(*s), (Ids{b->GetNodeId(), c->GetNodeId()}));
}

TEST_F(EditSelection, DuplicateMakesASelectionOverCopiesThatFollowsTheParent)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Ids ids{b->GetNodeId(), c->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    std::unique_ptr<ifcSDEditSelection> copy(s->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(selected(*s), ids);
    const Ids copies = selected(*copy);
    ASSERT_EQ(copies.size(), 2u);
    // The copies become real children of root, 4 + 2 = 6, while the original selection keeps its
    // ids.
    EXPECT_EQ(children().size(), 6u);
    // No id of the originals may appear among the copies.
    for (unsigned short id : copies) EXPECT_EQ(ids.end(), std::find(ids.begin(), ids.end(), id));
    // it hears the parent's deletion like the original: nothing dangles
    root.reset();
    EXPECT_EQ(copy->IsSelectable(1), 0);
}

TEST_F(EditSelection, RepeatedDuplicatesStepWhileTheyStayInTheWindow)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ASSERT_EQ(s->SelectNodeId(b->GetNodeId()), 0);
    const Rect_T<int> frame = s->GetDesignIfc()->GetProperties().BoundaryWindow;
    const Coordinate_T<int> at = b->GetPosition();
    // room for one step of 100 to the right only
    const Rect_T<int> window(frame.x1 - 1, frame.y1 - 1, frame.x2 + 150, frame.y2 + 1);
    // The steps add up until the frame would leave the window, then start again in place: 100 fits
    // within the 150 to spare, 200 does not and becomes 0, and the next copy is at 100 again.
    ASSERT_EQ(s->Duplicate(3, Coordinate_T<int>(100, 0), window), 0);
    const Ids copies = selected(*s);
    ASSERT_EQ(copies.size(), 3u);
    std::vector<int> shifts;
    for (unsigned short id : copies) shifts.push_back(root->GetChildDesign(id, SD_ITERATOR_MODE_FLAT)->GetPosition().x - at.x);
    EXPECT_EQ(shifts, (std::vector<int>{100, 0, 100}));
    EXPECT_EQ(children().size(), 7u);

    // The window's x1 of 10 lies beyond its x2 of 5. Such a window is refused before anything is
    // copied, and the selection stays.
    EXPECT_EQ(s->Duplicate(1, Coordinate_T<int>(1, 1), Rect_T<int>(10, 0, 5, 10)), 1);
    EXPECT_EQ(selected(*s), copies);
    // Asking for no copies succeeds, but the selection afterwards holds just the copies made,
    // which is none.
    EXPECT_EQ(s->Duplicate(0, Coordinate_T<int>(100, 0)), 0);
    EXPECT_EQ(s->GetNumSelected(), 0u);
    EXPECT_EQ(children().size(), 7u);
}

TEST_F(EditSelection, DuplicateOffsetsStayInsideThePlane)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ASSERT_EQ(s->SelectNodeId(c->GetNodeId()), 0);
    const Coordinate_T<int> at = c->GetPosition();
    // A single step of this size would leave the range of int, so the copies stay on the
    // original's position instead of wrapping round.
    ASSERT_EQ(s->Duplicate(4, Coordinate_T<int>(INT_MAX, INT_MIN)), 0);
    for (unsigned short id : selected(*s)) EXPECT_EQ(root->GetChildDesign(id, SD_ITERATOR_MODE_FLAT)->GetPosition(), at);
    // The selection now lists the copies, so the original has to be selected afresh.
    s->DeselectAll();
    ASSERT_EQ(s->SelectNodeId(c->GetNodeId()), 0);
    // One step of 2^30 still fits an int, but two make 2^31, one more than the largest value, so
    // the offset may not go on adding up.
    ASSERT_EQ(s->Duplicate(3, Coordinate_T<int>(1 << 30, 0)), 0);
    std::vector<long long> xs;
    for (unsigned short id : selected(*s)) xs.push_back(root->GetChildDesign(id, SD_ITERATOR_MODE_FLAT)->GetPosition().x - at.x);
    EXPECT_EQ(xs.front(), 1LL << 30);
    for (long long x : xs) EXPECT_LT(std::llabs(x), 1LL << 31);
}

TEST_F(EditSelection, DeleteSelectedDeletesWhatIsThereAndSaysWhenSomethingWasNot)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Ids ids{a->GetNodeId(), b->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    EXPECT_EQ(s->DeleteSelected(), 0);
    EXPECT_EQ(children(), (std::vector<unsigned short>{c->GetNodeId(), sub->GetNodeId()}));
    EXPECT_EQ(s->GetNumSelected(), 0u);

    Ids two{c->GetNodeId(), sub->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(two), 0);
    // Detaching hands the design to the caller, who has to delete it. The selection still lists
    // its id.
    delete root->DetachChildDesign(sub->GetNodeId()); // no longer a child
    // The result reports the id that was not found, but c is deleted all the same and the list
    // ends empty.
    EXPECT_EQ(s->DeleteSelected(), 1);
    EXPECT_TRUE(children().empty());
    EXPECT_EQ(s->GetNumSelected(), 0u);
}

TEST_F(EditSelection, LayerMovesPassTheListToTheParent)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ASSERT_EQ(s->SelectNodeId(a->GetNodeId()), 0);
    // The answers use opposite senses: IsMoveLayerPossible gives 1 for yes, while MoveLayer gives
    // 0 for success. As the first child, a can move only toward the end.
    EXPECT_EQ(s->IsMoveLayerPossible(SDE_LAYER_TOWARD_BEGINNING), 0);
    EXPECT_EQ(s->IsMoveLayerPossible(SDE_LAYER_TOWARD_END), 1);
    EXPECT_EQ(s->MoveLayer(SDE_LAYER_TOWARD_END), 0);
    EXPECT_EQ(children(), (std::vector<unsigned short>{b->GetNodeId(), a->GetNodeId(), c->GetNodeId(), sub->GetNodeId()}));
    EXPECT_EQ(selected(*s), (Ids{a->GetNodeId()}));
}

// Thread length.

TEST_F(EditSelection, ThreadLengthNeedsACalculatorAndColourBlocks)
{
    // A marker that tells a refused call, which leaves the list alone, from one that runs and
    // empties it.
    std::list<int> lengths{42};
    {
        Selection s = select(SD_ITERATOR_MODE_SINGLE);
        s->GetThreadLength(lengths, 0);
        EXPECT_TRUE(said("GetThreadLength(): calculator == NULL"));
    }
    // Makes a calculator available to the selections created below. The block above ran before it
    // existed.
    colourblocktest::OwningCalculatorFactory calculators;
    Selection flat = select(SD_ITERATOR_MODE_FLAT);
    flat->GetThreadLength(lengths, 0);
    EXPECT_TRUE(said("GetThreadLength(): 0 not supported"));
    EXPECT_EQ(lengths, (std::list<int>{42}));

    Selection s = select(SD_ITERATOR_MODE_SINGLE);
    // Nothing is selected yet, so the call runs and gives an empty list rather than the old
    // contents.
    s->GetThreadLength(lengths, 0);
    EXPECT_TRUE(lengths.empty());
    Ids ids{block(c, 0), block(a, 1)};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    std::list<int> expected;
    for (SDE_IfcColourBlock* cb : {c->GetColourBlockAt(0), a->GetColourBlockAt(1)}) {
        // Each block gets a calculator of its own, so no length carries over from the block
        // before. The results follow the selection's order, c before a.
        ThreadPortionCalculatorEmb calculator;
        calculator.Init();
        int feed = 0;
        cb->GetThreadFeed(AffineTransform(), &calculator, feed, 0);
        expected.push_back(feed);
    }
    s->GetThreadLength(lengths, 0);
    EXPECT_EQ(lengths, expected);
    EXPECT_GT(lengths.front(), 0);
    // traced, the walk over the selection runs alongside
    s->GetThreadLength(lengths, 1);
    EXPECT_EQ(lengths, expected);

    root.reset();
    s->GetThreadLength(lengths, 0);
    // Without the parent the lengths cannot be worked out, but there is still one entry per
    // selected block, so the list continues to match the selection.
    EXPECT_EQ(lengths, (std::list<int>{0, 0}));
}

TEST_F(EditSelection, ThreadLengthTracesColoursAndJumpsWithoutTheLocale)
{
    colourblocktest::OwningCalculatorFactory calculators;
    // a thread with a colour on the first block; the second has none
    SDC_Thread thread;
    thread.AddThreadColour();
    thread.SetColour(0, RGB_T{200, 10, 7});
    c->GetColourBlockAt(0)->SetThread(&thread);
    // Moved well away from c, so there is a jump between the two blocks to be traced.
    b->SetPosition(Coordinate_T<int>(2500, -1250));
    Selection s = select(SD_ITERATOR_MODE_SINGLE);
    Ids ids{block(c, 0), block(b, 0)};
    ASSERT_EQ(s->SelectNodes(ids), 0);

    QorTest::TempFolder folder{"seamio_home"};
    // Set before the factory and the mount, so that the path on the mounted drive leads into the
    // temporary folder.
    VFile_MacOS_FileDevice::SetHomeFolder(folder.path().string().c_str());
    auto files = std::make_unique<VFile_MacOS_Factory>();
    ASSERT_EQ(theVFileSystem()->Mount('x', "MacOS:/x"), 0);
    OMThread writer; // not started: the test dispatches
    auto trace = std::make_unique<TraceFileImpl>(&writer);
    trace->startBehavior();
    ASSERT_EQ(trace->Open("/x/trace.log", 1), 1);
    // a locale with a decimal comma changes nothing
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the string that setlocale returns may be overwritten by the next
    // call.
    const std::string before = saved ? saved : "C";
    // Where this locale is not installed, the call changes nothing and the rest of the test runs
    // under the old one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    std::list<int> lengths;
    s->GetThreadLength(lengths, 1);
    std::setlocale(LC_NUMERIC, before.c_str());
    // The writer thread never runs, so what was queued for it has to be worked off here, before
    // the trace is closed and the file is read.
    writer.dispatchPending();
    trace->Close("");
    // Opened as binary so that the line ends are compared as they were written, carriage return
    // included.
    std::ifstream in(folder.path() / "trace.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lengths.size(), 2u);
    ASSERT_EQ(text.rfind("New colour = 200, 10, 7\r\n", 0), 0u) << text;
    // the jump in front of the second block, in millimetres
    ifcSDStitchXy jump;
    {
        std::unique_ptr<ifcSDEmbroideryIterator> it(s->CreateEmbroideryIterator(SD_ITERATOR_MODE_SINGLE));
        // Walks to the second block to fetch the very jump that the trace should have shown.
        it->FirstDesign(SD_DIRECTION_FORWARD);
        it->FirstColourBlock(SD_DIRECTION_FORWARD);
        it->NextColourBlock(SD_DIRECTION_FORWARD);
        it->GetJumpStitch(jump);
    }
    ASSERT_EQ(jump.GetCommand(), 128);
    {
        char x[32], y[32];
        // Formatted after the former locale is back. A coordinate of 2500 is expected as 2.50.
        std::snprintf(x, sizeof x, "x = %.2f\r\n", static_cast<float>(jump.GetX()) / 1000.0f);
        std::snprintf(y, sizeof y, "y = %.2f\r\n", static_cast<float>(jump.GetY()) / 1000.0f);
        EXPECT_NE(text.find(std::string(x) + y), std::string::npos) << text;
    }
    // The first comma in the whole text must be the one after the 200 of the colour line. A comma
    // inside a coordinate would already have failed the check above.
    EXPECT_EQ(text.find(','), text.find(", 10")) << text;
    // The trace goes first, then the file factory it writes through, and the home folder last.
    trace.reset();
    files.reset();
    VFile_MacOS_FileDevice::SetHomeFolder(nullptr);
}

TEST_F(EditSelection, DuplicatesEndWithWhatWasMadeWhenNodeIdsRunOut)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    ASSERT_EQ(s->SelectNodeId(c->GetNodeId()), 0);
    std::vector<unsigned short> taken;
    while (unsigned short id = SDE_UniqueIDGenerator::Take()) taken.push_back(id);
    // room for one copy of the design and its block
    for (int i = 0; i < 2; ++i) {
        // Two ids are freed, as a copy of c needs one for the design and one for its single block.
        // The second copy then finds none.
        SDE_UniqueIDGenerator::Return(taken.back());
        taken.pop_back();
    }
    // Reports failure but keeps what was made: the one finished copy stays in the tree as a fifth
    // child and is what the selection holds.
    EXPECT_EQ(s->Duplicate(3, Coordinate_T<int>(10, 0)), 1);
    EXPECT_TRUE(said("Duplicate(): no node id left for a copy"));
    EXPECT_EQ(s->GetNumSelected(), 1u);
    EXPECT_EQ(children().size(), 5u);
    const Ids copy = selected(*s);
    EXPECT_EQ(root->GetChildDesign(copy.front(), SD_ITERATOR_MODE_FLAT)->GetPosition().x, c->GetPosition().x + 10);
    // The generator is shared beyond this test, so ids that were not handed back would be missing
    // later on.
    for (unsigned short id : taken) SDE_UniqueIDGenerator::Return(id);
}

TEST_F(EditSelection, GroupWithoutANodeIdForTheGroupMovesNothing)
{
    Selection s = select(SD_ITERATOR_MODE_FLAT);
    Ids ids{a->GetNodeId(), c->GetNodeId()};
    ASSERT_EQ(s->SelectNodes(ids), 0);
    const std::vector<unsigned short> before = children();
    std::vector<unsigned short> taken;
    while (unsigned short id = SDE_UniqueIDGenerator::Take()) taken.push_back(id);
    // The group is created before any design is moved into it, so a lack of ids leaves both the
    // tree and the selection unchanged.
    EXPECT_EQ(s->Group(), 1);
    // Given back before the checks, so that the ids are free again whatever the checks find.
    for (unsigned short id : taken) SDE_UniqueIDGenerator::Return(id);
    EXPECT_TRUE(said("Group(): group composite not created"));
    EXPECT_EQ(children(), before);
    EXPECT_EQ(selected(*s), ids);
}
