/*
 * Decodes a video file whole into memory and returns it as a clip whose picture times are sorted
 * and start at zero. ReadClip opens the file, chooses a video stream and feeds its packets to the
 * decoder; Drain empties the decoder after each packet and once more at the end, and TakeFrame
 * checks the caps and converts each frame. They share one Decoding, which owns the FFmpeg objects,
 * and a running byte count. A failure in any of them puts its reason in the error string and makes
 * ReadClip return null, dropping the pictures gathered so far.
 */
#include "Platform/Video/ClipReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace QorPlatform::Video {

namespace {

// Owns what one read opened, closed on every path.
struct Decoding {
    // Null until opened: the FFmpeg free functions below accept null, so ReadClip may return at
    // any stage.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Decoding()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// The result is false so that a caller can report and return in one statement; a null error drops
// the reason.
bool Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Converts the decoded frame and appends it; false (with the reason) past a cap.
bool TakeFrame(Decoding& d, Clip& clip, double timeBase, uint64_t& bytes, std::string* error)
{
    const AVFrame* f = d.frame;
    // The clip has one size for all its pictures, so the scaler only changes the pixel format and
    // never resizes.
    if (f->width != clip.width || f->height != clip.height)
        return Fail(error, "the picture size changes within the clip");
    if (clip.pictures.size() >= kMaxClipPictures)
        return Fail(error, "the clip has too many pictures");
    // Checked before the picture is allocated. At 640x360 a picture takes 921,600 bytes, so 291
    // fit under the 268,435,456 byte cap and the next one fails.
    const uint64_t frameBytes = uint64_t(clip.width) * uint64_t(clip.height) * 4;
    if (bytes + frameBytes > kMaxClipBytes)
        return Fail(error, "the clip is too large to hold");
    // The context is reused while the frame's format stays the same and replaced when it changes,
    // so the result must be stored back: the old pointer may have been freed.
    d.scaler = sws_getCachedContext(d.scaler, f->width, f->height, AVPixelFormat(f->format), clip.width, clip.height,
                                    AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler)
        return Fail(error, "the picture format cannot be converted");
    ClipPicture picture;
    picture.argb.resize(size_t(clip.width) * size_t(clip.height));
    // BGRA is packed, so only the first plane is used. On a little-endian machine the bytes B, G,
    // R, A read back as the word 0xAARRGGBB.
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture.argb.data()), nullptr, nullptr, nullptr};
    int strides[4] = {clip.width * 4, 0, 0, 0};
    if (sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides) != clip.height)
        return Fail(error, "a picture could not be converted");
    const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    // Timestamps count in units of the stream's time base: 50 at 1/25 gives 2.0 seconds. A frame
    // without one gets 0.
    picture.time = pts != AV_NOPTS_VALUE ? double(pts) * timeBase : 0.0;
    if (!std::isfinite(picture.time) || picture.time < 0)
        picture.time = 0;
    bytes += frameBytes;
    clip.pictures.push_back(std::move(picture));
    return true;
}

// Receives every frame the decoder has ready.
bool Drain(Decoding& d, Clip& clip, double timeBase, uint64_t& bytes, std::string* error)
{
    for (;;) {
        const int r = avcodec_receive_frame(d.codec, d.frame);
        // Neither is a failure: the first means the decoder wants another packet, the second that
        // it has been flushed empty.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return Fail(error, "a picture could not be decoded");
        const bool ok = TakeFrame(d, clip, timeBase, bytes, error);
        av_frame_unref(d.frame);
        if (!ok)
            return false;
    }
}

} // namespace

std::shared_ptr<const Clip> ReadClip(const std::string& utf8Path, std::string* error)
{
    av_log_set_level(AV_LOG_QUIET);
    Decoding d;
    if (avformat_open_input(&d.format, utf8Path.c_str(), nullptr, nullptr) < 0) {
        Fail(error, "the file does not open as a video");
        return nullptr;
    }
    if (avformat_find_stream_info(d.format, nullptr) < 0) {
        Fail(error, "the file's streams cannot be read");
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    // The two -1 arguments leave the choice of stream to FFmpeg, which also hands back a matching
    // decoder.
    const int index = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) {
        Fail(error, "the file holds no video it can decode");
        return nullptr;
    }
    const AVStream* stream = d.format->streams[index];
    d.codec = avcodec_alloc_context3(decoder);
    if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 ||
        avcodec_open2(d.codec, decoder, nullptr) < 0) {
        Fail(error, "the video decoder does not start");
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    clip->width = stream->codecpar->width;
    clip->height = stream->codecpar->height;
    // Bounded before anything is sized from it: with sides of at most 4096, the row stride of
    // width * 4 fits an int.
    if (clip->width <= 0 || clip->height <= 0 || clip->width > kMaxClipSide || clip->height > kMaxClipSide) {
        Fail(error, "the picture size is not usable");
        return nullptr;
    }
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (!d.frame || !d.packet) {
        Fail(error, "out of memory");
        return nullptr;
    }
    const double timeBase = av_q2d(stream->time_base);
    uint64_t bytes = 0;
    while (av_read_frame(d.format, d.packet) >= 0) {
        bool ok = true;
        if (d.packet->stream_index == index) {
            // A damaged packet is skipped; the decoder picks up at the next one.
            (void)avcodec_send_packet(d.codec, d.packet);
            ok = Drain(d, *clip, timeBase, bytes, error);
        }
        // Released before the result is looked at, for packets of other streams as well, because
        // av_read_frame fills the same packet again.
        av_packet_unref(d.packet);
        if (!ok)
            return nullptr;
    }
    // A null packet tells the decoder that the input is over, so it gives up the frames it was
    // holding back for reordering.
    avcodec_send_packet(d.codec, nullptr);
    if (!Drain(d, *clip, timeBase, bytes, error))
        return nullptr;
    if (clip->pictures.empty()) {
        Fail(error, "the file holds no picture");
        return nullptr;
    }
    // Pictures in time order; the last one lasts as long as the one before it.
    std::stable_sort(clip->pictures.begin(), clip->pictures.end(),
                     [](const ClipPicture& a, const ClipPicture& b) { return a.time < b.time; });
    auto& p = clip->pictures;
    const double start = p.front().time;
    for (ClipPicture& picture : p)
        picture.time -= start;
    // Times 0, 0.04 and 0.08 give a step of 0.04 and a duration of 0.12. A lone picture, or two
    // last pictures with equal times, falls back to 0.04 so the duration is never zero.
    const double step = p.size() > 1 ? p[p.size() - 1].time - p[p.size() - 2].time : 0.04;
    clip->duration = p.back().time + (step > 0 ? step : 0.04);
    return clip;
}

} // namespace QorPlatform::Video
