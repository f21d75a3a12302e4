/*
 * Exercises the settings provider, which turns string keys into wide paths below a system root and
 * a user root, together with the process-wide singleton that holds the provider in use. The main
 * fixture points the environment, the install prefix and the log sink at a temporary folder first,
 * because DefaultSettingsProvider settles its roots while it is being constructed. Path joining is
 * tested apart through a small subclass. The singleton cases run inside EXPECT_EXIT, where a child
 * process reports the failed step by its exit status.
 */
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/StandardFolders.h"

#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace QorSoftware::SettingsProvider;
namespace Fnd = QorPlatform::Foundation;

namespace {

// Clone hands back an object the caller owns and must give up through Release, so the smart
// pointer calls that instead of delete.
struct ProviderDeleter {
    void operator()(ISettingsProvider* p) const { p->Release(); }
};
using ProviderPtr = std::unique_ptr<ISettingsProvider, ProviderDeleter>;

// A private HOME, XDG data folder and install prefix for each test; the real ones are never touched.
class SettingsProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_root / "home");
        fs::create_directories(m_root / "prefix");
        setenv("HOME", (m_root / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "xdg-data").c_str(), 1);
        // A value inherited from the calling shell could name an existing folder and so take the
        // place of the install's system root.
        unsetenv("QOR_COMMONCODE_TESTFILES");
        // Only the bare prefix exists at this point. A test that wants a system root from the
        // install must create installRoot() before it constructs the provider, or SystemRoot()
        // stays empty.
        Fnd::SetInstallPrefixForTesting((m_root / "prefix").string());
        // The sink holds this fixture's address, so TearDown has to take it out before the fixture
        // is destroyed.
        Fnd::SetLogSinkForTesting([this](const std::string& m) { m_log.push_back(m); });
    }
    // Undoes the process-wide hooks. The environment variables stay as they are, since the next
    // SetUp sets or unsets each of them again.
    void TearDown() override
    {
        Fnd::SetLogSinkForTesting({});
        Fnd::SetInstallPrefixForTesting("");
    }

    fs::path userRoot() const { return m_root / "xdg-data" / "Skeinhub" / "Dirozarida1"; }
    fs::path installRoot() const { return m_root / "prefix" / "share" / "Skeinhub" / "Dirozarida1"; }
    static std::wstring wide(const fs::path& p) { return p.wstring(); }

    QorTest::TempFolder m_folder{"qor-settings"};
    // Built from m_folder, which must therefore be declared above it.
    fs::path m_root = m_folder.path();
    std::vector<std::string> m_log;
};

} // namespace

TEST_F(SettingsProviderTest, FreshAccountGetsUserFoldersAndEmptyUserDatabase)
{
    // Nothing has been made below xdg-data yet, so the folders and the database checked next come
    // from this constructor.
    DefaultSettingsProvider provider(true);
    EXPECT_EQ(provider.UserRoot(), wide(userRoot()));
    const fs::path db = userRoot() / "System" / "user.sqlite";
    ASSERT_TRUE(fs::is_regular_file(db));
    EXPECT_EQ(fs::file_size(db), 0u);

    // An existing database is left as it is.
    { std::ofstream(db) << "keep"; }
    DefaultSettingsProvider again(false);
    // Four bytes are the text "keep"; a database created anew would have size 0.
    EXPECT_EQ(fs::file_size(db), 4u);
}

TEST_F(SettingsProviderTest, KeysResolveBelowTheirRoots)
{
    fs::create_directories(installRoot());
    DefaultSettingsProvider provider(true);
    ASSERT_EQ(provider.SystemRoot(), wide(installRoot()));

    EXPECT_EQ(std::wstring(provider.GetSystemFilePathW("SysFontsRootFolder")), wide(installRoot() / "Fonts"));
    EXPECT_EQ(std::wstring(provider.GetSystemFilePathW("UsrFontsRootFolder")), wide(userRoot() / "Fonts"));
    EXPECT_EQ(std::wstring(provider.GetSystemFilePathW("SystemThreadsDb")),
              wide(installRoot() / "System" / "system_cdb2.sqlite"));
    // The three user databases are one file.
    const std::wstring fills = provider.GetSystemFilePathW("UserFillsDb");
    EXPECT_EQ(fills, wide(userRoot() / "System" / "user.sqlite"));
    EXPECT_EQ(fills, provider.GetSystemFilePathW("UserMotifsDb"));
    EXPECT_EQ(fills, provider.GetSystemFilePathW("UserThreadsDb"));
    EXPECT_NE(provider.GetSystemFilePathW("SysProjITH_QorresRootFolder"), nullptr);

    // Same key, same pointer; keys are case-sensitive; unknown keys give null.
    EXPECT_EQ(provider.GetSystemFilePathW("SysFontsRootFolder"), provider.GetSystemFilePathW("SysFontsRootFolder"));
    EXPECT_EQ(provider.GetSystemFilePathW("sysfontsrootfolder"), nullptr);
    EXPECT_EQ(provider.GetSystemFilePathW("NoSuchKey"), nullptr);
    EXPECT_EQ(provider.GetSystemFilePathW(nullptr), nullptr);
}

TEST_F(SettingsProviderTest, EveryListedKeyIsInTheTable)
{
    fs::create_directories(installRoot());
    DefaultSettingsProvider provider(true);
    const auto keys = ListOfQorSettingsProviderKeys();
    // Pins the number of keys, so adding or removing one means changing this figure too. The set
    // on the next line drops duplicates, so its size falls short if a key is listed twice.
    EXPECT_EQ(keys.size(), 31u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    // Needs both roots, because a key below a root that was not found resolves to null.
    for (const auto& key : keys)
        EXPECT_NE(provider.GetSystemFilePathW(key.c_str()), nullptr) << key;
}

TEST_F(SettingsProviderTest, EnvironmentVariableNamesTheSystemRoot)
{
    fs::create_directories(installRoot());
    const fs::path test = m_root / "testfiles";
    fs::create_directories(test);

    // Read when a provider is constructed, hence the new provider after each change of the
    // variable.
    setenv("QOR_COMMONCODE_TESTFILES", test.c_str(), 1);
    {
        DefaultSettingsProvider provider(true);
        EXPECT_EQ(std::wstring(provider.GetSystemFilePathW("SysFontsRootFolder")), wide(test / "Fonts"));
        EXPECT_EQ(std::wstring(provider.GetSystemFilePathW("UsrFontsRootFolder")), wide(userRoot() / "Fonts"));
    }
    // A missing folder or an empty value falls back to the install's folder.
    for (const std::string& value : {(m_root / "missing").string(), std::string()}) {
        setenv("QOR_COMMONCODE_TESTFILES", value.c_str(), 1);
        DefaultSettingsProvider provider(true);
        EXPECT_EQ(provider.SystemRoot(), wide(installRoot())) << value;
    }
}

TEST_F(SettingsProviderTest, MissingRootsAreLoggedAndTheirKeysResolveToNothing)
{
    // No install folder, and no user folder can be found.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    DefaultSettingsProvider provider(true);
    EXPECT_TRUE(provider.SystemRoot().empty());
    EXPECT_TRUE(provider.UserRoot().empty());
    // Comparing the whole log fixes the order, system root before user root, and shows that
    // nothing else was logged.
    EXPECT_EQ(m_log, (std::vector<std::string>{"INFO: SettingProvider - couldn't create / find <SysAppSupport> folder\n",
                                               "INFO: SettingProvider - couldn't create / find <UsrAppSupport> folder\n"}));
    EXPECT_EQ(provider.GetSystemFilePathW("SysFontsRootFolder"), nullptr);
    EXPECT_EQ(provider.GetSystemFilePathW("UsrFontsRootFolder"), nullptr);
    EXPECT_FALSE(provider.CheckFileExistsB("SysFontsRootFolder"));
}

TEST_F(SettingsProviderTest, CheckFileExistsOpensTheKeyedFile)
{
    // Also creates installRoot() on the way, which gives the provider its system root while the
    // database in it is still missing.
    fs::create_directories(installRoot() / "System");
    DefaultSettingsProvider provider(true);
    EXPECT_TRUE(provider.CheckFileExistsB("UserThreadsDb")); // made by the constructor
    EXPECT_FALSE(provider.CheckFileExistsB("SystemThreadsDb"));
    { std::ofstream(installRoot() / "System" / "system_cdb2.sqlite") << "db"; }
    // The same provider now finds the file, so existence is checked at call time and not
    // remembered from the earlier miss.
    EXPECT_TRUE(provider.CheckFileExistsB("SystemThreadsDb"));
    EXPECT_FALSE(provider.CheckFileExistsB("NoSuchKey"));
}

TEST_F(SettingsProviderTest, CloneKeepsRootsEvenWhenTheWorldChanged)
{
    const fs::path test = m_root / "testfiles";
    fs::create_directories(test);
    setenv("QOR_COMMONCODE_TESTFILES", test.c_str(), 1);
    DefaultSettingsProvider original(true);

    // From here on, a provider that worked out its roots afresh would get neither the test folder
    // nor the old user folder.
    unsetenv("QOR_COMMONCODE_TESTFILES");
    setenv("XDG_DATA_HOME", (m_root / "other").c_str(), 1);
    ProviderPtr clone(original.Clone());
    // The cast reaches the root and flag accessors, and shows that the clone is of the original's
    // class.
    auto* typed = dynamic_cast<DefaultSettingsProvider*>(clone.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->SystemRoot(), original.SystemRoot());
    EXPECT_EQ(typed->UserRoot(), original.UserRoot());
    EXPECT_TRUE(typed->Flag());
    EXPECT_EQ(std::wstring(clone->GetSystemFilePathW("SysFontsRootFolder")), wide(test / "Fonts"));
    // The clone's construction still made the new user folder of its own.
    EXPECT_TRUE(fs::exists(m_root / "other" / "Skeinhub" / "Dirozarida1" / "System" / "user.sqlite"));
}

namespace {
// Exposes the path joining for a table of cases.
class JoiningProvider : public SettingsProviderBase {
public:
    const wchar_t* Join(const std::string& key, const std::wstring& root, const wchar_t* rel)
    {
        return CacheAndReturn(key, root, rel);
    }
    const wchar_t* GetSystemFilePathW(const char*) override { return nullptr; }
    ISettingsProvider* Clone() const override { return new JoiningProvider; }
    void Release() override { delete this; }
    bool CheckFileExistsB(const char*) override { return false; }
};
} // namespace

// The root and the relative part are put together first and cleaned afterwards. Runs of one kind
// of separator shrink before backslashes turn into slashes: "C:\data\" plus "\Fonts\a" has two
// backslashes at the seam, which become one, while "/a/" plus "\b" has a slash and a backslash
// there, which both survive as "//". A run of nine slashes is taken as eight and one, so two are
// left.
TEST(SettingsProviderPaths, CacheAndReturnJoinsAndCleansSeparators)
{
    struct Case {
        std::wstring root;
        std::wstring rel;
        std::wstring expected;
    } cases[] = {
        {L"/data/", L"/Fonts", L"/data/Fonts"},
        {L"C:\\data\\", L"\\Fonts\\a", L"C:/data/Fonts/a"},
        {L"/a", L"/////////b", L"/a//b"},         // nine slashes end as two
        {L"/a/", L"\\b", L"/a//b"},               // backslashes become slashes after collapsing
        {L"/a", L"\\\\\\\\b", L"/a/b"},           // four backslashes collapse to one
        {L"/a", L"////////b", L"/a/b"},           // runs of up to eight become single
    };
    JoiningProvider provider;
    int i = 0;
    for (const auto& c : cases) {
        // Each case needs a key of its own, since a key used before would return the path cached
        // for it.
        const std::string key = "k" + std::to_string(i++);
        EXPECT_EQ(std::wstring(provider.Join(key, c.root, c.rel.c_str())), c.expected) << key;
    }
    // An existing entry stays and wins, with the same pointer.
    const wchar_t* first = provider.Join("same", L"/x", L"/one");
    const wchar_t* second = provider.Join("same", L"/y", L"/two");
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::wstring(second), L"/x/one");
}

// The singleton is process-wide: each life-cycle case runs in a fresh child process.
class SettingsSingletonTest : public SettingsProviderTest {
protected:
    // The threadsafe style starts the test program anew for the child, so the singleton there is
    // untouched by tests that ran earlier. It must be set before EXPECT_EXIT is reached.
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        SettingsProviderTest::SetUp();
    }
};

TEST_F(SettingsSingletonTest, FirstGetInstallsOneDefaultProvider)
{
    // The locks are released before the child exits: its exit destroys the section.
    EXPECT_EXIT(
        {
            const int status = [] {
                Singleton::Lock lock;
                // Has to come before get(), which installs the default provider and would hide
                // whether one existed already.
                if (lock.get_no_init() != nullptr)
                    return 1;
                ISettingsProvider* a = lock.get();
                Singleton::Lock nested; // locks nest on one thread
                ISettingsProvider* b = nested.get();
                if (a == nullptr || a != b || nested.get_no_init() != a)
                    return 2;
                if (dynamic_cast<DefaultSettingsProvider*>(a) == nullptr)
                    return 3;
                return 0;
            }();
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {
// Counts live instances so the test sees when the singleton releases its clone.
class CountingProvider : public SettingsProviderBase {
public:
    static inline int live = 0;
    CountingProvider() { ++live; }
    ~CountingProvider() override { --live; }
    const wchar_t* GetSystemFilePathW(const char* key) override
    {
        return std::string(key) == "SysFontsRootFolder" ? CacheAndReturn(key, L"/counted", L"/Fonts") : nullptr;
    }
    // Goes through the counting constructor, so that a clone raises live as well.
    ISettingsProvider* Clone() const override { return new CountingProvider; }
    void Release() override { delete this; }
    bool CheckFileExistsB(const char*) override { return false; }
};
} // namespace

// The live count follows the ownership. The caller's object and its installed clone make 2, and
// Release on the caller's object leaves 1. The local second adds one, and setting it adds its
// clone while the first clone goes, so the count is 2. Installing a DefaultSettingsProvider
// releases that clone and leaves only the local second, which is 1. The inner block ends before
// the last exit so that the lock is released first.
TEST_F(SettingsSingletonTest, SetInstallsACloneAndReleasesThePreviousOne)
{
    EXPECT_EXIT(
        {
            {
                auto* mine = new CountingProvider;
                Singleton::Lock lock;
                lock.set(*mine);
                if (CountingProvider::live != 2 || lock.get() == mine)
                    std::exit(1);
                mine->Release(); // the caller's object goes; the installed clone stays
                if (CountingProvider::live != 1 || lock.get() == nullptr)
                    std::exit(2);
                if (NSSettingsProviderPath("SysFontsRootFolder") != "/counted/Fonts" ||
                    !NSSettingsProviderPath("NoSuchKey").empty())
                    std::exit(3);
                CountingProvider second;
                lock.set(second); // replaces the first clone, releasing it at once
                if (CountingProvider::live != 2)
                    std::exit(4);
                DefaultSettingsProvider plain(true);
                lock.set(plain);
                if (CountingProvider::live != 1)
                    std::exit(5);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
