#pragma once
// A stitch-out video before any picture is drawn: frames in playing order, each an
// ordered list of drawing elements (list order is layer order). Every builder and
// filter ends by renumbering, so frame i of n has index i and position i / (n - 1).
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

enum class EEmbroideryVideoDrawElement : uint32_t {
    Watermark = 0,
    Banner = 1,
    Design = 2,              // the design sewn through stitch `index`
    Applique = 3,            // the placement card of appliqué stitch `index`
    Stop = 4,                // the card of stop stitch `index`, with `text`
    SingleDecoration = 5,    // bead `beadIndex` of bead element `index`, being placed
    CombinedDecorations = 6, // all beads placed through bead `beadIndex` of element `index`
    BackgroundTexture = 7,
    Lifeview = 8, // the 3-D animation at `index` milliseconds
};

struct EmbroideryVideoElement {
    EEmbroideryVideoDrawElement type = EEmbroideryVideoDrawElement::Watermark;
    optional<uint32_t> index;
    optional<uint32_t> beadIndex;
    optional<float> opacity; // absent: fully opaque
    optional<std::string> text;
};

struct EmbroideryVideoFrame {
    uint32_t index = 0;
    optional<double> position;
    std::vector<EmbroideryVideoElement> elements;
};

enum class EKeepOrRemove : uint32_t { Keep = 0, Remove = 1 };

struct EmbroideryVideoTimeline {
    uint32_t framesPerSecond = 0;
    std::vector<EmbroideryVideoFrame> frames;

    void FixupFrames();
    // Asked once per frame, first frame first; an empty predicate throws
    // std::bad_function_call before any frame changes. Any mode but Keep removes.
    void KeepOrRemoveFramesMeetingCriteria(const std::function<bool(const EmbroideryVideoFrame&)>& predicate,
                                           EKeepOrRemove mode);
};

} // namespace QorSoftware::StitchAlgorithms

namespace QorSoftware {

// "???" for a value outside the enumeration.
std::string to_string(StitchAlgorithms::EEmbroideryVideoDrawElement type);

// Debug text, one tab per nesting level.
std::ostream& operator<<(std::ostream& out, const StitchAlgorithms::EmbroideryVideoTimeline& timeline);
std::ostream& operator<<(std::ostream& out, const StitchAlgorithms::EmbroideryVideoFrame& frame);
std::ostream& operator<<(std::ostream& out, const StitchAlgorithms::EmbroideryVideoElement& element);

} // namespace QorSoftware
