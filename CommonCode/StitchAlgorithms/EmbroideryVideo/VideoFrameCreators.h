#pragma once
// The layers of a video frame that depend on the design and are asked for over many
// frames: appliqué cards, stop cards and bead decorations, each keeping its last few
// pictures, and the grabber that draws the design once, stitch by stitch, suspending
// the drawing after every stitch so the frame maker can copy the bitmap.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoTimeline.h"
#include "StitchAlgorithms/EmbroideryVideo/Rendering/WrappedQh4DrawingRenderer.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

namespace QorSoftware::StitchAlgorithms {

using VideoLayer = optional<WrappedQh4DrawingRenderer>;

class IAppliqueFrameCreator {
public:
    virtual ~IAppliqueFrameCreator() = default;
    // The card of the appliqué data of stitch `index`; nothing without such data.
    virtual VideoLayer get(uint32_t index) = 0;
};

std::unique_ptr<IAppliqueFrameCreator> MakeAppliqueFrameCreator(uint32_t width, uint32_t height,
                                                                std::shared_ptr<const Qh4::IEmbSubDesign> design,
                                                                const Qh4::BitmapFromDesignTransform& transform,
                                                                const Qh4::Drawing::CutOutFill& cutOutFill);

struct StopFrameCreator {
    int32_t width = 0, height = 0;
    float scale = 1;
    std::list<std::pair<WrappedQh4DrawingRenderer, uint32_t>> recent; // oldest first, at most 3
    std::shared_ptr<const Qh4::IEmbSubDesign> design;

    // The card of stop stitch `index`; nothing for another kind of stitch.
    VideoLayer get(uint32_t index);
};

enum class EDecorationFrameCreatorType : uint32_t { Combined = 0, Single = 1 };

using DecorationKey = std::pair<uint32_t, uint32_t>; // (bead element, bead of the element)

class IDecorationFrameCreator2 {
public:
    virtual ~IDecorationFrameCreator2() = default;
    // A present but empty layer when the bead cannot be drawn.
    virtual VideoLayer get(const DecorationKey& key) = 0;
};

// With null beads every key gives no layer.
std::unique_ptr<IDecorationFrameCreator2>
MakeDecorationFrameCreator2(EDecorationFrameCreatorType type, int32_t width, int32_t height,
                            std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads,
                            const Qh4::BitmapFromDesignTransform& transform,
                            const std::vector<EmbroideryVideoFrame>& frames);

// N slots; the newest entry is at `head`, which advances before each push, so the
// first entry lands in slot 1.
template <class T, size_t N>
struct CircularBuffer {
    std::array<T, N> slots{};
    size_t head = 0;
    size_t count = 0;
    void push(T&& entry)
    {
        head = (head + 1) % N;
        if (count < N)
            ++count;
        slots[head] = std::move(entry);
    }
    // The slot of the oldest entry; std::out_of_range when there is none.
    size_t pos_oldest() const
    {
        if (count == 0)
            throw std::out_of_range("Cannot access the element - CircularBuffer.size()==0");
        return (head + N + 1 - count) % N;
    }
    const T& newest() const { return slots[head]; }
    const T& oldest() const { return slots[pos_oldest()]; }
};

enum class EEmbStitchDrawOpData : uint32_t { DrawOp = 1, DrawingDone = 2 };

using DesignFrameGrab = std::pair<EEmbStitchDrawOpData, Qh4::Drawing::EmbStitchDrawOpData*>;

class DesignFrameGrabberImpl;

// The drawing runs on a coroutine stack in the caller's thread; destroying the grabber
// before the end unwinds the suspended drawing.
class DesignFrameGrabber {
public:
    explicit DesignFrameGrabber(std::unique_ptr<DesignFrameGrabberImpl> impl);
    ~DesignFrameGrabber();
    DesignFrameGrabber(const DesignFrameGrabber&) = delete;
    DesignFrameGrabber& operator=(const DesignFrameGrabber&) = delete;

    // What the drawing yielded last; std::logic_error once it has ended.
    DesignFrameGrab get() const;
    // Resumes the drawing to its next yield; its exceptions come out here.
    void next();
    bool is_finished() const;

private:
    std::unique_ptr<DesignFrameGrabberImpl> m_impl;
};

// Already run to the first yield (the drawing after stitch 0, or the end).
std::unique_ptr<DesignFrameGrabber> MakeDesignFrameGrabber(const CommonTypes::RectI& bounds,
                                                           std::shared_ptr<const Qh4::IEmbSubDesign> design,
                                                           int32_t width, int32_t height);

} // namespace QorSoftware::StitchAlgorithms
