#pragma once
// The pull loop over the video writer: frames are asked for one at a time from a frame
// getter on the global queue until it answers nothing, and the completion handler is
// called exactly once on every path - finished, failed or abandoned - with the outcome.
#include "Platform/Video/VideoWriter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::Video {

// One frame: rows of at least `width` words, red in the lowest byte, alpha in the
// highest (bytes R, G, B, A). A row pointer stays valid while the source lives.
class VideoWriterPixelSource {
public:
    virtual ~VideoWriterPixelSource() = default;
    virtual const uint32_t* abgrDataAtRow(uint32_t row) const = 0;
};

// Over a row function; an empty function throws std::bad_function_call when asked.
std::unique_ptr<VideoWriterPixelSource> newVideoWriterPixelSourceFromFunctional(
    std::function<const uint32_t*(uint32_t row)> rowGetter);

struct VideoWriteOutcome {
    bool completed = false; // the file is in place
    bool abandoned = false; // stopped on request; no file written
    uint64_t frames = 0;
    std::string error; // why it failed; empty otherwise
};

class QorVideoWriter : public std::enable_shared_from_this<QorVideoWriter> {
public:
    using FrameGetter = std::function<std::unique_ptr<VideoWriterPixelSource>()>;
    using CompletionHandler = std::function<void(const VideoWriteOutcome&)>;

    static std::shared_ptr<QorVideoWriter> Make();

    void setProperties(const VideoWriterProperties& properties);
    VideoWriterProperties properties() const;
    // Called for each frame on the writer's queue, never twice at once; nothing means
    // the video is complete.
    void setFrameGetter(FrameGetter getter);
    // Asked when the getter answers nothing: true drops the video instead of finishing.
    void setAbandonCheck(std::function<bool()> check);
    int32_t frameCount() const { return m_frameCount.load(); }

    // Sets the writer up and returns as soon as writing has started. A writer that
    // cannot start calls the handler at once, on this thread, with the reason.
    void writeMovieWithPath(const std::string& utf8Path, CompletionHandler handler);

private:
    QorVideoWriter() = default;
    void PullLoop();

    mutable std::mutex m_mutex;
    VideoWriterProperties m_properties;
    FrameGetter m_frameGetter;
    std::function<bool()> m_abandon;
    CompletionHandler m_completion;
    std::unique_ptr<VideoWriter> m_writer;
    std::atomic<int32_t> m_frameCount{0};
};

// The encoders' entry: writes the movie in the background and calls `finished` once
// with the outcome. The frame getter must outlive the writing.
void WriteVideo(const std::string& utf8Path, const VideoWriterProperties& properties,
                QorVideoWriter::CompletionHandler finished, const QorVideoWriter::FrameGetter* frameGetter,
                std::function<bool()> abandonCheck = {});

} // namespace QorPlatform::Video
