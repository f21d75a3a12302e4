/*
 * Exercises WriteFileAtomically on real files in a temporary folder: replacing content, failing
 * without damage, and the permissions of a new file. Counting the folder's entries shows whether a
 * write left something beside its target.
 */
#include "Platform/Foundation/AtomicFile.h"

#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;
using QorPlatform::Foundation::WriteFileAtomically;

namespace {

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts direct entries, not those in subfolders.
size_t EntryCount(const fs::path& dir)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporary)
{
    const QorTest::TempFolder folder("qor-atomic");
    const fs::path dir = folder.path();
    const fs::path target = dir / "a.qorres";
    EXPECT_TRUE(WriteFileAtomically(target.string(), "first"));
    // The explicit length, 6 + 1 + 5 = 12, keeps the embedded zero byte, which a plain literal
    // would end at.
    EXPECT_TRUE(WriteFileAtomically(target.string(), std::string("second\0bytes", 12)));
    EXPECT_EQ(ReadAll(target), std::string("second\0bytes", 12));
    EXPECT_EQ(EntryCount(dir), 1u);
    EXPECT_TRUE(WriteFileAtomically(target.string(), ""));
    EXPECT_EQ(ReadAll(target), "");

    // Failures report false and keep what was there.
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "folder" / "keep") << "x";
    EXPECT_FALSE(WriteFileAtomically((dir / "folder").string(), "data"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "a.qorres").string(), "data"));
    EXPECT_FALSE(WriteFileAtomically("", "data"));
    // The file and the folder; "keep" lies one level deeper.
    EXPECT_EQ(EntryCount(dir), 2u);
}

TEST(AtomicFile, NewFileTakesTheProcessUmask)
{
    const QorTest::TempFolder folder("qor-atomic");
    const fs::path target = folder.file("a.qorres");
    // The umask belongs to the whole process, so it is put back before a check can end the test.
    const mode_t saved = ::umask(027);
    const bool written = WriteFileAtomically(target.string(), "x");
    const mode_t during = ::umask(saved);
    EXPECT_TRUE(written);
    EXPECT_EQ(during, 027u); // left as it was
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // 0666 with the bits of 027 cleared is 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
