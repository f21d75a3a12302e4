#pragma once
// Builders of stitch-out video timelines. The design timeline follows a real machine's
// pace at speed 1: 7.5 stitches a second, 5 s for an appliqué or stop pause and 2 s
// per bead; a speed factor divides all three. The LifeView timeline names animation
// times in milliseconds. The partial filter starts a video part-way through.
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoTimeline.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

namespace QorSoftware::StitchAlgorithms {

enum class EAddBannerInsert : uint32_t { Append = 0, Prepend = 1 };

// Two seconds of banner, then one second of crossfade into the fabric; the crossfade
// frames carry a watermark of rising opacity when asked.
void AddBanner(EmbroideryVideoTimeline& timeline, uint32_t framesPerSecond, bool withWatermark,
               EAddBannerInsert insert);

// A speed that is not above 0 or a frame rate of 0 gives an empty timeline. Without
// stitches the bead frames carry no design layer.
EmbroideryVideoTimeline MakeEmbroideryVideoTimeline(uint32_t framesPerSecond, double speed,
                                                    std::shared_ptr<const Qh4::IEmbSubDesign> design,
                                                    std::shared_ptr<const Qh4::RecreationParams::CEmbBeadParam> beads,
                                                    bool withBanner, bool withWatermark);

// A speed that is not above 0 or a frame rate of 0 gives an empty timeline.
EmbroideryVideoTimeline MakeLifeviewTimeline(uint32_t framesPerSecond, double speed, float duration,
                                             bool withBanner);

// How unlike two frames are; 0 for the same elements, indices and opacities.
double EmbroideryVideoFrameDistance(const EmbroideryVideoFrame& reference, const EmbroideryVideoFrame& candidate);

// Drops the frames before `fraction` of the timeline (or of the reference timeline,
// matched by frame distance) and puts a fresh banner intro in front when it had one.
void FilterPartialEmbroideryVideoTimeline(EmbroideryVideoTimeline& timeline, float fraction,
                                          const EmbroideryVideoTimeline* reference);

} // namespace QorSoftware::StitchAlgorithms
