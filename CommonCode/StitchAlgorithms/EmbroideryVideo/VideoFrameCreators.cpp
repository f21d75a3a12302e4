/*
 * Turns a stitch index or a bead key into a picture layer, looking first in a short store of
 * recent pictures and drawing only on a miss. Appliqué and stop layers share the same list
 * helpers, while bead layers keep a ring of five in front of an image creator that also holds a
 * running picture of the beads painted so far. The design itself takes another path: its 3D
 * drawing runs in a coroutine whose draw callback yields, so next() lets it go on to the next
 * yield and get() only reads what the last one left.
 */
#include "StitchAlgorithms/EmbroideryVideo/VideoFrameCreators.h"

#include "Qh4/Drawing/AppliqueRendering.h"
#include "Qh4/Drawing/BeadRendering.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

// The ucontext switch tells the address sanitizer about stack changes; the assembler one
// does not, and sanitized builds would report false stack overflows.
#define BOOST_USE_UCONTEXT
#if defined(__SANITIZE_ADDRESS__)
#define BOOST_USE_ASAN
#endif
#include <boost/coroutine2/coroutine.hpp>

#include <algorithm>
#include <stdexcept>

// Debian's context library is built for the assembler switch and so lacks the record of
// the running ucontext fiber: each thread starts in its own main-context record.
namespace boost::context::detail {
fiber_activation_record*& fiber_activation_record::current() noexcept
{
    thread_local fiber_activation_record mainContext;
    thread_local fiber_activation_record* running = &mainContext;
    return running;
}
} // namespace boost::context::detail

namespace QorSoftware::StitchAlgorithms {

namespace {

// Keeps the three newest pictures.
void Remember(std::list<std::pair<WrappedQh4DrawingRenderer, uint32_t>>& recent, const WrappedQh4DrawingRenderer& p,
              uint32_t index)
{
    recent.emplace_back(p, index);
    while (recent.size() >= 4)
        recent.pop_front();
}

// The pointer leads into the list and stays good only until that entry is dropped, so callers copy
// the picture out at once. They also call Recall before Remember, which keeps an index from being
// stored twice.
const WrappedQh4DrawingRenderer* Recall(const std::list<std::pair<WrappedQh4DrawingRenderer, uint32_t>>& recent,
                                        uint32_t index)
{
    for (const auto& [picture, i] : recent)
        if (i == index)
            return &picture;
    return nullptr;
}

class AppliqueFrameCreator : public IAppliqueFrameCreator {
public:
    AppliqueFrameCreator(uint32_t width, uint32_t height, const Qh4::BitmapFromDesignTransform& transform,
                         const Qh4::Drawing::CutOutFill& fill, std::shared_ptr<const Qh4::IEmbSubDesign> design)
        : m_width(width), m_height(height), m_transform(transform), m_fill(fill), m_design(std::move(design))
    {
    }

    VideoLayer get(uint32_t index) override
    {
        if (const auto* hit = Recall(m_recent, index))
            return *hit;
        if (!m_design || index >= m_design->GetStitchCount())
            return {};
        const Qh4::CEmbStitch stitch = m_design->GetStitchAt(index);
        // The data comes from the local stitch, which stays in scope until the rendering is done.
        // A dynamic_cast of null gives null, so a stitch without data ends in the same return as
        // one with other data.
        const auto* piece = dynamic_cast<const Qh4::AppliqueData*>(stitch.GetEmbStitchData());
        if (!piece)
            return {};
        WrappedQh4DrawingRenderer picture;
        picture.Setup(m_width, m_height);
        Qh4::RenderTex(*picture.renderer, *piece, m_transform, m_fill, {});
        Remember(m_recent, picture, index);
        return picture;
    }

private:
    uint32_t m_width, m_height;
    Qh4::BitmapFromDesignTransform m_transform;
    Qh4::Drawing::CutOutFill m_fill;
    std::shared_ptr<const Qh4::IEmbSubDesign> m_design;
    std::list<std::pair<WrappedQh4DrawingRenderer, uint32_t>> m_recent;
};

class NullDecorationFrameCreator2 : public IDecorationFrameCreator2 {
public:
    VideoLayer get(const DecorationKey&) override { return {}; }
};

class DecorationImageCreator {
public:
    DecorationImageCreator(const Qh4::BitmapFromDesignTransform& transform,
                           std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads, int32_t width,
                           int32_t height)
        : m_transform(transform), m_beads(std::move(beads)), m_width(width), m_height(height)
    {
        CollectAll();
    }

    // One bead as a partial picture with its rectangle; no bitmap when it cannot be drawn.
    WrappedQh4DrawingRenderer Bead(const DecorationKey& key, Qh4::LTRB& rect) const
    {
        std::vector<uint32_t> block;
        if (!Qh4::Graphics::MakeImageOfBeadsDrawing(*m_beads, m_transform, block, rect,
                                                    std::pair{int32_t(key.first), int32_t(key.second)}))
            return {};
        return MakePartialQh4DrawingRenderer(m_width, m_height, block, rect);
    }

    WrappedQh4DrawingRenderer Single(const DecorationKey& key) const
    {
        Qh4::LTRB rect;
        return Bead(key, rect);
    }

    // Gives the drawable beads from the start of the list up to and including the key. It resumes
    // from the stored picture when it can: with (0,4) stored and (0,6) asked for, only (0,5) and
    // (0,6) are painted. A key before the stored one, such as (0,2), leaves the first loop with
    // nothing to resume, and the second loop paints from the first bead.
    WrappedQh4DrawingRenderer Combined(const DecorationKey& key)
    {
        if (m_combined.renderer) {
            optional<WrappedQh4DrawingRenderer> working;
            for (const auto& entry : m_allBeads) {
                // Pairs compare by element and then by bead, so resuming after the stored key
                // relies on the list running in ascending key order.
                if (entry == m_combinedKey)
                    working = WrappedQh4DrawingRenderer(*m_combined.renderer);
                else if (entry > m_combinedKey) {
                    if (!working)
                        break;
                    Qh4::LTRB rect;
                    const auto bead = Bead(entry, rect);
                    // One undrawable bead gives up the resumed picture; the loop below then starts
                    // over and leaves such beads out.
                    if (!bead.renderer) {
                        working.reset();
                        break;
                    }
                    PaintSourceOver(bead, *working, {}, rect);
                }
                if (entry == key)
                    break;
            }
            if (working && working->renderer) {
                m_combined = WrappedQh4DrawingRenderer(*working->renderer);
                m_combinedKey = key;
                return *working;
            }
        }
        optional<WrappedQh4DrawingRenderer> accumulator;
        for (const auto& entry : m_allBeads) {
            Qh4::LTRB rect;
            auto bead = Bead(entry, rect);
            // The first drawable bead becomes the base and later ones are painted over it within
            // their own rectangles. If none can be drawn up to the key, the stored picture and its
            // key stay as they were.
            if (bead.renderer) {
                if (!accumulator)
                    accumulator = std::move(bead);
                else
                    PaintSourceOver(bead, *accumulator, {}, rect);
            }
            if (entry == key)
                break;
        }
        if (!accumulator || !accumulator->renderer)
            return {};
        m_combined = WrappedQh4DrawingRenderer(*accumulator->renderer);
        m_combinedKey = key;
        return *accumulator;
    }

private:
    void CollectAll()
    {
        for (size_t e = 0; e < m_beads->elements.size(); ++e)
            StitchCreation::Beads::PerformOpForEachBead(
                m_beads->elements[e], [&](const StitchCreation::Beads::PlacementAndAngle&, unsigned b, unsigned) {
                    m_allBeads.emplace_back(uint32_t(e), uint32_t(b));
                });
    }

    Qh4::BitmapFromDesignTransform m_transform;
    std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> m_beads;
    // In painting order, filled once by the constructor; a key missing from it makes Combined
    // paint through to the end.
    std::vector<DecorationKey> m_allBeads;
    int32_t m_width, m_height;
    // Holds the beads up to m_combinedKey. A null renderer marks it as not yet filled, since the
    // default key (0,0) can also belong to a real bead.
    WrappedQh4DrawingRenderer m_combined;
    DecorationKey m_combinedKey{};
};

class DecorationFrameCreator2 : public IDecorationFrameCreator2 {
public:
    DecorationFrameCreator2(EDecorationFrameCreatorType type, DecorationImageCreator images)
        : m_type(type), m_images(std::move(images))
    {
    }

    VideoLayer get(const DecorationKey& key) override
    {
        // Slots not yet filled hold the default key (0,0), which may equal the key of the first
        // bead, so a hit also needs a renderer.
        for (const auto& [k, layer] : m_recent.slots)
            if (k == key && layer.renderer)
                return layer;
        WrappedQh4DrawingRenderer layer;
        if (m_type == EDecorationFrameCreatorType::Single)
            layer = m_images.Single(key);
        else if (m_type == EDecorationFrameCreatorType::Combined)
            layer = m_images.Combined(key);
        // Empty pictures are not stored: they would push out usable ones and, by the test above,
        // could never be a hit.
        if (layer.renderer)
            m_recent.push({key, layer});
        return layer;
    }

private:
    CircularBuffer<std::pair<DecorationKey, WrappedQh4DrawingRenderer>, 5> m_recent;
    EDecorationFrameCreatorType m_type;
    DecorationImageCreator m_images;
};

} // namespace

std::unique_ptr<IAppliqueFrameCreator> MakeAppliqueFrameCreator(uint32_t width, uint32_t height,
                                                                std::shared_ptr<const Qh4::IEmbSubDesign> design,
                                                                const Qh4::BitmapFromDesignTransform& transform,
                                                                const Qh4::Drawing::CutOutFill& cutOutFill)
{
    return std::make_unique<AppliqueFrameCreator>(width, height, transform, cutOutFill, std::move(design));
}

VideoLayer StopFrameCreator::get(uint32_t index)
{
    if (const auto* hit = Recall(recent, index))
        return *hit;
    if (!design || index >= design->GetStitchCount())
        return {};
    const Qh4::CEmbStitch stitch = design->GetStitchAt(index);
    if (stitch.stitchType != Qh4::EmbStitchType::Stop)
        return {};
    // A stop without StopData still gets a card, with an empty message under its heading. The
    // result is remembered even when MakeStop got no canvas, so that empty picture is handed out
    // again until it leaves the list.
    const auto* stop = dynamic_cast<const Qh4::StopData*>(stitch.GetEmbStitchData());
    auto layer = MakeStop(stop ? stop->text : std::string(), width, height, scale);
    Remember(recent, layer, index);
    return layer;
}

std::unique_ptr<IDecorationFrameCreator2>
MakeDecorationFrameCreator2(EDecorationFrameCreatorType type, int32_t width, int32_t height,
                            std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads,
                            const Qh4::BitmapFromDesignTransform& transform, const std::vector<EmbroideryVideoFrame>&)
{
    if (!beads)
        return std::make_unique<NullDecorationFrameCreator2>();
    return std::make_unique<DecorationFrameCreator2>(type,
                                                     DecorationImageCreator(transform, std::move(beads), width, height));
}

class DesignFrameGrabberImpl {
public:
    using Coroutine = boost::coroutines2::coroutine<DesignFrameGrab>;
    explicit DesignFrameGrabberImpl(Coroutine::pull_type source) : m_source(std::move(source)) {}
    Coroutine::pull_type m_source;
};

DesignFrameGrabber::DesignFrameGrabber(std::unique_ptr<DesignFrameGrabberImpl> impl) : m_impl(std::move(impl)) {}
// Defaulted here, where DesignFrameGrabberImpl is complete; unique_ptr could not delete it from
// the header, which only forward-declares it.
DesignFrameGrabber::~DesignFrameGrabber() = default;

// For a DrawOp the pointer refers to the callback's argument inside the suspended drawing, so it
// must be used before next() or the grabber's destruction; for DrawingDone it is null.
DesignFrameGrab DesignFrameGrabber::get() const
{
    if (is_finished())
        throw std::logic_error("the design drawing yielded nothing");
    return m_impl->m_source.get();
}

void DesignFrameGrabber::next()
{
    if (m_impl && m_impl->m_source)
        m_impl->m_source();
}

bool DesignFrameGrabber::is_finished() const { return !m_impl || !m_impl->m_source; }

std::unique_ptr<DesignFrameGrabber> MakeDesignFrameGrabber(const CommonTypes::RectI& bounds,
                                                           std::shared_ptr<const Qh4::IEmbSubDesign> design,
                                                           int32_t width, int32_t height)
{
    using Coroutine = DesignFrameGrabberImpl::Coroutine;
    // The body goes on running after this function has returned, so bounds and the design are
    // captured by value, and the shared pointer keeps the design alive while the drawing is
    // suspended.
    Coroutine::pull_type source([bounds, design = std::move(design), width, height](Coroutine::push_type& yield) {
        auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(
            Qh4::Drawing::CutOutFill(0x0000FF00, -1), -1, Qh4::Drawing::NoFlags,
            [&yield](Qh4::Drawing::EmbStitchDrawOpData& data) {
                // Control leaves for the caller here and returns on next(), when Continue lets the
                // drawing go on. Early destruction unwinds the stack by an exception thrown out of
                // this call, so a catch-all around it has to rethrow.
                yield(DesignFrameGrab{EEmbStitchDrawOpData::DrawOp, &data});
                return Qh4::Drawing::EEmbStitchDrawOpCont::Continue;
            });
        params.boundsOverride = bounds;
        std::vector<uint32_t> pixels;
        if (design)
            Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(*design), params, width, height, pixels, 0, nullptr);
        // An item of its own: after two draw operations the caller sees DrawOp, DrawOp,
        // DrawingDone and then the finished state. A null design yields this item alone. As pixels
        // is declared outside the if, the bitmap still exists at this yield.
        yield(DesignFrameGrab{EEmbStitchDrawOpData::DrawingDone, nullptr});
    });
    return std::make_unique<DesignFrameGrabber>(std::make_unique<DesignFrameGrabberImpl>(std::move(source)));
}

} // namespace QorSoftware::StitchAlgorithms
