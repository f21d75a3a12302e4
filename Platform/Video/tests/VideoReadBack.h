/*
 * Opens the file, picks its best video stream, feeds the packets of that stream to a decoder and
 * notes the facts of each frame that comes out. The same `receive` step serves the packet loop and
 * the final flush. If the file, its stream information or a video stream cannot be had, the facts
 * keep their defaults and `opened` stays false.
 */
#pragma once
// Reads a video file back with libavformat and libavcodec: codec, size, length and the
// decoded frames (their times, and the pictures of chosen frames as RGB bytes).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// `opened` tells a file without decoded frames from one that could not be read. Entry i of
// frameSeconds belongs to frame i, the same index that keys `pictures`.
struct VideoFileFacts {
    bool opened = false;
    std::string codec;     // "h264", ...
    std::string container; // the demuxer's names, "mov,mp4,m4a,3gp,3g2,mj2" for both
    int width = 0, height = 0;
    int64_t frames = 0;
    double lastFrameSeconds = -1; // presentation time of the last decoded frame
    std::vector<double> frameSeconds;
    std::map<int64_t, std::vector<uint8_t>> pictures; // frame index -> RGB rows
};

inline VideoFileFacts ReadBackVideo(const std::string& path, const std::set<int64_t>& wanted = {})
{
    VideoFileFacts facts;
    AVFormatContext* format = nullptr;
    // A failed open frees the context itself, so this early return needs no close, unlike the two
    // below.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return facts;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return facts;
    }
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return facts;
    }
    const AVStream* stream = format->streams[index];
    const AVCodecParameters* par = stream->codecpar;
    AVCodecContext* codec = avcodec_alloc_context3(avcodec_find_decoder(par->codec_id));
    avcodec_parameters_to_context(codec, par);
    avcodec_open2(codec, avcodec_find_decoder(par->codec_id), nullptr);
    facts.opened = true;
    facts.codec = avcodec_get_name(par->codec_id);
    facts.container = format->iformat->name;
    facts.width = par->width;
    facts.height = par->height;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* toRgb = nullptr;
    const auto receive = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            // Timestamps count in units of the stream's time base: at 1/15360, a timestamp of
            // 23040 is 1.5 seconds. A frame without one is noted as -1.
            const int64_t pts = frame->best_effort_timestamp;
            const double seconds = pts == AV_NOPTS_VALUE ? -1 : double(pts) * av_q2d(stream->time_base);
            facts.frameSeconds.push_back(seconds);
            facts.lastFrameSeconds = seconds;
            // The counter is raised at the end of the loop body, so here it is still this frame's
            // index.
            if (wanted.count(facts.frames)) {
                // The converter is reused while size and pixel format stay the same and replaced
                // when they change. The RGB rows are packed, width * 3 bytes each without padding,
                // which is what index sums such as (y * width + x) * 3 rely on.
                toRgb = sws_getCachedContext(toRgb, frame->width, frame->height, AVPixelFormat(frame->format),
                                             frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                             nullptr, nullptr);
                std::vector<uint8_t> rgb(size_t(frame->width) * size_t(frame->height) * 3);
                uint8_t* planes[1] = {rgb.data()};
                const int strides[1] = {frame->width * 3};
                sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, planes, strides);
                facts.pictures[facts.frames] = std::move(rgb);
            }
            ++facts.frames;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec, packet) == 0)
            receive();
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended. Frames it held back for reordering
    // come out now; without this step the last ones could be missing from the count.
    avcodec_send_packet(codec, nullptr);
    receive();
    sws_freeContext(toRgb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return facts;
}
