/*
 * Checks the trace writer from the call that hands in a line to the bytes in the file on disk.
 * Write and WriteIsr only queue a line; it reaches the file when the OMThread dispatches, which
 * most tests do by hand through pump() so that they can look at the queue in between. The address
 * of a flag decides which files a line goes to, and an open main file takes the lines of
 * unassigned flags. Two tests start the thread for real and check that lines from other threads
 * arrive whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "TempHome.h"
#include "Seamio/Services/TraceFile.h"

namespace {
// The addresses of these variables serve as the keys for file assignments; their values stay at 1.
int FLAG_A = 1;
int FLAG_B = 1;
int FLAG_C = 1;
} // namespace

class TraceFile : public TempHome {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the writer opens its files below the /x drive.
        TempHome::SetUp();
        trace = std::make_unique<TraceFileImpl>(&thread);
        trace->startBehavior();
    }
    void TearDown() override
    {
        // The writer has to go while the file system and the thread still exist, so it is released
        // before the base fixture is torn down.
        trace.reset();
        TempHome::TearDown();
    }
    void pump() { thread.dispatchPending(); }

    // Declared before the writer, which is built with a pointer to it, so it is also destroyed
    // after the writer.
    OMThread thread; // not started: the test dispatches
    std::unique_ptr<TraceFileImpl> trace;
};

TEST_F(TraceFile, LinesGoToTheMainFileOnceOpened)
{
    EXPECT_EQ(theTraceFile(), trace.get());
    // With no file open the line is dropped at once instead of waiting in the queue for a later
    // Open.
    trace->Write("lost", &FLAG_A);
    EXPECT_EQ(thread.pendingCount(), 0u);
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    EXPECT_EQ(trace->Open("/x/other.log", 1), 0); // one main file
    trace->Write("first line", &FLAG_A);
    // gBuf is shared, so the lock has to cover both the formatting and the hand-over.
    // WriteUnlocked is the call for a caller who already holds it.
    trace->Lock();
    std::snprintf(gBuf, sizeof gBuf, "value %d", 42);
    trace->WriteUnlocked(gBuf, &FLAG_B);
    trace->Unlock();
    // A null text adds no line, not even an empty one.
    trace->Write(nullptr, &FLAG_A);
    pump();
    EXPECT_EQ(readHostFile("main.log"), "first line\r\nvalue 42\r\n");
    trace->Close("");
    EXPECT_EQ(trace->getMainTraceFile(), nullptr);
    EXPECT_FALSE(hostExists("other.log"));
}

TEST_F(TraceFile, FlagAssignmentsChooseTheFiles)
{
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    ASSERT_EQ(trace->Open("/x/a.log", 0), 1);
    // The last argument says whether the main file gets the line as well: 1 for FLAG_A, 0 for
    // FLAG_C, whose lines go to a.log alone.
    EXPECT_EQ(trace->AssignTraceFlag(&FLAG_A, "/x/a.log", 1), 1);
    EXPECT_EQ(trace->AssignTraceFlag(&FLAG_A, "/x/b.log", 0), 0); // the first assignment stays
    EXPECT_EQ(trace->AssignTraceFlag(&FLAG_B, "/x/b.log", 0), 1);  // before its file is open
    EXPECT_EQ(trace->AssignTraceFlag(&FLAG_C, "/x/a.log", 0), 1);
    trace->Write("to a and main", &FLAG_A);
    // b.log is not open yet, so this line is lost. It does not fall back to the main file, because
    // the flag has an assignment.
    trace->Write("to nowhere", &FLAG_B);
    trace->Write("to a only", &FLAG_C);
    // Empties the queue before b.log is opened, so the lost line cannot turn up there later.
    pump();
    ASSERT_EQ(trace->Open("/x/b.log", 0), 1);
    trace->Write("to b", &FLAG_B);
    pump();
    EXPECT_EQ(readHostFile("main.log"), "to a and main\r\n");
    EXPECT_EQ(readHostFile("a.log"), "to a and main\r\nto a only\r\n");
    EXPECT_EQ(readHostFile("b.log"), "to b\r\n");

    trace->Close("/x/a.log");
    // Closing a.log silences the flag altogether, including the copy that went to the main file.
    trace->Write("silent", &FLAG_A);
    pump();
    EXPECT_EQ(readHostFile("main.log"), "to a and main\r\n");
    // The assignment outlives the close, so the flag works again without a new one. The file
    // itself starts empty, so its earlier two lines are gone.
    ASSERT_EQ(trace->Open("/x/a.log", 0), 1);
    trace->Write("again", &FLAG_A);
    pump();
    EXPECT_EQ(readHostFile("a.log"), "again\r\n");
}

TEST_F(TraceFile, RestartAllEmptiesEveryOpenFile)
{
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    ASSERT_EQ(trace->Open("/x/a.log", 0), 1);
    trace->AssignTraceFlag(&FLAG_A, "/x/a.log", 1);
    trace->Write("before", &FLAG_A);
    pump();
    // The files are emptied but stay open, and the assignments stay too: the next line reaches
    // both without another Open.
    ASSERT_EQ(trace->RestartAll(), 1);
    trace->Write("after", &FLAG_A);
    pump();
    EXPECT_EQ(readHostFile("main.log"), "after\r\n");
    EXPECT_EQ(readHostFile("a.log"), "after\r\n");
}

TEST_F(TraceFile, LinesAreCutToTheRingsBounds)
{
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    std::string longLine(1000, 'L');
    for (int i = 0; i < 40; ++i) trace->Write(longLine.c_str(), &FLAG_A);
    pump();
    std::string content = readHostFile("main.log");
    // A line keeps at most 253 characters, which makes 255 bytes with the line end.
    std::string expectedLine = std::string(253, 'L') + "\r\n";
    ASSERT_EQ(content.size(), 40 * expectedLine.size());
    EXPECT_EQ(content.substr(0, expectedLine.size()), expectedLine);
    EXPECT_LE(trace->getFBufferIndex(), TraceFileImpl::kRingSize);

    int one = 1;
    int two = 2;
    for (int i = 0; i < 40; ++i) trace->WriteIsr(longLine.c_str(), &FLAG_A, nullptr, nullptr, nullptr, nullptr);
    // This one goes through formatting, since its first argument is not null. The result starts
    // with "1" and is far too long, so it is cut to the same 253 characters: 40 + 40 + 1 lines
    // give 81.
    trace->WriteIsr(("%d" + longLine).c_str(), &FLAG_A, &one, &two, nullptr, nullptr);
    pump();
    EXPECT_EQ(readHostFile("main.log").size(), 81 * expectedLine.size());
}

TEST_F(TraceFile, InterruptLinesAreFormattedOnTheWriterThread)
{
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    int a = 7;
    int b = -3;
    trace->WriteIsr("a=%d b=%d", &FLAG_A, &a, &b, nullptr, nullptr);
    // A null first argument means no formatting at all: the text is written as it stands, percent
    // signs included, even though b is given.
    trace->WriteIsr("a=%d b=%d", &FLAG_A, nullptr, &b, nullptr, nullptr);
    trace->WriteIsr("%d %d %d %d", &FLAG_A, &a, &a, &b, &b);
    trace->WriteIsr(nullptr, &FLAG_A, &a, nullptr, nullptr, nullptr);
    pump();
    EXPECT_EQ(readHostFile("main.log"), "a=7 b=-3\r\na=%d b=%d\r\n7 7 -3 -3\r\n");
}

TEST_F(TraceFile, AStalledWriterReusesTheOldestSlot)
{
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    for (int i = 1; i <= 501; ++i) trace->Write(("line " + std::to_string(i)).c_str(), &FLAG_A);
    EXPECT_EQ(thread.pendingCount(), 500u);
    pump();
    std::string content = readHostFile("main.log");
    EXPECT_EQ(content.substr(0, 10), "line 501\r\n");
    EXPECT_EQ(content.find("line 1\r\n"), std::string::npos);
    EXPECT_NE(content.find("line 500\r\n"), std::string::npos);
}

TEST_F(TraceFile, ARunningThreadWritesLinesFromManyThreads)
{
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    thread.start();
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([this, w] {
            // Four threads with 25 lines each make 100, well below the 500 slots, so no slot is
            // reused and the exact count can be expected.
            for (int i = 0; i < 25; ++i) trace->Write(("w" + std::to_string(w)).c_str(), &FLAG_A);
        });
    }
    for (auto& writer : writers) writer.join();
    // Waits up to two seconds for the queue to drain, and stops the thread before the file is
    // read.
    for (int i = 0; i < 400 && thread.pendingCount() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    thread.stop();
    std::string content = readHostFile("main.log");
    std::size_t lines = 0;
    for (std::size_t at = content.find("\r\n"); at != std::string::npos; at = content.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 100u);
}

// One poster laps the interrupt rings while the writer thread reads them: lines may be
// lost or replaced by newer ones, but each line that arrives is one whole line.
TEST_F(TraceFile, InterruptLinesFromAnotherThreadArriveWhole)
{
    constexpr int kLines = 20000;
    constexpr std::size_t kLetters = 120;
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    thread.start();
    std::thread poster([this] {
        for (int i = 0; i < kLines; ++i) {
            // A line is 120 equal letters, a space and its number; for i = 27 that is 120 times b
            // and then " 27". Text from two different lines in one would break the run of letters
            // or the number.
            const std::string format = std::string(kLetters, char('a' + i % 26)) + " %d";
            trace->WriteIsr(format.c_str(), &FLAG_A, &i, nullptr, nullptr, nullptr);
        }
    });
    poster.join();
    for (int i = 0; i < 1000 && thread.pendingCount() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    thread.stop();
    const std::string content = readHostFile("main.log");
    std::size_t lines = 0;
    std::size_t from = 0;
    for (std::size_t at = content.find("\r\n"); at != std::string::npos; from = at + 2, at = content.find("\r\n", from)) {
        const std::string line = content.substr(from, at - from);
        ++lines;
        // Requires at least one digit after the space, and so also guards the index and the number
        // conversion below.
        ASSERT_GT(line.size(), kLetters + 1) << line;
        // The first character that differs must be the space at position 120, which proves that
        // the letters come from one line.
        ASSERT_EQ(line.find_first_not_of(line[0]), kLetters) << line;
        ASSERT_EQ(line[kLetters], ' ') << line;
        const std::string number = line.substr(kLetters + 1);
        ASSERT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << line;
        ASSERT_LT(std::stoi(number), kLines) << line;
    }
    // Nothing may follow the last line end, so a line cut short at the end of the file fails here.
    EXPECT_EQ(from, content.size());
    EXPECT_GT(lines, 0u);
}

TEST_F(TraceFile, DestroyingTheWriterDropsItsQueuedLines)
{
    ASSERT_EQ(trace->Open("/x/main.log", 1), 1);
    trace->Write("queued", &FLAG_A);
    EXPECT_EQ(thread.pendingCount(), 1u);
    // Destroying the writer must also take its events out of the queue, or the dispatch below
    // would call into a deleted object.
    trace.reset();
    EXPECT_EQ(theTraceFile(), nullptr);
    EXPECT_EQ(thread.pendingCount(), 0u);
    EXPECT_EQ(thread.dispatchPending(), 0u);
    EXPECT_EQ(readHostFile("main.log"), "");
    // A new writer after the old one works as the first did.
    trace = std::make_unique<TraceFileImpl>(&thread);
    trace->startBehavior();
    ASSERT_EQ(trace->Open("/x/second.log", 1), 1);
    trace->Write("second", &FLAG_A);
    pump();
    EXPECT_EQ(readHostFile("second.log"), "second\r\n");
}

TEST(TraceFileWithoutFileSystem, OpenFailsAndNothingIsQueued)
{
    // Holds only while no fixture has a file system up; the test is therefore a plain TEST without
    // TempHome.
    ASSERT_EQ(theVFileSystem(), nullptr);
    OMThread thread;
    TraceFileImpl trace(&thread);
    trace.startBehavior();
    EXPECT_EQ(trace.Open("/x/main.log", 1), 0);
    trace.Write("dropped", &FLAG_A);
    EXPECT_EQ(thread.pendingCount(), 0u);
    EXPECT_EQ(trace.RestartAll(), 0);
    EXPECT_EQ(TRUE_TRACE, 1);
    EXPECT_EQ(PFOOT_MEASURE_TRACE, 1);
    EXPECT_EQ(SEW_CTRL_SPEED_LIMITATION_TRACE, 1);
    EXPECT_EQ(FATAL_TRACE, 0);
}
