/*
 * Composes video frames by stacking the layers each timeline frame lists, in their order. The
 * constructor fixes the design's bounds and one bitmap transform, and sets up the layer makers
 * from them. Each NextFrame call moves the cursor by one frame, runs the design grabber forward
 * until the stitches of that frame are held, paints the layers and then releases pictures no later
 * frame needs. Cursor, grabber and need counts move only forward together, so frames cannot be
 * revisited.
 */
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoFrameMaker.h"

#include "Maths/Rounding.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoFrameCreators.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::RectI;
using CommonTypes::SizeI;
using Kind = EEmbroideryVideoDrawElement;

// Counts every design element that has an index, not just distinct stitches: a stitch shown in
// three frames counts 3, which later tells when its picture can go.
ThingsNeeded<uint32_t> DesignStitchIndicesNeeded(std::vector<EmbroideryVideoFrame>::const_iterator first,
                                                 std::vector<EmbroideryVideoFrame>::const_iterator last)
{
    ThingsNeeded<uint32_t> needed;
    for (; first != last; ++first)
        for (const auto& e : first->elements)
            if (e.type == Kind::Design && e.index)
                needed.Add(*e.index);
    return needed;
}

SizeI AdjustEmbroideryVideoDimensions(uint32_t maxEdge, uint32_t width, uint32_t height)
{
    // With maxEdge 1920, a size of 4000 by 1000 becomes 1920 by 480. The lower limit of 1 keeps a
    // very thin picture, such as 10000 by 1, from losing its short edge.
    if (width > maxEdge && width > height)
        return {int32_t(maxEdge),
                std::max(1, Maths::TruncateToInt(float(height) / float(width) * float(maxEdge)))};
    if (height > width && height > maxEdge)
        return {std::max(1, Maths::TruncateToInt(float(maxEdge) * (float(width) / float(height)))), int32_t(maxEdge)};
    return {int32_t(width), int32_t(height)};
}

namespace {

// What the maker keeps between frames. designPictures pairs a stitch index with the picture taken
// after it, and grabbedCount is the index of the grab the grabber offers now, so it must go up
// with each next().
struct Caches {
    std::vector<std::pair<uint32_t, WrappedQh4DrawingRenderer>> designPictures;
    std::unique_ptr<IDecorationFrameCreator2> combinedDecorations, singleDecoration;
    VideoPictureMaker watermarkMaker, backgroundMaker, bannerMaker;
    LifeviewMaker lifeviewMaker;
    std::unique_ptr<IAppliqueFrameCreator> appliqueCreator;
    std::unique_ptr<StopFrameCreator> stopCreator;
    uint32_t grabbedCount = 0;
    std::unique_ptr<DesignFrameGrabber> grabber;
};

RectI BoundsWithMargin(const Qh4::IEmbSubDesign& design,
                       const std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam>& beads, const RenderInfo& info)
{
    // The bead parameters are set on a clone so that the bounds take them into account while the
    // caller's design stays unchanged.
    auto clone = design.Clone();
    clone->SetRecreationParams(beads);
    RectI b = Qh4::GetBoundsIncludingOtherDrawables(*clone, 0);
    const int32_t w = b.right - b.left, h = b.bottom - b.top;
    // Inverted bounds are handed back without a margin.
    if (w < 0 || h < 0)
        return b;
    int32_t mx = 0, my = 0;
    optional<SizeI> percent;
    // Adding 50 before dividing by 100 rounds to the nearest unit: 5 percent of 1010 is 50.5 and
    // gives 51. The product is formed in 64 bits.
    if (info.marginPercent)
        percent = SizeI{int32_t((int64_t(w) * info.marginPercent->width + 50) / 100),
                        int32_t((int64_t(h) * info.marginPercent->height + 50) / 100)};
    // The rule is applied to width and height separately. With a fixed margin of 40 by 40 and
    // percentages giving 50 by 30, rule 0 yields 40 by 30 and rule 1 yields 50 by 40.
    if (info.margin && percent) {
        if (info.marginRule == 0) {
            mx = std::min(info.margin->width, percent->width);
            my = std::min(info.margin->height, percent->height);
        } else if (info.marginRule == 1) {
            mx = std::max(info.margin->width, percent->width);
            my = std::max(info.margin->height, percent->height);
        } else {
            mx = info.margin->width;
            my = info.margin->height;
        }
    } else if (info.margin) {
        mx = info.margin->width;
        my = info.margin->height;
    } else if (percent) {
        mx = percent->width;
        my = percent->height;
    }
    // The margin goes on both sides, so the width grows by twice mx.
    return {b.left - mx, b.top - my, b.right + mx, b.bottom + my};
}

// The mapping every layer shares: the one the 3-D drawer uses to fit the bounds.
Qh4::BitmapFromDesignTransform TransformFor(const RectI& bounds, SizeI size)
{
    // The drawer needs a design to draw, so a single-stitch probe is passed. The bounds override
    // makes the fit follow the given bounds instead of the probe, and only the transform is kept;
    // the pixels are dropped.
    Qh4::CEmbSubDesign probe;
    probe.AddColourStitch(Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType(8), "", "", ""), {0, 0});
    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(0x0000FF00, -1), -1,
                                                               Qh4::Drawing::NoFlags, {});
    params.boundsOverride = bounds;
    std::vector<uint32_t> pixels;
    Qh4::BitmapFromDesignTransform transform;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(probe), params, size.width, size.height, pixels, 0, &transform);
    return transform;
}

class VideoFrameMaker : public IEmbroideryVideoFrameMaker {
public:
    VideoFrameMaker(const std::vector<EmbroideryVideoFrame>& frames, uint32_t firstFrame, RenderInfo info,
                    std::shared_ptr<Qh4::IEmbSubDesign> design,
                    std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads, Graphics::FabricTypes fabric,
                    uint32_t backgroundColour, Qh4::Drawing::CutOutFill cutOutFill, const std::string& title,
                    const std::string& subtitle, const LifeviewMaker& lifeview)
        : m_info(info), m_design(design ? std::move(design) : std::make_shared<Qh4::CEmbSubDesign>()),
          m_frames(frames), m_beads(std::move(beads))
    {
        // The order matters from here on: the bounds need design and beads, the transform needs
        // the bounds, and the decoration and applique creators need the transform.
        m_bounds = BoundsWithMargin(*m_design, m_beads, m_info);
        const SizeI size = m_info.videoSize;
        m_transform = TransformFor(m_bounds, size);
        // A start past the end is held at the end, so the first NextFrame reports Finished.
        m_cursor = std::min<size_t>(firstFrame, m_frames.size());

        m_caches.singleDecoration = MakeDecorationFrameCreator2(EDecorationFrameCreatorType::Single, size.width,
                                                                size.height, m_beads, m_transform, m_frames);
        m_caches.combinedDecorations = MakeDecorationFrameCreator2(EDecorationFrameCreatorType::Combined, size.width,
                                                                   size.height, m_beads, m_transform, m_frames);
        m_caches.backgroundMaker = MakeBackgroundTextureMaker(size.width, size.height, fabric, backgroundColour);
        m_caches.bannerMaker = MakeBannerMaker(size.width, size.height, title, subtitle);
        m_caches.watermarkMaker = MakeWatermarkMaker(size.width, size.height);
        m_caches.lifeviewMaker = lifeview;
        m_caches.grabber = MakeDesignFrameGrabber(m_bounds, m_design, size.width, size.height);
        m_caches.appliqueCreator = MakeAppliqueFrameCreator(uint32_t(std::max(size.width, 0)),
                                                            uint32_t(std::max(size.height, 0)), m_design, m_transform,
                                                            cutOutFill);
        const float scale = float(m_info.displaySize.width) / float(size.width);
        m_caches.stopCreator = std::make_unique<StopFrameCreator>(
            StopFrameCreator{size.width, size.height, scale, {}, m_design});
        // Only frames from the start onward are counted. The grabber still has to pass the earlier
        // stitches, but no pictures of them are held unless a coming frame uses them.
        m_stitchesNeeded = DesignStitchIndicesNeeded(m_frames.begin() + ptrdiff_t(m_cursor), m_frames.end());
    }

    VideoFrameResult NextFrame(optional<uint32_t> wanted) override
    {
        // HasFailed therefore also turns true when a caller asks for more after the last frame.
        if (m_cursor >= m_frames.size()) {
            m_failed = true;
            return {EVideoFrameStatus::Finished, {}};
        }
        const uint32_t i = uint32_t(m_cursor);
        const EmbroideryVideoFrame& f = m_frames[m_cursor];
        m_currentFrame = i;
        ++m_cursor;
        // A request behind the cursor cannot be served because the grabber has no way back: asking
        // for frame 3 when frame 5 is next returns Finished.
        if (wanted && *wanted < i) {
            m_failed = true;
            return {EVideoFrameStatus::Finished, {}};
        }
        const bool skip = wanted && *wanted != i;

        // Runs for skipped frames too, so the grabber and the need counts stay in step with the
        // cursor.
        const auto needed = DesignStitchIndicesNeeded(m_frames.begin() + i, m_frames.begin() + i + 1);
        if (!Capture(needed)) {
            m_failed = true;
            return {EVideoFrameStatus::Finished, {}};
        }

        optional<WrappedQh4DrawingRenderer> output;
        for (const auto& e : f.elements) {
            // The layer is requested before the skip test, so the creators get the same series of
            // requests whether or not the frame is drawn.
            const optional<WrappedQh4DrawingRenderer> layer = Layer(e);
            if (!layer || !layer->renderer || skip)
                continue;
            // The first layer without opacity becomes the base directly. A layer with an opacity
            // needs a canvas below it to be blended onto.
            if (!output && !e.opacity) {
                output = WrappedQh4DrawingRenderer(*layer->renderer);
            } else {
                if (!output)
                    output = Transparent();
                PaintSourceOver(*layer, *output, e.opacity, {});
            }
        }
        // Painted last, so it lies above every layer, and it gets its own canvas if no layer
        // produced a picture.
        if (!skip && ShouldMakeDebugFrame()) {
            if (!output)
                output = Transparent();
            PaintSourceOver(MakeDebugFrame(f, m_info.videoSize.width, m_info.videoSize.height), *output, {}, {});
        }

        // Must come after painting, since Layer reads the held pictures, and after Capture, which
        // takes only stitches whose count is above 0. A stitch used by frames 4 and 5 starts at 2,
        // drops to 1 after frame 4, and reaches 0 after frame 5, when its picture is erased.
        std::vector<uint32_t> zeroed;
        m_stitchesNeeded = ThingsNeeded<uint32_t>::Subtracted(m_stitchesNeeded, needed, zeroed);
        auto& pictures = m_caches.designPictures;
        pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                      [&](const auto& p) {
                                          return std::find(zeroed.begin(), zeroed.end(), p.first) != zeroed.end();
                                      }),
                       pictures.end());

        if (output && output->renderer)
            return {EVideoFrameStatus::Picture, std::move(*output)};
        return {EVideoFrameStatus::NoPicture, {}};
    }

    optional<uint32_t> CurrentFrame() const override { return m_currentFrame; }
    bool HasFailed() const override { return m_failed; }
    SizeI VideoSize() const override { return m_info.videoSize; }
    SizeI RealWorldSize() const override { return {m_bounds.right - m_bounds.left, m_bounds.bottom - m_bounds.top}; }

    // How many design pictures are held now.
    size_t HeldDesignPictures() const { return m_caches.designPictures.size(); }

private:
    WrappedQh4DrawingRenderer Transparent() const
    {
        WrappedQh4DrawingRenderer p;
        // Negative sizes are raised to 0 first; converted directly, -1 would become 4294967295.
        p.Setup(uint32_t(std::max(m_info.videoSize.width, 0)), uint32_t(std::max(m_info.videoSize.height, 0)));
        return p;
    }

    bool HasPicture(uint32_t stitch) const
    {
        return std::any_of(m_caches.designPictures.begin(), m_caches.designPictures.end(),
                           [&](const auto& p) { return p.first == stitch; });
    }

    bool AllPresent(const ThingsNeeded<uint32_t>& needed) const
    {
        return std::all_of(needed.counts.begin(), needed.counts.end(),
                           [&](const auto& kv) { return HasPicture(kv.first); });
    }

    // Advances the grabber until every needed stitch is held, and returns false if the grabs end
    // first. A frame without design elements needs nothing and returns true without moving the
    // grabber.
    bool Capture(const ThingsNeeded<uint32_t>& needed)
    {
        auto& grabber = *m_caches.grabber;
        while (!AllPresent(needed)) {
            if (grabber.is_finished())
                break;
            const DesignFrameGrab grab = grabber.get();
            VideoRenderer* renderer = nullptr;
            if (grab.first == EEmbStitchDrawOpData::DrawOp && grab.second)
                renderer = dynamic_cast<VideoRenderer*>(grab.second->pmaRenderer);
            // Tested against the needs of all remaining frames, not just this one. If this frame
            // needs stitch 10 and a later one stitch 7, then 7 is kept in passing, because it will
            // not be offered again.
            if (renderer && m_stitchesNeeded.Count(m_caches.grabbedCount) > 0) {
                // The picture has to be taken before next(), after which the grabber goes on to
                // the following stitch.
                renderer->Flush();
                m_caches.designPictures.emplace_back(m_caches.grabbedCount, WrappedQh4DrawingRenderer(*renderer));
            }
            grabber.next();
            ++m_caches.grabbedCount;
            // A grab without a usable renderer ends the search. Nothing was added in this round,
            // so the final check returns false and NextFrame reports Finished.
            if (!renderer)
                break;
        }
        return AllPresent(needed);
    }

    // Finds or makes the picture for one element. An empty result means the element is left out of
    // the frame, not that the frame fails.
    optional<WrappedQh4DrawingRenderer> Layer(const EmbroideryVideoElement& e)
    {
        switch (e.type) {
        case Kind::Watermark:
            return m_caches.watermarkMaker();
        case Kind::Banner:
            return m_caches.bannerMaker();
        case Kind::BackgroundTexture:
            return m_caches.backgroundMaker();
        case Kind::Design:
            // Only looks among held pictures, so Capture must have run for this frame first.
            if (e.index)
                for (const auto& [stitch, picture] : m_caches.designPictures)
                    if (stitch == *e.index)
                        return picture;
            return {};
        case Kind::Applique:
            return e.index ? m_caches.appliqueCreator->get(*e.index) : VideoLayer();
        case Kind::Stop:
            return e.index ? m_caches.stopCreator->get(*e.index) : VideoLayer();
        case Kind::SingleDecoration:
        case Kind::CombinedDecorations:
            // Decorations are looked up by the pair of index and bead index, so both must be
            // present.
            if (!e.index || !e.beadIndex)
                return {};
            return (e.type == Kind::SingleDecoration ? m_caches.singleDecoration : m_caches.combinedDecorations)
                ->get({*e.index, *e.beadIndex});
        case Kind::Lifeview:
            if (m_caches.lifeviewMaker && e.index)
                return m_caches.lifeviewMaker(float(*e.index) / 1000.0f);
            return {};
        default:
            return {};
        }
    }

    // Empty until a frame has been taken, then the index of the last one taken, skipped and failed
    // frames included. m_cursor is one ahead of it.
    optional<uint32_t> m_currentFrame;
    RenderInfo m_info;
    Caches m_caches;
    // Uses still to come, per stitch index, in the frames from m_cursor on.
    ThingsNeeded<uint32_t> m_stitchesNeeded;
    std::shared_ptr<Qh4::IEmbSubDesign> m_design;
    // Once set, it is not cleared again.
    bool m_failed = false;
    size_t m_cursor = 0;
    std::vector<EmbroideryVideoFrame> m_frames;
    std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> m_beads;
    RectI m_bounds;
    Qh4::BitmapFromDesignTransform m_transform;
};

} // namespace

std::unique_ptr<IEmbroideryVideoFrameMaker>
MakeEmbroideryVideoFrameMaker(const std::vector<EmbroideryVideoFrame>& frames, uint32_t firstFrame,
                              RenderInfo renderInfo, std::shared_ptr<Qh4::IEmbSubDesign> design,
                              std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads,
                              Graphics::FabricTypes fabric, uint32_t backgroundColour,
                              Qh4::Drawing::CutOutFill cutOutFill, const std::string& bannerTitle,
                              const std::string& bannerSubtitle, const LifeviewMaker& lifeviewMaker)
{
    // The bounds are worked out during construction, so VideoSize and RealWorldSize can be asked
    // before the first NextFrame.
    return std::make_unique<VideoFrameMaker>(frames, firstFrame, renderInfo, std::move(design), std::move(beads),
                                             fabric, backgroundColour, cutOutFill, bannerTitle, bannerSubtitle,
                                             lifeviewMaker);
}

} // namespace QorSoftware::StitchAlgorithms
