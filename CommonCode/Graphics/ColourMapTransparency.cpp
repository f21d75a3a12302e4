// Flattening transparency onto a colour, binary alpha, border colour, unused colour.
#include "Graphics/ColourMap32bit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

namespace QorSoftware::Graphics {

namespace {

// Index 0 is red, 1 green, 2 blue, 3 alpha.
inline uint32_t Channel(uint32_t w, int i) { return (w >> (8 * i)) & 0xFF; }

// Negative values are mirrored so that halves move away from zero on both sides: -2.5 becomes -3.
inline int32_t RoundHalfAway(float d) { return d > 0 ? int32_t(std::floor(d + 0.5f)) : -int32_t(std::floor(0.5f - d)); }

} // namespace

// Afterwards every pixel is opaque, and opaque words read the same in both alpha forms, so the
// premultiplied flag can stay as it is.
void CColourMap32bit::RemoveTransparency(uint8_t red, uint8_t green, uint8_t blue)
{
    uint32_t* px = GetData();
    if (!px)
        return;
    const uint32_t bg[3] = {red, green, blue};
    const uint32_t opaqueBg = 0xFF000000u | bg[0] | bg[1] << 8 | bg[2] << 16;
    for (size_t i = 0, n = m_store->size(); i < n; ++i) {
        const uint32_t w = px[i], a = w >> 24;
        if (a == 255)
            continue;
        if (a == 0) {
            px[i] = opaqueBg;
            continue;
        }
        uint32_t out = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = Channel(w, c);
            // A premultiplied channel already carries its alpha, so only the background is scaled:
            // 50 over 200 at alpha 128 gives 50 + 200 - 100 = 150. The straight form weights both:
            // 100 over 200 gives 38200 / 255 = 149.
            const uint32_t r = premultiplied ? ((v + bg[c] - a * bg[c] / 255) & 0xFF)
                                             : (v * a + bg[c] * (255 - a)) / 255;
            out |= (r & 0xFF) << (8 * c);
        }
        px[i] = out;
    }
}

void CColourMap32bit::RemoveTransparency(uint32_t colour)
{
    // The alpha byte of the colour is ignored.
    RemoveTransparency(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
}

void MakeOpaque(CColourMap32bit& image, uint32_t colour, optional<uint8_t> minimumAlpha)
{
    uint32_t* px = image.GetData();
    if (!px || !image.HasTransparency())
        return;
    const SizeI s = image.GetSize();
    const size_t n = size_t(uint32_t(s.width) * uint32_t(s.height));
    const uint32_t m = minimumAlpha ? *minimumAlpha : 0;
    const int32_t bg[3] = {int32_t(colour & 0xFF), int32_t((colour >> 8) & 0xFF), int32_t((colour >> 16) & 0xFF)};
    const uint32_t opaqueBg = 0xFF000000u | uint32_t(bg[0]) | uint32_t(bg[1]) << 8 | uint32_t(bg[2]) << 16;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t w = px[i], a = w >> 24;
        // Pixels below the minimum stay untouched, so any minimum above 0 also keeps the fully
        // transparent ones.
        if (a == 255 || a < m)
            continue;
        if (a == 0) {
            px[i] = opaqueBg;
            continue;
        }
        uint32_t out = 0xFF000000u;
        // The background's share of the result, from 0 for opaque to about 1 for transparent.
        const float f = float(255 - a) * 0.003921569f;
        for (int c = 0; c < 3; ++c) {
            const int32_t v = int32_t(Channel(w, c));
            int32_t r;
            if (image.premultiplied) {
                // Adding 127 rounds to nearest, unlike RemoveTransparency, which cuts off. The
                // straight branch rounds too: 100 over 200 at alpha 128 gives 150 here and 149
                // there.
                r = std::min(255, ((v + bg[c]) * 255 - int32_t(a) * bg[c] + 127) / 255);
            } else {
                r = std::clamp(v + RoundHalfAway(float(bg[c] - v) * f), 0, 255);
            }
            out |= uint32_t(r) << (8 * c);
        }
        px[i] = out;
    }
}

std::unique_ptr<CColourMap32bit> CreateBitmapWithPixelsFullyOpaqueOrFullyTransparent(const CColourMap32bit& image,
                                                                                     uint8_t threshold)
{
    const uint32_t* src = image.GetData();
    const SizeI s = image.GetSize();
    const size_t n = src ? size_t(uint32_t(s.width) * uint32_t(s.height)) : 0;
    const bool partial = std::any_of(src, src + n, [](uint32_t w) {
        const uint32_t a = w >> 24;
        return a != 0 && a != 255;
    });
    if (!partial)
        return nullptr;
    auto out = image.Clone();
    uint32_t* px = out->GetData();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t a = px[i] >> 24;
        if (a == 255)
            continue;
        // The threshold itself falls on the transparent side: with 127, alpha 128 becomes opaque
        // and 127 is cleared.
        if (a > threshold) {
            // A premultiplied colour has to return to full strength before its alpha is raised, or
            // the pixel would come out too dark.
            const uint32_t straight = out->premultiplied ? UnPremultiplyARGB(px[i]) : px[i];
            px[i] = straight | 0xFF000000u;
        } else {
            px[i] = 0;
        }
    }
    return out;
}

bool CColourMap32bit::FindBackgroundColor(uint32_t& colour) const
{
    const uint32_t* px = GetData();
    if (m_width == 0 || m_height == 0 || !px)
        return false;
    std::map<uint32_t, uint64_t> counts;
    const uint32_t w = m_width, h = m_height;
    // The top and bottom rows include the corners, so the side loop below leaves out the first and
    // last row to avoid counting corners again.
    for (uint32_t x = 0; x < w; ++x) {
        ++counts[px[x]];
        ++counts[px[size_t(h - 1) * w + x]];
    }
    for (uint32_t y = 1; y + 1 < h; ++y) {
        ++counts[px[size_t(y) * w]];
        ++counts[px[size_t(y) * w + w - 1]];
    }
    auto best = counts.begin();
    // The map runs in ascending order and only a greater count replaces the best, so a tie goes to
    // the lowest word. Alpha is part of the word compared.
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;
    colour = best->first;
    return true;
}

optional<uint32_t> CColourMap32bit::FindOneUnusedSolidColour(optional<uint32_t> preferred) const
{
    const uint32_t* px = GetData();
    const size_t n = px ? std::min<size_t>(m_width * m_height, m_store->size()) : 0;
    // An unused preference is returned exactly as given, whatever its alpha; a picture without
    // pixels accepts it at once.
    if (preferred && std::find(px, px + n, *preferred) == px + n)
        return preferred;
    std::unordered_set<uint32_t> used(px, px + n);
    // The counter needs 64 bits: a 32-bit one could never pass 0xFFFFFFFF, and the loop would not
    // end when all opaque colours are taken. The search starts at opaque black.
    for (uint64_t c = 0xFF000000u; c <= 0xFFFFFFFFu; ++c)
        if (!used.count(uint32_t(c)))
            return uint32_t(c);
    return nullopt;
}

} // namespace QorSoftware::Graphics
