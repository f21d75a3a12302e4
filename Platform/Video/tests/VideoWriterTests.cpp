/*
 * Checks the writer that is handed its frames one after another. The order of calls is Create,
 * WriteFrame for each picture, then one Finish. The first test decodes the clips again to compare
 * size and frame count; the second gives bad settings and runs that break off, and expects a file
 * already at the path to keep its content.
 */
#include "Platform/Video/VideoWriter.h"
#include "VideoReadBack.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace QorPlatform::Video;
namespace fs = std::filesystem;

namespace {

// Four bytes a pixel: the shade, a ramp over the pixel number that wraps after 254, and two
// constants. Pixel 300 gets 300 % 255 = 45 in its second byte.
std::vector<uint8_t> Picture(int w, int h, int shade)
{
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = uint8_t(shade);
        px[i + 1] = uint8_t(i / 4 % 255);
        px[i + 2] = 40;
        px[i + 3] = 255;
    }
    return px;
}

} // namespace

TEST(VideoWriter, WritesEveryFrameInTheContainerOfTheExtension)
{
    const QorTest::TempFolder temp("videowriter");
    const fs::path& folder = temp.path();
    for (const char* name : {"clip.mp4", "clip.mkv"}) {
        const std::string path = (folder / name).string();
        std::string error;
        auto writer = VideoWriter::Create(path, 64, 48, 25, &error);
        ASSERT_TRUE(writer) << error;
        for (int i = 0; i < 37; ++i) {
            // The shade climbs by 6 a frame, from 0 to 216, so neighbouring frames differ and the
            // value still fits in a byte.
            const auto px = Picture(64, 48, i * 6);
            ASSERT_TRUE(writer->WriteFrame(px.data(), 64 * 4));
        }
        EXPECT_EQ(writer->FramesWritten(), 37u);
        ASSERT_TRUE(writer->Finish());
        // A writer finishes once; a second call has to report false.
        EXPECT_FALSE(writer->Finish());
        const auto facts = ReadBackVideo(path);
        ASSERT_TRUE(facts.opened) << name;
        EXPECT_EQ(facts.width, 64);
        EXPECT_EQ(facts.height, 48);
        EXPECT_EQ(facts.frames, 37) << name;
    }
}

TEST(VideoWriter, RefusesBadSettingsAndNeverReplacesAFileUnfinished)
{
    std::string error;
    // Create gives null for an odd width, a zero width, a zero frame rate and an extension that
    // names no container. The error pointer may be left out.
    EXPECT_FALSE(VideoWriter::Create("/tmp/x.mp4", 63, 48, 25, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(VideoWriter::Create("/tmp/x.mp4", 0, 48, 25));
    EXPECT_FALSE(VideoWriter::Create("/tmp/x.mp4", 64, 48, 0));
    EXPECT_FALSE(VideoWriter::Create("/tmp/x.notavideo", 64, 48, 25));

    const QorTest::TempFolder temp("videowriter");
    const fs::path& folder = temp.path();
    const std::string path = (folder / "keep.mp4").string();
    std::ofstream(path) << "old";
    {
        auto writer = VideoWriter::Create(path, 32, 32, 10);
        ASSERT_TRUE(writer);
        const auto px = Picture(32, 32, 1);
        ASSERT_TRUE(writer->WriteFrame(px.data(), 32 * 4));
        EXPECT_FALSE(writer->WriteFrame(px.data(), 16)); // a stride shorter than a row
        EXPECT_FALSE(writer->Finish());                  // after a failed frame
    }
    {
        // The writer leaves the scope without Finish, so its destructor ends the run and the old
        // file must stay.
        auto abandoned = VideoWriter::Create(path, 32, 32, 10);
        const auto px = Picture(32, 32, 1);
        abandoned->WriteFrame(px.data(), 32 * 4);
    }
    // Both writers are destroyed by now, so whatever they remove on the way out is gone before the
    // folder is counted.
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}
