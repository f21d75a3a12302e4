#include "EmbroideryEditing/Filmstrip/EmbroideryImageEdger.h"

#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/Log.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

namespace {
constexpr std::uint32_t kFirstRingColour = 0xFF808080u;
constexpr std::uint32_t kSecondRingColour = 0x80FFFFFFu;

enum Mark : std::uint8_t {
    kEmpty = 0,
    kCovered = 1,
    kFirstRing = 2,
    kSecondRing = 3,
};

// Marks the empty direct neighbours (not diagonals) of every `from` pixel as `to`.
void Spread(std::vector<std::uint8_t>& marks, std::size_t w, std::size_t h, Mark from, Mark to)
{
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            if (marks[y * w + x] != from)
                continue;
            auto mark = [&](std::size_t i) {
                if (marks[i] == kEmpty)
                    marks[i] = to;
            };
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

void ApplyEmbroideryImageEdgerAlgorithm(Graphics::CColourMap32bit& image)
{
    const Graphics::SizeI size = image.GetSize();
    if (size.width <= 0 || size.height <= 0 || image.GetData() == nullptr) {
        QorPlatform::Foundation::Log("Filmstrip - no edge for an empty thumbnail\n");
        return;
    }
    const std::size_t w = std::size_t(size.width) + 2 * kEdgerPadding;
    const std::size_t h = std::size_t(size.height) + 2 * kEdgerPadding;
    if (w * h > kMaxEdgedPixels) {
        QorPlatform::Foundation::Log("Filmstrip - no edge for a thumbnail of %d x %d pixels\n", size.width, size.height);
        return;
    }
    // A marked copy with room for both rings on every side.
    Graphics::CColourMap32bit padded(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    padded.Fill(0);
    std::uint32_t* out = padded.GetData();
    const std::uint32_t* in = image.GetData();
    std::vector<std::uint8_t> marks(w * h, kEmpty);
    for (std::size_t y = 0; y < std::size_t(size.height); ++y)
        for (std::size_t x = 0; x < std::size_t(size.width); ++x) {
            const std::uint32_t word = in[y * size.width + x];
            const std::size_t i = (y + kEdgerPadding) * w + x + kEdgerPadding;
            out[i] = word;
            marks[i] = word > 0x00FFFFFFu ? kCovered : kEmpty;
        }
    Spread(marks, w, h, kCovered, kFirstRing);
    Spread(marks, w, h, kFirstRing, kSecondRing);

    const std::uint32_t first = image.premultiplied ? Graphics::PremultiplyARGB(kFirstRingColour) : kFirstRingColour;
    const std::uint32_t second = image.premultiplied ? Graphics::PremultiplyARGB(kSecondRingColour) : kSecondRingColour;
    for (std::size_t i = 0; i < w * h; ++i) {
        if (marks[i] == kFirstRing)
            out[i] = first;
        else if (marks[i] == kSecondRing)
            out[i] = second;
    }

    Graphics::CColourMap32bit cropped;
    padded.MakeAutoCroppingForTransparent(&cropped);
    const bool premultiplied = image.premultiplied;
    if (cropped.GetSize().width > 0 && cropped.GetSize().height > 0)
        image.swap(cropped);
    else
        image.swap(padded);
    image.premultiplied = premultiplied;
}

} // namespace QorSoftware::EmbroideryEditing
