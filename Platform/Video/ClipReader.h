#pragma once
// Short clips read whole: every picture of a file's first video stream decoded by FFmpeg
// into 32-bit ARGB words (native order, rows from the top) with its time. Meant for the
// few-second clips a user interface loops; size, picture count and memory are capped,
// and a file that cannot be read or decoded gives no clip and a reason.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Video {

struct ClipPicture {
    double time = 0; // seconds from the start
    std::vector<uint32_t> argb;
};

struct Clip {
    int32_t width = 0;
    int32_t height = 0;
    double duration = 0; // seconds: the last picture's time plus its length
    std::vector<ClipPicture> pictures;
};

constexpr int32_t kMaxClipSide = 4096;
constexpr size_t kMaxClipPictures = 1500;
constexpr uint64_t kMaxClipBytes = uint64_t(256) << 20;

// Null, with the reason in `error`, when the file does not open, has no video, cannot
// be decoded, holds no picture or exceeds the caps.
std::shared_ptr<const Clip> ReadClip(const std::string& utf8Path, std::string* error = nullptr);

} // namespace QorPlatform::Video
