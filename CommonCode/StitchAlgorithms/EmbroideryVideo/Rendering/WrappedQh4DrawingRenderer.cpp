/*
 * Creates bitmaps for the video pictures, composites one onto another and dumps them for
 * inspection. The pixel vector owns the memory and the renderer draws into it through a raw
 * pointer, so the two are replaced together and the vector must not be resized on its own. Copying
 * a picture object shares both; only construction from a renderer duplicates the pixels. Rows are
 * reached through Row, which lets the same loops serve positive and negative strides.
 */
#include "StitchAlgorithms/EmbroideryVideo/Rendering/WrappedQh4DrawingRenderer.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/TgaFile.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace QorSoftware::StitchAlgorithms {

WrappedQh4DrawingRenderer::WrappedQh4DrawingRenderer(const VideoRenderer& src)
{
    const int64_t rowBytes = src.Stride() < 0 ? -int64_t(src.Stride()) : int64_t(src.Stride());
    const int32_t height = std::max(src.Height(), 0);
    pixels = std::make_shared<std::vector<uint8_t>>(size_t(rowBytes) * size_t(height), uint8_t(0));
    uint8_t* start = pixels->data();
    // With a negative stride, row 0 is the last one in memory. For a stride of -400 and 3 rows the
    // start lies 800 bytes in, and stepping back twice ends at byte 0.
    if (src.Stride() < 0 && height > 0)
        start += size_t(rowBytes) * size_t(height - 1);
    renderer = std::make_shared<VideoRenderer>(reinterpret_cast<uint32_t*>(start), src.Stride(), src.Width(),
                                               src.Height(), float(src.Width()) * 0.5f, float(src.Height()) * 0.5f,
                                               src.OriginX(), src.OriginY(), src.ScaleX(), src.ScaleY());
    // Only real pixels are copied, never more than one stride per row; padding bytes keep the zero
    // from the allocation.
    const size_t copy = size_t(std::max(src.Width(), 0)) * 4;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(renderer->Row(y), src.Row(y), std::min<size_t>(copy, size_t(rowBytes)));
}

void WrappedQh4DrawingRenderer::Setup(uint32_t width, uint32_t height)
{
    // The stride of 4 * width is an int32, so the widest row is 536870911 pixels. The check comes
    // before any member changes, so a throw leaves the picture as it was.
    if (width > uint32_t(INT32_MAX / 4) || height > uint32_t(INT32_MAX))
        throw std::length_error("picture too large");
    pixels = std::make_shared<std::vector<uint8_t>>(size_t(width) * 4 * size_t(height), uint8_t(0));
    const int32_t w = int32_t(width), h = int32_t(height);
    renderer = std::make_shared<VideoRenderer>(reinterpret_cast<uint32_t*>(pixels->data()), 4 * w, w, h,
                                               float(w) * 0.5f, float(h) * 0.5f, 0.0f, 0.0f, 1.0f, 1.0f);
}

// Without clear and without a renderer, an existing box is kept.
void WrappedQh4DrawingRenderer::CalculateBBox(bool clear)
{
    if (clear)
        bbox.reset();
    else if (renderer)
        bbox = PictureBox{0, 0, renderer->Width(), renderer->Height()};
}

WrappedQh4DrawingRenderer MakePartialQh4DrawingRenderer(int32_t width, int32_t height,
                                                        const std::vector<uint32_t>& pixels, const Qh4::LTRB& r)
{
    WrappedQh4DrawingRenderer picture;
    picture.Setup(uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0)));
    // Computed in 64 bits because right - left of an extreme rectangle can overflow an int32. An
    // empty or inverted width gives a fully transparent picture.
    const int64_t blockWidth = int64_t(r.right) - r.left;
    if (blockWidth <= 0 || blockWidth > INT32_MAX)
        return picture;
    size_t k = 0;
    // k counts the block's rows from the rectangle's top, including those outside the picture.
    // With top = -2, rows 0 and 1 of the block are skipped and picture row 0 reads block row 2.
    for (int64_t y = r.top; y < r.bottom; ++y, ++k) {
        // A block shorter than its rectangle ends the copy instead of reading past it.
        if ((k + 1) * size_t(blockWidth) > pixels.size())
            break;
        if (y >= 0 && y < height)
            picture.renderer->SetPixelRow255_PMA(r.left, int32_t(blockWidth), pixels.data() + k * size_t(blockWidth),
                                                 int32_t(y));
    }
    return picture;
}

void PaintSourceOver(const WrappedQh4DrawingRenderer& source, WrappedQh4DrawingRenderer& destination,
                     optional<float> opacity, optional<Qh4::LTRB> rect)
{
    if (!source.renderer || !destination.renderer)
        return;
    const VideoRenderer& src = *source.renderer;
    VideoRenderer& dst = *destination.renderer;
    // An explicit rectangle takes precedence over the box. Both limit rows only; the columns
    // always run from 0 to count.
    if (!rect && source.bbox) {
        const auto& b = *source.bbox;
        rect = Qh4::LTRB{b.x, b.y, b.x + b.width + 1, b.y + b.height + 1};
    }
    int64_t first = 0, last = int64_t(src.Height()) - 1;
    if (rect) {
        first = std::max<int64_t>(first, rect->top);
        // The bottom row is included: a box with y = 10 and height 5 becomes bottom 16 and paints
        // rows 10 to 16, as far as the source has them.
        last = std::min<int64_t>(last, rect->bottom);
    }
    // Same widths in every use; a narrower source is read only as far as it goes.
    const int32_t count = std::min(dst.Width(), src.Width());
    if (opacity) {
        // The factor 255.9 with truncation maps 1.0 to 255 and 0.5 to 127. Opacity has to lie
        // between 0 and 1, since the mask keeps just the low eight bits.
        const uint32_t m = uint32_t(Maths::TruncateToInt(double(*opacity * 255.9f))) & 0xFF;
        for (int64_t i = first; i <= last; ++i)
            dst.PaintSourceOverPixelRowWithAlphaMultiplier(0, count, reinterpret_cast<const uint32_t*>(src.Row(int32_t(i))),
                                                           m, int32_t(i));
        return;
    }
    if (count <= 0)
        return;
    // This branch writes through destination row pointers itself, so the rows must also end at the
    // destination's last one.
    last = std::min<int64_t>(last, int64_t(dst.Height()) - 1);
    for (int64_t i = first; i <= last; ++i) {
        const uint8_t* s = src.Row(int32_t(i));
        uint8_t* d = dst.Row(int32_t(i));
        for (int32_t x = 0; x < count; ++x, s += 4, d += 4) {
            uint32_t word;
            // memcpy reads the word from a byte pointer without relying on its alignment.
            std::memcpy(&word, s, 4);
            VideoRenderer::SourceOver(d, word);
        }
    }
}

void SaveFrameAsTga(const WrappedQh4DrawingRenderer& picture, const std::string& path)
{
    if (!picture.renderer)
        return;
    const VideoRenderer& r = *picture.renderer;
    const uint32_t w = uint32_t(std::max(r.Width(), 0)), h = uint32_t(std::max(r.Height(), 0));
    Graphics::CColourMap32bit image(w, h);
    // Going row by row drops any stride padding and puts a picture with a negative stride into
    // top-to-bottom order.
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(image.GetData() + size_t(y) * w, r.Row(int32_t(y)), size_t(w) * 4);
    (void)Graphics::SaveAsTga(image, path, Graphics::eTGAVersion0);
}

void Debug(const WrappedQh4DrawingRenderer& picture) { Debug(picture, std::cout); }

void Debug(const WrappedQh4DrawingRenderer& picture, std::ostream& out)
{
    if (!picture.renderer)
        return;
    const VideoRenderer& r = *picture.renderer;
    for (int32_t y = 0; y < r.Height(); ++y) {
        const uint8_t* row = r.Row(y);
        std::string line(size_t(std::max(r.Width(), 0)), '.');
        for (int32_t x = 0; x < r.Width(); ++x) {
            uint32_t word;
            std::memcpy(&word, row + int64_t(x) * 4, 4);
            // A fully transparent premultiplied pixel is zero in all four bytes, so even the
            // faintest non-zero pixel shows as a star.
            if (word != 0)
                line[size_t(x)] = '*';
        }
        out << line << "\n";
    }
}

} // namespace QorSoftware::StitchAlgorithms
