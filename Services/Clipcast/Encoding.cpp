#include "Services/Clipcast/Encoding.h"

#include "Fundamentals/ConcurrentQueue.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/ColorArchive.h"
#include "Platform/Video/QorVideoWriter.h"
#include "Qh4/Drawing/Cocoa/PlatformColour.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoFrameMaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QorSoftware::Clipcast::Encoding {

namespace {

constexpr const char kConfigureDomain[] = "com.skeinhub.dirozarida1.configure";
constexpr uint32_t kDefaultBackground = 0xF7E8C8;
constexpr Graphics::FabricTypes kDefaultFabric = Graphics::Canvas;
constexpr float kFullPercent = 100.0f;

// Calls the callback on leaving, by any path, with the request's percent and frame.
class ReportingGuard {
public:
    ReportingGuard(const ProgressCallback& callback, float percent) : m_callback(callback), m_percent(percent) {}
    ~ReportingGuard()
    {
        if (m_callback)
            m_callback(m_percent, EEncodeStatus::InProgress, m_frame);
    }
    std::shared_ptr<const VideoFrame> m_frame;

private:
    const ProgressCallback& m_callback;
    float m_percent;
};

} // namespace

Graphics::FabricTypes ConfiguredFabricType()
{
    const QorPlatform::Foundation::UserDefaults defaults(kConfigureDomain);
    const std::string name = defaults.StringForKey("QorFabricTexture");
    if (name.empty() || name == "None")
        return kDefaultFabric;
    for (int t = Graphics::Aida; t <= Graphics::Woven; ++t)
        if (Utf16ToUtf8(Graphics::GetTextureName(Graphics::FabricTypes(t))) == name)
            return Graphics::FabricTypes(t);
    return kDefaultFabric;
}

uint32_t ConfiguredBackgroundColour()
{
    const QorPlatform::Foundation::UserDefaults defaults(kConfigureDomain);
    if (const auto stored = defaults.CopyAppValue("QorBackgroundColor"))
        if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&*stored))
            if (const auto colour = QorPlatform::Graphics::UnarchiveColor(*bytes))
                if (const auto word = ObjC::NSColorToCOLORREF(*colour, true, kDefaultBackground))
                    return *word;
    return kDefaultBackground;
}

EncodeOutcome EncodeDesignPlayer(const SharedVideoData& job, const VideoWriterPropertiesEx& properties,
                                 const std::string& path, float speedFactor, std::atomic<bool>& cancel,
                                 const ProgressCallback& progress)
{
    EncodeOutcome outcome;
    const auto finish = [&] {
        if (progress)
            progress(kFullPercent, EEncodeStatus::Finished, nullptr);
        return outcome;
    };
    if (!job.design || job.design->GetStitchCount() == 0) {
        outcome.error = "the design has no stitches";
        return finish();
    }
    if (!(speedFactor > 0)) {
        outcome.error = "the speed must be above 0";
        return finish();
    }
    VideoWriterPropertiesEx p = properties;
    p.speedFactor = std::max(1, int32_t(std::lround(speedFactor)));
    StitchAlgorithms::EmbroideryVideoTimeline timeline;
    try {
        timeline = JobTimeline(job, p, job.designPlayerSliderPosition);
    } catch (const std::exception& e) {
        outcome.error = e.what();
        return finish();
    }
    const size_t n = timeline.frames.size();
    if (n > kMostVideoFrames) {
        outcome.error = "the video would last more than four hours; choose a higher speed";
        return finish();
    }
    if (n == 0) {
        outcome.error = "no frames can be made of this design";
        return finish();
    }
    std::shared_ptr<Qh4::IEmbSubDesign> clone(job.design->Clone());
    StitchAlgorithms::RenderInfo info;
    info.videoSize = info.displaySize = {p.width, p.height};
    info.margin = CommonTypes::SizeI{kFrameMargin, kFrameMargin};
    const Graphics::FabricTypes fabric = ConfiguredFabricType();
    const uint32_t background = ConfiguredBackgroundColour();
    // The frame maker draws on a coroutine: it is made, used and destroyed on the
    // writer's thread only, never handed between threads.
    std::unique_ptr<StitchAlgorithms::IEmbroideryVideoFrameMaker> maker;
    bool makerTried = false;
    const float step = kFullPercent / float(std::max<size_t>(1, n - std::min<size_t>(n, 1)));
    uint32_t requests = 0;
    std::string makerError;
    const uint32_t width = uint32_t(p.width), height = uint32_t(p.height);

    QorPlatform::Video::QorVideoWriter::FrameGetter getter =
        [&]() -> std::unique_ptr<QorPlatform::Video::VideoWriterPixelSource> {
        const uint32_t index = requests++;
        ReportingGuard guard(progress, float(index) * step);
        if (cancel.load())
            return nullptr;
        if (!makerTried) {
            makerTried = true;
            try {
                maker = StitchAlgorithms::MakeEmbroideryVideoFrameMaker(timeline.frames, 0, info, clone,
                                                                        job.decorations, fabric, background,
                                                                        p.cutOutFill, p.titleText, p.createdByText, {});
            } catch (const std::exception& e) {
                makerError = std::string("the frames could not be set up: ") + e.what();
            }
            if (!maker && makerError.empty())
                makerError = "no frames can be made of this design";
        }
        if (!maker)
            return nullptr;
        StitchAlgorithms::VideoFrameResult r = maker->NextFrame({});
        if (r.status == StitchAlgorithms::EVideoFrameStatus::Finished) {
            if (index < n)
                makerError = "frame " + std::to_string(index) + " could not be drawn";
            return nullptr;
        }
        auto frame = std::make_shared<VideoFrame>();
        frame->width = width;
        frame->height = height;
        frame->pixels.assign(size_t(width) * height, 0u);
        // A frame without any layer stays dark rather than end the video early.
        if (r.status == StitchAlgorithms::EVideoFrameStatus::Picture && r.picture.renderer) {
            const auto& pic = *r.picture.renderer;
            const uint32_t rows = std::min<uint32_t>(height, uint32_t(std::max(0, pic.Height())));
            const size_t cols = std::min<size_t>(width, size_t(std::max(0, pic.Width())));
            for (uint32_t y = 0; y < rows; ++y)
                std::memcpy(frame->pixels.data() + size_t(y) * width, pic.Row(int32_t(y)), cols * 4);
        }
        guard.m_frame = frame;
        return QorPlatform::Video::newVideoWriterPixelSourceFromFunctional(
            [frame](uint32_t row) { return frame->pixels.data() + size_t(frame->width) * row; });
    };

    concurrent_queue<QorPlatform::Video::VideoWriteOutcome> done;
    QorPlatform::Video::WriteVideo(
        path, p,
        [&](const QorPlatform::Video::VideoWriteOutcome& o) {
            maker.reset(); // on the thread that used it
            done.push(o);
        },
        &getter,
        [&] { return cancel.load() || !makerError.empty(); });
    const auto written = done.pop();
    outcome.frames = written.frames;
    outcome.completed = written.completed;
    outcome.cancelled = written.abandoned && makerError.empty();
    outcome.error = !makerError.empty() ? makerError : written.error;
    return finish();
}

} // namespace QorSoftware::Clipcast::Encoding
