// Observers of a design: order and scope, changes climbing to the ancestors,
// notifications held back in bulk changes, and deletion.
#include <gtest/gtest.h>

#include <memory>

#include "DesignTestSupport.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"

using namespace designtest;

namespace {
// Builds the chain child, parent, root. The root has no observer on purpose: whether a change
// climbed that far is read from its dirty state instead.
class DesignObservers : public ::testing::Test {
protected:
    void SetUp() override
    {
        child.SetParent(&parent);
        parent.SetParent(&root);
        // clean, with a valid static window
        auto settle = [](auto& d) {
            // GetProperties leaves the properties clean, then the valid flag and the window state
            // are set by hand. After this stale() is false for all three designs, so a later true
            // must come from a notification.
            d.GetProperties();
            d.getItsSDE_DesignProperties()->SetFlags(kStaticWindowValid);
            d.setStaticWindowState(false, false);
        };
        settle(child);
        settle(parent);
        settle(root);
        child.AttachInternalObserver(&childInternal);
        child.Attach(&childPublic);
        parent.AttachInternalObserver(&parentInternal);
        parent.Attach(&parentPublic);
    }
    void TearDown() override
    {
        // The observers are declared after the designs and so are destroyed before them. A design
        // still tells attached observers when it is deleted, hence the detaching here.
        child.DetachInternalObserver(&childInternal);
        child.Detach(&childPublic);
        parent.DetachInternalObserver(&parentInternal);
        parent.Detach(&parentPublic);
    }
    // True only when all three marks are there: properties dirty, static window dirty and the
    // valid flag cleared. A false result does not say which one is absent, so tests that care
    // about one mark ask for it directly.
    template <class D>
    static bool stale(D& d)
    {
        unsigned int flags = 0;
        d.getItsSDE_DesignProperties()->GetFlags(flags);
        return d.ArePropertiesDirty() && d.IsStaticWindowDirty() && (flags & kStaticWindowValid) == 0;
    }

    // Declared before the observers because their initializers take it.
    Log log;
    // the parent links alone, as a composite sets them for its children
    TestComposite root, parent;
    LeafDesign child;
    InternalObserver childInternal{log, "child internal"}, parentInternal{log, "parent internal"};
    PublicObserver childPublic{log, "child public"}, parentPublic{log, "parent public"};
};
} // namespace

TEST_F(DesignObservers, ChangeOfAChildReachesItsObserversThenThoseOfEachAncestor)
{
    // The flags climb unchanged, but the id does not: each ancestor reports the change under its
    // own node id, not under that of the child where it began.
    child.notifyPropertyStatusChanged(kPositionChanged, child.GetNodeId(), kNotifyAll);
    const Log expected = {{"child internal", "changed", kPositionChanged, child.GetNodeId()},
                          {"child public", "changed", kPositionChanged, child.GetNodeId()},
                          {"parent internal", "changed", kPositionChanged, parent.GetNodeId()},
                          {"parent public", "changed", kPositionChanged, parent.GetNodeId()}};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(stale(parent));
    EXPECT_TRUE(stale(root));
    EXPECT_FALSE(child.ArePropertiesDirty()); // its own change is the kind's to mark
}

TEST_F(DesignObservers, ScopeChoosesTheObserverKindAndTheParentIsAlwaysTold)
{
    struct Case {
        SDE_NOTIFICATION_SCOPE scope;
        Log expected;
    };
    const unsigned short c = child.GetNodeId();
    const unsigned short p = parent.GetNodeId();
    // The value 8 is passed through as it is. Scope filters the same kind of observer at the child
    // and at the parent.
    const Case cases[] = {
        {kNotifyInternal, {{"child internal", "changed", 8, c}, {"parent internal", "changed", 8, p}}},
        {kNotifyPublic, {{"child public", "changed", 8, c}, {"parent public", "changed", 8, p}}},
        {kNotifyAll,
         {{"child internal", "changed", 8, c}, {"child public", "changed", 8, c}, {"parent internal", "changed", 8, p},
          {"parent public", "changed", 8, p}}},
    };
    for (Case const& k : cases) {
        log.clear();
        // Only the root is cleaned between rounds. The parent stays dirty from the first round on,
        // so the later rounds also show that an already dirty ancestor still passes the change up.
        root.setPropertiesDirty(false);
        child.notifyPropertyStatusChanged(8, c, k.scope);
        EXPECT_EQ(log, k.expected) << k.scope.Mask;
        EXPECT_TRUE(root.ArePropertiesDirty()) << k.scope.Mask;
    }
}

TEST_F(DesignObservers, ObserversOfOneKindHearInAttachOrderAndOnceEachEntry)
{
    InternalObserver second{log, "second internal"};
    child.AttachInternalObserver(&second);
    // Attaching does not check for duplicates: the same observer gets a second entry and hears
    // each change twice.
    child.Attach(&childPublic); // twice
    // A colour change goes to the public observers only, so neither internal observer of the child
    // appears in the log.
    child.ColourBlockColourChange();
    const unsigned short c = child.GetNodeId();
    EXPECT_EQ(log, (Log{{"child public", "changed", kColourBlockColourChanged, c},
                        {"child public", "changed", kColourBlockColourChanged, c},
                        {"parent public", "changed", kColourBlockColourChanged, parent.GetNodeId()}}));

    log.clear();
    // Detaching removes one entry, not both, so the observer attached twice is still attached once
    // afterwards.
    child.Detach(&childPublic);
    PublicObserver never{log, "never"};
    child.Detach(&never); // not attached: nothing
    child.notifyPropertyStatusChanged(1, c, kNotifyAll);
    // The child's own three entries come before those of the parent. Had the detach removed both
    // entries, the third would be the parent's internal observer.
    Log own(log.begin(), log.begin() + 3);
    EXPECT_EQ(own, (Log{{"child internal", "changed", 1, c}, {"second internal", "changed", 1, c}, {"child public", "changed", 1, c}}));
    // This observer is a local of the test and is gone before TearDown runs, so it has to be
    // detached here.
    child.DetachInternalObserver(&second);
}

TEST_F(DesignObservers, ColourChangeLeavesPropertiesAndStaticWindowAlone)
{
    child.ColourBlockColourChange();
    EXPECT_FALSE(child.IsStaticWindowDirty());
    EXPECT_FALSE(child.ArePropertiesDirty());
}

TEST_F(DesignObservers, NestedSilencersSendOneNotificationWhenTheOuterEnds)
{
    {
        SDE_DesignNotificationSilencer outer(&child);
        child.notifyPropertyStatusChanged(kAngleChanged, child.GetNodeId(), kNotifyPublic);
        {
            SDE_DesignNotificationSilencer inner(&child);
            child.notifyPropertyStatusChanged(kPositionChanged, child.GetNodeId(), kNotifyPublic);
            child.notifyPropertyStatusChanged(kScaleChanged, child.GetNodeId(), kNotifyPublic);
        }
        // The inner silencer has ended by now, but its end sends nothing while the outer one still
        // holds.
        EXPECT_TRUE(log.empty());
        // Held changes do not reach the ancestors either; the parent turns dirty only at the
        // release.
        EXPECT_FALSE(parent.ArePropertiesDirty());
    }
    // the inner hold-back dropped what came before it
    const unsigned int sent = kPositionChanged | kScaleChanged;
    // The held flags are joined into one value, here position and scale without the angle. The
    // release goes to both kinds of observer, although each held change asked for the public ones
    // alone.
    EXPECT_EQ(log, (Log{{"child internal", "changed", sent, child.GetNodeId()},
                        {"child public", "changed", sent, child.GetNodeId()},
                        {"parent internal", "changed", sent, parent.GetNodeId()},
                        {"parent public", "changed", sent, parent.GetNodeId()}}));
}

TEST_F(DesignObservers, ReleaseWithNothingHeldStillTellsEveryoneAndWidensWhenDirty)
{
    { SDE_DesignNotificationSilencer quiet(&child); }
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], (Event{"child internal", "changed", 0, child.GetNodeId()}));
    // Even a release with flags 0 makes the ancestors stale.
    EXPECT_TRUE(stale(parent));

    log.clear();
    // With dirty properties the release adds kEverythingChanged to what was held. In the first
    // block they were clean, so the flags stayed 0.
    child.setPropertiesDirty(true);
    {
        SDE_DesignNotificationSilencer bulk(&child);
        child.notifyPropertyStatusChanged(kChildDesignsAdded, child.GetNodeId(), kNotifyPublic);
    }
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], (Event{"child public", "changed", kEverythingChanged | kChildDesignsAdded, child.GetNodeId()}));

    log.clear();
    { SDE_DesignNotificationSilencer none(nullptr); }
    EXPECT_TRUE(log.empty());
    // The value 7 sends nothing, just as the silencer above accepts a null design.
    SDE_DesignNotificationHandling_T other{7};
    child.handlePropertyChangeNotifications(other);
    EXPECT_TRUE(log.empty());
}

TEST_F(DesignObservers, DestroyedDesignTellsInternalObserversFirstOnceEach)
{
    auto design = std::make_unique<LeafDesign>();
    InternalObserver internal{log, "internal"};
    PublicObserver external{log, "public"};
    // The public observer is attached first, and still the internal one hears first: the order
    // goes by kind, and attach order counts only within a kind.
    design->Attach(&external);
    design->AttachInternalObserver(&internal);
    // Deletes the design with both observers attached and alive, which is what lets them hear of
    // it.
    design.reset();
    EXPECT_EQ(log, (Log{{"internal", "delete"}, {"public", "delete"}}));
}
