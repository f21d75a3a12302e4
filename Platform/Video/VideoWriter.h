#pragma once
// A video file from RGBA pictures: each picture goes to YUV through libswscale, is
// encoded with the container's usual video codec and muxed in memory; Finish puts the
// file in place atomically, so a failed or abandoned video never replaces a good file.
#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::Video {

class VideoWriter {
public:
    // The container follows the path's extension (.mp4, .mkv, .mov ...). Null, with the
    // reason in `error`, for a size or rate the encoder refuses.
    static std::unique_ptr<VideoWriter> Create(const std::string& utf8Path, int32_t width, int32_t height,
                                               uint32_t framesPerSecond, std::string* error = nullptr);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // One picture of width x height pixels, bytes R, G, B, A, rows `strideBytes` apart.
    bool WriteFrame(const uint8_t* rgba, int32_t strideBytes);
    // Drains the encoder and writes the file; false when any step failed.
    bool Finish();
    uint64_t FramesWritten() const;

    struct State;

private:
    explicit VideoWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace QorPlatform::Video
