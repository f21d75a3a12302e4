/*
 * Renumbers and filters the frames of a timeline, and writes timelines, frames and elements as
 * indented text. The filter ends with FixupFrames, because dropping frames leaves gaps in the
 * numbering and in the positions. The three stream operators lead to WriteFrame and WriteElement,
 * which take the nesting level as an argument, so the same element prints at level 0 on its own or
 * two tabs deep inside a timeline.
 */
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoTimeline.h"

#include "Fundamentals/EnumConverter.h"
#include "Fundamentals/TextEncodings.h"

#include <cstdio>

namespace QorSoftware::StitchAlgorithms {

void EmbroideryVideoTimeline::FixupFrames()
{
    // Five frames get a step of 0.25 and the positions 0, 0.25, 0.5, 0.75 and 1. A single frame
    // takes the step 1.0, which avoids dividing by n - 1 = 0 and gives position 0; with no frames
    // the loop does nothing.
    const size_t n = frames.size();
    const double step = n >= 2 ? 1.0 / double(n - 1) : 1.0;
    for (size_t i = 0; i < n; ++i) {
        frames[i].index = uint32_t(i);
        frames[i].position = double(i) * step;
    }
}

void EmbroideryVideoTimeline::KeepOrRemoveFramesMeetingCriteria(
    const std::function<bool(const EmbroideryVideoFrame&)>& predicate, EKeepOrRemove mode)
{
    if (!predicate)
        throw std::bad_function_call();
    const bool keep = mode == EKeepOrRemove::Keep;
    std::vector<EmbroideryVideoFrame> kept;
    kept.reserve(frames.size());
    // The predicate sees a frame before it is moved and with its old index and position, since
    // renumbering waits until the loop is over. In Keep mode a true answer keeps the frame,
    // otherwise a false one does.
    for (auto& frame : frames)
        if (predicate(frame) == keep)
            kept.push_back(std::move(frame));
    frames = std::move(kept);
    FixupFrames();
}

} // namespace QorSoftware::StitchAlgorithms

namespace QorSoftware {

using StitchAlgorithms::EEmbroideryVideoDrawElement;
using StitchAlgorithms::EmbroideryVideoElement;
using StitchAlgorithms::EmbroideryVideoFrame;

namespace {

const EnumConverter<EEmbroideryVideoDrawElement> kElementTexts(
    {
        {EEmbroideryVideoDrawElement::Watermark, "watermark"},
        {EEmbroideryVideoDrawElement::Applique, "applique"},
        {EEmbroideryVideoDrawElement::Banner, "banner"},
        {EEmbroideryVideoDrawElement::SingleDecoration, "singleDecoration"},
        {EEmbroideryVideoDrawElement::CombinedDecorations, "combinedDecorations"},
        {EEmbroideryVideoDrawElement::BackgroundTexture, "backgroundTexture"},
        {EEmbroideryVideoDrawElement::Design, "design"},
        {EEmbroideryVideoDrawElement::Stop, "stop"},
        {EEmbroideryVideoDrawElement::Lifeview, "lifeview"},
    },
    EEmbroideryVideoDrawElement::Watermark, "???");

void WriteElement(std::ostream& out, const EmbroideryVideoElement& e, unsigned level)
{
    const std::string first(level, '\t'), rest(level + 1, '\t');
    out << first << "ElementType = " << to_string(e.type) << "\n";
    switch (e.type) {
    case EEmbroideryVideoDrawElement::Design:
        if (e.index)
            out << rest << "Stitch Index = " << *e.index << "\n";
        break;
    case EEmbroideryVideoDrawElement::Applique:
        if (e.index)
            out << rest << "Applique Stitch Index = " << *e.index << "\n";
        break;
    case EEmbroideryVideoDrawElement::Stop:
        if (e.index)
            out << rest << "Stop Stitch Index = " << *e.index << "\n";
        break;
    case EEmbroideryVideoDrawElement::SingleDecoration:
    case EEmbroideryVideoDrawElement::CombinedDecorations:
        if (e.index)
            out << rest << "BeadElement Index = " << *e.index << "\n";
        if (e.beadIndex)
            out << rest << "Bead of BeadElement = " << *e.beadIndex << "\n";
        break;
    case EEmbroideryVideoDrawElement::Lifeview:
        if (e.index) {
            // Milliseconds become minutes, seconds and hundredths, and the hundredths are cut off,
            // not rounded: 83456 gives 83.456 and prints 01:23.45. Minutes do not roll over into
            // hours, so 3600000 prints 60:00.00.
            const float t = float(*e.index) / 1000.0f;
            const int whole = int(t);
            char text[64];
            std::snprintf(text, sizeof text, "Lifeview time = %02d:%02d.%02d", whole / 60, whole % 60,
                          int(t * 100.0f) % 100);
            out << rest << text << "\n";
        }
        break;
    // Watermark, Banner and BackgroundTexture get no index line; their opacity and text are still
    // printed below.
    default:
        break;
    }
    if (e.opacity)
        out << rest << "Opacity = " << *e.opacity << "\n";
    if (e.text)
        out << rest << "Text = " << Escapize(e.text->c_str(), true) << "\n";
}

void WriteFrame(std::ostream& out, const EmbroideryVideoFrame& f, unsigned level)
{
    const std::string tabs(level, '\t');
    out << tabs << "FrameIndex = " << f.index << "\n";
    if (f.position)
        out << tabs << "Timeline Position = " << *f.position << "\n";
    // Called from a timeline, the frame lines have one tab, the element types two and the element
    // details three.
    for (const auto& e : f.elements)
        WriteElement(out, e, level + 1);
}

} // namespace

std::string to_string(EEmbroideryVideoDrawElement type) { return kElementTexts.ToString(type); }

std::ostream& operator<<(std::ostream& out, const StitchAlgorithms::EmbroideryVideoTimeline& timeline)
{
    out << "FramesPerSecond = " << timeline.framesPerSecond << "\n";
    out << "Frames:\n";
    for (const auto& f : timeline.frames)
        WriteFrame(out, f, 1);
    return out;
}

std::ostream& operator<<(std::ostream& out, const EmbroideryVideoFrame& frame)
{
    WriteFrame(out, frame, 0);
    return out;
}

std::ostream& operator<<(std::ostream& out, const EmbroideryVideoElement& element)
{
    WriteElement(out, element, 0);
    return out;
}

} // namespace QorSoftware
