/*
 * Converts frames read from OpenGL into premultiplied words, flipping the rows on the way, and
 * holds such a frame for drawing with cairo. One conversion keeps the colours as they are and
 * builds ARGB words; the other encodes them through a table built once and writes RGBA bytes.
 * FrameImageRep lends out its storage through Reset and later draws what was written there.
 */
#include "Platform/AppKit/OpenGL/FramePixels.h"

#include <cmath>

namespace QorPlatform::AppKit {

namespace {

constexpr uint32_t kOpaque = 255;

std::array<uint8_t, 256> MakeSRGBTable()
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0;
        // Only entry 0 takes the linear branch, as 1/255 is already above 0.0031308. Entry 1
        // becomes 13 and entry 255 stays 255.
        const double e = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
        table[std::size_t(i)] = uint8_t(std::lround(255 * e));
    }
    return table;
}

// Rounds down: 200 at alpha 128 gives 100. The result does not exceed the alpha, as premultiplied
// pixels require.
inline uint32_t Premultiply(uint32_t c, uint32_t a) { return c * a / kOpaque; }

} // namespace

const std::array<uint8_t, 256>& SRGBEncodingTable()
{
    static const std::array<uint8_t, 256> table = MakeSRGBTable();
    return table;
}

void GLRowsToPremultipliedARGB32(const uint8_t* rgba, int32_t width, int32_t height, uint32_t* argb)
{
    for (int32_t y = 0; y < height; ++y) {
        // Row 0 of the result comes from the last source row. Source rows must be tightly packed,
        // width x 4 bytes each.
        const uint8_t* src = rgba + std::size_t(height - 1 - y) * std::size_t(width) * 4;
        uint32_t* dst = argb + std::size_t(y) * std::size_t(width);
        for (int32_t x = 0; x < width; ++x, src += 4) {
            const uint32_t a = src[3];
            if (a == kOpaque)
                dst[x] = 0xFF000000u | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
            else if (a == 0)
                dst[x] = 0;
            else
                dst[x] = a << 24 | Premultiply(src[0], a) << 16 | Premultiply(src[1], a) << 8 | Premultiply(src[2], a);
        }
    }
}

void GLRowsToEncodedRGBAWords(const uint8_t* rgba, int32_t width, int32_t height, uint32_t* words)
{
    const auto& table = SRGBEncodingTable();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = rgba + std::size_t(height - 1 - y) * std::size_t(width) * 4;
        // Written byte by byte, so memory holds red, green, blue, alpha on any byte order, unlike
        // the ARGB words above.
        auto* dst = reinterpret_cast<uint8_t*>(words + std::size_t(y) * std::size_t(width));
        for (int32_t x = 0; x < width; ++x, src += 4, dst += 4) {
            const uint32_t a = src[3];
            // Encoded before premultiplying; the curve is not linear, so the other order would
            // give other colours. Alpha is not encoded.
            const uint32_t r = table[src[0]], g = table[src[1]], b = table[src[2]];
            if (a == kOpaque) {
                dst[0] = uint8_t(r), dst[1] = uint8_t(g), dst[2] = uint8_t(b), dst[3] = uint8_t(a);
            } else if (a == 0) {
                dst[0] = dst[1] = dst[2] = dst[3] = 0;
            } else {
                dst[0] = uint8_t(Premultiply(r, a)), dst[1] = uint8_t(Premultiply(g, a)), dst[2] = uint8_t(Premultiply(b, a));
                dst[3] = uint8_t(a);
            }
        }
    }
}

// Old words are not cleared, so the caller must fill the whole frame. A later call may move the
// storage and leave this pointer dangling.
uint32_t* FrameImageRep::Reset(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    m_words.resize(std::size_t(width) * std::size_t(height));
    SetSize(Graphics::SizeF{double(width), double(height)});
    return m_words.data();
}

void FrameImageRep::Draw(cairo_t* cr, double x, double y, double width, double height, double opacity) const
{
    Graphics::DrawPremultipliedARGB32(cr, m_words.data(), m_width, m_height, x, y, width, height, opacity);
}

} // namespace QorPlatform::AppKit
