#pragma once
// A video file from RGBA pictures: each picture goes to YUV through libswscale, is
// encoded and muxed into a temporary file beside the target (fragmented, so nothing is
// sought back); Finish puts the file in place through the save transaction, so a
// failed or abandoned video never replaces a good file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::Video {

// What a video is made of. The container is named by its file type: MPEG4() or
// QuickTimeMovie(); both hold H.264 at the average bit rate.
struct VideoWriterProperties {
    int32_t framesPerSecond = 25;
    int32_t width = 640;
    int32_t height = 360;
    int32_t bitrate = 512000; // bits per second; 0 means the default
    std::string containerFormat = MPEG4();

    static std::string MPEG4() { return "mp4"; }
    static std::string QuickTimeMovie() { return "mov"; }
};

constexpr int32_t kDefaultVideoBitrate = 512000;
constexpr uint32_t kMostFramesPerSecond = 1000;

class VideoWriter {
public:
    // The container follows the path's extension (.mp4, .mkv, .mov ...) with its usual
    // codec. Null, with the reason in `error`, for a size or rate the encoder refuses or
    // a folder that cannot be written.
    static std::unique_ptr<VideoWriter> Create(const std::string& utf8Path, int32_t width, int32_t height,
                                               uint32_t framesPerSecond, std::string* error = nullptr);
    // H.264 in the properties' container at their average bit rate.
    static std::unique_ptr<VideoWriter> Create(const std::string& utf8Path, const VideoWriterProperties& properties,
                                               std::string* error = nullptr);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // One picture of width x height pixels, bytes R, G, B, A, rows `strideBytes` apart.
    bool WriteFrame(const uint8_t* rgba, int32_t strideBytes);
    // The same with each row asked for in turn (each at least width pixels).
    bool WriteFrameRows(const std::function<const uint8_t*(uint32_t row)>& rowAt);
    // Drains the encoder and puts the file in place; false when any step failed, with
    // the reason in Error().
    bool Finish();
    uint64_t FramesWritten() const;
    const std::string& Error() const;

    struct State;

private:
    explicit VideoWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace QorPlatform::Video
