/*
 * Checks the list of batch operations, the file names made from them, and the report that compares
 * the size in each name with the real size on disk. The report test needs python3 and redirects
 * both standard output and XDG_RUNTIME_DIR for the whole process, so it restores them before
 * checking its results.
 */
#include "Services/Clipcast/BatchEncoding.h"

#include "Platform/Foundation/Task.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace QorSoftware::Clipcast;
using namespace QorSoftware::Services::Testing;

TEST(BatchEncoding, SeventyTwoOperationsInTheirOrderNamedAfterTheirSettings)
{
    // Speed changes fastest, then quality, then size from 360p up to 1080p: 4 * 3 * 6 = 72. The
    // last entry is 3 * 18 + 2 * 6 + 5 = 71.
    const auto ops = BatchOperations();
    ASSERT_EQ(ops.size(), 72u);
    EXPECT_EQ(ops[0].size, 3);
    EXPECT_EQ(ops[0].quality, 0);
    EXPECT_EQ(ops[0].speed, 1);
    EXPECT_EQ(ops[5].speed, 32);
    EXPECT_EQ(ops[6].quality, 1);
    EXPECT_EQ(ops[18].size, 2);
    EXPECT_EQ(ops[71].size, 0);
    EXPECT_EQ(ops[71].quality, 2);
    EXPECT_EQ(BatchFileName("/v/rose", {1, 2, 4}, "12.5MB", "mov"), "/v/rose_720p_12,5MB_high_4x.mov");
}

TEST(BatchEncoding, TheReportComparesEstimatedAndRealSizes)
{
    if (QorPlatform::Foundation::FindExecutableOnPath("python3").empty())
        GTEST_SKIP() << "no python3";
    TempFolder t;
    // The value is copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", t.path().c_str(), 1);
    // The name promises 12.5 MB and the file holds 10.0, so the change is -2.5 / 12.5 = -20%. The
    // brackets must be matched literally, not as a pattern.
    WriteBytes(t / "a [1]_360p_12,5MB_low_1x.mp4", std::vector<uint8_t>(10'000'000, 0));
    // An estimate of zero must print 0.0% instead of dividing by it.
    WriteBytes(t / "a [1]_360p_0,0MB_low_2x.mp4", std::vector<uint8_t>(10, 0));
    WriteBytes(t / "a [1]_other.mp4", std::vector<uint8_t>(10, 0));
    // Text still buffered here would otherwise end up in the captured report.
    std::fflush(stdout);
    // The report goes to standard output: catch it in a file.
    const int saveOut = ::dup(STDOUT_FILENO);
    std::FILE* capture = std::fopen((t / "report.txt").c_str(), "w");
    ::dup2(::fileno(capture), STDOUT_FILENO);
    const int status = RunSizeReport(t / "a [1]", "mp4");
    // Flush while the descriptor still points at the file, or the buffered report would go to the
    // real output.
    std::fflush(stdout);
    ::dup2(saveOut, STDOUT_FILENO);
    ::close(saveOut);
    std::fclose(capture);
    if (saved.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    EXPECT_EQ(status, 0);
    const auto bytes = ReadBytes(t / "report.txt");
    const std::string report(bytes.begin(), bytes.end());
    EXPECT_EQ(report, t / "a [1]_360p_0,0MB_low_2x.mp4\n\t0.0 -> 0.0 = 0.0%\n" + t /
                          "a [1]_360p_12,5MB_low_1x.mp4\n\t12.5 -> 10.0 = -20.0%\n");
    EXPECT_TRUE(FileExists(t / "qorclipcast/dumpFileSizes.py"));
}
