/*
 * Checks the stream classes beneath the chunk code: reading a fixed buffer, writing to memory,
 * using a stdio file, and replacing a file atomically. The memory tests concentrate on positions
 * at and beyond the end, the file tests on what is left on disk. AtomicFileStream has to be
 * committed for its data to reach the target; a failed or missing Commit must leave the old file
 * as it was. Slurp and Spit go round the classes under test, so the disk is checked independently.
 */
#include "Qh4/IO/Qh4Stream.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <csignal>
#include <sys/resource.h>

using namespace QorSoftware::libQh4;

namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty string,
// which the comparisons then report.
std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the content is written before the
// caller goes on.
void Spit(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}
} // namespace

// A short read is no error: it returns the count it got, 3 of 5. A write throws and must leave
// both the position and the buffer alone.
TEST(Qh4Stream, BufferStreamReadsWhatIsThereAndRefusesWrites)
{
    const uint8_t data[3] = {1, 2, 3};
    BufferStreamRO s(data, 3);
    uint8_t out[5] = {};
    EXPECT_EQ(s.Read(out, 5), 3u);
    EXPECT_TRUE(s.IsEOF());
    EXPECT_EQ(s.Read(out, 1), 0u);
    s.SetPos(1);
    EXPECT_THROW(s.Write(out, 2), std::runtime_error);
    EXPECT_EQ(s.GetPos(), 1u);
    EXPECT_EQ(data[1], 2);
    s.SetPos(9);
    EXPECT_EQ(s.Read(out, 1), 0u);
    EXPECT_FALSE(s.IsEOF()); // tests equality, not "at or beyond"
}

TEST(Qh4Stream, MemoryStreamOverwritesThenAppends)
{
    std::vector<uint8_t> bytes = {1, 2, 3, 4};
    MemoryStreamWrapper s(bytes);
    const uint8_t two[2] = {9, 8};
    EXPECT_EQ(s.Write(two, 2), 2u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 8, 3, 4}));
    EXPECT_EQ(s.GetPos(), 2u);
    s.SetPos(4);
    EXPECT_EQ(s.Write(two, 1), 1u);
    EXPECT_EQ(s.GetSize(), 5u);
    // The size is 5, so indices 5 and 6 are filled with zeros and the byte lands at index 7.
    s.SetPos(7); // beyond the end: the gap is zero-filled
    s.Write(two, 1);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 8, 3, 4, 9, 0, 0, 9}));
    s.SetPos(20);
    uint8_t out;
    EXPECT_EQ(s.Read(&out, 1), 0u);
    EXPECT_FALSE(s.IsEOF());

    MemoryStream own;
    own.Write(two, 2);
    EXPECT_EQ(own.Bytes(), (std::vector<uint8_t>{9, 8}));
    EXPECT_TRUE(own.IsEOF());
}

TEST(Qh4Stream, FileStreamSizeKeepsPositionAndEofComesBeforeAFailedRead)
{
    const QorTest::TempFolder folder("qh4_stream");
    const auto path = folder.file("file.bin");
    Spit(path, "abcd");
    FileStreamRW s(std::fopen(path.c_str(), "rb"), true);
    s.SetPos(1);
    EXPECT_EQ(s.GetSize(), 4u);
    // Asking for the size must not move the stream, or the next read would start in the wrong
    // place.
    EXPECT_EQ(s.GetPos(), 1u);
    char c[2];
    // Reads "bc" and stops at 3 of 4. The next read takes "d" and IsEOF is already true, whereas
    // feof would need a read that fails.
    s.Read(c, 2);
    EXPECT_FALSE(s.IsEOF());
    s.Read(c, 1);
    EXPECT_TRUE(s.IsEOF());
}

TEST(Qh4Stream, AtomicFileReplacesTargetOnlyOnCommit)
{
    const QorTest::TempFolder folder("qh4_stream");
    const auto path = folder.file("target.qh4");
    Spit(path, "old");
    {
        AtomicFileStream s(path.string());
        s.Write("new!", 4);
        // Destroyed without Commit: the old file stays, no temporary is left.
    }
    EXPECT_EQ(Slurp(path), "old");
    {
        AtomicFileStream s(path.string());
        s.Write("new!", 4);
        EXPECT_EQ(Slurp(path), "old");
        EXPECT_TRUE(s.Commit());
    }
    EXPECT_EQ(Slurp(path), "new!");
    size_t files = 0;
    // Counts what is left in the folder: a single entry means that neither stream, the abandoned
    // or the committed one, left its temporary behind.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(path.parent_path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(Qh4Stream, AtomicFileReportsAFailedWriteAndKeepsTheOldFile)
{
    // The path cannot be created, but neither the constructor nor Write reports it here; the
    // failure shows in the result of Commit.
    AtomicFileStream unplaceable("/proc/no-such-folder/x.qh4");
    unplaceable.Write("x", 1);
    EXPECT_FALSE(unplaceable.Commit());

    // A file-size limit makes the writes fail the way a full disk does.
    const QorTest::TempFolder folder("qh4_stream");
    const auto path = folder.file("target.qh4");
    Spit(path, "old");
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error that the stream can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Starts as true, so that the expectation below can pass only through a Commit that returned
    // false.
    bool committed = true;
    {
        AtomicFileStream s(path.string());
        // 8192 bytes against a limit of 1024, so the data cannot fit even if part of it is
        // written.
        const std::vector<char> block(8192, 'x');
        s.Write(block.data(), block.size());
        committed = s.Commit();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(committed);
    EXPECT_EQ(Slurp(path), "old");
}
