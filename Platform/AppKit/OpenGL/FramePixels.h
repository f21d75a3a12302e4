#pragma once
// Frames read back from OpenGL (RGBA bytes, the bottom row first) turned into what the
// window and the callers of off-screen frames take, in one pass that also flips the rows.
#include "Platform/Graphics/ImageRep.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QorPlatform::AppKit {

// Entry i is round(255 x E(i / 255)), E the sRGB encoding: the linear values of a plain
// RGBA8 colour buffer made displayable.
const std::array<uint8_t, 256>& SRGBEncodingTable();

// Premultiplied native-endian ARGB32 (the backing store's words), rows from the top.
// Alpha 255 keeps a pixel, alpha 0 clears it, otherwise each colour is c x a / 255.
void GLRowsToPremultipliedARGB32(const uint8_t* rgba, int32_t width, int32_t height, uint32_t* argb);
// The off-screen words: RGBA bytes in memory, each colour through the sRGB table, then
// premultiplied as above, rows from the top.
void GLRowsToEncodedRGBAWords(const uint8_t* rgba, int32_t width, int32_t height, uint32_t* words);

// A frame of premultiplied ARGB32 words drawn straight into cairo (no conversion).
class FrameImageRep final : public Graphics::ImageRep {
public:
    Kind GetKind() const override { return Kind::Bitmap; }
    int32_t PixelsWide() const override { return m_width; }
    int32_t PixelsHigh() const override { return m_height; }
    Graphics::ColorSpaceName GetColorSpaceName() const override { return Graphics::ColorSpaceName::SRGB; }
    void Draw(cairo_t* cr, double x, double y, double width, double height, double opacity) const override;
    // Words for width x height pixels, kept until the next call.
    uint32_t* Reset(int32_t width, int32_t height);
    const std::vector<uint32_t>& Words() const { return m_words; }

private:
    std::vector<uint32_t> m_words;
    int32_t m_width = 0, m_height = 0;
};

} // namespace QorPlatform::AppKit
