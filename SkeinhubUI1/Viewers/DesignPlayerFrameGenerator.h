#pragma once
// The pictures of a design's stitch-out for the design player: the stitch-out video's
// timeline and frame maker behind a cache, so that playing forwards renders only the
// frames in between and a repeated request renders nothing.
#include <cstdint>
#include <memory>
#include <utility>

namespace QorPlatform::Graphics {
class BitmapImageRep;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

namespace QorSoftware {

// The longer side of an on-screen frame, in pixels.
inline constexpr uint32_t kDesignPlayerMaxFrameEdge = 1280;
// How far ahead a request may lie and still be reached by stepping the frame maker on.
inline constexpr uint32_t kDesignPlayerForwardReachSeconds = 8;
// Margin around the design in every frame, in 0.1 mm.
inline constexpr int32_t kDesignPlayerFrameMargin = 50;

class IDesignPlayerFrameGenerator {
public:
    virtual ~IDesignPlayerFrameGenerator() = default;
    // Seconds of animation at speed 1; 0 for a timeline without frames.
    virtual float GetLastTimePoint() const = 0;
    // The picture at that time (clamped into the animation; not a number is its start)
    // for that pixel size: premultiplied 8-bit RGBA in sRGB. Null when no frame can be
    // made (no frames, a size of 0 or beyond the picture limit, a failed render).
    // Not for two threads at once.
    virtual std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> GetFrame(int width, int height, float time) = 0;
    // The size in points at which a picture of that many pixels shows the design and
    // its margins at real size; (1, 1) before any frame was made.
    virtual std::pair<float, float> RealWorldSizeInPoints(int width, int height) const = 0;
    // "Last Frame:", the frame last asked for and a line break, on standard output.
    virtual void DumpLastFrame() const = 0;
};

// adjustDimensions: frames are rendered at most kDesignPlayerMaxFrameEdge pixels on
// their longer side (on screen); without, at exactly the size asked (shared pictures).
std::shared_ptr<IDesignPlayerFrameGenerator>
MakeDesignPlayerFrameGenerator(uint32_t framesPerSecond, std::shared_ptr<Qh4::IEmbSubDesign> design,
                               std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> decorations,
                               bool adjustDimensions);

} // namespace QorSoftware

namespace QorSoftware {

// What a generator has done so far, for tests and benchmarks: frame makers made and
// frames the makers stepped through (drawn or skipped). Zeros for another generator.
struct DesignPlayerFrameGeneratorCounts {
    uint64_t makersMade = 0;
    uint64_t framesStepped = 0;
};
DesignPlayerFrameGeneratorCounts CountsOf(const IDesignPlayerFrameGenerator& generator);

} // namespace QorSoftware
