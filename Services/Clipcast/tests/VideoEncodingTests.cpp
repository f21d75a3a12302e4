// The design-player encoder end to end: timeline, frame maker, writer, file read back.
#include "Services/Clipcast/Encoding.h"

#include "Platform/Video/tests/VideoReadBack.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoFrameMaker.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using namespace QorSoftware;
using namespace QorSoftware::Clipcast;
using namespace QorSoftware::Clipcast::Encoding;
using namespace QorSoftware::Services::Testing;

namespace {

// Encodes small designs to files and checks the progress reports, the finished video, and what is
// left behind after a failure or a cancel. Job gives the record, Small the properties, and Reports
// collects the calls that arrive through its callback. The main test plans the timeline, encodes
// it, decodes the file, and renders the same timeline a second time to compare pictures. A Reports
// object has to outlive the encoding it listens to, because its callback holds a pointer to it.
struct Reports {
    // Guards the list and the counter while reports arrive. The tests read both without it, but
    // only after EncodeDesignPlayer has returned.
    std::mutex m;
    std::vector<std::pair<float, EEncodeStatus>> calls;
    int withFrame = 0;
    ProgressCallback Callback()
    {
        return [this](float p, EEncodeStatus s, std::shared_ptr<const VideoFrame> f) {
            std::lock_guard lock(m);
            calls.emplace_back(p, s);
            withFrame += f ? 1 : 0;
        };
    }
    int Finished()
    {
        return int(std::count_if(calls.begin(), calls.end(),
                                 [](const auto& c) { return c.second == EEncodeStatus::Finished; }));
    }
};

// Takes the properties of a normal 360p choice and then shrinks the picture, so encoding stays
// quick. Both sides must remain multiples of 8 for the block comparison below: 96 x 64 gives 12 x
// 8 blocks.
VideoWriterPropertiesEx Small(int speed = 8)
{
    VideoChoices c;
    c.speed = speed;
    c.size = Size360p;
    c.videoTitle = "Blocks";
    auto p = VideoWriterPropertiesWith(c);
    p.width = 96;
    p.height = 64;
    return p;
}

SharedVideoData Job()
{
    SharedVideoData job;
    job.videoTitle = "Blocks";
    job.design = Blocks(2);
    return job;
}

class DesignPlayerEncoder : public ::testing::Test {
protected:
    void SetUp() override { StitchAlgorithms::SuppressEmbroideryVideoImageChecks(true); }
    TempFolder t;
};

} // namespace

TEST_F(DesignPlayerEncoder, WritesEveryTimelineFrameAndTheDecodedFramesMatchTheFrameMaker)
{
    const SharedVideoData job = Job();
    const auto p = Small();
    // Planned from the same job and properties as the encoding, this list gives the expected frame
    // count and later feeds the second frame maker.
    const auto timeline = JobTimeline(job, p, {});
    const size_t n = timeline.frames.size();
    ASSERT_GT(n, 20u);
    Reports reports;
    std::atomic<bool> cancel{false};
    const std::string path = t / "blocks.mp4";
    const auto outcome = EncodeDesignPlayer(job, p, path, float(p.speedFactor), cancel, reports.Callback());
    ASSERT_TRUE(outcome.completed) << outcome.error;
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.frames, n);

    // n requests with frames, one that ends the video, then the finish.
    ASSERT_EQ(reports.calls.size(), n + 2);
    // Frame i is reported at i steps, so the last frame stands at 100. The request after it goes
    // beyond: with 41 frames the step is 2.5 and calls[41] holds 102.5, before the finish reports
    // a plain 100.
    const float step = 100.0f / float(n - 1);
    EXPECT_FLOAT_EQ(reports.calls[1].first, step);
    EXPECT_FLOAT_EQ(reports.calls[n].first, float(n) * step);
    EXPECT_EQ(reports.calls.back(), std::make_pair(100.0f, EEncodeStatus::Finished));
    EXPECT_EQ(reports.Finished(), 1);
    EXPECT_EQ(reports.withFrame, int(n));

    const std::set<int64_t> chosen{0, int64_t(n / 2), int64_t(n - 1)};
    const auto facts = ReadBackVideo(path, chosen);
    EXPECT_EQ(facts.codec, "h264");
    EXPECT_EQ(facts.frames, int64_t(n));
    // Frames start at i / 30 seconds, so the last of 91 starts at 3.0, not at 91 / 30.
    EXPECT_NEAR(facts.lastFrameSeconds, double(n - 1) / 30.0, 1e-6);

    StitchAlgorithms::RenderInfo info;
    info.videoSize = info.displaySize = {p.width, p.height};
    info.margin = CommonTypes::SizeI{kFrameMargin, kFrameMargin};
    std::shared_ptr<Qh4::IEmbSubDesign> clone(job.design->Clone());
    // The maker needs the same timeline, margin, fabric, colour and texts as the encoder. A
    // difference in one of them would show as a difference between the pictures.
    auto maker = StitchAlgorithms::MakeEmbroideryVideoFrameMaker(
        timeline.frames, 0, info, clone, nullptr, ConfiguredFabricType(), ConfiguredBackgroundColour(), p.cutOutFill,
        p.titleText, p.createdByText, {});
    ASSERT_TRUE(maker);
    // NextFrame takes no index and moves on by one at each call, so the frames that are not
    // compared must be asked for too.
    for (size_t i = 0; i < n; ++i) {
        const auto r = maker->NextFrame({});
        if (!chosen.count(int64_t(i)))
            continue;
        ASSERT_EQ(r.status, StitchAlgorithms::EVideoFrameStatus::Picture);
        const auto& rgb = facts.pictures.at(int64_t(i));
        // The fabric's fine texture does not survive the encoder; the picture at the
        // scale of 8 x 8 blocks does.
        constexpr int kBlock = 8;
        double worst = 0;
        for (int by = 0; by < p.height; by += kBlock)
            for (int bx = 0; bx < p.width; bx += kBlock)
                for (int c = 0; c < 3; ++c) {
                    double made = 0, decoded = 0;
                    for (int y = by; y < by + kBlock; ++y)
                        for (int x = bx; x < bx + kBlock; ++x) {
                            // The rendered row has four bytes a pixel and the decoded picture
                            // three. For x = 2, y = 1 and c = 0 that is byte 8 of row 1 here and
                            // byte (96 + 2) * 3 = 294 there.
                            made += r.picture.renderer->Row(y)[x * 4 + c];
                            decoded += rgb[size_t((y * p.width + x) * 3 + c)];
                        }
                    // Compares block means: sums that differ by 640 over 64 pixels count as 10,
                    // within the limit of 12. Keeping the worst block stops a small wrong patch
                    // from vanishing in the average of the frame.
                    worst = std::max(worst, std::abs(made - decoded) / (kBlock * kBlock));
                }
        EXPECT_LT(worst, 12.0) << "frame " << i;
    }
}

TEST_F(DesignPlayerEncoder, CancelBeforeTheStartWritesNoFileAndFinishesOnce)
{
    Reports reports;
    std::atomic<bool> cancel{true};
    const std::string path = t / "cancelled.mp4";
    // With an old file under the target's name, the test sees that a cancelled run neither empties
    // it nor leaves a second file beside it.
    WriteBytes(path, {'o', 'l', 'd'});
    const auto outcome = EncodeDesignPlayer(Job(), Small(), path, 8, cancel, reports.Callback());
    EXPECT_FALSE(outcome.completed);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.error.empty());
    // A cancelled run still sends a finishing report, so a listener that waits for one gets it.
    // The empty error text sets a cancel apart from a failure.
    ASSERT_EQ(reports.calls.size(), 2u);
    EXPECT_EQ(reports.calls[0], std::make_pair(0.0f, EEncodeStatus::InProgress));
    EXPECT_EQ(reports.calls[1], std::make_pair(100.0f, EEncodeStatus::Finished));
    EXPECT_EQ(reports.withFrame, 0);
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'})); // the old file stays
    EXPECT_EQ(FilesIn(t.path()).size(), 1u);
}

TEST_F(DesignPlayerEncoder, BadJobsAndUnwritableFoldersFailWithAReasonAndNoFile)
{
    SharedVideoData empty;
    auto none = Job();
    none.design = std::make_shared<Qh4::CEmbSubDesign>();
    auto point = Job();
    auto dot = std::make_shared<Qh4::CEmbSubDesign>();
    // The colour stitch and the 20 after it share one point, so the design has neither width nor
    // height. Fitting it into the picture must still work, as the table expects a video.
    dot->AddColourStitch(Thread(0xC00000, "Red"), {5, 5});
    for (int i = 0; i < 20; ++i)
        dot->AddStitch(Qh4::CEmbStitch({5, 5}, Qh4::EmbStitchType::Stitch, false, true));
    point.design = dot;
    auto huge = Job();
    auto many = std::make_shared<Qh4::CEmbSubDesign>();
    many->AddColourStitch(Thread(0xC00000, "Red"), {0, 0});
    // These come on top of the colour stitch and so pass the limit. The positions wrap at 1000: i
    // = 12345 lies at {345, 12}.
    for (size_t i = 0; i < kMostDesignStitches; ++i)
        many->AddStitch(Qh4::CEmbStitch({int(i % 1000), int(i / 1000 % 1000)}, Qh4::EmbStitchType::Stitch, false, true));
    huge.design = many;
    // The flag completes decides three things at once: the result, whether the error text is
    // empty, and whether the file exists. The folder below /proc cannot be created even by root,
    // so that case does not depend on who runs the test.
    const struct {
        const char* what;
        SharedVideoData job;
        std::string path;
        bool completes;
    } cases[] = {
        {"no design", empty, t / "a.mp4", false},
        {"no stitches", none, t / "b.mp4", false},
        {"unwritable folder", Job(), "/proc/qor-video-test/c.mp4", false},
        {"zero extent", point, t / "d.mp4", true},
        {"too many stitches", huge, t / "f.mp4", false},
    };
    for (const auto& c : cases) {
        Reports reports;
        std::atomic<bool> cancel{false};
        const auto outcome = EncodeDesignPlayer(c.job, Small(), c.path, 8, cancel, reports.Callback());
        EXPECT_EQ(outcome.completed, c.completes) << c.what << ": " << outcome.error;
        EXPECT_EQ(outcome.error.empty(), c.completes) << c.what;
        EXPECT_EQ(reports.Finished(), 1) << c.what;
        EXPECT_EQ(FileExists(c.path), c.completes) << c.what;
    }
    std::atomic<bool> cancel{false};
    EXPECT_FALSE(EncodeDesignPlayer(Job(), Small(), t / "e.mp4", 0, cancel, {}).error.empty());
}

TEST_F(DesignPlayerEncoder, TheSliderPositionShortensTheVideo)
{
    auto job = Job();
    const auto p = Small(2);
    job.designPlayerSliderPosition = 0.5f;
    std::atomic<bool> cancel{false};
    const auto outcome = EncodeDesignPlayer(job, p, t / "half.mov", 2, cancel, {});
    ASSERT_TRUE(outcome.completed) << outcome.error;
    EXPECT_EQ(outcome.frames, JobTimeline(job, p, 0.5f).frames.size());
    // JobTimeline goes by its third argument and not by the position in the record, so the same
    // record gives the whole length here. The encoder, in contrast, took the position from the
    // record.
    EXPECT_LT(outcome.frames, JobTimeline(job, p, {}).frames.size());
    EXPECT_EQ(ReadBackVideo(t / "half.mov").frames, int64_t(outcome.frames));
}
