// The stitch-out video maker: the H.264 writer at 720p, a design-player video of a
// 50,000-stitch design against its own length, and one progress report.
#include "Platform/Video/VideoWriter.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "Services/Clipcast/Encoding.h"
#include "Services/Clipcast/ProgressEstimator.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::Clipcast;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The process id in the name keeps two runs at the same time from writing to one file, and `name`
// separates the benchmarks of one run.
std::string TempVideo(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".mp4"))
        .string();
}

// A fabric-like picture: fine noise over a colour, with a block that moves each frame.
void BM_H264Writer720p(benchmark::State& state)
{
    const std::string path = TempVideo("bench-h264");
    std::vector<uint8_t> px(size_t(kWidth) * kHeight * 4);
    // The fixed seed gives the same noise in every run, so the encoder gets the same work to do.
    std::mt19937 random(7);
    for (size_t i = 0; i < px.size(); i += 4) {
        // `n` lies between 0 and 23, so the three colour bytes stay within 200 to 211, 180 to 203
        // and 150 to 173 and cannot wrap around.
        const int n = int(random() % 24);
        px[i] = uint8_t(200 + n / 2);
        px[i + 1] = uint8_t(180 + n);
        px[i + 2] = uint8_t(150 + n);
        px[i + 3] = 255;
    }
    QorPlatform::Video::VideoWriterProperties props;
    props.width = kWidth;
    props.height = kHeight;
    props.framesPerSecond = 30;
    props.bitrate = 4000000;
    constexpr int kFrames = 300;
    int64_t frames = 0;
    for (auto _ : state) {
        auto writer = QorPlatform::Video::VideoWriter::Create(path, props);
        for (int f = 0; f < kFrames; ++f) {
            // The block is 40 rows of 160 bytes, which is 40 pixels of four bytes, and starts
            // three pixels further right in each frame. In the last frame, 299, it covers columns
            // 897 to 936, still inside the 1280 pixels of a row; a higher frame count or a faster
            // step must keep that so.
            for (int y = 0; y < 40; ++y)
                std::fill_n(px.begin() + (size_t(300 + y) * kWidth + size_t(f * 3)) * 4, 160, uint8_t(40));
            writer->WriteFrame(px.data(), kWidth * 4);
            ++frames;
        }
        // Finish is part of the timed pass, so the work left for closing the video counts towards
        // the frame rate.
        writer->Finish();
    }
    std::filesystem::remove(path);
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
// One pass is enough: it writes 300 frames, ten seconds of video at 30 frames per second.
BENCHMARK(BM_H264Writer720p)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Rows of zigzag satin in ten colours: 50,000 stitches.
std::shared_ptr<Qh4::IEmbSubDesign> FiftyThousandStitches()
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    // 50,000 stitches at 250 to a row make 200 rows. Columns are 4 units apart and rows 5, both
    // starting at -500, and odd columns lie 20 units further along y, which makes the zigzag.
    constexpr int kStitches = 50000, kColours = 10, kPerRow = 250;
    for (int i = 0; i < kStitches; ++i) {
        const int row = i / kPerRow, col = i % kPerRow;
        const CommonTypes::PointI p{col * 4 - 500, row * 5 - 500 + (col % 2) * 20};
        // True at 0, 5000, 10000 and so on, ten times in all. The colour change takes the place of
        // the stitch at that index and does not come on top of it.
        if (i % (kStitches / kColours) == 0) {
            // The factor 7 and the remainder spread the colours: index 5000 gives 35000 % 256 =
            // 184, so the first two components are 184 and 71.
            const uint8_t c = uint8_t(i * 7 % 256);
            d->AddColourStitch(Qh4::MakeEmbThread(c, uint8_t(255 - c), 90, 40, Qh4::MaterialType::Rayon, "", "", ""),
                               p);
        } else {
            d->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, false, true));
        }
    }
    return d;
}

// The video must take less wall time than it plays: "realtime" above 1.
void BM_DesignPlayerVideo50kStitches720p(benchmark::State& state)
{
    StitchAlgorithms::SuppressEmbroideryVideoImageChecks(true);
    SharedVideoData job;
    job.videoTitle = "Bench";
    job.design = FiftyThousandStitches();
    VideoChoices c;
    c.speed = int(state.range(0));
    c.size = Size720p;
    c.quality = QualityMedium;
    c.videoTitle = "Bench";
    const auto props = VideoWriterPropertiesWith(c);
    // The playing time is worked out once before the loop, as it depends only on the design and
    // the choices. It is the yardstick for "realtime" below.
    const float seconds = DetermineDuration(job, props, {});
    const std::string path = TempVideo("bench-player");
    double wall = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        const auto t0 = std::chrono::steady_clock::now();
        const auto outcome = Encoding::EncodeDesignPlayer(job, props, path, float(c.speed), cancel, {});
        // The time is also taken by hand because the "realtime" figure needs the wall time itself,
        // around the encoding alone.
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += outcome.frames;
        if (!outcome.completed)
            state.SkipWithError(outcome.error.c_str());
    }
    std::filesystem::remove(path);
    state.counters["video s"] = seconds;
    // A video of 60 seconds made in 20 gives 3. With no time measured the counters report 0, which
    // avoids a division by zero.
    state.counters["realtime"] = wall > 0 ? double(seconds) * double(state.iterations()) / wall : 0;
    state.counters["frames/s"] = wall > 0 ? double(frames) / wall : 0;
}
// The encoding waits on the writer's thread: wall time is what counts.
BENCHMARK(BM_DesignPlayerVideo50kStitches720p)->Arg(32)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One report into an estimator that already holds an hour of samples.
void BM_ProgressReport(benchmark::State& state)
{
    using Clock = ProgressEstimator::Clock;
    const auto t0 = Clock::now();
    ProgressEstimator e = MakeEncodingEstimator(t0 - std::chrono::hours(1));
    // The samples are 36 ms apart, so 100,000 of them span an hour, while the percentage climbs
    // from 1.5 to about 91.5. The timed reports start at 92, above the last of these.
    for (int i = 0; i < 100000; ++i)
        e.Report(1.5f + float(i) * 0.0009f, t0 - std::chrono::hours(1) + std::chrono::milliseconds(11000 + 36 * i));
    float percent = 92;
    for (auto _ : state) {
        percent += 1e-6f;
        benchmark::DoNotOptimize(e.Report(percent, Clock::now()));
    }
}
BENCHMARK(BM_ProgressReport)->Unit(benchmark::kMicrosecond);

} // namespace
