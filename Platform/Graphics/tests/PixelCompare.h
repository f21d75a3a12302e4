#pragma once
// Pixels for the drawing tests: premultiplied noise to draw over, and how far two
// pictures are apart.
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace QorPlatform::Graphics::Testing {

// Premultiplied words, opaque, translucent and clear, with colour never above alpha.
inline std::vector<uint32_t> PremultipliedNoise(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> words(count);
    for (uint32_t& w : words) {
        const uint32_t kind = random() % 4;
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
        const auto channel = [&] { return a == 0 ? 0u : uint32_t(random() % (a + 1)); };
        w = a << 24 | channel() << 16 | channel() << 8 | channel();
    }
    return words;
}

// A w x h picture of that noise.
inline std::shared_ptr<Image> NoisePicture(int32_t w, int32_t h, uint32_t seed)
{
    auto rep = BitmapImageRep::Create(w, h, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
    const std::vector<uint32_t> words = PremultipliedNoise(size_t(w) * size_t(h), seed);
    rep->FromPremultipliedARGB32(words.data(), w);
    auto image = std::make_shared<Image>(SizeF{double(w), double(h)});
    image->AddRepresentation(rep);
    return image;
}

// Pixels that differ and the largest channel step between them.
struct PictureDifference {
    size_t pixels = 0;
    int largest = 0;
};
inline PictureDifference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    PictureDifference d;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i])
            continue;
        ++d.pixels;
        for (int shift = 0; shift < 32; shift += 8)
            d.largest = std::max(d.largest, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    }
    return d;
}

} // namespace QorPlatform::Graphics::Testing
