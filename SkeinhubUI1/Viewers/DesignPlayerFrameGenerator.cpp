/*
 * Makes the picture of a design's stitch-out for a given time. The constructor builds the timeline
 * once; GetFrame turns a time into a frame index, answers from a cache of one picture when index
 * and size match, and otherwise steps a frame maker forwards or makes a new one. Render drives the
 * maker to the wanted frame, and Store copies the result into the bitmap that becomes the cache.
 * Maker, cache and counts are shared by these steps without a lock, so calls must not overlap.
 * RealWorldSizeInPoints asks the maker, so its answer depends on an earlier GetFrame.
 */
#include "SkeinhubUI1/Viewers/DesignPlayerFrameGenerator.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoFrameMaker.h"
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>

namespace QorSoftware {

namespace {

using QorPlatform::Graphics::BitmapImageRep;
using StitchAlgorithms::EEmbroideryVideoDrawElement;
using StitchAlgorithms::EmbroideryVideoFrame;

// 254 units of 0.1 mm make one inch of 72 points, so 1000 units come to 283.46 points.
constexpr double kPointsPerDesignUnit = 0.28346458; // 72 / 254
constexpr Graphics::FabricTypes kPlayerFabric = Graphics::FabricTypes(1);
constexpr uint32_t kWhite = 0xFFFFFF;

class DesignPlayerFrameGenerator final : public IDesignPlayerFrameGenerator {
public:
    DesignPlayerFrameGenerator(uint32_t framesPerSecond, std::shared_ptr<Qh4::IEmbSubDesign> design,
                               std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> decorations, bool adjust)
        : m_design(std::move(design)), m_decorations(std::move(decorations)), m_framesPerSecond(framesPerSecond),
          m_adjust(adjust)
    {
        // The parameters design and decorations were moved from in the initialiser list, so the
        // body has to use the members.
        auto timeline = StitchAlgorithms::MakeEmbroideryVideoTimeline(framesPerSecond, 1.0, m_design, m_decorations,
                                                                     false, false);
        // The player draws the fabric itself.
        for (auto& frame : timeline.frames)
            std::erase_if(frame.elements, [](const auto& e) { return e.type == EEmbroideryVideoDrawElement::BackgroundTexture; });
        m_frames = std::move(timeline.frames);
        // This rate converts times to indexes. m_framesPerSecond keeps the rate that was asked for
        // and sets the forward reach in CanStepTo.
        m_rate = timeline.framesPerSecond;
    }

    float GetLastTimePoint() const override
    {
        // The empty check also keeps size() - 1 below from wrapping round.
        if (m_frames.empty() || m_rate == 0)
            return 0;
        // The start of the last frame, not the end of its display: 100 frames at 25 a second give
        // 99 / 25 = 3.96.
        return float(double(m_frames.size() - 1) / double(m_rate));
    }

    std::shared_ptr<BitmapImageRep> GetFrame(int width, int height, float time) override
    {
        if (m_frames.empty() || width <= 0 || height <= 0)
            return nullptr;
        const uint32_t index = IndexForTime(time);
        // Kept before the cache check and the render, so DumpLastFrame shows the frame asked for
        // even when no picture comes of it.
        m_lastFrame = m_frames[index];
        const CommonTypes::SizeI target =
            StitchAlgorithms::AdjustEmbroideryVideoDimensions(kDesignPlayerMaxFrameEdge, uint32_t(width), uint32_t(height));
        if (m_cached && index == m_cachedIndex && m_cachedWidth == target.width && m_cachedHeight == target.height)
            return m_cached;
        // Without adjustment the frame is rendered at the size asked, while the cache check above
        // still compares with the limited target.
        const CommonTypes::SizeI render = m_adjust ? target : CommonTypes::SizeI{width, height};
        // Multiplied in 64 bits, because the product of two large sides would not fit in 32.
        if (uint64_t(uint32_t(render.width)) * uint64_t(uint32_t(render.height)) > BitmapImageRep::MaxPixels())
            return nullptr;
        try {
            if (!CanStepTo(index, target)) {
                // Releases the old maker before the new one is built, so the two are not in memory
                // together; if MakeMaker throws, m_maker stays null.
                m_maker.reset();
                m_maker = MakeMaker(index, render, width, height);
                ++m_counts.makersMade;
            }
            return Render(index);
        } catch (const std::exception&) {
            // A render that runs out of memory or meets a bad design gives no picture;
            // the maker is made again next time.
            m_maker.reset();
            return nullptr;
        }
    }

    std::pair<float, float> RealWorldSizeInPoints(int width, int height) const override
    {
        if (!m_maker || width <= 0 || height <= 0)
            return {1.0f, 1.0f};
        const CommonTypes::SizeI real = m_maker->RealWorldSize();
        const double pointsWide = std::trunc(real.width * kPointsPerDesignUnit);
        const double pointsHigh = std::trunc(real.height * kPointsPerDesignUnit);
        // The larger ratio lets the design fit both ways and keeps the picture's proportions. A
        // real size of 1000 x 500 units is 283 x 141 points; for 640 x 480 pixels s is 283 / 640,
        // which gives 283 x 212.25 points.
        const double s = std::max(pointsWide / width, pointsHigh / height);
        return {float(width * s), float(height * s)};
    }

    void DumpLastFrame() const override { std::cout << "Last Frame:\n" << m_lastFrame << "\n"; }

    DesignPlayerFrameGeneratorCounts m_counts;

private:
    uint32_t IndexForTime(float time) const
    {
        const double last = double(m_frames.size() - 1);
        // Rounds to the nearest frame: at 25 a second, 0.05 s is 1.25 and gives frame 1, while
        // 0.07 s is 1.75 and gives frame 2.
        const double raw = std::floor(double(m_rate) * double(time) + 0.5);
        if (!(raw > 0)) // negative and not a number
            return 0;
        // Limited while still a double, since converting a huge or infinite value to uint32_t
        // would be undefined.
        return uint32_t(std::min(raw, last));
    }

    bool CanStepTo(uint32_t index, CommonTypes::SizeI target) const
    {
        if (!m_maker || m_maker->HasFailed() || m_cachedWidth != target.width || m_cachedHeight != target.height)
            return false;
        const auto current = m_maker->CurrentFrame();
        if (!current)
            return true;
        // The maker goes forwards, so an index behind it needs a new one. At 25 frames a second
        // the reach is 200 frames: a maker at frame 100 is stepped as far as 300, but 301 gets a
        // new maker. The sum is taken in 64 bits so that it cannot wrap.
        return *current <= index && uint64_t(index) <= uint64_t(*current) + uint64_t(m_framesPerSecond) * kDesignPlayerForwardReachSeconds;
    }

    std::unique_ptr<StitchAlgorithms::IEmbroideryVideoFrameMaker> MakeMaker(uint32_t index, CommonTypes::SizeI render,
                                                                           int width, int height) const
    {
        StitchAlgorithms::RenderInfo info;
        info.videoSize = render;
        info.displaySize = {width, height};
        info.margin = CommonTypes::SizeI{kDesignPlayerFrameMargin, kDesignPlayerFrameMargin};
        return StitchAlgorithms::MakeEmbroideryVideoFrameMaker(m_frames, index, info, m_design, m_decorations,
                                                              kPlayerFabric, kWhite, Qh4::Drawing::CutOutFill(), "", "",
                                                              {});
    }

    std::shared_ptr<BitmapImageRep> Render(uint32_t index)
    {
        // Gives up the old picture before the new one needs memory; a caller still holding it
        // keeps it alive.
        m_cached.reset();
        // Each call moves the maker one frame on; it can never need more calls than frames.
        for (size_t guard = 0; guard <= m_frames.size(); ++guard) {
            StitchAlgorithms::VideoFrameResult r = m_maker->NextFrame(index);
            ++m_counts.framesStepped;
            if (r.status == StitchAlgorithms::EVideoFrameStatus::Finished)
                return nullptr;
            const auto current = m_maker->CurrentFrame();
            if (!current)
                return nullptr;
            // Frames before the wanted one are passed over, whatever their status short of
            // Finished.
            if (*current != index)
                continue;
            if (r.status != StitchAlgorithms::EVideoFrameStatus::Picture || !r.picture.renderer)
                return nullptr;
            return Store(index, *r.picture.renderer);
        }
        return nullptr;
    }

    // The cache holds the picture's own size: a picture rendered at another size than the
    // target (dimensions not adjusted, beyond the edge limit) is made anew each time.
    std::shared_ptr<BitmapImageRep> Store(uint32_t index, const StitchAlgorithms::VideoRenderer& picture)
    {
        const int32_t w = picture.Width(), h = picture.Height();
        auto bitmap = BitmapImageRep::Create(w, h, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::CalibratedRGB,
                                             0, 4 * w, 32);
        if (!bitmap)
            return nullptr;
        // Copied row by row, because the bitmap's row length is its own and the source is reached
        // through Row(y).
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(bitmap->BitmapData() + size_t(y) * size_t(bitmap->BytesPerRow()), picture.Row(y), size_t(w) * 4);
        m_cached = bitmap->RetaggedWithColorSpace(QorPlatform::Graphics::ColorSpaceName::SRGB);
        m_cachedIndex = index;
        m_cachedWidth = w;
        m_cachedHeight = h;
        // The caller shares this bitmap with the cache, so writing into it would change what a
        // repeated request gets.
        return m_cached;
    }

    std::shared_ptr<Qh4::IEmbSubDesign> m_design;
    std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> m_decorations;
    uint32_t m_framesPerSecond = 0;
    uint32_t m_rate = 0;
    std::vector<EmbroideryVideoFrame> m_frames;
    std::unique_ptr<StitchAlgorithms::IEmbroideryVideoFrameMaker> m_maker;
    EmbroideryVideoFrame m_lastFrame;
    std::shared_ptr<BitmapImageRep> m_cached;
    int m_cachedWidth = 0, m_cachedHeight = 0;
    uint32_t m_cachedIndex = 0;
    bool m_adjust = false;
};

} // namespace

std::shared_ptr<IDesignPlayerFrameGenerator>
MakeDesignPlayerFrameGenerator(uint32_t framesPerSecond, std::shared_ptr<Qh4::IEmbSubDesign> design,
                               std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> decorations,
                               bool adjustDimensions)
{
    return std::make_shared<DesignPlayerFrameGenerator>(framesPerSecond, std::move(design), std::move(decorations),
                                                        adjustDimensions);
}

DesignPlayerFrameGeneratorCounts CountsOf(const IDesignPlayerFrameGenerator& generator)
{
    // The class is local to this source, so the cast has to be made here.
    const auto* g = dynamic_cast<const DesignPlayerFrameGenerator*>(&generator);
    return g ? g->m_counts : DesignPlayerFrameGeneratorCounts{};
}

} // namespace QorSoftware
