/*
 * Checks how the player's frame generator turns a time and a view size into a picture. A time
 * becomes a frame index, clamped into the timeline, and a frame maker then steps forward to that
 * index. The generator keeps its maker as long as requests move forward by short steps at the same
 * size, and the counters from CountsOf show when it had to make another. Other tests cover empty
 * timelines, size limits and the size of a design in points.
 */
#include "SkeinhubUI1/Viewers/DesignPlayerFrameGenerator.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"
#include "SkeinhubUI1/Viewers/tests/PlayerTestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace QorSoftware;
using QorPlatform::Graphics::BitmapImageRep;

// One frame lasts 0.04 seconds, so second 1 is frame 25.
constexpr uint32_t kFps = 25;

// The frame index the generator last looked at, from its dump.
long LastIndex(const IDesignPlayerFrameGenerator& g)
{
    testing::internal::CaptureStdout();
    g.DumpLastFrame();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Last Frame:\n", 0), 0u) << out;
    const auto at = out.find("FrameIndex = ");
    // 13 is the length of "FrameIndex = ", so the number is read right behind it. A dump without
    // that text gives -1, which is no valid index.
    return at == std::string::npos ? -1 : std::strtol(out.c_str() + at + 13, nullptr, 10);
}

// Builds the timeline directly, so the expected frame count does not come from the generator under
// test.
size_t TimelineFrames(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    return StitchAlgorithms::MakeEmbroideryVideoTimeline(kFps, 1.0, design, nullptr, false, false).frames.size();
}

} // namespace

TEST(DesignPlayerFrameGenerator, TimesBecomeFrameIndexesClampedIntoTheTimeline)
{
    const auto design = QorPlayerTest::ZigZag(120);
    const size_t n = TimelineFrames(design);
    ASSERT_GT(n, 300u);
    for (const uint32_t fps : {25u, 10u}) {
        const size_t frames = StitchAlgorithms::MakeEmbroideryVideoTimeline(fps, 1.0, design, nullptr, false, false).frames.size();
        auto g = MakeDesignPlayerFrameGenerator(fps, design, nullptr, true);
        // The first frame is at time 0, so the last is at (frames - 1) / fps: 301 frames at 25
        // would end at 12 seconds, not 12.04.
        EXPECT_FLOAT_EQ(g->GetLastTimePoint(), float(double(frames - 1) / fps)) << fps;
    }
    auto g = MakeDesignPlayerFrameGenerator(kFps, design, nullptr, true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Times round to the nearest frame: 0.019 * 25 is 0.475 and gives 0, 0.021 * 25 is 0.525 and
    // gives 1. Negative times and NaN go to the first frame, times past the end and infinity to
    // the last.
    const struct {
        float time;
        long index;
    } cases[] = {
        {0, 0},      {0.019f, 0},  {0.021f, 1},   {1, 25},    {-3, 0},
        {nan, 0},    {1e9f, long(n - 1)},          {std::numeric_limits<float>::infinity(), long(n - 1)},
        {g->GetLastTimePoint(), long(n - 1)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(g->GetFrame(64, 48, c.time)) << c.time;
        EXPECT_EQ(LastIndex(*g), c.index) << c.time;
    }
}

TEST(DesignPlayerFrameGenerator, AnEmptyTimelineHasNoLengthAndNoFrames)
{
    // A null design and a design without stitches behave alike. The real-world size stays at 1 by
    // 1, as there is no frame to measure.
    for (const auto& design : {std::shared_ptr<Qh4::CEmbSubDesign>(), std::make_shared<Qh4::CEmbSubDesign>()}) {
        auto g = MakeDesignPlayerFrameGenerator(kFps, design, nullptr, true);
        EXPECT_EQ(g->GetLastTimePoint(), 0.0f);
        EXPECT_FALSE(g->GetFrame(64, 48, 0));
        EXPECT_FALSE(g->GetFrame(64, 48, 5));
        const auto [w, h] = g->RealWorldSizeInPoints(64, 48);
        EXPECT_EQ(w, 1.0f);
        EXPECT_EQ(h, 1.0f);
    }
    // A rate of zero gives no length either, even with stitches to sew.
    EXPECT_EQ(MakeDesignPlayerFrameGenerator(0, QorPlayerTest::ZigZag(10), nullptr, true)->GetLastTimePoint(), 0.0f);
}

TEST(DesignPlayerFrameGenerator, KeepsItsFrameMakerWhileRequestsStepForwardWithinEightSeconds)
{
    auto g = MakeDesignPlayerFrameGenerator(kFps, QorPlayerTest::ZigZag(200), nullptr, true);
    ASSERT_GT(g->GetLastTimePoint(), 20.0f);
    const float frame = 1.0f / kFps;
    const auto first = g->GetFrame(80, 60, 1.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->PixelsWide(), 80);
    EXPECT_EQ(first->PixelsHigh(), 60);
    EXPECT_EQ(CountsOf(*g).makersMade, 1u);
    // The request below is for 1.004 seconds, which is 25.1 frames and rounds to frame 25 again.
    const uint64_t stepped = CountsOf(*g).framesStepped;
    // The same frame and size again: the cached picture, nothing rendered.
    EXPECT_EQ(g->GetFrame(80, 60, 1.0f + 0.1f * frame), first);
    EXPECT_EQ(CountsOf(*g).framesStepped, stepped);

    // The steps build on each other, so their order matters. From 1 to 8 seconds is seven and
    // keeps the maker; from 8 to 17 is nine and needs a new one. Going back or changing the size
    // also needs a new one.
    const struct {
        const char* what;
        int width, height;
        float time;
        bool newMaker;
    } steps[] = {
        {"one frame on", 80, 60, 1.0f + frame, false},
        {"one frame back", 80, 60, 1.0f, true},
        {"seven seconds on", 80, 60, 8.0f, false},
        {"nine seconds on", 80, 60, 17.0f, true},
        {"the view resized", 90, 60, 17.0f, true},
        {"the same again", 90, 60, 17.0f, false},
    };
    for (const auto& s : steps) {
        const uint64_t before = CountsOf(*g).makersMade;
        const auto picture = g->GetFrame(s.width, s.height, s.time);
        ASSERT_TRUE(picture) << s.what;
        EXPECT_EQ(CountsOf(*g).makersMade - before, s.newMaker ? 1u : 0u) << s.what;
        EXPECT_EQ(picture->PixelsWide(), s.width) << s.what;
    }
    EXPECT_EQ(LastIndex(*g), 17 * 25);
}

TEST(DesignPlayerFrameGenerator, OnScreenFramesStayWithinTheEdgeLimitAndPicturesGetTheSizeAsked)
{
    const auto design = QorPlayerTest::ZigZag(30);
    auto screen = MakeDesignPlayerFrameGenerator(kFps, design, nullptr, true);
    auto exact = MakeDesignPlayerFrameGenerator(kFps, design, nullptr, false);
    const auto shown = screen->GetFrame(1600, 1000, 0.5f);
    ASSERT_TRUE(shown);
    // Both sides shrink by 1280 / 1600 = 0.8, so 1000 becomes 800 and the shape is kept. The
    // generator made with false as its last argument keeps the size asked for.
    EXPECT_EQ(shown->PixelsWide(), 1280);
    EXPECT_EQ(shown->PixelsHigh(), 800);
    const auto picture = exact->GetFrame(1600, 1000, 0.5f);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->PixelsWide(), 1600);
    EXPECT_EQ(picture->PixelsHigh(), 1000);
    // The cache is keyed on the adjusted size, so such a picture is made anew each time.
    exact->GetFrame(1600, 1000, 0.5f);
    EXPECT_EQ(CountsOf(*exact).makersMade, 2u);
}

TEST(DesignPlayerFrameGenerator, TheRealWorldSizeShowsTheDesignAndItsMarginsAtRealSize)
{
    // 400 x 300 units with 50 units of margin on each side: 500 x 400 units.
    auto g = MakeDesignPlayerFrameGenerator(kFps, QorPlayerTest::ZigZag(40), nullptr, false);
    // The scale depends on a frame having been made, so before the first one the answer is 1 by 1.
    const auto before = g->RealWorldSizeInPoints(200, 100);
    EXPECT_EQ(before.first, 1.0f);
    EXPECT_EQ(before.second, 1.0f);
    ASSERT_TRUE(g->GetFrame(200, 100, 1));
    // At 254 units and 72 points to the inch, 500 units give 141 points and 400 give 113, both cut
    // to whole points. The larger ratio, 113 / 100 = 1.13, wins over 141 / 200, so the view
    // becomes 226 by 113.
    const double pointsWide = std::trunc(500 * 72.0 / 254), pointsHigh = std::trunc(400 * 72.0 / 254);
    const double s = std::max(pointsWide / 200, pointsHigh / 100);
    const auto [w, h] = g->RealWorldSizeInPoints(200, 100);
    EXPECT_FLOAT_EQ(w, float(200 * s));
    EXPECT_FLOAT_EQ(h, float(100 * s));
    // The side the content fills is its real size.
    EXPECT_FLOAT_EQ(h, float(pointsHigh));
}

TEST(DesignPlayerFrameGenerator, SizesOfNothingOrBeyondThePictureLimitGiveNoPicture)
{
    auto g = MakeDesignPlayerFrameGenerator(kFps, QorPlayerTest::ZigZag(20), nullptr, false);
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}, std::pair{10, -1}})
        EXPECT_FALSE(g->GetFrame(w, h, 0)) << w << " x " << h;
    // The limit is shared by the whole process, so it is saved here and put back below. Only
    // EXPECT is used in between, as a failed ASSERT would return before the limit is restored.
    const uint64_t limit = BitmapImageRep::MaxPixels();
    BitmapImageRep::SetMaxPixelsForTesting(100 * 100);
    // 101 * 100 is 10100 pixels, just over the limit of 10000, while 100 * 100 meets it exactly
    // and is allowed.
    EXPECT_FALSE(g->GetFrame(101, 100, 0));
    EXPECT_TRUE(g->GetFrame(100, 100, 0));
    BitmapImageRep::SetMaxPixelsForTesting(limit);
    EXPECT_FALSE(g->GetFrame(1 << 20, 1 << 20, 0));
}

TEST(DesignPlayerFrameGenerator, AOneStitchDesignSewsOutToItsLastFrame)
{
    // The shortest design that still has something to sew; its last time point must still lead to
    // a frame that can be drawn.
    auto one = MakeDesignPlayerFrameGenerator(kFps, QorPlayerTest::ZigZag(1, 1), nullptr, true);
    EXPECT_TRUE(one->GetFrame(40, 30, one->GetLastTimePoint()));
}
