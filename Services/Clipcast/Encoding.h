#pragma once
// The design-player video: the job's stitch-out timeline, the frame maker drawing one
// frame per request of the video writer, progress reports and a cancel flag. The
// caller's thread waits until the writer's completion; the outcome says whether the
// file was completed, cancelled (no file left) or failed, and why.
#include "Graphics/Textures/Textures.h"
#include "Services/Clipcast/SharedVideoData.h"
#include "Services/Clipcast/VideoProperties.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Clipcast::Encoding {

enum class EEncodeStatus : int { InProgress = 1, Finished = 2 };

// One made frame: width x height words, red in the lowest byte.
struct VideoFrame {
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    bool flag = false;
};

// Percent, status and the frame (or nothing); may be empty.
using ProgressCallback = std::function<void(float, EEncodeStatus, std::shared_ptr<const VideoFrame>)>;

struct ProcessingIsFinished {};

struct EncodeOutcome {
    bool completed = false; // the movie file is in place
    bool cancelled = false; // stopped on request; the old file, if any, is untouched
    uint64_t frames = 0;
    std::string error; // why it failed; empty otherwise
};

// Videos beyond this are refused before anything is drawn.
constexpr size_t kMostVideoFrames = 4 * 3600 * kVideoFramesPerSecond;
constexpr int32_t kFrameMargin = 50; // design units around the design

// Frame requests report index x step with step = 100 / max(1, n - 1); the finish
// reports 100 with Finished exactly once, whatever the outcome.
EncodeOutcome EncodeDesignPlayer(const SharedVideoData& job, const VideoWriterPropertiesEx& properties,
                                 const std::string& path, float speedFactor, std::atomic<bool>& cancel,
                                 const ProgressCallback& progress);

// The fabric and the background of the preferences program until its settings object
// exists: the texture name "QorFabricTexture" (Canvas when unset or unknown) and the
// archived colour "QorBackgroundColor" (0xF7E8C8 when unset).
Graphics::FabricTypes ConfiguredFabricType();
uint32_t ConfiguredBackgroundColour();

} // namespace QorSoftware::Clipcast::Encoding
