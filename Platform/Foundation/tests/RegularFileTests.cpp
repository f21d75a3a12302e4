#include "Platform/Foundation/RegularFile.h"

#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using QorPlatform::Foundation::FileReadStatus;
using QorPlatform::Foundation::ReadRegularFile;

namespace {

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// Every kind of path a user can drop gives its own status, and nothing but a regular
// file is read: a FIFO without a writer and /dev/zero would block or never end.
TEST(RegularFile, RefusesWhatIsNoRegularFileWithItsOwnStatus)
{
    QorTest::TempFolder folder;
    Write(folder.file("design.dst"), "LA:0123456789");
    fs::create_directory(folder.file("inner"));
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    fs::create_symlink(folder.file("design.dst"), folder.file("to-file"));
    fs::create_symlink(folder.file("inner"), folder.file("to-folder"));
    fs::create_symlink(folder.file("gone"), folder.file("dangling"));

    const struct {
        fs::path path;
        std::uint64_t cap;
        FileReadStatus status;
        std::size_t size;
    } cases[] = {
        {folder.file("design.dst"), 1000, FileReadStatus::Read, 13},
        {folder.file("design.dst"), 13, FileReadStatus::Read, 13},
        {folder.file("design.dst"), 12, FileReadStatus::OverCap, 0},
        {folder.file("to-file"), 1000, FileReadStatus::Read, 13},
        {folder.file("inner"), 1000, FileReadStatus::Folder, 0},
        {folder.file("to-folder"), 1000, FileReadStatus::Folder, 0},
        {folder.file("pipe"), 1000, FileReadStatus::Pipe, 0},
        {"/dev/zero", UINT64_MAX, FileReadStatus::Device, 0},
        {folder.file("missing"), 1000, FileReadStatus::NotFound, 0},
        {folder.file("dangling"), 1000, FileReadStatus::NotFound, 0},
        {folder.file("design.dst/below"), 1000, FileReadStatus::NotFound, 0},
        // Opened, but every read fails.
        {"/proc/self/mem", 1000, FileReadStatus::Unreadable, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const auto result = ReadRegularFile(c.path.string(), c.cap);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.bytes.size(), c.size);
    }
    EXPECT_EQ(ReadRegularFile(folder.file("to-file").string(), 1000).bytes,
              std::vector<std::uint8_t>({'L', 'A', ':', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
}

TEST(RegularFile, RefusesAFileItMayNotRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    QorTest::TempFolder folder;
    Write(folder.file("locked.pes"), "#PES0001");
    fs::permissions(folder.file("locked.pes"), fs::perms::none);
    EXPECT_EQ(ReadRegularFile(folder.file("locked.pes").string(), 1000).status, FileReadStatus::Unreadable);
}

// A file whose size says less than reading finds (it grew since, or it is one of the
// kernel's files that all say 0) is read to its end, but never past the cap.
TEST(RegularFile, AFileLongerThanItsSizeIsBoundedByTheCap)
{
    const std::string path = "/proc/self/status";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    ASSERT_EQ(info.st_size, 0);

    const auto whole = ReadRegularFile(path, 1 << 20);
    ASSERT_EQ(whole.status, FileReadStatus::Read);
    EXPECT_GT(whole.bytes.size(), 100u);
    EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.begin() + 5), "Name:");

    const auto capped = ReadRegularFile(path, 64);
    EXPECT_EQ(capped.status, FileReadStatus::OverCap);
    EXPECT_TRUE(capped.bytes.empty());
}
