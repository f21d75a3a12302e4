// Short clips: read whole from a file made here, played on the test clock with the end of
// play announced, shown by a movie view; files that are not clips give no item.
#include "Platform/AppKit/MoviePlayer.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Video/ClipReader.h"
#include "Platform/Video/VideoWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

// Ten frames at ten a second make a clip of one second, and picture n starts at n / 10. The greys
// are 20 * n in one byte, so more than 13 frames would wrap: 20 * 13 = 260 becomes 4.
constexpr int32_t kSide = 64, kRate = 10, kFrames = 10;

// Each test works in a folder named after itself, so tests running side by side do not overwrite
// or remove each other's clip.
class MoviePlayerTest : public Headless::HeadlessTest {
protected:
    MoviePlayerTest()
    {
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("movieplayer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_folder);
        m_clip = (m_folder / "clip.mp4").string();
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed writer is reported by EXPECT and then stepped round with null checks.
        auto writer = Video::VideoWriter::Create(m_clip, kSide, kSide, kRate);
        EXPECT_NE(writer, nullptr);
        // Frame n: grey level 20 n, so pictures tell themselves apart.
        for (int n = 0; writer && n < kFrames; ++n) {
            // The fill sets all four bytes of a pixel to the grey, alpha too, so the loop after it
            // puts every fourth byte back to opaque.
            std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, uint8_t(20 * n));
            for (size_t i = 3; i < rgba.size(); i += 4)
                rgba[i] = 0xFF;
            // The second argument is the length of a row in bytes: 64 * 4 = 256, with no padding.
            EXPECT_TRUE(writer->WriteFrame(rgba.data(), kSide * 4));
        }
        if (writer) {
            EXPECT_TRUE(writer->Finish());
        }
    }
    ~MoviePlayerTest() override { std::filesystem::remove_all(m_folder); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (m_folder / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is handed back.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path m_folder;
    std::string m_clip;
};

TEST_F(MoviePlayerTest, AClipIsReadWholeInTimeOrder)
{
    std::string error;
    auto clip = Video::ReadClip(m_clip, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->width, kSide);
    EXPECT_EQ(clip->height, kSide);
    ASSERT_EQ(clip->pictures.size(), size_t(kFrames));
    EXPECT_NEAR(clip->duration, double(kFrames) / kRate, 1e-6);
    for (int n = 0; n < kFrames; ++n) {
        EXPECT_NEAR(clip->pictures[size_t(n)].time, double(n) / kRate, 1e-6);
        // The grey of the middle pixel, within the codec's loss.
        const uint32_t argb = clip->pictures[size_t(n)].argb[size_t(kSide) * kSide / 2 + kSide / 2];
        // Red, green and blue are equal in a grey, so green alone will do. The tolerance of 8 is
        // under half the step of 20, so a picture out of order cannot pass for its neighbour.
        EXPECT_NEAR(int((argb >> 8) & 0xFF), 20 * n, 8) << n;
        EXPECT_EQ(argb >> 24, 0xFFu);
    }
}

TEST_F(MoviePlayerTest, FilesThatAreNoClipGiveNoItemAndOneLogLine)
{
    // The real clip is read back so that one of the cases can be its first 48 bytes, a file that
    // starts properly and then stops.
    std::ifstream in(m_clip, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cases[] = {
        (m_folder / "missing.mp4").string(),
        Write("empty.mp4", ""),
        Write("garbage.mp4", std::string(4096, '\x5A')),
        Write("truncated.mp4", bytes.substr(0, 48)),
        Write("text.mp4", "not a video at all\n"),
    };
    for (const std::string& path : cases) {
        std::vector<std::string> logged;
        Foundation::SetLogSinkForTesting([&](const std::string& line) { logged.push_back(line); });
        EXPECT_EQ(MoviePlayerItem::WithPath(path), nullptr) << path;
        // The sink refers to logged, which ends with this pass of the loop, so it is removed
        // first.
        Foundation::SetLogSinkForTesting({});
        EXPECT_EQ(logged.size(), 1u) << path;
    }
}

TEST_F(MoviePlayerTest, PlayingFollowsTheClockAndAnnouncesTheEnd)
{
    auto item = MoviePlayerItem::WithPath(m_clip);
    ASSERT_NE(item, nullptr);
    auto player = Foundation::Make<MoviePlayer>();
    // -1 means there is no picture because there is no item yet; the view has no image for the
    // same reason.
    EXPECT_EQ(player->CurrentPictureIndex(), -1);
    auto view = Foundation::Make<MovieView>(Foundation::MakeRect(0, 0, 32, 32));
    view->SetPlayer(player);
    EXPECT_EQ(view->Image(), nullptr);

    int ends = 0;
    // The observer is registered for this item, and ends counts how often its end is announced.
    auto token = Foundation::NotificationCenter::Default().AddObserver(
        kMoviePlayerItemDidPlayToEndTimeNotification, item, [&](const Foundation::Notification&) { ++ends; });
    player->ReplaceCurrentItem(item);
    ASSERT_NE(view->Image(), nullptr); // the first picture
    EXPECT_EQ(view->Image()->Size().width, kSide);
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // 0.35 s falls inside picture 3, which runs from 0.3 to 0.4, and 0.1 s more falls inside
    // picture 4. Keeping away from the borders means rounding cannot tip the result.
    harness.Advance(0.35);
    EXPECT_EQ(player->CurrentPictureIndex(), 3);
    const auto shown = view->Image();
    harness.Advance(0.1);
    EXPECT_EQ(player->CurrentPictureIndex(), 4);
    EXPECT_NE(view->Image(), shown);
    player->Pause();
    // While paused the clock moves on but the item stays at 0.45 s.
    harness.Advance(1.0);
    EXPECT_EQ(player->CurrentPictureIndex(), 4);
    player->Play();
    // From 0.45 s another second passes the end at 1.0. Play stops there by itself, announces the
    // end once and leaves the last picture showing.
    harness.Advance(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentPictureIndex(), kFrames - 1);
    player->SeekToTime(0);
    EXPECT_EQ(player->CurrentPictureIndex(), 0);
    // Seeking is held within the clip: times before the start become 0 and times past the end
    // become the duration.
    player->SeekToTime(-5);
    EXPECT_DOUBLE_EQ(item->CurrentTime(), 0);
    player->SeekToTime(1e9);
    EXPECT_DOUBLE_EQ(item->CurrentTime(), item->Duration());

    // The view follows the player, so taking the item away clears its image while the player is
    // still attached.
    player->ReplaceCurrentItem(nullptr);
    EXPECT_EQ(view->Image(), nullptr);
    view->SetPlayer(nullptr);
    EXPECT_EQ(view->Player(), nullptr);
}

} // namespace
