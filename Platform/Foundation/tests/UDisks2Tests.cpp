// The disk service client against a fake service on the test's own session bus: the
// volume found by its mount point, and unmount, mount and format waited for.
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UDisks2.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

namespace {

// Directs the client to the private session bus for one test and back afterwards. TearDown also
// runs when SetUp skips, so resetting must do no harm when nothing was switched.
class UDisks2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestSessionBus::Shared().IsRunning())
            GTEST_SKIP() << "no dbus-daemon for a private session bus";
        SetUDisksOnSessionBusForTesting(true);
    }
    void TearDown() override { SetUDisksOnSessionBusForTesting(false); }
    static constexpr const char* kStick = "/org/freedesktop/UDisks2/block_devices/sdb1";
};

TEST_F(UDisks2, FindsTheVolumeByItsMountPointAndWaitsForEachCall)
{
    // Two volumes, so a lookup has to choose: a 16 GiB root at / and a 16 MiB stick (16 << 20 =
    // 16,777,216 bytes).
    FakeUDisks2 service({{"/org/freedesktop/UDisks2/block_devices/sda1", "/dev/sda1", "ROOT", "ext4", 1ull << 34, "/"},
                         {kStick, "/dev/sdb1", "SKEIN", "vfat", 16ull << 20, "/media/me/SKEIN"}});
    ASSERT_TRUE(service.IsServing());
    // The trailing slash is not in the service's mount point, so the lookup has to ignore it.
    const auto v = UDisksVolumeMountedAt("/media/me/SKEIN/");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->objectPath, kStick);
    EXPECT_EQ(v->device, "/dev/sdb1");
    EXPECT_EQ(v->label, "SKEIN");
    EXPECT_EQ(v->idType, "vfat");
    EXPECT_EQ(v->size, 16ull << 20);
    // The root volume contains this path, yet nothing is found: the match is on the mount point
    // itself, not on the volume holding the path.
    EXPECT_FALSE(UDisksVolumeMountedAt("/media/me/OTHER"));

    std::string error;
    EXPECT_FALSE(UDisksFormat(kStick, "vfat", "SKEIN", &error)); // still mounted
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(UDisksUnmount(kStick));
    EXPECT_FALSE(UDisksVolumeMountedAt("/media/me/SKEIN"));
    // Already unmounted by the call above, so the service refuses.
    EXPECT_FALSE(UDisksUnmount(kStick, &error));
    EXPECT_TRUE(UDisksFormat(kStick, "vfat", "SKEIN"));
    EXPECT_EQ(UDisksMount(kStick), "/media/me/SKEIN");
    // Refused calls are recorded too: the first Format and the second Unmount failed but appear
    // here. The lookups leave no entry.
    EXPECT_EQ(service.Calls(), (std::vector<std::string>{"Format " + std::string(kStick) + " vfat label=SKEIN",
                                                         "Unmount " + std::string(kStick), "Unmount " + std::string(kStick),
                                                         "Format " + std::string(kStick) + " vfat label=SKEIN",
                                                         "Mount " + std::string(kStick)}));
}

TEST_F(UDisks2, WithoutTheServiceNothingIsFound)
{
    // No fake service is made here, so the bus runs but nobody answers for the disks; mounting has
    // to fail with a message.
    std::string error;
    EXPECT_FALSE(UDisksVolumeMountedAt("/media/me/SKEIN"));
    EXPECT_FALSE(UDisksMount(kStick, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
