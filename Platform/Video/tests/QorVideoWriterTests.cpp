/*
 * Checks the writer that pulls its frames: a getter hands over one pixel source per frame and a
 * completion callback reports the end. The fixture's Write turns such a run into a blocking call
 * and returns the outcomes it saw, so a test can tell whether the completion ran exactly once.
 * Files that should be good are decoded again with ReadBackVideo, while failing runs are checked
 * against a file that already stood at the path. Each fixture test has its own temporary folder,
 * so entries counted there come from that test alone.
 */
#include "Platform/Video/QorVideoWriter.h"
#include "VideoReadBack.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace QorPlatform::Video;
namespace fs = std::filesystem;

namespace {

class PullWriter : public ::testing::Test {
protected:

    // Writes `frames` frames of one colour word and waits for the completion.
    std::vector<VideoWriteOutcome> Write(const std::string& path, VideoWriterProperties props, int frames,
                                         uint32_t word = 0xFF402010u, std::function<bool()> abandon = {},
                                         bool throwing = false)
    {
        std::vector<uint32_t> pixels(size_t(props.width) * size_t(props.height), word);
        int made = 0;
        // The getter hands out `frames` sources and then ends the video with null, or throws if
        // `throwing` is set. It and its sources refer to locals of Write, which stay alive because
        // Write returns only after the completion.
        QorVideoWriter::FrameGetter getter = [&]() -> std::unique_ptr<VideoWriterPixelSource> {
            if (made == frames) {
                if (throwing)
                    throw std::runtime_error("no picture");
                return nullptr;
            }
            ++made;
            // Row `row` starts row * width words into the buffer: at width 64, row 2 begins at
            // word 128.
            return newVideoWriterPixelSourceFromFunctional(
                [&, w = props.width](uint32_t row) { return pixels.data() + size_t(row) * size_t(w); });
        };
        std::mutex m;
        std::condition_variable cv;
        std::vector<VideoWriteOutcome> outcomes;
        bool called = false;
        WriteVideo(path, props,
                   [&](const VideoWriteOutcome& o) {
                       // The completion may run on another thread, so the outcomes and the flag
                       // are changed under the lock.
                       std::lock_guard lock(m);
                       outcomes.push_back(o);
                       called = true;
                       cv.notify_all();
                   },
                   &getter, std::move(abandon));
        std::unique_lock lock(m);
        // The predicate also covers a completion that ran before this wait began; its notification
        // alone would be missed.
        cv.wait(lock, [&] { return called; });
        // A second call would come at once after the first.
        lock.unlock();
        // The lock is open during the pause so that a second completion can get in and add its
        // outcome, which the callers' size checks would then show.
        usleep(20000);
        lock.lock();
        return outcomes;
    }

    VideoWriterProperties Small(const std::string& container = VideoWriterProperties::MPEG4())
    {
        VideoWriterProperties p;
        p.width = 64;
        p.height = 48;
        p.framesPerSecond = 30;
        p.containerFormat = container;
        return p;
    }

    // Must stay above `folder`, which is initialised from it: members are built in the order of
    // their declaration.
    const QorTest::TempFolder temp{"pullwriter"};
    const fs::path folder = temp.path();
};

} // namespace

TEST_F(PullWriter, WritesH264InMp4AndMovWithOneCompletionAndTheFrameTimes)
{
    // The container name doubles as the file extension, so the second pass writes clip.mov.
    for (const auto& container : {VideoWriterProperties::MPEG4(), VideoWriterProperties::QuickTimeMovie()}) {
        const std::string path = (folder / ("clip." + container)).string();
        const auto outcomes = Write(path, Small(container), 46);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].completed) << outcomes[0].error;
        EXPECT_EQ(outcomes[0].frames, 46u);
        // Frames count from 0, so 45 is the last of the 46; only its picture is kept.
        const auto facts = ReadBackVideo(path, {45});
        EXPECT_EQ(facts.codec, "h264");
        EXPECT_EQ(facts.frames, 46);
        EXPECT_DOUBLE_EQ(facts.lastFrameSeconds, 1.5); // frame 45 at 30 frames a second
        // The colour survives the trip through YUV: R 0x10, G 0x20, B 0x40.
        const auto& rgb = facts.pictures.at(45);
        // Byte offset of the pixel in row 24, column 32, the middle of the picture: (24 * 64 + 32)
        // * 3 = 4704. The checks allow a difference of 6, since lossy coding does not return exact
        // values.
        const size_t centre = (24 * 64 + 32) * 3;
        EXPECT_NEAR(rgb[centre], 0x10, 6);
        EXPECT_NEAR(rgb[centre + 1], 0x20, 6);
        EXPECT_NEAR(rgb[centre + 2], 0x40, 6);
    }
    std::ifstream mov(folder / "clip.mov", std::ios::binary);
    // The file starts with a four-byte box size followed by the four-letter box type, so the type
    // sits in bytes 4 to 7.
    char head[8];
    mov.read(head, 8);
    EXPECT_EQ(std::string(head + 4, 4), "ftyp");
}

// Drives the writer object directly instead of through Write, because the bit rate has to be read
// back from it after the start.
TEST_F(PullWriter, BitRateZeroBecomesTheDefaultAndNoFramesStillFinish)
{
    auto writer = QorVideoWriter::Make();
    auto props = Small();
    props.bitrate = 0;
    writer->setProperties(props);
    std::mutex m;
    std::condition_variable cv;
    int calls = 0;
    VideoWriteOutcome last;
    writer->setFrameGetter([] { return std::unique_ptr<VideoWriterPixelSource>(); });
    const std::string path = (folder / "empty.mp4").string();
    writer->writeMovieWithPath(path, [&](const VideoWriteOutcome& o) {
        std::lock_guard lock(m);
        ++calls;
        last = o;
        cv.notify_all();
    });
    EXPECT_EQ(writer->properties().bitrate, kDefaultVideoBitrate);
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    // A getter whose first answer is null is a finished video of zero frames, not an error, and
    // the file still appears.
    EXPECT_TRUE(last.completed) << last.error;
    EXPECT_EQ(last.frames, 0u);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(PullWriter, FailuresAndAbandonReachTheCompletionAndLeaveTheOldFile)
{
    const std::string path = (folder / "keep.mp4").string();
    std::ofstream(path) << "old";
    // The old file counts as kept only if its text is unchanged and it is the sole entry of the
    // folder, so a temporary file left behind fails the check too.
    const auto oldKept = [&] {
        std::ifstream in(path);
        std::string text;
        in >> text;
        return text == "old" && std::distance(fs::directory_iterator(folder), fs::directory_iterator()) == 1;
    };
    auto outcomes = Write(path, Small(), 5, 0xFF000000u, [] { return true; });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].abandoned);
    EXPECT_FALSE(outcomes[0].completed);
    EXPECT_TRUE(oldKept());

    // Three good frames come first, then the getter throws; the text of the exception has to turn
    // up in the outcome's error.
    outcomes = Write(path, Small(), 3, 0xFF000000u, {}, true);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].completed);
    EXPECT_NE(outcomes[0].error.find("no picture"), std::string::npos);
    EXPECT_TRUE(oldKept());

    // The parent folder does not exist. The failure still has to arrive through the completion, or
    // Write would wait for ever.
    outcomes = Write((folder / "missing" / "x.mp4").string(), Small(), 3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].completed);
    EXPECT_FALSE(outcomes[0].error.empty());

    auto odd = Small();
    odd.width = 63;
    outcomes = Write(path, odd, 3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].error.empty());
    auto foreign = Small("avi");
    outcomes = Write(path, foreign, 3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].error.empty());
    EXPECT_TRUE(oldKept());
}

// An empty function is accepted when the source is made; the exception comes only when a row is
// asked for.
TEST(PixelSource, AnEmptyRowFunctionThrowsBadFunctionCall)
{
    const auto source = newVideoWriterPixelSourceFromFunctional({});
    EXPECT_THROW(source->abgrDataAtRow(0), std::bad_function_call);
}
