#pragma once
// The premultiplied pictures of the stitch-out video: a bitmap buffer shared with the
// renderer that draws into it, an optional box that limits painting, source-over
// compositing with an optional opacity, and two diagnostic outputs.
#include "Fundamentals/Optional.h"
#include "Qh4/Drawing/AppliqueRendering.h"
#include "Qh4/Drawing/DD3DRenderer.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

using VideoRenderer = Qh4::Drawing::DibPmaRendererT<Qh4::Drawing::IDD3DRenderer>;

struct PictureBox {
    int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PictureBox&, const PictureBox&) = default;
};

class WrappedQh4DrawingRenderer {
public:
    // No bitmap: an empty picture.
    WrappedQh4DrawingRenderer() = default;
    // A deep copy of the renderer's bitmap into a new buffer; no box.
    explicit WrappedQh4DrawingRenderer(const VideoRenderer& source);

    // A new transparent w x h bitmap whose document origin is its centre, scale 1. The
    // box stays. Throws std::length_error for a size no bitmap row can hold.
    void Setup(uint32_t width, uint32_t height);
    // clear: no box; otherwise, with a renderer, the whole bitmap.
    void CalculateBBox(bool clear);

    std::shared_ptr<std::vector<uint8_t>> pixels;
    std::shared_ptr<VideoRenderer> renderer;
    optional<PictureBox> bbox;
};

// A width x height picture holding a block of premultiplied words packed row after row
// over the rectangle (right and bottom exclusive); parts outside are clipped.
WrappedQh4DrawingRenderer MakePartialQh4DrawingRenderer(int32_t width, int32_t height,
                                                        const std::vector<uint32_t>& pixels, const Qh4::LTRB& rect);

// Source-over of every row of source that lies within the rectangle's top and bottom
// (inclusive) or, without a rectangle, within the source's box grown by one. Nothing
// when either picture is empty.
void PaintSourceOver(const WrappedQh4DrawingRenderer& source, WrappedQh4DrawingRenderer& destination,
                     optional<float> opacity, optional<Qh4::LTRB> rect);

// The premultiplied words as they are; nothing without a renderer, failures ignored.
void SaveFrameAsTga(const WrappedQh4DrawingRenderer& picture, const std::string& path);

// One character per pixel, '*' for a non-zero word, '.' for zero; standard output by
// default; nothing for an empty picture.
void Debug(const WrappedQh4DrawingRenderer& picture);
void Debug(const WrappedQh4DrawingRenderer& picture, std::ostream& out);

} // namespace QorSoftware::StitchAlgorithms
