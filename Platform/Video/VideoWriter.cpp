#include "Platform/Video/VideoWriter.h"

#include "Platform/Foundation/AtomicFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <span>

namespace QorPlatform::Video {

struct VideoWriter::State {
    std::string path;
    int32_t width = 0, height = 0;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int64_t next = 0;
    bool failed = false;
    bool finished = false;

    ~State()
    {
        if (format && format->pb) {
            uint8_t* buffer = nullptr;
            avio_close_dyn_buf(format->pb, &buffer);
            av_free(buffer);
            format->pb = nullptr;
        }
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_free_context(format);
    }

    // Hands every packet the encoder has ready to the muxer.
    bool Drain()
    {
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::string& utf8Path, int32_t width, int32_t height,
                                                 uint32_t framesPerSecond, std::string* error)
{
    const auto fail = [&](const char* why) -> std::unique_ptr<VideoWriter> {
        if (error)
            *error = why;
        return nullptr;
    };
    // The encoders' statistics are not ours to print; errors still are.
    static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    if (width <= 0 || height <= 0 || width % 2 || height % 2)
        return fail("the size must be positive and even");
    if (framesPerSecond == 0 || framesPerSecond > 1000)
        return fail("the frame rate must be 1 to 1000");
    auto s = std::make_unique<State>();
    s->path = utf8Path;
    s->width = width;
    s->height = height;
    if (avformat_alloc_output_context2(&s->format, nullptr, nullptr, utf8Path.c_str()) < 0 || !s->format)
        return fail("no container for this file name");
    const AVCodec* encoder = avcodec_find_encoder(s->format->oformat->video_codec);
    if (!encoder)
        return fail("no encoder for this container");
    s->stream = avformat_new_stream(s->format, nullptr);
    s->codec = avcodec_alloc_context3(encoder);
    s->frame = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->stream || !s->codec || !s->frame || !s->packet)
        return fail("out of memory");
    s->codec->width = width;
    s->codec->height = height;
    s->codec->time_base = AVRational{1, int(framesPerSecond)};
    s->codec->framerate = AVRational{int(framesPerSecond), 1};
    s->codec->pix_fmt = encoder->pix_fmts ? encoder->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    s->codec->gop_size = int(framesPerSecond);
    if (s->format->oformat->flags & AVFMT_GLOBALHEADER)
        s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s->codec, encoder, nullptr) < 0)
        return fail("the encoder refused the settings");
    if (avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0)
        return fail("the stream refused the settings");
    s->stream->time_base = s->codec->time_base;
    s->stream->avg_frame_rate = s->codec->framerate;
    s->frame->format = s->codec->pix_fmt;
    s->frame->width = width;
    s->frame->height = height;
    if (av_frame_get_buffer(s->frame, 0) < 0)
        return fail("out of memory");
    s->scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, s->codec->pix_fmt, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
    if (!s->scaler)
        return fail("no conversion to the encoder's pixel format");
    // The file is muxed in memory and written once, whole.
    if (avio_open_dyn_buf(&s->format->pb) < 0)
        return fail("out of memory");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov", 0); // no seeking back in memory
    const int r = avformat_write_header(s->format, &options);
    av_dict_free(&options);
    if (r < 0)
        return fail("the container refused the stream");
    return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(s)));
}

VideoWriter::VideoWriter(std::unique_ptr<State> state) : m_state(std::move(state)) {}
VideoWriter::~VideoWriter() = default;

uint64_t VideoWriter::FramesWritten() const { return uint64_t(m_state->next); }

bool VideoWriter::WriteFrame(const uint8_t* rgba, int32_t strideBytes)
{
    State& s = *m_state;
    if (s.failed || s.finished || !rgba || strideBytes < s.width * 4) {
        s.failed = true;
        return false;
    }
    if (av_frame_make_writable(s.frame) < 0) {
        s.failed = true;
        return false;
    }
    const uint8_t* planes[1] = {rgba};
    const int strides[1] = {strideBytes};
    sws_scale(s.scaler, planes, strides, 0, s.height, s.frame->data, s.frame->linesize);
    s.frame->pts = s.next++;
    if (avcodec_send_frame(s.codec, s.frame) < 0 || !s.Drain())
        s.failed = true;
    return !s.failed;
}

bool VideoWriter::Finish()
{
    State& s = *m_state;
    if (s.finished)
        return false;
    s.finished = true;
    if (s.failed)
        return false;
    if (avcodec_send_frame(s.codec, nullptr) < 0 || !s.Drain() || av_write_trailer(s.format) < 0)
        return false;
    uint8_t* buffer = nullptr;
    const int size = avio_close_dyn_buf(s.format->pb, &buffer);
    s.format->pb = nullptr;
    const bool ok = size > 0 && Foundation::WriteFileAtomically(
                                    s.path, std::span<const uint8_t>(buffer, size_t(size)));
    av_free(buffer);
    return ok;
}

} // namespace QorPlatform::Video
