/*
 * Checks how the machine settings object tells its observers about changes, and how the service
 * layer starts and stops around it. The fixture attaches one client and two internal observers
 * that write into one shared log, so a single comparison covers who is told, in what order and
 * between which begin and end marks. The log is cleared between steps, so each comparison sees
 * only the latest change. Later tests detach observers in the middle of a notification, attach
 * them while a second thread changes settings, and run the service layer without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "SeamioTestLibrary.h"

namespace {
// Records every notification as a line of text.
class Recorder : public ifcSDMachineSettingsObserver, public SDS_IfcMachineSettingsSequenceObserver {
public:
    // The log is held by reference, so recorders can share it and their lines interleave in call
    // order; it must outlive them.
    explicit Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void NotifyFreeMotionModeChanged(int v) override { add("free", v); }
    void NotifySDModifyModeChanged(int v) override { add("modify", v); }
    void NotifySideMotionBalanceOffsetChanged(int v) override { add("side", v); }
    void NotifyTwinNeedleChanged(int v) override { add("twin", v); }
    void NotifyWidthSafetyModeChanged(int v) override { add("width", v); }
    void NotifyNotificationBegin() override { log.push_back(name + " begin"); }
    void NotifyNotificationEnd() override { log.push_back(name + " end"); }
    void add(const char* what, int v) { log.push_back(name + " " + what + " " + std::to_string(v)); }
    std::vector<std::string>& log;
    std::string name;
};

class Settings : public ::testing::Test {
protected:
    SDS_MachineSettings settings;
    std::vector<std::string> log;
    // These stand after `log` because members are built in declaration order and each recorder
    // binds to it.
    Recorder client {log, "client"}, internal {log, "internal"}, sequence {log, "sequence"};
    void SetUp() override
    {
        settings.Attach(&client);
        // Recorder implements both observer interfaces, so the cast decides its role: `internal`
        // receives values without begin and end marks, `sequence` just the marks.
        settings.AttachInternal(static_cast<ifcSDMachineSettingsObserver*>(&internal));
        settings.AttachInternal(static_cast<SDS_IfcMachineSettingsSequenceObserver*>(&sequence));
    }
};
} // namespace

TEST_F(Settings, ChangesReachAllListsBracketedForSequences)
{
    // Constructing the fixture's object is enough to make it the instance behind both interfaces.
    EXPECT_EQ(ifcSDMachineSettings::Instance(), &settings);
    EXPECT_EQ(SDS_IfcMachineSettings::Instance(), &settings);
    EXPECT_TRUE(settings.SetWidthSafetyMode(1));
    // Internal observers are served inside the begin and end marks, and clients after the end
    // mark.
    EXPECT_EQ(log, (std::vector<std::string> {"sequence begin", "internal width 1", "sequence end", "client width 1"}));
    log.clear();
    // Setting the value it already has counts as success but notifies nobody, whereas the negative
    // distance below is refused with false.
    EXPECT_TRUE(settings.SetWidthSafetyMode(1));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(settings.SetTwinNeedleDistance(-1));
    EXPECT_TRUE(log.empty());
    // The permission is remembered although width safety mode masks it: the getter says false
    // until that mode goes off, then true without a second call.
    settings.SetCutNeedleMovementAllowed(1);
    EXPECT_FALSE(settings.GetCutNeedleMovementAllowed());
    settings.SetWidthSafetyMode(0);
    EXPECT_TRUE(settings.GetCutNeedleMovementAllowed());
}

TEST_F(Settings, ModifyModeSuspendsRestrictionsForTheLibrary)
{
    settings.SetTwinNeedleDistance(3000);
    log.clear();
    EXPECT_TRUE(settings.SetSDModifyMode(1));
    // Entering modify mode shows internal observers the suspended value, 0 instead of 3000, before
    // the mode itself. The client hears about the mode alone.
    EXPECT_EQ(log, (std::vector<std::string> {"sequence begin", "internal twin 0", "internal modify 1", "sequence end",
                       "client modify 1"}));
    log.clear();
    settings.SetWidthSafetyMode(1);
    // While the mode is on, a width change reaches the client but neither the internal observer
    // nor the sequence marks.
    EXPECT_EQ(log, (std::vector<std::string> {"client width 1"}));
    EXPECT_EQ(settings.GetWidthSafetyMode(), 1);
    // The plain getter returns what was set, while the SD getters return the value in force, which
    // is 0 during modify mode.
    EXPECT_EQ(settings.GetSDWidthSafetyMode(), 0);
    EXPECT_EQ(settings.GetSDTwinNeedleDistance(), 0);
    // Nested: a second enter and one leave keep it on without a word.
    log.clear();
    settings.SetSDModifyMode(1);
    settings.SetSDModifyMode(0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(settings.GetSDModifyMode());
    settings.SetSDModifyMode(0);
    // Leaving replays the suspended values to internal observers: the 3000 from before the mode
    // and the width 1 set during it. The mode change comes last.
    EXPECT_EQ(log, (std::vector<std::string> {"sequence begin", "internal twin 3000", "internal width 1",
                       "internal modify 0", "sequence end", "client modify 0"}));
    log.clear();
    // A leave without a matching enter is ignored; the unsigned count stays at 0 instead of
    // wrapping round.
    settings.SetSDModifyMode(0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(settings.getM_sdModifyCount(), 0u);
}

TEST_F(Settings, ObserversMayDetachFromInsideANotification)
{
    // The first observer detaches itself and the next one; neither is called again.
    struct Detacher : ifcSDMachineSettingsObserver {
        SDS_MachineSettings* settings = nullptr;
        ifcSDMachineSettingsObserver* other = nullptr;
        int calls = 0;
        void NotifyFreeMotionModeChanged(int) override
        {
            ++calls;
            settings->Detach(this);
            settings->Detach(other);
        }
        void NotifySDModifyModeChanged(int) override {}
        void NotifySideMotionBalanceOffsetChanged(int) override {}
        void NotifyTwinNeedleChanged(int) override {}
        void NotifyWidthSafetyModeChanged(int) override {}
    } detacher;
    Recorder later(log, "later");
    // A separate settings object is used because the fixture's client writes to the same log and
    // would fill it on each change.
    SDS_MachineSettings own;
    detacher.settings = &own;
    detacher.other = &later;
    // The detacher has to be attached first: it must run before `later` to show that an observer
    // removed during a notification is skipped in that same round.
    own.Attach(&detacher);
    own.Attach(&later);
    own.SetFreeMotionMode(1);
    // The second change shows that both removals last beyond the round in which they happened.
    own.SetFreeMotionMode(2);
    EXPECT_EQ(detacher.calls, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(Settings, ObserversAttachWhileAnotherThreadChangesSettings)
{
    std::thread changer([&] {
        // Consecutive values of i % 7 differ, so the calls are real changes and not repeats that
        // would be ignored without a notification.
        for (int i = 0; i < 2000; ++i) settings.SetSideMotionBalanceOffset(i % 7);
    });
    // The extra recorder gets its own log because the fixture's log is being written from the
    // changer thread. It is not compared with anything, as the number of notices depends on
    // timing.
    std::vector<std::string> own;
    Recorder extra(own, "extra");
    for (int i = 0; i < 2000; ++i) {
        settings.Attach(&extra);
        settings.Detach(&extra);
        (void)settings.GetSDSideMotionBalanceOffset();
    }
    changer.join();
    // Reaching this point without a crash or a deadlock is the result being tested.
    SUCCEED();
}

TEST(ServiceLayer, StartUpConfiguresTheHardwareInformation)
{
    {
        // The inner scope ends the library's life before the checks for null instances further
        // down.
        SeamioTestLibrary library;
        ifcHWInfo* info = theHWInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetProductBrand(), SL_PRODUCT_BRAND_MOLNE);
        int v = 0;
        EXPECT_EQ(info->GetNeedleRange(v), 1);
        EXPECT_EQ(v, 9000);
        info->GetFeederRange(v);
        EXPECT_EQ(v, 12000);
        info->GetSideMotionRange(v);
        EXPECT_EQ(v, 1000);
        info->GetSideMotionResolution(v);
        EXPECT_EQ(v, 55);
        unsigned short brand, model, major, minor;
        info->GetProductInformation(brand, model, major, minor);
        EXPECT_EQ(brand, 2);
        EXPECT_EQ(model, 1);
        EXPECT_EQ(major, 2);
        EXPECT_EQ(minor, 3);
        // This is a copy, so a changed brand counts only after SetConfiguration. GetProductBrand
        // then follows it at once, whereas GetProductInformation keeps the brand of its first
        // call.
        SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
        cfg.productBrand = 1;
        ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
        EXPECT_EQ(info->GetProductBrand(), SL_PRODUCT_BRAND_BC);
        info->GetProductInformation(brand, model, major, minor);
        EXPECT_EQ(brand, 2); // read once
        cfg.productBrand = 7;
        ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
        // Brand 7 is not passed through but reads back as 3.
        EXPECT_EQ(info->GetProductBrand(), 3);
        EXPECT_FALSE(SDThreadPortionCalculationSupported());
    }
    // Stopped: nothing is left behind, and a second start builds everything anew.
    EXPECT_EQ(theHWInfo(), nullptr);
    EXPECT_EQ(ifcServiceLayerLib::Instance(), nullptr);
    EXPECT_EQ(ifcSDMachineSettings::Instance(), nullptr);
    EXPECT_EQ(ifcSDStitchDataContainerFactory::Instance(), nullptr);
    SeamioTestLibrary again;
    // The brand 7 set during the first run is not carried over into the second.
    EXPECT_EQ(theHWInfo()->GetProductBrand(), SL_PRODUCT_BRAND_MOLNE);
    EXPECT_EQ(ifcSDMachineSettings::Instance(), again.machineSettings.get());
}

TEST(ServiceLayer, UnconfiguredHardwareAndTheUserCallback)
{
    HWInfo_WIN32 info;
    int v = 5;
    // Without a configuration the getter reports 0 and also overwrites the 5 with 0, so callers
    // don't keep a stale value.
    EXPECT_EQ(info.GetNeedleMaxPos(v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(info.GetProductBrand(), 0);
    struct User : ifcServiceLayerLibUser {
        std::vector<int> started;
        void Started(int s) override { started.push_back(s); }
    } user;
    ServiceLayerLib layer;
    // No user is set yet, so this result goes nowhere and is not replayed later. The two calls
    // after SetUser give Started(0) for 0 and Started(1) for 4.
    layer.VersionRetrieved(0, 4);
    layer.SetUser(&user);
    layer.VersionRetrieved(0, 0);
    layer.VersionRetrieved(0, 4);
    EXPECT_EQ(user.started, (std::vector<int> {0, 1}));
    ifcServiceLayerLib::setTheInstance(nullptr);
    // TearDown has to cope with there being no instance.
    ifcServiceLayerLib::TearDown();
    EXPECT_EQ(ifcServiceLayerLib::Instance(), nullptr);
}
