/*
 * Encodes RGBA pictures into a video file that appears under its name only once complete. Both
 * Create functions go through Open, which builds the container, encoder, scaler and staged output
 * and writes the header. Each frame is then converted into one reused AVFrame and sent to the
 * encoder; Drain passes the resulting packets to the muxer, whose bytes reach the save transaction
 * through WritePacket. Finish must come last: it flushes the encoder, writes the trailer and
 * commits the file. All of them share State, where the first failure sticks and makes later frame
 * writes return false.
 */
#include "Platform/Video/VideoWriter.h"

#include "Platform/Foundation/SaveTransaction.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <vector>

namespace QorPlatform::Video {

namespace {

// Muxer output gathers in a buffer of this size before WritePacket passes it on.
constexpr int kIoBufferBytes = 1 << 16;
constexpr int kRateBufferSeconds = 2;

} // namespace

// The output context keeps a raw pointer to this object for WritePacket, so it must stay at one
// address; moving the unique_ptr that owns it does not change that.
struct VideoWriter::State {
    std::string path;
    int32_t width = 0, height = 0;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    Foundation::SaveTransaction save;
    std::vector<uint8_t> staging; // rows gathered when a source's rows are not evenly spaced
    std::string error;
    // The timestamp of the next frame, in units of one frame duration; it doubles as the frame
    // count.
    int64_t next = 0;
    bool failed = false;
    bool finished = false;

    ~State()
    {
        // avio_context_free does not free the buffer, so that goes first, and through the context,
        // because FFmpeg may have replaced the one given to it. The format then forgets the
        // context before it is freed itself.
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (format)
            format->pb = nullptr;
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_free_context(format);
    }

    // Keeps the first reason, since later failures usually follow from it, and returns false so
    // callers can return it directly.
    bool Fail(const char* why)
    {
        if (error.empty())
            error = why;
        failed = true;
        return false;
    }

    // Called by FFmpeg with the State as its opaque pointer. A negative answer makes the muxer
    // report a write error, which comes back through Drain, the header or the trailer.
    static int WritePacket(void* opaque, uint8_t* data, int size)
    {
        auto* s = static_cast<State*>(opaque);
        if (size < 0 || !s->save.AppendToStage(std::span<const uint8_t>(data, size_t(size))))
            return AVERROR(EIO);
        return size;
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
            // The muxer may have chosen another time base when the header was written. At 25
            // frames per second and a stream base of 1/12800, timestamp 3 becomes 1536.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves it blank, so it needs no unref
            // before the next round.
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }

    bool Encode(const uint8_t* rgba, int32_t strideBytes)
    {
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame a fresh one in that case instead of overwriting it.
        if (av_frame_make_writable(frame) < 0)
            return Fail("out of memory");
        const uint8_t* planes[1] = {rgba};
        const int strides[1] = {strideBytes};
        sws_scale(scaler, planes, strides, 0, height, frame->data, frame->linesize);
        // One tick is one frame, so at 25 frames per second frame 50 shows at 2 seconds.
        frame->pts = next++;
        if (avcodec_send_frame(codec, frame) < 0 || !Drain())
            return Fail("the encoder or the file refused a frame (is the disk full?)");
        return true;
    }
};

namespace {

// With null properties the file name decides the container and the container its codec; otherwise
// the codec is H.264 in the named container. On failure the partly built State frees itself when
// the function returns.
std::unique_ptr<VideoWriter::State> Open(const std::string& utf8Path, int32_t width, int32_t height,
                                         uint32_t framesPerSecond, const VideoWriterProperties* properties,
                                         std::string& error)
{
    const auto fail = [&](const char* why) -> std::unique_ptr<VideoWriter::State> {
        error = why;
        return nullptr;
    };
    // The encoders' statistics are not ours to print; errors still are.
    static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    // The preferred 4:2:0 format stores colour at half size in both directions: 640x360 has colour
    // planes of 320x180, which an odd side could not halve evenly.
    if (width <= 0 || height <= 0 || width % 2 || height % 2)
        return fail("the size must be positive and even");
    if (framesPerSecond == 0 || framesPerSecond > kMostFramesPerSecond)
        return fail("the frame rate must be 1 to 1000");
    auto s = std::make_unique<VideoWriter::State>();
    s->path = utf8Path;
    s->width = width;
    s->height = height;
    const char* container = nullptr;
    if (properties) {
        if (properties->containerFormat != VideoWriterProperties::MPEG4() &&
            properties->containerFormat != VideoWriterProperties::QuickTimeMovie())
            return fail("the container must be mp4 or mov");
        container = properties->containerFormat.c_str();
    }
    // A null container lets FFmpeg guess from the extension of the path.
    if (avformat_alloc_output_context2(&s->format, nullptr, container, utf8Path.c_str()) < 0 || !s->format)
        return fail("no container for this file name");
    const AVCodec* encoder =
        avcodec_find_encoder(properties ? AV_CODEC_ID_H264 : s->format->oformat->video_codec);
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
    s->codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // Encoders that list their formats may lack 4:2:0; the first listed one is used then, and the
    // scaler below is built for whichever was chosen.
    if (encoder->pix_fmts) {
        bool has420 = false;
        for (const AVPixelFormat* f = encoder->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
            has420 = has420 || *f == AV_PIX_FMT_YUV420P;
        if (!has420)
            s->codec->pix_fmt = encoder->pix_fmts[0];
    }
    // At most one second between keyframes. Each keyframe also starts a new fragment in mp4 and
    // mov, so this bounds the fragment length too.
    s->codec->gop_size = int(framesPerSecond);
    if (properties) {
        const int32_t rate = properties->bitrate > 0 ? properties->bitrate : kDefaultVideoBitrate;
        s->codec->bit_rate = rate;
        // A rate buffer holds short videos to the average too: without one the encoder
        // spends far more on the first seconds than the average allows.
        s->codec->rc_max_rate = rate;
        // Multiplied in 64 bits and capped: 512,000 gives 1,024,000 bits, while 2,000,000,000
        // would double past the int range and is held at INT32_MAX.
        s->codec->rc_buffer_size = int(std::min<int64_t>(int64_t(rate) * kRateBufferSeconds, INT32_MAX));
        // A fast preset: stitch-out pictures change little from frame to frame.
        av_opt_set(s->codec->priv_data, "preset", "veryfast", 0);
        // Without B-frames the fragments need no edit list: frame 0 shows at time 0.
        s->codec->max_b_frames = 0;
    }
    // Such containers keep the codec's headers in the file header rather than in the stream. The
    // flag has to be set before the encoder opens.
    if (s->format->oformat->flags & AVFMT_GLOBALHEADER)
        s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s->codec, encoder, nullptr) < 0)
        return fail("the encoder refused the settings");
    // Copied only after opening, because the encoder produces its header data then.
    if (avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0)
        return fail("the stream refused the settings");
    // Only a wish: avformat_write_header may change it, which is why Drain rescales.
    s->stream->time_base = s->codec->time_base;
    s->stream->avg_frame_rate = s->codec->framerate;
    s->frame->format = s->codec->pix_fmt;
    s->frame->width = width;
    s->frame->height = height;
    // Allocates from the format and size set just above, so those must come first.
    if (av_frame_get_buffer(s->frame, 0) < 0)
        return fail("out of memory");
    s->scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, s->codec->pix_fmt, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
    if (!s->scaler)
        return fail("no conversion to the encoder's pixel format");
    // The file goes to a temporary beside the target, in order; it takes the target's
    // place only when finished.
    if (!s->save.BeginStage(utf8Path))
        return fail("cannot write a file in that folder");
    // Must come from av_malloc, since FFmpeg may reallocate or free it. It is freed by hand only
    // if the context is not created; after that State's destructor does it.
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer)
        return fail("out of memory");
    // Opened for writing with no read or seek callback, so the muxer can only append.
    s->io = avio_alloc_context(buffer, kIoBufferBytes, 1, s.get(), nullptr, &VideoWriter::State::WritePacket, nullptr);
    if (!s->io) {
        av_free(buffer);
        return fail("out of memory");
    }
    s->format->pb = s->io;
    // Tells FFmpeg that the caller owns the output context and will close it.
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov", 0); // no seeking back
    const int r = avformat_write_header(s->format, &options);
    // Entries the muxer did not recognise stay in the dictionary, as with containers that have no
    // movflags, and are dropped here.
    av_dict_free(&options);
    if (r < 0)
        return fail("the container refused the stream");
    return s;
}

} // namespace

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::string& utf8Path, int32_t width, int32_t height,
                                                 uint32_t framesPerSecond, std::string* error)
{
    std::string why;
    auto s = Open(utf8Path, width, height, framesPerSecond, nullptr, why);
    if (!s) {
        if (error)
            *error = why;
        return nullptr;
    }
    return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(s)));
}

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::string& utf8Path, const VideoWriterProperties& properties,
                                                 std::string* error)
{
    std::string why;
    // Refused here so that the cast to unsigned below only sees positive rates; Open checks the
    // upper limit.
    if (properties.framesPerSecond <= 0) {
        if (error)
            *error = "the frame rate must be 1 to 1000";
        return nullptr;
    }
    auto s = Open(utf8Path, properties.width, properties.height, uint32_t(properties.framesPerSecond), &properties,
                  why);
    if (!s) {
        if (error)
            *error = why;
        return nullptr;
    }
    return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(s)));
}

VideoWriter::VideoWriter(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// Defined here because State is incomplete in the header and unique_ptr needs the full type to
// delete it.
VideoWriter::~VideoWriter() = default;

uint64_t VideoWriter::FramesWritten() const { return uint64_t(m_state->next); }
const std::string& VideoWriter::Error() const { return m_state->error; }

// A refused picture marks the whole video as failed, so later frames and Finish return false as
// well. For a width of 640 the stride must be at least 2560 bytes.
bool VideoWriter::WriteFrame(const uint8_t* rgba, int32_t strideBytes)
{
    State& s = *m_state;
    if (s.failed)
        return false;
    if (s.finished)
        return s.Fail("the video is already finished");
    if (!rgba || strideBytes < s.width * 4)
        return s.Fail("a picture row is shorter than the video is wide");
    return s.Encode(rgba, strideBytes);
}

// A row may be asked for more than once, so rowAt must give the same answer each time, and its
// pointers must stay valid until this returns.
bool VideoWriter::WriteFrameRows(const std::function<const uint8_t*(uint32_t row)>& rowAt)
{
    State& s = *m_state;
    if (s.failed)
        return false;
    if (s.finished)
        return s.Fail("the video is already finished");
    const size_t rowBytes = size_t(s.width) * 4;
    // Rows that lie evenly spaced in one block go to the scaler as they are.
    const uint8_t* first = rowAt(0);
    if (!first)
        return s.Fail("a picture has no rows");
    const uint8_t* second = s.height > 1 ? rowAt(1) : first + rowBytes;
    const std::ptrdiff_t stride = second - first;
    // For a width of 640, rows at offsets 0, 2560 and 5120 have a stride of 2560 and are used in
    // place. Rows stored bottom-up give a negative stride and are copied instead.
    bool even = stride >= std::ptrdiff_t(rowBytes) && stride <= INT32_MAX;
    for (int32_t y = 2; even && y < s.height; ++y)
        even = rowAt(uint32_t(y)) == first + stride * y;
    if (even)
        return s.Encode(first, int32_t(stride));
    // The size is the same for every frame, so the buffer is allocated once and then reused.
    s.staging.resize(rowBytes * size_t(s.height));
    for (int32_t y = 0; y < s.height; ++y) {
        const uint8_t* row = rowAt(uint32_t(y));
        if (!row)
            return s.Fail("a picture row is missing");
        std::memcpy(s.staging.data() + rowBytes * size_t(y), row, rowBytes);
    }
    return s.Encode(s.staging.data(), int32_t(rowBytes));
}

bool VideoWriter::Finish()
{
    State& s = *m_state;
    if (s.finished)
        return s.Fail("the video is already finished");
    // Set before the failure check, so the ending is tried once at most and a failed video never
    // reaches Commit.
    s.finished = true;
    if (s.failed)
        return false;
    // The null frame makes the encoder release what it still holds; those packets must be muxed
    // before the trailer closes the file.
    if (avcodec_send_frame(s.codec, nullptr) < 0 || !s.Drain() || av_write_trailer(s.format) < 0)
        return s.Fail("the encoder or the file refused the end of the video (is the disk full?)");
    // Pushes the last buffered bytes through WritePacket, so that a late write error shows in
    // io->error before the stage is closed and committed.
    avio_flush(s.io);
    if (s.io->error < 0 || !s.save.EndStage() || !s.save.Commit())
        return s.Fail("the video file could not be written (is the disk full?)");
    return true;
}

} // namespace QorPlatform::Video
