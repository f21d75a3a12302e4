/*
 * Exercises the pattern base class and its work sets through small concrete subclasses, since the
 * classes under test leave some methods to their derived kinds. The work set tests build a fabric
 * set on top of a base set and check which of the two answers a read or takes a write. The pattern
 * tests drive settings, notifications, ids and copies through one pattern object. Observers append
 * to a shared text log, so a single comparison checks both which calls came and in what order.
 * Locals are declared so that whatever a destructor still needs outlives it, or they are detached
 * first.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_Pattern.h"
#include "Seamio/PatternModel/SDS_UniqueIDGenerator.h"
#include "SeamioTestLibrary.h"

namespace {
// Clone copies this set's own groups but takes its parent from the argument. The caller owns the
// returned object.
class TestWorkSet : public SDS_PatternWorkSet {
public:
    using SDS_PatternWorkSet::SDS_PatternWorkSet;
    SDS_PatternWorkSet* Clone(SDS_PatternWorkSet* parent) override { return new TestWorkSet(this, parent); }
};

// The least pattern kind: a base work set and counted property updates.
class TestPattern : public SDS_Pattern {
public:
    TestPattern()
    {
        // The base set goes in under key 0 before it becomes the current set. The fabric sets from
        // addFabric look it up under that key to use as their parent.
        auto* base = new TestWorkSet(0u, nullptr);
        addItsSDS_PatternWorkSet(0, base);
        setItsCurrentWorkSet(base);
    }
    // Adds no work sets here: the base class copy brings them over from the source.
    explicit TestPattern(const TestPattern* source) : SDS_Pattern(source) {}
    ifcSDPatternCreate* GetPatternCreateIfc() override { return nullptr; }
    SD_STITCH_DATA GetStitchData() const override { return SD_STITCH_DATA(); }
    // A fabric work set inheriting from the base.
    TestWorkSet* addFabric(int fabric)
    {
        // The key serves as the set's id and as its place in the pattern. Fabric 2, for instance,
        // gets id 3, so fabric numbers and ids must not be mixed.
        auto* w = new TestWorkSet(static_cast<unsigned int>(SDFabricKey(fabric)), getItsSDS_PatternWorkSet(0));
        addItsSDS_PatternWorkSet(w->GetId(), w);
        return w;
    }
    // Raised by each updateProperties call, so a test can see whether a machine setting reached
    // the pattern.
    int updates = 0;

protected:
    void calculateTwinNeedleStartOffset(int) override {}
    SDS_IfcSewingIterator* createSewingIterator(unsigned int mode) override
    {
        // A null plain iterator is handed in, so a null result means that nothing was wrapped
        // around it.
        return handleIteratorPrefetchDecoration(mode, nullptr);
    }
    void updateProperties() override { ++updates; }
};

// Several recorders write into one log, which makes the order between observers visible. The
// status is written in decimal, so 0x20 appears as "32".
class Recorder : public ifcSDPatternObserver {
public:
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void NotifyDelete() override { log.push_back(name + " delete"); }
    void NotifyPropertyStatusChanged(unsigned int s) override { log.push_back(name + " " + std::to_string(s)); }
    // Held by reference, so the log must outlive the recorder.
    std::vector<std::string>& log;
    std::string name;
};

using Log = std::vector<std::string>;
} // namespace

TEST(PatternWorkSet, FabricWorkSetsInheritUntilTheyStore)
{
    TestWorkSet base(0u, nullptr);
    TestWorkSet fabric(3u, &base);
    // Starts at a value that is no id here, so reading 0 afterwards proves that the call wrote the
    // id of the set that answered.
    unsigned int holder = 99;
    EXPECT_EQ(fabric.GetUserSettings(&holder), base.GetUserSettings());
    EXPECT_EQ(holder, 0u);
    EXPECT_EQ(fabric.GetScaleSettings().widthMax, 9000u);
    EXPECT_EQ(fabric.GetStaticParameters().densityMax, 19);
    EXPECT_EQ(fabric.GetRecommendations().needleType, 1u);
    EXPECT_EQ(fabric.GetSettings().threadTension, 46);
    SD_SETTING s = base.GetUserSettings();
    s.threadTension = 20;
    fabric.SetUserSettings(s, 1); // not held here: lands in the base
    EXPECT_EQ(base.GetUserSettings().threadTension, 20);
    s.threadTension = 30;
    // With 0 as second argument the fabric stores the group itself although it held none before.
    // From here on it no longer reads through to the base.
    fabric.SetUserSettings(s, 0);
    EXPECT_EQ(base.GetUserSettings().threadTension, 20);
    fabric.GetUserSettings(&holder);
    EXPECT_EQ(holder, 3u);
    // The fabric's own 30 now hides the base's 40.
    s.threadTension = 40;
    base.SetUserSettings(s, 0);
    EXPECT_EQ(fabric.GetUserSettings().threadTension, 30);
    // Thread portions above 128 become 78.
    struct Portion {
        int in, stored;
    } portions[] = {{129, 78}, {128, 128}, {-5, -5}};
    // Only the upper bound is applied here: 129 becomes 78, 128 stays, and -5 passes through
    // unchanged.
    for (const Portion& p : portions) {
        s.threadPortion = p.in;
        base.SetSettings(s, 0);
        EXPECT_EQ(base.GetSettings().threadPortion, p.stored);
    }
}

TEST(PatternWorkSet, ClonesCopyHeldGroupsAndOwnThreads)
{
    TestWorkSet base(0u, nullptr);
    TestWorkSet fabric(2u, &base);
    SD_SETTING s = base.GetUserSettings();
    s.widthBalance = 3;
    // The fabric now holds user settings but no scale settings, so the clone must copy the first
    // and look up the second in its parent.
    fabric.SetUserSettings(s, 0);
    fabric.CreateThread();
    TestWorkSet otherBase(0u, nullptr);
    SD_SCALE_SETTINGS scale;
    // Differs from the 9000 the first base gives, so the clone's answer shows which parent it
    // reads from.
    scale.widthMax = 1234;
    otherBase.SetScaleSettings(scale, 0);
    std::unique_ptr<SDS_PatternWorkSet> clone(fabric.Clone(&otherBase));
    EXPECT_EQ(clone->GetId(), 2u);
    EXPECT_EQ(clone->GetUserSettings().widthBalance, 3);
    EXPECT_EQ(clone->GetScaleSettings().widthMax, 1234u); // follows the new parent
    ASSERT_NE(clone->GetThread(), nullptr);
    EXPECT_NE(clone->GetThread(), fabric.GetThread());
    EXPECT_EQ(base.GetThread(), nullptr);
    // A set without a thread hands out its parent's, so both return the same pointer, while a
    // clone of a set with a thread gets a separate one.
    TestWorkSet inherits(5u, &fabric);
    EXPECT_EQ(inherits.GetThread(), fabric.GetThread());

    struct Reports : ifcErrorLog {
        int reports = 0;
        int Log(const char* file, int line, const char* message) override
        {
            // The comparison adds 1 only if file, line and message all match, so other reports
            // leave the count alone.
            reports += std::string(file) == "SDS_PatternWorkSet" && line == 127 && std::string(message) == "src == NULL";
            return 0;
        }
    } log;
    // The global points at a local object, so it is set back to null before that object goes out
    // of scope.
    gErrorLog = &log;
    // The cast selects the copying constructor with a null source. The result is reported once,
    // holds nothing, and does not even keep the parent passed in.
    TestWorkSet empty(static_cast<const SDS_PatternWorkSet*>(nullptr), &base);
    gErrorLog = nullptr;
    EXPECT_EQ(log.reports, 1);
    EXPECT_FALSE(empty.holdsUserSettings());
    EXPECT_EQ(empty.getItsSDS_PatternWorkSet(), nullptr);
}

TEST(PatternBase, NotificationOrderAndBatches)
{
    Log log;
    Recorder internal(log, "internal"), sequence(log, "sequence"), ordinary(log, "ordinary"), other(log, "other");
    {
        // The inner scope ends the pattern's life before the log is read for the last time, so the
        // delete calls are in it.
        TestPattern p;
        p.AttachInternalObserver(&internal);
        p.Attach(&other, SD_PATTERN_OBSERVER_SEQUENCE);
        p.Attach(&sequence, SD_PATTERN_OBSERVER_SEQUENCE); // replaces the first
        p.Attach(&ordinary);
        // Attaching the same observer twice is not filtered out: it is told twice, and the one
        // Detach below removes just one of the two entries.
        p.Attach(&ordinary, SD_PATTERN_OBSERVER_NORMAL);
        p.notifyPropertyStatusChanged(0x20);
        EXPECT_EQ(log, (Log {"internal 32", "sequence 32", "ordinary 32", "ordinary 32"}));
        log.clear();
        p.Detach(&ordinary);
        {
            // While a silencer lives, status bits are gathered instead of sent. The inner one
            // ending sends nothing yet. When the outer one ends, 1, 4 and 1 arrive combined as a
            // single 5.
            SDS_PatternNotificationSilencer outer(&p);
            {
                SDS_PatternNotificationSilencer inner(&p);
                p.notifyPropertyStatusChanged(0x1);
                p.notifyPropertyStatusChanged(0x4);
            }
            p.notifyPropertyStatusChanged(0x1);
            EXPECT_TRUE(log.empty());
        }
        EXPECT_EQ(log, (Log {"internal 5", "sequence 5", "ordinary 5"}));
        log.clear();
        {
            // With nothing gathered, the end of the silencer sends no empty notification.
            SDS_PatternNotificationSilencer quiet(&p);
        }
        EXPECT_TRUE(log.empty());
        p.Detach(&sequence);
        EXPECT_EQ(p.getItsIfcSDPatternSequenceObserver(), nullptr);
        // The internal observer is still attached but is not part of this count.
        EXPECT_EQ(p.observerCount(), 1u);
    }
    // Deletion: internal before ordinary, the sequence observer not told.
    EXPECT_EQ(log, (Log {"internal delete", "ordinary delete"}));
}

TEST(PatternBase, ObserversThatDetachDuringANotification)
{
    TestPattern p;
    // Removes itself and another observer while the pattern is still going through its observers,
    // which must neither break the loop nor reach the removed one.
    struct Detacher : ifcSDPatternObserver {
        TestPattern* pattern = nullptr;
        ifcSDPatternObserver* victim = nullptr;
        int calls = 0;
        void NotifyDelete() override {}
        void NotifyPropertyStatusChanged(unsigned int) override
        {
            ++calls;
            pattern->Detach(this);
            pattern->Detach(victim);
        }
    } detacher;
    Log log;
    Recorder victim(log, "victim");
    detacher.pattern = &p;
    detacher.victim = &victim;
    // Attached before the victim, so it is called first and the victim is gone before its turn in
    // the very first notification.
    p.Attach(&detacher);
    p.Attach(&victim);
    p.notifyPropertyStatusChanged(1);
    p.notifyPropertyStatusChanged(2);
    EXPECT_EQ(detacher.calls, 1);
    EXPECT_TRUE(log.empty());
}

TEST(PatternBase, NodeIdsAreReturnedAndCopiesAreIndependent)
{
    unsigned short firstId;
    {
        TestPattern a;
        firstId = a.GetNodeId();
        EXPECT_NE(firstId, 0);
    }
    // The returned id waits in the pool to be handed out again before new ones.
    std::list<unsigned short> recycled = SDS_UniqueIDGenerator::Instance()->getItsUniqueId()->getM_recycle();
    // Ids come back at the end of the pool and are taken from its front. The list was copied
    // before b is built, so its front still shows the id that b receives.
    EXPECT_EQ(recycled.back(), firstId);
    TestPattern b;
    EXPECT_EQ(b.GetNodeId(), recycled.front());
    b.SetBrand(SL_PRODUCT_BRAND_BC);
    TestWorkSet* fabric = b.addFabric(2);
    // Makes a fabric current, so the copy has to find its own set with the same id instead of
    // pointing into b.
    b.setItsCurrentWorkSet(fabric);
    Log log;
    Recorder observer(log, "o");
    b.Attach(&observer);
    TestPattern copy(&b);
    EXPECT_NE(copy.GetNodeId(), b.GetNodeId());
    EXPECT_NE(copy.getM_mutex().get(), b.getM_mutex().get());
    EXPECT_EQ(copy.observerCount(), 0u);
    EXPECT_EQ(copy.GetBrand(), SL_PRODUCT_BRAND_BC);
    ASSERT_NE(copy.getItsCurrentWorkSet(), nullptr);
    EXPECT_EQ(copy.getItsCurrentWorkSet()->GetId(), 3u);
    // The copy's fabric reads through the copy's own base.
    EXPECT_EQ(copy.getItsCurrentWorkSet()->getItsSDS_PatternWorkSet(), copy.getItsSDS_PatternWorkSet(0));
    // The observer is destroyed before b, whose destructor would otherwise notify it.
    b.Detach(&observer);
}

TEST(PatternBase, SimpleAdjustmentsStepWithinTheirLimits)
{
    TestPattern p;
    SD_SETTING s = p.GetUserSettings();
    // These values sit at or near the top: balance 12, tension 97 and portion 124 refuse a step
    // up, while pressure 80 allows exactly one.
    s.widthBalance = 12;
    s.threadTension = 97;
    s.presserFootPressure = 80;
    s.threadPortion = 124;
    p.SetUserSettings(s);
    // Set to -1 so that the limits 0 and 1 are seen to be written: the lower end is not reached,
    // the upper end is.
    int low = -1, high = -1;
    EXPECT_EQ(p.WidthBalanceInc(), 0);
    p.WidthBalanceLimit(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(p.WidthBalanceDec(), 1);
    EXPECT_EQ(p.GetWidthBalance(), 11);
    EXPECT_EQ(p.ThreadTensionInc(), 0);
    EXPECT_EQ(p.PresserFootPressureInc(), 1);
    EXPECT_EQ(p.PresserFootPressureInc(), 0);
    EXPECT_EQ(p.xyz_ThreadPortionInc(), 0);
    // 2 is not an accepted operation and is refused.
    EXPECT_FALSE(p.threadPortionOperation(static_cast<SDS_PATTERN_OPERATION>(2)));
    // Density 255 between 0 and 19: up is refused, down stores 254.
    EXPECT_EQ(p.xyz_DensityInc(), 0);
    EXPECT_TRUE(p.densityOperation(SDS_PATTERN_OPERATION_DEC));
    EXPECT_EQ(p.GetUserSettings().density, 254);
    s = p.GetUserSettings();
    // Now the lower ends: tension 1 and portion 30 refuse a step down.
    s.threadTension = 1;
    s.threadPortion = 30;
    // Two flips from 5 end at 1 and not at 5, so the mirror value behaves as a flag.
    s.lengthMirrored = 5;
    p.SetUserSettings(s);
    EXPECT_EQ(p.ThreadTensionDec(), 0);
    EXPECT_EQ(p.xyz_ThreadPortionDec(), 0);
    p.LengthMirror();
    p.LengthMirror();
    EXPECT_EQ(p.GetMirrorLength(), 1);
}

TEST(PatternBase, UserChangesAreTold)
{
    TestPattern p;
    SD_SETTING s = p.GetSettings();
    s.threadTension = 60;
    p.SetSettings(s);
    SD_SETTING out;
    // The return value tells whether the user changed anything. Setting the general settings does
    // not count, and neither do the thread portion calls below, but mirroring does.
    EXPECT_FALSE(p.GetUserSettings(out));
    p.xyz_ThreadPortionInc();
    p.ThreadPortionSet(100);
    EXPECT_FALSE(p.GetUserSettings(out));
    p.WidthMirror();
    EXPECT_TRUE(p.GetUserSettings(out));
}

TEST(PatternBase, SettingsForEveryFabric)
{
    TestPattern p;
    TestWorkSet* own = p.addFabric(0);
    TestWorkSet* inherits = p.addFabric(1);
    SD_SETTING s = own->GetUserSettings();
    // Storing the unchanged settings makes this fabric a holder of its own group, unlike the other
    // one.
    own->SetUserSettings(s, 0);
    // A step on a fabric changes only that fabric.
    p.setItsCurrentWorkSet(inherits);
    // Setting a value reaches the base and the fabric that holds its own group. The inheriting
    // fabric sees 50 through the base and still stores nothing.
    EXPECT_EQ(p.ThreadTensionSet(50), 1);
    EXPECT_EQ(p.getItsSDS_PatternWorkSet(0)->GetUserSettings().threadTension, 50);
    EXPECT_EQ(own->GetUserSettings().threadTension, 50);
    EXPECT_EQ(inherits->GetUserSettings().threadTension, 50);
    EXPECT_FALSE(inherits->holdsUserSettings());
    // Out of range values are refused with 0: tension 99, and portions 27 and 129.
    EXPECT_EQ(p.ThreadTensionSet(99), 0);
    EXPECT_EQ(p.ThreadPortionSet(27), 0);
    EXPECT_EQ(p.ThreadPortionSet(129), 0);
    // The step gives the current fabric its own group, and the base keeps its 60.
    p.PresserFootPressureDec();
    EXPECT_TRUE(inherits->holdsUserSettings());
    EXPECT_EQ(p.getItsSDS_PatternWorkSet(0)->GetUserSettings().presserFootPressure, 60);
}

TEST(PatternBase, MachineSettingsAwarenessAndWidthSafety)
{
    // Declared before the pattern, so the pattern is destroyed while the machine settings still
    // exist.
    SeamioTestLibrary library;
    TestPattern p;
    library.machineSettings->SetWidthSafetyMode(1);
    EXPECT_EQ(p.updates, 0); // not aware yet
    p.SetMachineSettingsAwareness();
    EXPECT_EQ(p.updates, 1); // the width safety mode replayed
    // A second call must not register or replay again, so the count stays at 1.
    p.SetMachineSettingsAwareness();
    EXPECT_EQ(p.updates, 1);
    Log log;
    Recorder observer(log, "o");
    p.Attach(&observer);
    library.machineSettings->SetWidthSafetyMode(0);
    // 9280 is 0x2440, the status bits in decimal as the recorder writes them.
    EXPECT_EQ(log, (Log {"o 9280"}));
    // Without thread-portion support the plain iterator comes back.
    EXPECT_EQ(p.CreateSewingIterator(0x30), nullptr);
    p.Detach(&observer);
}

TEST(PatternBase, StartStopStartLeavesNoDanglingInstance)
{
    for (int round = 0; round < 3; ++round) {
        // Each round starts a fresh library and ends it after its pattern. The instance must then
        // be this round's settings object and not one left from the round before.
        SeamioTestLibrary library;
        TestPattern p;
        library.machineSettings->SetTwinNeedleDistance(round + 1);
        EXPECT_EQ(SDS_IfcMachineSettings::Instance(), library.machineSettings.get());
    }
    // Built after the last library has gone, so a pattern must be able to start and end without
    // machine settings.
    TestPattern outlivesNothing;
    SUCCEED();
}
