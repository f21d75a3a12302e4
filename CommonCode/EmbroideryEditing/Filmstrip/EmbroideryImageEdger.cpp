/*
 * Draws a two-pixel outline around the visible part of a picture and replaces the picture with the
 * cropped, outlined result. The size check comes first, then one scan finds the bounds of the
 * covered pixels, and only a window around those bounds is allocated. A mark per window pixel
 * records whether it is content or ring, so the rings are worked out on the marks and coloured in
 * one final pass. A picture with no covered pixels gets the padding but no rings.
 */
#include "EmbroideryEditing/Filmstrip/EmbroideryImageEdger.h"

#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

namespace {
// Alpha is in the top byte: FF is opaque, 80 about half. The values are not premultiplied, so they
// are converted before being written to a premultiplied image.
constexpr std::uint32_t kFirstRingColour = 0xFF808080u;
constexpr std::uint32_t kSecondRingColour = 0x80FFFFFFu;

// Spread overwrites kEmpty alone, so content and an earlier ring survive later passes.
enum Mark : std::uint8_t {
    kEmpty = 0,
    kCovered = 1,
    kFirstRing = 2,
    kSecondRing = 3,
};

// Marks the empty direct neighbours (not diagonals) of every `from` pixel as `to`.
void Spread(std::vector<std::uint8_t>& marks, std::size_t w, std::size_t h, Mark from, Mark to)
{
    // Working in place is sound because `to` differs from `from`: a pixel marked in this pass is
    // not itself spread from. Passing the same mark twice would flood onwards through the empty
    // pixels.
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            if (marks[y * w + x] != from)
                continue;
            auto mark = [&](std::size_t i) {
                if (marks[i] == kEmpty)
                    marks[i] = to;
            };
            // The coordinates are unsigned, so y - 1 would wrap at 0; the checks also keep the
            // left and right neighbours from landing in an adjacent row.
            if (y > 0)
                mark((y - 1) * w + x);
            if (x > 0)
                mark(y * w + x - 1);
            if (x + 1 < w)
                mark(y * w + x + 1);
            if (y + 1 < h)
                mark((y + 1) * w + x);
        }
}
} // namespace

bool EdgerAcceptsSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0) {
        QorPlatform::Foundation::Log("Filmstrip - no edge for an empty thumbnail\n");
        return false;
    }
    const std::uint64_t pad = kEdgerPadding;
    // Each side is checked first so that the product cannot overflow.
    const std::uint64_t w = std::uint64_t(width) + 2 * pad, h = std::uint64_t(height) + 2 * pad;
    // The limit applies to the padded size: 4092 x 4092 becomes 4096 x 4096 and just passes, while
    // 4093 x 4092 is refused.
    if (w > kMaxEdgedPixels || h > kMaxEdgedPixels || w * h > kMaxEdgedPixels) {
        QorPlatform::Foundation::Log("Filmstrip - no edge for a thumbnail of %lld x %lld pixels\n",
                                     static_cast<long long>(width), static_cast<long long>(height));
        return false;
    }
    return true;
}

void ApplyEmbroideryImageEdgerAlgorithm(Graphics::CColourMap32bit& image)
{
    const Graphics::SizeI size = image.GetSize();
    // Covers a positive size without pixels. A zero size passes on to EdgerAcceptsSize, which logs
    // it, so each refusal is logged once.
    if (image.GetData() == nullptr && size.width > 0 && size.height > 0) {
        QorPlatform::Foundation::Log("Filmstrip - no edge for an empty thumbnail\n");
        return;
    }
    if (!EdgerAcceptsSize(size.width, size.height))
        return;
    const std::size_t pad = kEdgerPadding;
    const std::size_t width = std::size_t(size.width), height = std::size_t(size.height);
    const std::uint32_t* in = image.GetData();
    // True for any alpha above zero, since the colour bits alone reach at most 0x00FFFFFF.
    auto covered = [](std::uint32_t word) { return word > 0x00FFFFFFu; };

    // The rings reach exactly two pixels beyond the covered pixels' bounds, so the
    // cropped result is that box grown by two: work in it alone. Without covered
    // pixels nothing is cropped and the whole padded picture is the result.
    std::size_t minX = width, minY = height, maxX = 0, maxY = 0;
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            if (covered(in[y * width + x])) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // The minimums start beyond the last pixel and the maximums at 0, so they stay crossed when
    // the scan finds nothing.
    const bool any = minX <= maxX && minY <= maxY;
    if (!any) {
        minX = minY = 0;
        maxX = width - 1;
        maxY = height - 1;
    }
    // The window, in padded coordinates: [minX, maxX + 2 * pad] of the picture moved by pad.
    const std::size_t w = maxX - minX + 1 + 2 * pad, h = maxY - minY + 1 + 2 * pad;
    Graphics::CColourMap32bit result(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    std::uint32_t* out = result.GetData();
    std::vector<std::uint8_t> marks(w * h, kEmpty);
    for (std::size_t wy = 0; wy < h; ++wy) {
        // Picture row of this window row, when there is one.
        const std::ptrdiff_t py = std::ptrdiff_t(minY + wy) - std::ptrdiff_t(pad);
        // With covered columns 3 to 5, w is 5 - 3 + 1 + 4 = 7, and window column 0 reads picture
        // column 3 + 0 - 2 = 1.
        for (std::size_t wx = 0; wx < w; ++wx) {
            const std::ptrdiff_t px = std::ptrdiff_t(minX + wx) - std::ptrdiff_t(pad);
            // Content touching the picture's edge puts part of the window outside it: with minX 0,
            // the first two columns map to -2 and -1. Signed arithmetic lets the test catch these,
            // and they become transparent.
            const bool inside = py >= 0 && px >= 0 && std::size_t(py) < height && std::size_t(px) < width;
            const std::uint32_t word = inside ? in[std::size_t(py) * width + std::size_t(px)] : 0u;
            out[wy * w + wx] = word;
            marks[wy * w + wx] = covered(word) ? kCovered : kEmpty;
        }
    }
    if (any) {
        // The order matters, as the second ring grows from the first. Around a single covered
        // pixel the passes mark 4 and then 8 pixels, a diamond rather than a square.
        Spread(marks, w, h, kCovered, kFirstRing);
        Spread(marks, w, h, kFirstRing, kSecondRing);
        const std::uint32_t first =
            image.premultiplied ? Graphics::PremultiplyARGB(kFirstRingColour) : kFirstRingColour;
        const std::uint32_t second =
            image.premultiplied ? Graphics::PremultiplyARGB(kSecondRingColour) : kSecondRingColour;
        for (std::size_t i = 0; i < w * h; ++i) {
            if (marks[i] == kFirstRing)
                out[i] = first;
            else if (marks[i] == kSecondRing)
                out[i] = second;
        }
    }
    // The flag was not set on the result, so the image's own value is put back after the swap. The
    // swap has to come last because `in` points into the old pixels.
    const bool premultiplied = image.premultiplied;
    image.swap(result);
    image.premultiplied = premultiplied;
}

} // namespace QorSoftware::EmbroideryEditing
