/*
 * Checks the keyed hash against fixed answers and the key-file loader against real files. The hash
 * tests turn text into bytes and compare the result as lower-case hex. The file tests share a
 * fixture that makes a fresh folder and captures log lines before each test and undoes both
 * afterwards, so a refusal can be judged by the returned value, the number of log lines and what
 * is still on disk.
 */
#include "Platform/Foundation/Hmac.h"
#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace QorPlatform::Foundation;

namespace {
std::vector<std::uint8_t> Bytes(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// The high four bits go first, so the byte 0x5b becomes "5b".
std::string Hex(std::span<const std::uint8_t> bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

class KeyFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qor-key-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        SetLogSinkForTesting([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture, so it is taken out before the fixture is
        // destroyed.
        SetLogSinkForTesting({});
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    std::vector<std::string> log;
};
} // namespace

TEST(Hmac, KnownValue)
{
    // RFC 4231, test case 2.
    EXPECT_EQ(Hex(HmacSha256(Bytes("Jefe"), Bytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(Hex(HmacSha256({}, {})), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
    EXPECT_TRUE(ConstantTimeEqual(Bytes("abc"), Bytes("abc")));
    EXPECT_FALSE(ConstantTimeEqual(Bytes("abc"), Bytes("abd")));
    EXPECT_FALSE(ConstantTimeEqual(Bytes("abc"), Bytes("ab")));
}

TEST_F(KeyFile, MadeOncePrivateAndThenReadBack)
{
    // Neither deep nor er exists yet, so the call must make the folders as well as the key.
    const std::string path = folder + "/deep/er/hand-over.key";
    const auto first = LoadOrCreateKeyFile(path, 32);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 32u);
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadOrCreateKeyFile(path, 32), first);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder + "/deep/er"), {}), 1);
}

TEST_F(KeyFile, UntrustedFilesAreRefusedAndKept)
{
    const std::string open = folder + "/open.key";
    // The length matches the 32 bytes asked for, which leaves the 0644 mode as the reason for
    // refusal.
    std::ofstream(open) << std::string(32, 'k');
    ::chmod(open.c_str(), 0644);
    const std::string shortKey = folder + "/short.key";
    std::ofstream(shortKey) << "k";
    ::chmod(shortKey.c_str(), 0600);
    const std::string link = folder + "/link.key";
    ASSERT_EQ(::symlink(shortKey.c_str(), link.c_str()), 0);

    EXPECT_FALSE(LoadOrCreateKeyFile(open, 32));
    EXPECT_FALSE(LoadOrCreateKeyFile(shortKey, 32));
    EXPECT_FALSE(LoadOrCreateKeyFile(link, 32));
    EXPECT_FALSE(LoadOrCreateKeyFile("relative.key", 32));
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(std::filesystem::file_size(open), 32u); // not replaced
}
