// The session token file, its renewal and the device identity.
#include "Skeinhub/SessionStore.h"

#include "Platform/Foundation/SecretStore.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Skeinhub/IdentityService.h"
#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <thread>

using namespace QorSoftware::Skeinhub;
namespace Fnd = QorPlatform::Foundation;


// A token is stored, read back and removed again, and with no token stored both reading and
// renewing have a quiet answer: an empty string and 0.
TEST(SessionStore, TokensRoundTripInAPrivateFileAndSignOutRemovesIt)
{
    QorTest::ScopedConfigFolder config;
    EXPECT_EQ(RetrieveSessionToken(), "");
    EXPECT_EQ(RenewSessionToken(), 0);
    // Tokens of 1, 2, 3 and 4003 bytes, the last with a newline, a tab and a control byte, must
    // come back byte for byte. Each one replaces the token before it.
    for (const std::string& token : {std::string("a"), std::string("ab"), std::string("abc"), std::string(4000, 'x') + "\n\t\x01"}) {
        ASSERT_TRUE(StoreSessionToken(token));
        EXPECT_EQ(RetrieveSessionToken(), token);
        struct stat info {};
        ASSERT_EQ(::stat(SessionTokenPath().c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions. 0600 lets only the owner
        // read and write.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // Storing an empty token is how signing out works: it succeeds and deletes the file instead of
    // leaving an empty one.
    ASSERT_TRUE(StoreSessionToken(""));
    EXPECT_EQ(RetrieveSessionToken(), "");
    EXPECT_FALSE(std::filesystem::exists(SessionTokenPath()));
    // Nothing of the token goes into the preferences.
    EXPECT_TRUE(Fnd::UserDefaults(kSkeinhubDefaultsDomain).ObjectForKey("sessionToken").IsNil());
    // A file far too large for a token reads as none.
    std::filesystem::resize_file((StoreSessionToken("t"), SessionTokenPath()), 1u << 20);
    // The comma expression stored "t" first, so that there was a file to grow to 1048576 bytes.
    // Reading it must give an empty string and not the padded content.
    EXPECT_EQ(RetrieveSessionToken(), "");
}

// The caller names the token that was refused, and only that one may be cleared. Otherwise a late
// refusal of "old" would sign out the session that "fresh" has just begun.
TEST(SessionStore, ARefusedTokenIsClearedOnlyWhileItIsStillStored)
{
    QorTest::ScopedConfigFolder config;
    ASSERT_TRUE(StoreSessionToken("old"));
    ASSERT_TRUE(StoreSessionToken("fresh")); // another program signed in meanwhile
    EXPECT_FALSE(ClearSessionTokenIfStill("old"));
    EXPECT_EQ(RetrieveSessionToken(), "fresh");
    EXPECT_TRUE(ClearSessionTokenIfStill("fresh"));
    EXPECT_EQ(RetrieveSessionToken(), "");
    // The store is empty by now, but an empty argument must not count as a match.
    EXPECT_FALSE(ClearSessionTokenIfStill(""));
}

// Follows one device id through making, reuse and removal, then the order in which the device name
// is looked up.
TEST(SessionStore, DeviceIdIsMadeOnceAndTheNameComesFromThePreferencesFirst)
{
    QorTest::ScopedConfigFolder config;
    int made = 0;
    // Counts its own calls, so the test can tell an id that was made from one that was read back.
    const auto maker = [&made] {
        ++made;
        return GenerateRandomDeviceID();
    };
    const std::string id = RetrieveStoreDeviceID(maker);
    // The shape is 36 characters of lower-case hex digits and hyphens, with the first hyphen after
    // eight digits.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
    // The stored id comes back and the maker is not called again, so made stays at 1.
    EXPECT_EQ(RetrieveStoreDeviceID(maker), id);
    EXPECT_EQ(made, 1);
    // An empty id counts as none: reading gives no value, and the next request makes a different
    // id.
    StoreDeviceID(std::string());
    EXPECT_FALSE(RetrieveDeviceID());
    EXPECT_NE(RetrieveStoreDeviceID(maker), id);
    EXPECT_EQ(made, 2);
    // Storing no value takes the key out of the preferences altogether.
    StoreDeviceID(std::nullopt);
    EXPECT_TRUE(Fnd::UserDefaults(kSkeinhubDefaultsDomain).ObjectForKey("deviceID").IsNil());

    // No name is in the preferences yet, so this is the fallback name. It is kept for the
    // comparison at the end.
    const auto system = GetDeviceName();
    EXPECT_TRUE(system && !system->empty());
    Fnd::UserDefaults configure(kConfigureDefaultsDomain);
    configure.SetValue("QorComputerName", std::string("Sewing room"));
    ASSERT_TRUE(configure.Synchronize());
    EXPECT_EQ(GetDeviceName(), std::optional<std::string>("Sewing room"));
    // An empty name in the preferences counts as not set, so the fallback name must return.
    configure.SetValue("QorComputerName", std::string());
    ASSERT_TRUE(configure.Synchronize());
    EXPECT_EQ(GetDeviceName(), system);
}

using Renewal = QorTest::IdentityServer;

// The result tells three cases apart: 0 without a token and without a request, 1 when the renewal
// is refused, and 2 when a new token was stored. A refusal keeps the old token, so failing to
// renew does not sign the user out.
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
    // The renewal identifies itself with the old token, although the store already holds the new
    // one by the time of this check.
    EXPECT_NE(server->Requests().back().find(R"(["Authorization", "Bearer TOKEN-OLD"])"), std::string::npos);
    EXPECT_EQ(allLines().find("TOKEN-"), std::string::npos) << allLines();
}

namespace {
// Puts the variables back as they were.
class EnvironmentGuard {
public:
    // The loop reads m_names because names has been moved from.
    explicit EnvironmentGuard(std::vector<std::string> names) : m_names(std::move(names))
    {
        for (const auto& n : m_names) {
            // getenv returns a pointer into the environment that a later setenv may invalidate, so
            // the value is copied at once. A variable that is not set is kept as no value, apart
            // from one that is set but empty.
            const char* v = std::getenv(n.c_str());
            m_values.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Variables that were absent are unset again, since setting them to an empty string would not
    // be the same state.
    ~EnvironmentGuard()
    {
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (m_values[i])
                setenv(m_names[i].c_str(), m_values[i]->c_str(), 1);
            else
                unsetenv(m_names[i].c_str());
        }
    }

private:
    std::vector<std::string> m_names;
    // Runs parallel to m_names: the value at an index belongs to the name at the same index.
    std::vector<std::optional<std::string>> m_values;
};
} // namespace

// The token in a throw-away keyring on the test bus: read back by secret-tool, no file
// written, and the refused-token rule kept.
TEST(SessionKeyring, TokenGoesToTheSecretStoreWhenOneAnswers)
{
    if (!QorTest::HaveTool("gnome-keyring-daemon") || !QorTest::HaveTool("secret-tool"))
        GTEST_SKIP() << "gnome-keyring or secret-tool is not installed";
    // Temporary home and data folders before the bus starts, so that nothing the bus
    // or the daemon makes lands in the user's own.
    QorTest::ScopedConfigFolder config;
    QorTest::TempFolder home, data, runtime;
    ::chmod(runtime.path().c_str(), 0700);
    // Made before the first setenv, or it would save the temporary values. It is declared after
    // the folders and therefore destroyed before them, so the variables no longer point at them
    // when the folders go.
    const EnvironmentGuard guard({"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"});
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    auto& bus = Fnd::TestSessionBus::Shared();
    if (!bus.IsRunning())
        GTEST_SKIP() << "no test session bus";
    // The password comes through the pipe and the daemon runs in the background. Its output is
    // discarded, so the process number from echo is all that is captured. That number belongs to
    // timeout, which passes SIGTERM on to the daemon and ends it after 60 seconds at the latest.
    const auto started = QorTest::RunCommand("printf 'throw-away' | timeout 60 gnome-keyring-daemon --replace --unlock "
                                             "--components=secrets --foreground >/dev/null 2>&1 & echo $!");
    // Stays 0 when the command fails or prints no number. The checks for pid > 0 below depend on
    // this.
    const int pid = started.ok() ? std::atoi(started.output.c_str()) : 0;
    // Ours must own the service's name before anything asks for it (or the bus would
    // start one of its own).
    bool up = false;
    // Asks up to 100 times with 50 milliseconds between, so it waits about five seconds plus the
    // time of the commands. It is skipped when there is no process.
    for (int i = 0; i < 100 && pid > 0 && !up; ++i) {
        up = QorTest::RunCommand("timeout 5 busctl --user --address=\"$DBUS_SESSION_BUS_ADDRESS\" status "
                                 "org.freedesktop.secrets >/dev/null 2>&1")
                 .ok();
        if (!up)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Owning the name does not yet mean that the keyring is unlocked, so a trial secret is stored
    // as well.
    up = up && QorTest::RunCommand("printf x | timeout 5 secret-tool store --label=probe probe 1 2>/dev/null").ok();
    if (!up) {
        // A kill with process number 0 would signal the whole process group of the test, hence the
        // check.
        if (pid > 0)
            ::kill(pid, SIGTERM);
        GTEST_SKIP() << "gnome-keyring-daemon could not start on the test bus";
    }
    // Switched on only after the trial store has worked, and off again at the end, because the
    // setting is not tied to any object of this test.
    Fnd::SetSecretStoreEnabledForTesting(true);
    EXPECT_TRUE(StoreSessionToken("TOKEN-IN-KEYRING"));
    EXPECT_EQ(RetrieveSessionToken(), "TOKEN-IN-KEYRING");
    EXPECT_FALSE(std::filesystem::exists(SessionTokenPath()));
    // Reads the secret with a separate program, which shows that it really lies in the keyring and
    // not just in something this process remembers.
    const auto lookup =
        QorTest::RunCommand("timeout 5 secret-tool lookup item com.skeinhub.dirozarida1.configure.skeinhub.sessionToken");
    EXPECT_EQ(lookup.output, "TOKEN-IN-KEYRING");
    EXPECT_FALSE(ClearSessionTokenIfStill("other"));
    EXPECT_TRUE(ClearSessionTokenIfStill("TOKEN-IN-KEYRING"));
    EXPECT_EQ(RetrieveSessionToken(), "");
    Fnd::SetSecretStoreEnabledForTesting(false);
    ::kill(pid, SIGTERM);
}
