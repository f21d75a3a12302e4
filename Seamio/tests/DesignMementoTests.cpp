// Undo snapshots of a design's placement: taken, given back, refused when they
// belong to another design or kind, and composite snapshots over their children.
#include <gtest/gtest.h>

#include <memory>

#include "DesignTestSupport.h"
#include "Seamio/DesignElements/SDE_CompositeDesignMemento.h"

using namespace designtest;

namespace {
// Only some fields are given values that differ from a reset design, such as ScaleX 1.5 and
// LengthMirrored 1, so a snapshot that drops one of them fails the comparison. ScaleY, ResizeScale
// and WidthMirrored keep the defaults of the struct.
SD_DESIGN_SETTING placed(int x, int y, int angle)
{
    SD_DESIGN_SETTING s;
    s.Position = Coordinate_T<int>(x, y);
    s.Angle = angle;
    s.ScaleX = 1.5f;
    s.LengthMirrored = 1;
    s.Reserved = 4;
    return s;
}

AffineTransform turned(int degrees)
{
    AffineTransform t;
    t.Rotate(degrees);
    return t;
}

// Compares the six coefficients exactly, without a tolerance. That works because a snapshot has to
// hand back the stored numbers, and two calls of turned() with the same angle compute equal ones.
bool same(AffineTransform const& a, AffineTransform const& b)
{
    float x[6], y[6];
    a.GetTransform(x[0], x[1], x[2], x[3], x[4], x[5]);
    b.GetTransform(y[0], y[1], y[2], y[3], y[4], y[5]);
    return std::equal(x, x + 6, y);
}

// Compares field by field, so a field added to SD_DESIGN_SETTING has to be added here too, or its
// loss in a snapshot goes unnoticed.
bool sameSetting(SD_DESIGN_SETTING const& a, SD_DESIGN_SETTING const& b)
{
    return a.Position == b.Position && a.ScaleX == b.ScaleX && a.ScaleY == b.ScaleY && a.ResizeScale == b.ResizeScale &&
           a.Angle == b.Angle && a.LengthMirrored == b.LengthMirrored && a.WidthMirrored == b.WidthMirrored &&
           a.Reserved == b.Reserved;
}
} // namespace

TEST(DesignMemento, StateComesBackAsItWasGiven)
{
    SDE_NormalDesignMemento memento(12);
    memento.setState(placed(3, 4, 45), turned(45));
    SD_DESIGN_SETTING s;
    AffineTransform t;
    EXPECT_TRUE(memento.getState(s, t));
    EXPECT_TRUE(sameSetting(s, placed(3, 4, 45)));
    EXPECT_TRUE(same(t, turned(45)));
    EXPECT_EQ(memento.getDesignNodeId(), 12);
}

TEST(DesignMemento, EachKindAnswersOnlyItsOwnCast)
{
    SDE_NormalDesignMemento normal(1);
    SDE_PatternDesignMemento pattern(1);
    SDE_CompositeDesignMemento composite(1);
    // Each of the three casts is tried on each object, and exactly the one matching the object's
    // own kind may give a non-null pointer.
    ifcSDDesignMemento* const all[] = {&normal, &pattern, &composite};
    for (ifcSDDesignMemento* m : all) {
        EXPECT_EQ(m->getNormalDesignMementoIfc() != nullptr, m == &normal);
        EXPECT_EQ(m->getPatternDesignMementoIfc() != nullptr, m == &pattern);
        EXPECT_EQ(m->getCompositeDesignMementoIfc() != nullptr, m == &composite);
    }
    // The expected side is converted to the interface type first, because a base class subobject
    // may lie at another address than the whole object.
    EXPECT_EQ(normal.getNormalDesignMementoIfc(), static_cast<ifcSDNormalDesignMemento*>(&normal));
}

TEST(DesignMemento, DesignMovedAfterASnapshotReturnsToItAndItsObserversHear)
{
    PatternLeaf design;
    design.SetSetUp(placed(10, 20, 30), turned(30));
    design.GetProperties();
    design.setStaticWindowState(false, false);
    // CreateMemento hands over ownership, so the snapshot is deleted at the end of the test and
    // not by the design.
    std::unique_ptr<ifcSDDesignMemento> memento(design.CreateMemento());
    ASSERT_NE(memento, nullptr);
    EXPECT_EQ(memento->getDesignNodeId(), design.GetNodeId());

    // Moves the design away before the observers are attached, so the log holds nothing but what
    // the restore itself sends.
    design.SetSetUp(placed(-1, -2, 90), turned(90));
    Log log;
    PublicObserver observer{log, "public"};
    InternalObserver internal{log, "internal"};
    design.Attach(&observer);
    design.AttachInternalObserver(&internal);
    EXPECT_TRUE(design.SetMemento(memento.get()));
    EXPECT_TRUE(sameSetting(design.GetSettings(), placed(10, 20, 30)));
    EXPECT_TRUE(same(design.setUpTransform(), turned(30)));
    // The internal observer is attached as well, yet the log has one entry: a restore is announced
    // to the public observers alone, with kEverythingChanged.
    EXPECT_EQ(log, (Log{{"public", "changed", kEverythingChanged, design.GetNodeId()}}));
    EXPECT_TRUE(design.ArePropertiesDirty());
    EXPECT_TRUE(design.IsStaticWindowDirty());
    // the window of the old set-up is recomputed, not moved
    EXPECT_TRUE(design.recalculateStaticWindow());
    // and may be given again
    design.SetSetUp(placed(0, 0, 0), AffineTransform());
    // Restoring only reads the snapshot, so the same one works a second time after another move.
    EXPECT_TRUE(design.SetMemento(memento.get()));
    EXPECT_EQ(design.GetPosition(), Coordinate_T<int>(10, 20));
    // Both observers are destroyed before the design, which was declared first. A design tells
    // attached observers of its deletion, so they have to leave before that.
    design.Detach(&observer);
    design.DetachInternalObserver(&internal);
}

TEST(DesignMemento, SnapshotOfAnotherDesignOrKindOrNoneChangesNothing)
{
    LeafDesign normal;
    PatternLeaf pattern, otherPattern;
    normal.SetSetUp(placed(5, 5, 5), AffineTransform());
    pattern.SetSetUp(placed(5, 5, 5), AffineTransform());
    std::unique_ptr<ifcSDDesignMemento> ofOther(otherPattern.CreateMemento());
    std::unique_ptr<ifcSDDesignMemento> ofNormal(normal.CreateMemento());
    // a normal snapshot under the pattern design's own id
    SDE_NormalDesignMemento wrongKind(pattern.GetNodeId());
    // The id matches the pattern design here, so the refusal can come only from the check of the
    // kind.
    wrongKind.setState(placed(9, 9, 9), AffineTransform());

    // Leaves the properties clean after the set-ups above. Without this the dirty check in the
    // loop could not tell whether a refused snapshot had touched the design.
    pattern.GetProperties();
    // In order: right kind with a foreign id, wrong kind with a foreign id, wrong kind with the
    // right id, and no snapshot at all.
    ifcSDDesignMemento const* const refused[] = {ofOther.get(), ofNormal.get(), &wrongKind, nullptr};
    for (ifcSDDesignMemento const* m : refused) {
        EXPECT_FALSE(pattern.SetMemento(m));
        EXPECT_EQ(pattern.GetPosition(), Coordinate_T<int>(5, 5));
        EXPECT_FALSE(pattern.ArePropertiesDirty());
    }
}

TEST(DesignMemento, CompositeSnapshotListsItsChildrenWithoutOwningThem)
{
    LeafDesign a, b, c;
    auto* composite = new SDE_CompositeDesignMemento(77);
    ifcSDDesignMemento* children[] = {a.CreateMemento(), b.CreateMemento(), c.CreateMemento()};
    for (ifcSDDesignMemento* m : children) composite->addChildMemento(m);
    for (unsigned int i = 0; i < 3; ++i) EXPECT_EQ(composite->getMementoAt(i), children[i]);
    // An index past the last child gives null.
    EXPECT_EQ(composite->getMementoAt(3), nullptr);
    // Removal only unlinks the child and closes the gap: the third snapshot moves from index 2 to
    // index 1. The removed one stays alive and is added again below.
    composite->removeItsIfcSDDesignMemento(children[1]);
    EXPECT_EQ(composite->getMementoAt(1), children[2]);
    composite->addChildMemento(children[1]);

    delete composite;
    // the children live on and still restore their designs
    a.SetSetUp(placed(1, 1, 1), AffineTransform());
    EXPECT_TRUE(a.SetMemento(children[0]));
    // The snapshot was taken while the design was still at (0, 0), before the move to (1, 1).
    EXPECT_EQ(a.GetPosition(), Coordinate_T<int>(0, 0));
    for (ifcSDDesignMemento* m : children) delete m;
}

TEST(DesignMemento, TreeOfSnapshotsIsDeletedWhole)
{
    LeafDesign a, b;
    auto* root = new SDE_CompositeDesignMemento(1);
    auto* inner = new SDE_CompositeDesignMemento(2);
    inner->addChildMemento(a.CreateMemento());
    root->addChildMemento(inner);
    root->addChildMemento(b.CreateMemento());
    // Unlike a plain delete of a composite snapshot, this also deletes the children at every
    // depth: inner, the snapshot of a inside it, and that of b. No pointer into the tree may be
    // used afterwards.
    SDE_CompositeDesignMemento::DeleteTree(root); // ASan tells of a leak or double delete
    SDE_CompositeDesignMemento::DeleteTree(nullptr);
}
