// The session token file, its renewal and the device identity.
#include "Skeinhub/SessionStore.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Skeinhub/IdentityService.h"
#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

using namespace QorSoftware::Skeinhub;
namespace Fnd = QorPlatform::Foundation;

TEST(SessionStore, TokensRoundTripInAPrivateFileAndSignOutRemovesIt)
{
    QorTest::ScopedConfigFolder config;
    EXPECT_EQ(RetrieveSessionToken(), "");
    EXPECT_EQ(RenewSessionToken(), 0);
    for (const std::string& token : {std::string("a"), std::string("ab"), std::string("abc"), std::string(4000, 'x') + "\n\t\x01"}) {
        ASSERT_TRUE(StoreSessionToken(token));
        EXPECT_EQ(RetrieveSessionToken(), token);
        struct stat info {};
        ASSERT_EQ(::stat(SessionTokenPath().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    ASSERT_TRUE(StoreSessionToken(""));
    EXPECT_EQ(RetrieveSessionToken(), "");
    EXPECT_FALSE(std::filesystem::exists(SessionTokenPath()));
    // Nothing of the token goes into the preferences.
    EXPECT_TRUE(Fnd::UserDefaults(kSkeinhubDefaultsDomain).ObjectForKey("sessionToken").IsNil());
    // A file far too large for a token reads as none.
    std::filesystem::resize_file((StoreSessionToken("t"), SessionTokenPath()), 1u << 20);
    EXPECT_EQ(RetrieveSessionToken(), "");
}

TEST(SessionStore, ARefusedTokenIsClearedOnlyWhileItIsStillStored)
{
    QorTest::ScopedConfigFolder config;
    ASSERT_TRUE(StoreSessionToken("old"));
    ASSERT_TRUE(StoreSessionToken("fresh")); // another program signed in meanwhile
    EXPECT_FALSE(ClearSessionTokenIfStill("old"));
    EXPECT_EQ(RetrieveSessionToken(), "fresh");
    EXPECT_TRUE(ClearSessionTokenIfStill("fresh"));
    EXPECT_EQ(RetrieveSessionToken(), "");
    EXPECT_FALSE(ClearSessionTokenIfStill(""));
}

TEST(SessionStore, DeviceIdIsMadeOnceAndTheNameComesFromThePreferencesFirst)
{
    QorTest::ScopedConfigFolder config;
    int made = 0;
    const auto maker = [&made] {
        ++made;
        return GenerateRandomDeviceID();
    };
    const std::string id = RetrieveStoreDeviceID(maker);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_EQ(RetrieveStoreDeviceID(maker), id);
    EXPECT_EQ(made, 1);
    StoreDeviceID(std::string());
    EXPECT_FALSE(RetrieveDeviceID());
    EXPECT_NE(RetrieveStoreDeviceID(maker), id);
    EXPECT_EQ(made, 2);
    StoreDeviceID(std::nullopt);
    EXPECT_TRUE(Fnd::UserDefaults(kSkeinhubDefaultsDomain).ObjectForKey("deviceID").IsNil());

    const auto system = GetDeviceName();
    EXPECT_TRUE(system && !system->empty());
    Fnd::UserDefaults configure(kConfigureDefaultsDomain);
    configure.SetValue("QorComputerName", std::string("Sewing room"));
    ASSERT_TRUE(configure.Synchronize());
    EXPECT_EQ(GetDeviceName(), std::optional<std::string>("Sewing room"));
    configure.SetValue("QorComputerName", std::string());
    ASSERT_TRUE(configure.Synchronize());
    EXPECT_EQ(GetDeviceName(), system);
}

using Renewal = QorTest::IdentityServer;

TEST_F(Renewal, RenewsTheStoredTokenAndKeepsARefusedOne)
{
    EXPECT_EQ(RenewSessionToken(), 0);
    EXPECT_TRUE(server->Requests().empty());
    ASSERT_TRUE(StoreSessionToken("TOKEN-OLD"));
    server->SetRoutes(R"({"GET /Api/Account/RenewToken": {"status": 401, "body": ""}})");
    EXPECT_EQ(RenewSessionToken(), 1);
    EXPECT_EQ(RetrieveSessionToken(), "TOKEN-OLD");
    server->SetRoutes(R"({"GET /Api/Account/RenewToken": {"status": 200, "body": "{\"session_token\": \"TOKEN-NEW\"}"}})");
    EXPECT_EQ(RenewSessionToken(), 2);
    EXPECT_EQ(RetrieveSessionToken(), "TOKEN-NEW");
    EXPECT_NE(server->Requests().back().find(R"(["Authorization", "Bearer TOKEN-OLD"])"), std::string::npos);
    EXPECT_EQ(allLines().find("TOKEN-"), std::string::npos) << allLines();
}
