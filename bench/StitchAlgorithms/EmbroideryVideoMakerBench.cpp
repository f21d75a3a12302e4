// The stitch-out video: a 20,000-stitch design with beads made into 720p frames at 30
// fps (frames per second, including the share of the one design drawing that the frames
// advance through), the whole design drawing on its own, and the video writer.
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoFrameMaker.h"
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoFrameCreators.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

#include "Platform/Video/VideoWriter.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms;

namespace {

std::shared_ptr<Qh4::CEmbSubDesign> BigDesign()
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    // This colour stitch stands for index 0, which is why the loop starts at 1.
    d->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0});
    for (int i = 1; i < 20000; ++i) {
        // A row has 100 stitches 8 units apart, and odd rows run backwards. Stitch 99 is at x =
        // 792 and stitch 100, with row 1 and col 0, is at 99 * 8 = 792 too, so rows join without a
        // long travel.
        const int row = i / 100, col = i % 100;
        d->AddStitch(Qh4::CEmbStitch({(row % 2 ? 99 - col : col) * 8, row * 4}, Qh4::EmbStitchType::Stitch, true, true));
        // True at 5,000, 10,000 and 15,000, where col is 0 and the row is even, so the colour
        // stitch falls on the stitch just added. The design ends with four colour blocks and
        // 20,003 stitches.
        if (i % 5000 == 0)
            d->AddColourStitch(Qh4::MakeSoldierBlue(), {col * 8, row * 4});
    }
    return d;
}

std::shared_ptr<Qh4::RecreationParams::CEmbBeadParam> Beads()
{
    // Eight beads lie in a line at y = 400, about half the height of the design, at x = 0 to 630
    // in steps of 90.
    auto b = std::make_shared<Qh4::RecreationParams::CEmbBeadParam>();
    for (int i = 0; i < 8; ++i) {
        Qh4::RecreationParams::BeadsElement e;
        e.ElemType = 0;
        e.PtIndividual = {float(i * 90), 400};
        e.Size = 30;
        b->elements.push_back(e);
    }
    return b;
}

void BM_VideoFrames720p(benchmark::State& state)
{
    SuppressEmbroideryVideoImageChecks(true);
    const auto design = BigDesign();
    const auto beads = Beads();
    // Speed 40 keeps the video near 2,000 frames; each run makes its first 150.
    const auto timeline = MakeEmbroideryVideoTimeline(30, 40, design, beads, false, true);
    RenderInfo info;
    info.videoSize = info.displaySize = {1280, 720};
    info.margin = CommonTypes::SizeI{50, 50};
    int64_t frames = 0, videos = 0;
    for (auto _ : state) {
        // The maker is created within the timed loop, so its set-up is part of the measured time.
        // It starts anew for each video and NextFrame carries it forward.
        auto maker = MakeEmbroideryVideoFrameMaker(timeline.frames, 0, info, design, beads, Graphics::FabricTypes(0),
                                                   0x00D0D0D0u, Qh4::Drawing::CutOutFill(), "", "", {});
        ++videos;
        // 150 frames are five seconds at 30 fps. The two fixed iterations therefore make 300
        // frames in all.
        for (int i = 0; i < 150; ++i) {
            auto r = maker->NextFrame({});
            benchmark::DoNotOptimize(r);
            ++frames;
        }
    }
    // A rate counter is divided by the elapsed time when reported, so it takes the plain total of
    // frames.
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["videos"] = double(videos);
}
BENCHMARK(BM_VideoFrames720p)->Unit(benchmark::kMillisecond)->Iterations(2);

// One whole design drawing, taken stitch by stitch: the grabber's cost per video.
void BM_DesignGrabberWholeDrawing(benchmark::State& state)
{
    const auto design = BigDesign();
    int64_t ops = 0;
    for (auto _ : state) {
        // A grabber runs through the drawing once until it is finished, so each iteration needs
        // its own.
        auto grabber = MakeDesignFrameGrabber({-50, -50, 850, 850}, design, 1280, 720);
        while (!grabber->is_finished()) {
            // The comparison adds one for a drawing operation and zero for any other kind. Other
            // operations still take time but do not count as stitches.
            ops += grabber->get().first == EEmbStitchDrawOpData::DrawOp;
            grabber->next();
        }
    }
    state.counters["stitches/s"] = benchmark::Counter(double(ops), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DesignGrabberWholeDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_VideoWriter720p(benchmark::State& state)
{
    // The process id in the name keeps two runs at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("benchvideo-" + std::to_string(::getpid()) + ".mp4");
    std::vector<uint8_t> px(1280 * 720 * 4, 0x80);
    int64_t frames = 0;
    for (auto _ : state) {
        auto writer = QorPlatform::Video::VideoWriter::Create(path.string(), 1280, 720, 30);
        for (int i = 0; i < 60; ++i) {
            // Inverting one byte per frame makes each frame differ from the one before. The
            // highest index is 59 * 4000 = 236,000, well inside the 3,686,400 bytes of the
            // picture.
            px[size_t(i) * 4000] ^= 0xFF;
            // The second argument is the length of a row in bytes, 1280 pixels of 4 bytes each.
            writer->WriteFrame(px.data(), 1280 * 4);
            ++frames;
        }
        // Finishing stays inside the loop so that the cost of completing the file is counted with
        // the frames.
        writer->Finish();
    }
    // Removed only after the loop, when the last writer has gone out of scope.
    std::filesystem::remove(path);
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VideoWriter720p)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
