/*
 * Writes a video in the background by pulling frames from a callback. writeMovieWithPath opens the
 * file on the caller's thread and queues PullLoop, which feeds each frame's rows to the
 * VideoWriter, then finishes or drops the file and reports the outcome. The mutex is held for the
 * whole loop, so the setters and properties() wait until writing ends, while frameCount() reads an
 * atomic and does not. The frame getter and the abandon check run under that lock and must not
 * call the locking methods.
 */
#include "Platform/Video/QorVideoWriter.h"

#include "Platform/Foundation/Dispatch.h"

#include <exception>

namespace QorPlatform::Video {

namespace {

// Adapts a plain function to the pixel source interface; it passes the function's pointer on and
// copies no pixels.
class QorVWPSOnFunctional : public VideoWriterPixelSource {
public:
    explicit QorVWPSOnFunctional(std::function<const uint32_t*(uint32_t)> rowGetter) : m_rowGetter(std::move(rowGetter))
    {
    }
    const uint32_t* abgrDataAtRow(uint32_t row) const override { return m_rowGetter(row); }

private:
    std::function<const uint32_t*(uint32_t)> m_rowGetter;
};

} // namespace

std::unique_ptr<VideoWriterPixelSource> newVideoWriterPixelSourceFromFunctional(
    std::function<const uint32_t*(uint32_t row)> rowGetter)
{
    return std::make_unique<QorVWPSOnFunctional>(std::move(rowGetter));
}

std::shared_ptr<QorVideoWriter> QorVideoWriter::Make()
{
    // The constructor is private, so std::make_shared cannot reach it. The object must be held by
    // a shared_ptr for shared_from_this to work later.
    return std::shared_ptr<QorVideoWriter>(new QorVideoWriter());
}

void QorVideoWriter::setProperties(const VideoWriterProperties& properties)
{
    std::lock_guard lock(m_mutex);
    m_properties = properties;
}

VideoWriterProperties QorVideoWriter::properties() const
{
    std::lock_guard lock(m_mutex);
    return m_properties;
}

void QorVideoWriter::setFrameGetter(FrameGetter getter)
{
    std::lock_guard lock(m_mutex);
    m_frameGetter = std::move(getter);
}

void QorVideoWriter::setAbandonCheck(std::function<bool()> check)
{
    std::lock_guard lock(m_mutex);
    m_abandon = std::move(check);
}

void QorVideoWriter::writeMovieWithPath(const std::string& utf8Path, CompletionHandler handler)
{
    std::string error;
    {
        std::lock_guard lock(m_mutex);
        m_completion = std::move(handler);
        // The default is stored back, so properties() shows the rate really used.
        if (m_properties.bitrate == 0)
            m_properties.bitrate = kDefaultVideoBitrate;
        m_frameCount = 0;
        m_writer = VideoWriter::Create(utf8Path, m_properties, &error);
    }
    if (!m_writer) {
        VideoWriteOutcome outcome;
        outcome.error = error;
        // The handler is moved out under the lock but called after it is released, so it may call
        // this object's methods without deadlock.
        CompletionHandler done;
        {
            std::lock_guard lock(m_mutex);
            done = std::move(m_completion);
        }
        if (done)
            done(outcome);
        return;
    }
    // The captured pointer keeps this object alive until the loop has returned, even if the caller
    // lets go of it.
    Foundation::DispatchAsyncGlobal([self = shared_from_this()] { self->PullLoop(); });
}

void QorVideoWriter::PullLoop()
{
    VideoWriteOutcome outcome;
    CompletionHandler done;
    {
        std::lock_guard lock(m_mutex);
        const int32_t height = m_properties.height;
        try {
            for (;;) {
                std::unique_ptr<VideoWriterPixelSource> source = m_frameGetter ? m_frameGetter() : nullptr;
                if (!source)
                    break;
                // The source lives until the end of this iteration, so its row pointers hold while
                // the writer reads them. Rows past the height answer null.
                const bool ok = m_writer->WriteFrameRows([&](uint32_t row) -> const uint8_t* {
                    return row < uint32_t(height) ? reinterpret_cast<const uint8_t*>(source->abgrDataAtRow(row))
                                                  : nullptr;
                });
                if (!ok)
                    break;
                ++m_frameCount;
            }
            // The abandon check is asked only if no write has failed, so a failure is reported as
            // one. After a failed write, Finish returns false and the first reason is kept.
            if (m_writer->Error().empty() && m_abandon && m_abandon()) {
                outcome.abandoned = true;
            } else {
                outcome.completed = m_writer->Finish();
                outcome.error = m_writer->Error();
            }
        } catch (const std::exception& e) {
            // Starts again from an empty outcome, so a throw reports neither completed nor
            // abandoned.
            outcome = VideoWriteOutcome{};
            outcome.error = std::string("making a frame failed: ") + e.what();
        } catch (...) {
            outcome = VideoWriteOutcome{};
            outcome.error = "making a frame failed";
        }
        outcome.frames = uint64_t(m_frameCount.load());
        m_writer.reset(); // an unfinished file is removed here
        done = std::move(m_completion);
    }
    if (done)
        done(outcome);
}

void WriteVideo(const std::string& utf8Path, const VideoWriterProperties& properties,
                QorVideoWriter::CompletionHandler finished, const QorVideoWriter::FrameGetter* frameGetter,
                std::function<bool()> abandonCheck)
{
    auto writer = QorVideoWriter::Make();
    writer->setProperties(properties);
    // Calls through the caller's pointer for each frame instead of copying the function, so the
    // pointer must not be null.
    writer->setFrameGetter([frameGetter] { return (*frameGetter)(); });
    writer->setAbandonCheck(std::move(abandonCheck));
    // The pull loop holds the writer until its completion.
    writer->writeMovieWithPath(utf8Path, std::move(finished));
}

} // namespace QorPlatform::Video
